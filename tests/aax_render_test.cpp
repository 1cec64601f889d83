// The render callback as a host calls it: reference output, the block-size reset rule, slices
// of long blocks, the master bypass, stem formats and the float conversion. Twin instances fed
// the same input tell whether state was reset, advanced or frozen. Through dlopen only.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ModuleFixture.h"

namespace {

constexpr float kRate = 48000.f;

/** Stereo float buffers for one render call. */
struct Block {
  explicit Block(int frames, int channels = 2)
      : in(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames))),
        out(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames), -7.f)) {
    for (int ch = 0; ch < channels; ++ch) {
      inPtrs.push_back(in[static_cast<size_t>(ch)].data());
      outPtrs.push_back(out[static_cast<size_t>(ch)].data());
    }
  }
  int Frames() const { return static_cast<int>(in[0].size()); }
  std::vector<std::vector<float>> in, out;
  std::vector<float*> inPtrs, outPtrs;
};

/** A deterministic test signal: two sines and a little noise, starting at `offset` frames. */
Block Signal(int frames, int offset = 0, int channels = 2) {
  Block block(frames, channels);
  for (int i = 0; i < frames; ++i) {
    const double t = (offset + i) / 48000.0;
    const uint32_t hash = static_cast<uint32_t>(offset + i) * 2654435761u; // frame's own noise
    const double noise = (static_cast<int32_t>(hash) / 2147483648.0) * 0.01;
    block.in[0][static_cast<size_t>(i)] =
        static_cast<float>(0.5 * std::sin(6.2831853 * 220 * t) + noise);
    if (channels > 1)
      block.in[1][static_cast<size_t>(i)] =
          static_cast<float>(0.3 * std::sin(6.2831853 * 3100 * t) - noise);
  }
  return block;
}

void Render(TestInstance& instance, Block& block) {
  instance.Render(block.inPtrs.data(), block.outPtrs.data(), block.Frames());
}

/** A driven setting: Amount 8, Area 70, Mix 100 %, Volume 0 dB. */
void Drive(TestInstance& instance) {
  instance.Set("1", 0.8);
  instance.Set("2", 0.7);
}

class HostRender : public ::testing::Test {
protected:
  hostkit::ModuleConnection& module = BuiltModule();
};

} // namespace

TEST_F(HostRender, ReferenceImpulseAfterALongBlockReset) {
  TestInstance instance(2, kRate);
  instance.Set("1", 1.0); // Amount 10
  instance.Set("2", 1.0); // Area 100
  Block block(513);       // longer than any block before: reset, so the drive starts at target
  block.in[0][0] = 1.f;
  Render(instance, block);
  const double left[] = {0.430668389, -0.00386635255, -0.000680758633, -0.000647383842};
  const double right[] = {1e-15, -1e-15, 1e-15, -1e-15};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(block.out[0][static_cast<size_t>(i)], left[i], std::fabs(left[i]) * 1e-6) << i;
    EXPECT_EQ(block.out[1][static_cast<size_t>(i)], static_cast<float>(right[i])) << i;
  }
}

TEST_F(HostRender, ABlockLongerThanAnyBeforeResetsFirst) {
  TestInstance resets(2, kRate), continues(2, kRate), fresh(2, kRate);
  for (TestInstance* i : {&resets, &continues, &fresh})
    Drive(*i);
  Block warm = Signal(512);
  Render(resets, warm);
  Render(continues, warm);

  // 513 frames after 512: reset first, so it sounds like a fresh instance's first block.
  Block longBlock = Signal(513, 512);
  Block freshBlock = Signal(513, 512);
  Render(resets, longBlock);
  Render(fresh, freshBlock);
  EXPECT_EQ(longBlock.out, freshBlock.out);

  // The same frames as 512 + 1 carry the state on, and sound different.
  Block first = Signal(512, 512), rest = Signal(1, 1024);
  Render(continues, first);
  Render(continues, rest);
  EXPECT_NE(first.out[0][0], longBlock.out[0][0]);
}

TEST_F(HostRender, BlocksOfAtMost512NeverReset) {
  // Area only: a reset would clear the stages but has no drive to snap, so a fresh instance's
  // first long block matches the unreset state exactly.
  TestInstance split(2, kRate), whole(2, kRate);
  split.Set("2", 0.7);
  whole.Set("2", 0.7);
  Block a = Signal(512), b = Signal(300, 512), c = Signal(212, 812), all = Signal(1024);
  Render(split, a);
  Render(split, b);
  Render(split, c);
  Render(whole, all); // one reset at its start, on a fresh instance: changes nothing
  for (int i = 0; i < 1024; ++i) {
    const float expected = i < 512   ? a.out[0][static_cast<size_t>(i)]
                           : i < 812 ? b.out[0][static_cast<size_t>(i - 512)]
                                     : c.out[0][static_cast<size_t>(i - 812)];
    ASSERT_EQ(all.out[0][static_cast<size_t>(i)], expected) << i;
  }
}

