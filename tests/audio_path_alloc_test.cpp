// The audio path allocates nothing: ProcessBlock, the reset a longer block triggers, and the
// control-value updates that reach it.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "VELM.h"

namespace {

TEST(AudioPathAllocations, CounterSeesAllocations) {
  hostkit::StartCountingAllocations();
  std::vector<double> v(100);
  v[0] = 1.0;
  // The buffer escapes, so an optimiser cannot elide its allocation.
  asm volatile("" : : "g"(v.data()) : "memory");
  EXPECT_GT(hostkit::StopCountingAllocations(), 0);
  EXPECT_EQ(v[0], 1.0);
}

TEST(AudioPathAllocations, RenderingAllocatesNothing) {
  VELM plug{iplug::InstanceInfo{}};
  plug.SetSampleRate(44100.0);
  plug.OnReset();
  constexpr int kFrames = 512;
  std::vector<double> inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    inL[i] = 0.5 * std::sin(0.02 * i);
    inR[i] = 0.5 * std::cos(0.03 * i);
  }
  double* in[2] = {inL.data(), inR.data()};
  double* out[2] = {outL.data(), outR.data()};

  hostkit::StartCountingAllocations();
  for (int block = 0; block < 20; ++block) {
    for (int i = 0; i < kNumParams; ++i) {
      plug.GetParam(i)->SetNormalized((block + i) % 5 / 4.0);
      plug.OnParamChange(i);
    }
    plug.ProcessBlock(in, out, kFrames);
  }
  EXPECT_EQ(hostkit::StopCountingAllocations(), 0);
}

TEST(AudioPathAllocations, LongerBlockResetAndChannelBuffersAllocateNothing) {
  VELM plug{iplug::InstanceInfo{}};
  plug.OnReset();
  const int longer = plug.GetBlockSize() * 4;

  hostkit::StartCountingAllocations();
  // What the host binding does when a block longer than any before arrives.
  plug.SetBlockSize(longer);
  plug.OnReset();
  // The channel buffers hold one slice; longer blocks pass through them slice by slice.
  const int slice = iplug::IPlugProcessor::kMaxBufferFrames;
  double* buffer = plug.ChannelBuffer(true, 0);
  for (int i = 0; i < slice; ++i)
    buffer[i] = std::sin(0.01 * i);
  plug.ProcessBuffers(slice);
  plug.PassThroughBuffers(slice);
  EXPECT_EQ(hostkit::StopCountingAllocations(), 0);
}

} // namespace
