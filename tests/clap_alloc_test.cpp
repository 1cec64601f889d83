// VELM.clap's process() on the host's audio thread allocates nothing: parameter events mid-block,
// 32- and 64-bit buffers, a block longer than the one given at activation, the host's bypass.
// A program of its own: it replaces the global operator new to count.

#include <gtest/gtest.h>

#include <vector>

#include "AllocationCounter.h"
#include "ClapTestHost.h"

namespace {

constexpr uint32_t kFrames = 4096; // longer than the activation's largest block
constexpr uint32_t kActivatedMax = 512;

TEST(ClapAudioPath, ProcessAllocatesNothing) {
  claphost::ClapLibrary library(VELM_CLAP_FILE);
  ASSERT_TRUE(library.Ok()) << library.Error();
  claphost::ClapInstance plug(library, "example.orvalen.velm.stereo");
  ASSERT_TRUE(plug.Ok());
  ASSERT_TRUE(plug.Activate(48000.0, 1, kActivatedMax));
  ASSERT_TRUE(plug.StartProcessing());

  std::vector<float> in32(kFrames, 0.25f), out32L(kFrames), out32R(kFrames);
  std::vector<double> in64(kFrames, 0.25), out64L(kFrames), out64R(kFrames);
  const float* inPtrs[] = {in32.data(), in32.data()};
  float* outPtrs[] = {out32L.data(), out32R.data()};
  const double* inPtrs64[] = {in64.data(), in64.data()};
  double* outPtrs64[] = {out64L.data(), out64R.data()};
  claphost::EventList events, bypass;
  for (uint32_t t = 0; t < kFrames; t += 700)
    events.AddParamValue(t, 1 + (t / 700) % 4, 0.5 * (t / 700));
  bypass.AddParamValue(100, 6, 1.0);

  plug.RunOnAudioThread([&] {
    hostkit::StartCountingAllocations();
    plug.Process(inPtrs, outPtrs, 2, kFrames, &events);
    plug.Process64(inPtrs64, outPtrs64, 2, kFrames, &events);
    plug.Process(inPtrs, outPtrs, 2, kFrames, &bypass);
    EXPECT_EQ(hostkit::StopCountingAllocations(), 0);
  });
  plug.StopProcessing();
  plug.Deactivate();
}

} // namespace