TEST_F(HostRender, BlocksLongerThanTheBuffersGoThroughInSlices) {
  TestInstance sliced(2, kRate), pieces(2, kRate);
  Drive(sliced);
  Drive(pieces);
  Block whole = Signal(20000);
  Render(sliced, whole);
  // The same frames in pieces of 8192, 8192 and 3616 (only the first resets).
  Block p1 = Signal(8192), p2 = Signal(8192, 8192), p3 = Signal(3616, 16384);
  for (Block* p : {&p1, &p2, &p3})
    Render(pieces, *p);
  for (int ch = 0; ch < 2; ++ch) {
    std::vector<float> joined;
    for (Block* p : {&p1, &p2, &p3})
      joined.insert(joined.end(), p->out[static_cast<size_t>(ch)].begin(),
                    p->out[static_cast<size_t>(ch)].end());
    EXPECT_EQ(whole.out[static_cast<size_t>(ch)], joined) << ch;
  }
}

TEST_F(HostRender, MasterBypassCopiesInputAndFreezesState) {
  TestInstance bypassed(2, kRate), twin(2, kRate);
  Drive(bypassed);
  Drive(twin);
  Block before = Signal(256), beforeTwin = Signal(256);
  Render(bypassed, before);
  Render(twin, beforeTwin);

  ASSERT_EQ(bypassed.Set("", 1.0), AAX_SUCCESS);
  Block during = Signal(300, 256);
  Render(bypassed, during);
  EXPECT_EQ(during.out, during.in); // bit for bit

  ASSERT_EQ(bypassed.Set("", 0.0), AAX_SUCCESS);
  Block after = Signal(256, 556), afterTwin = Signal(256, 556);
  Render(bypassed, after);
  Render(twin, afterTwin);
  EXPECT_EQ(after.out, afterTwin.out); // as if the bypassed block never happened
  EXPECT_NE(after.out, after.in);
}

TEST_F(HostRender, BypassParameterZeroPassesInputBitForBit) {
  TestInstance instance(2, kRate);
  Drive(instance);
  instance.Set("5", 0.0);
  Block block = Signal(777);
  Render(instance, block);
  EXPECT_EQ(block.out, block.in);
}

TEST_F(HostRender, MonoDeliversOneChannelOnly) {
  TestInstance mono(1, kRate);
  Drive(mono);
  Block block = Signal(600, 0, 2); // the host's arrays have room for two; the format says one
  std::fill(block.in[1].begin(), block.in[1].end(), 0.25f);
  Render(mono, block);
  EXPECT_TRUE(std::all_of(block.out[1].begin(), block.out[1].end(),
                          [](float v) { return v == -7.f; })); // untouched
  EXPECT_TRUE(std::all_of(block.out[0].begin(), block.out[0].end(),
                          [](float v) { return std::isfinite(v) && v != -7.f; }));

  // The left channel sounds as in a stereo instance fed silence on the right.
  TestInstance stereo(2, kRate);
  Drive(stereo);
  Block twin = Signal(600, 0, 2);
  std::fill(twin.in[1].begin(), twin.in[1].end(), 0.f);
  Render(stereo, twin);
  EXPECT_EQ(block.out[0], twin.out[0]);
}

TEST_F(HostRender, NothingRendersBeforeThePrivateDataIsFetched) {
  AAX_IEffectParameters* params = module.CreateInstance();
  hostkit::ModuleController controller;
  controller.sampleRate = kRate;
  ASSERT_EQ(params->Initialize(&controller, nullptr), AAX_SUCCESS);
  hostkit::ModuleRenderContext context(*module.ComponentFor(2)); // never bound
  Block block = Signal(64);
  context.Render(block.inPtrs.data(), block.outPtrs.data(), 64);
  EXPECT_EQ(block.out[0], std::vector<float>(64, -7.f));
  delete params;
}

TEST_F(HostRender, PrivateDataFieldIsCheckedBeforeUse) {
  TestInstance instance(2, kRate);
  uint64_t small = 0xFFFF;
  EXPECT_EQ(instance->ResetFieldData(23, &small, 4), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(small & 0xFFFFFFFFu, 0u);
  EXPECT_EQ(instance->ResetFieldData(23, nullptr, 8), AAX_ERROR_NULL_OBJECT);
  uint64_t other = 0xFFFF;
  EXPECT_EQ(instance->ResetFieldData(4, &other, 4), AAX_SUCCESS);
  EXPECT_EQ(other & 0xFFFFFFFFu, 0u);
}

TEST_F(HostRender, EmptyAndZeroLengthCallsAreHarmless) {
  TestInstance instance(2, kRate);
  Block block(4);
  instance.Render(block.inPtrs.data(), block.outPtrs.data(), 0);
  instance.Render(block.inPtrs.data(), block.outPtrs.data(), -5);
  instance.Render(nullptr, nullptr, 4);
  EXPECT_EQ(block.out[0], std::vector<float>(4, -7.f));
}
