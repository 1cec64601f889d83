// Host calls from several threads at once, as hosts make them: parameter changes and state
// restores while another thread renders or an editor is open, and instances created
// concurrently. Nothing may crash, race or turn finite input into non-finite output. Through
// dlopen only.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "ConcurrentCalls.h"
#include "ModuleFixture.h"
#include "ViewHost.h"

TEST(HostThreads, ChangesAndRestoresWhileRendering) {
  TestInstance instance(2, 48000.f);
  EXPECT_EQ(hostkit::RunConcurrentCalls(instance), "");
}

TEST(HostThreads, InstancesCreatedConcurrentlyAreIndependent) {
  hostkit::ModuleConnection& module = BuiltModule();
  constexpr int kThreads = 4;
  std::vector<std::unique_ptr<TestInstance>> instances(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      instances[static_cast<size_t>(t)] = std::make_unique<TestInstance>(2, 48000.f);
      instances[static_cast<size_t>(t)]->Set("1", t / 10.0);
    });
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < kThreads; ++t)
    EXPECT_DOUBLE_EQ(instances[static_cast<size_t>(t)]->PlainValue(0), t);
  EXPECT_EQ(module.Library().canUnloadNow(nullptr), kThreads);
}

// The host restores state and automates from its own thread while the editor ticks on the main
// thread: once the editor's next tick has run, it shows exactly what an editor opened at the new
// values shows.
TEST(HostThreads, ChangesFromAnotherThreadReachTheOpenEditor) {
  ViewHost reference(BuiltModule());
  reference.instance.Set("1", 0.8);
  reference.instance.Set("3", 0.3);
  reference.instance.Set("5", 0.0);
  const std::vector<uint8_t> state = reference.instance.ChunkData();
  reference.instance.Set("2", 0.9); // after the saved state: automation
  AAX_IHeadlessView* expectedView = reference.OpenHeadless(1.f, 1.f);
  ASSERT_NE(expectedView, nullptr);
  const ViewPicture expected(*expectedView);

  ViewHost host(BuiltModule());
  AAX_IHeadlessView* view = host.OpenHeadless(1.f, 1.f);
  ASSERT_NE(view, nullptr);
  std::atomic<bool> done{false};
  std::thread hostThread([&] {
    EXPECT_EQ(host.instance.RestoreChunk(state), AAX_SUCCESS);
    host.instance.Set("2", 0.9);
    done.store(true);
  });
  while (!done.load())
    view->AdvanceTime(5.0);
  hostThread.join();
  view->AdvanceTime(50.0);
  EXPECT_EQ(DifferingPixels(ViewPicture(*view), expected), 0);
}
