// Work from several threads at once: instances created concurrently, and parameter changes
// arriving while audio renders. Run under ThreadSanitizer with the `threads` label.

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "IPlugAAX.h"
#include "IPlugAPIBase.h"
#include "IPlugQueue.h"
#include "ReferenceFigures.h"
#include "VELM.h"

namespace {

namespace ref = velmtest::ref;

TEST(Threads, ConcurrentMakePlugGivesCompleteIndependentInstances) {
  constexpr int kThreads = 8;
  std::vector<std::unique_ptr<iplug::IPlugAAX>> plugs(kThreads);
  // Start gate: each thread spins until it is set, so the eight MakePlug calls overlap as much as
  // possible.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      while (!go.load())
        std::this_thread::yield();
      // Each thread writes only its own slot, so the vector needs no lock; the joins below make
      // these writes visible to the checks.
      plugs[t].reset(MakePlug(iplug::InstanceInfo{}));
    });
  go = true;
  for (std::thread& t : threads)
    t.join();

  for (int t = 0; t < kThreads; ++t) {
    ASSERT_NE(plugs[t], nullptr);
    // Compares each instance with every earlier one, so every pair is checked once.
    for (int u = 0; u < t; ++u)
      EXPECT_NE(plugs[t].get(), plugs[u].get());
    // Every parameter's name and default matching the table shows that no instance was left half
    // built by the concurrent construction.
    for (int i = 0; i < plugs[t]->NParams(); ++i) {
      EXPECT_STREQ(plugs[t]->GetParam(i)->GetName(), kParamTable[i].name);
      EXPECT_EQ(plugs[t]->GetParam(i)->Value(), kParamTable[i].defaultValue);
    }
    const VELM& velm = static_cast<const VELM&>(*plugs[t]);
    EXPECT_EQ(velm.GetAreaControl(), ref::kDefaultAreaControl);
    EXPECT_EQ(velm.GetEngaged(), ref::kDefaultEngaged);
  }
}

TEST(Threads, ParameterChangesWhileRendering) {
  VELM plug{iplug::InstanceInfo{}};
  plug.OnReset();
  std::atomic<bool> done{false};

  std::thread changer([&] {
    for (int k = 0; k < 2000; ++k) {
      for (int i = 0; i < kNumParams; ++i) {
        iplug::IParam* p = plug.GetParam(i);
        // Cycles each parameter through tenths from 0.0 to 1.0; for example, k = 1 and i = 2 give
        // (7 + 6) % 11 = 2, so 0.2.
        p->SetNormalized((k * 7 + i * 3) % 11 / 10.0);
        plug.OnParamChange(i);
      }
    }
    done = true;
  });

  std::vector<double> inL(64, 0.25), inR(64, -0.25), outL(64), outR(64);
  double* in[2] = {inL.data(), inR.data()};
  double* out[2] = {outL.data(), outR.data()};
  int blocks = 0;
  // Rendering continues until the changer finishes and at least 10 blocks have run, so some blocks
  // are rendered even if the changes end first.
  while (!done.load() || blocks < 10) {
    plug.ProcessBlock(in, out, 64);
    ++blocks;
    for (int i = 0; i < 64; ++i)
      ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i]));
  }
  changer.join();
}

} // namespace

namespace {

// Host changes may arrive on more than one host thread; none may be torn or lost while the
// editor's thread drains the queue.
TEST(Threads, HostQueueTakesSeveralProducersWithoutTearing) {
  constexpr int kProducers = 3;
  constexpr int kPerProducer = 20000;
  // Capacity 512 is far below the 60000 items pushed, so producers fill the queue and must retry
  // the push.
  iplug::IPlugQueue<iplug::ParamTuple, 512> queue;
  std::atomic<int> producersDone{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i)
        while (!queue.Push(iplug::ParamTuple{p, static_cast<double>(i)}))
          std::this_thread::yield();
      producersDone.fetch_add(1);
    });

  // A producer pushes values 0, 1, 2 and so on, so the next value expected from each is the count
  // received from it so far.
  std::vector<int> next(kProducers, 0); // each producer's values arrive in order
  int received = 0;
  iplug::ParamTuple item;
  while (received < kProducers * kPerProducer) {
    if (!queue.Pop(item)) {
      std::this_thread::yield();
      continue;
    }
    ASSERT_GE(item.idx, 0);
    ASSERT_LT(item.idx, kProducers);
    // A torn tuple would pair one producer's index with a value that is out of sequence for it,
    // and fail here.
    ASSERT_EQ(item.value, next[item.idx]);
    ++next[item.idx];
    ++received;
  }
  for (auto& t : producers)
    t.join();
  // All items have been counted and the producers joined, so nothing should remain in the queue.
  EXPECT_FALSE(queue.Pop(item));
  EXPECT_EQ(producersDone.load(), kProducers);
}

} // namespace
