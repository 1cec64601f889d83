// Host calls from several threads at once, as hosts make them: parameter changes and state
// restores while another thread renders, and instances created concurrently. Nothing may crash,
// race or turn finite input into non-finite output. Through dlopen only.

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "ConcurrentCalls.h"
#include "ModuleFixture.h"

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
