// Host calls from several threads at once, as hosts make them: parameter changes and state
// restores while another thread renders, and instances created concurrently. Nothing may crash,
// race or turn finite input into non-finite output. Through dlopen only.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "ModuleInstance.h"

namespace {

constexpr int kFrames = 256;
constexpr int kMaxFrames = 1024;
constexpr int kBlocks = 600;
constexpr int kParamChanges = 6000;
constexpr int kRestores = 400;

const char* const kIDs[] = {"", "1", "2", "3", "4", "5"};

// Chunks a host might hand over: good, short, long, empty and garbage.
std::vector<std::vector<uint8_t>> RestoreSet() {
  std::vector<std::vector<uint8_t>> set = {ChunkBytes({10, 100, 100, 18, 1}),
                                           ChunkBytes({0, 0, 0, -18, 0}),
                                           ChunkBytes({5, 50, 30, 6, 1}),
                                           ChunkBytes({25, -3, 1e300, -1e300, 0.5}),
                                           ChunkBytes({std::nan(""), 1.0 / 0.0, 50, 0, 1}),
                                           std::vector<uint8_t>(40, 0xFF),
                                           {},
                                           std::vector<uint8_t>(13, 0x7F)};
  std::vector<uint8_t> longer = ChunkBytes({3, 20, 80, -3, 1});
  longer.resize(64, 0x11);
  set.push_back(longer);
  return set;
}

} // namespace

TEST(HostThreads, ChangesAndRestoresWhileRendering) {
  ModuleLoader module;
  ModuleInstance instance(module, 2, 48000.f);
  std::atomic<bool> rendering{true};
  std::atomic<int> nonFinite{0};

  std::thread audio([&] {
    std::vector<float> inL(kMaxFrames), inR(kMaxFrames), outL(kMaxFrames), outR(kMaxFrames);
    float* in[] = {inL.data(), inR.data()};
    float* out[] = {outL.data(), outR.data()};
    for (int block = 0; block < kBlocks; ++block) {
      // Now and then a block longer than any before: a reset on the audio thread.
      const int nFrames = block % 97 == 0 ? 513 + block / 97 : kFrames - block % 7;
      for (int i = 0; i < nFrames; ++i) {
        inL[static_cast<size_t>(i)] = std::sin(0.05f * static_cast<float>(block * kFrames + i));
        inR[static_cast<size_t>(i)] = 0.5f * inL[static_cast<size_t>(i)];
      }
      instance.Render(in, out, nFrames);
      for (int i = 0; i < nFrames; ++i)
        if (!std::isfinite(outL[static_cast<size_t>(i)]) ||
            !std::isfinite(outR[static_cast<size_t>(i)]))
          nonFinite.fetch_add(1);
    }
    rendering = false;
  });

  std::thread params([&] {
    for (int n = 0; n < kParamChanges || rendering; ++n)
      instance.Set(kIDs[n % 6], (n % 101) / 100.0);
  });

  std::thread restores([&] {
    const std::vector<std::vector<uint8_t>> set = RestoreSet();
    for (int n = 0; n < kRestores || rendering; ++n) {
      instance.RestoreChunk(set[static_cast<size_t>(n) % set.size()]);
      instance.ChunkData();
    }
  });

  audio.join();
  params.join();
  restores.join();
  EXPECT_EQ(nonFinite.load(), 0);
  // Whatever the interleaving, every value ends up in its range.
  const double lo[] = {0, 0, 0, -18, 0}, hi[] = {10, 100, 100, 18, 1};
  for (int i = 0; i < 5; ++i) {
    const double v = instance.PlainValue(i);
    EXPECT_TRUE(v >= lo[i] && v <= hi[i]) << i << " " << v;
  }
}

TEST(HostThreads, InstancesCreatedConcurrentlyAreIndependent) {
  ModuleLoader module;
  constexpr int kThreads = 4;
  std::vector<std::unique_ptr<ModuleInstance>> instances(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      instances[static_cast<size_t>(t)] = std::make_unique<ModuleInstance>(module, 2, 48000.f);
      instances[static_cast<size_t>(t)]->Set("1", t / 10.0);
    });
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < kThreads; ++t)
    EXPECT_DOUBLE_EQ(instances[static_cast<size_t>(t)]->PlainValue(0), t);
  EXPECT_EQ(module.canUnloadNow(nullptr), kThreads);
}
