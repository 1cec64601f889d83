// VELM's audio path: control mapping, drive smoothing, mix, volume, the engage switch, the
// alternating offset and the reference figures of the whole chain.

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Digits.h"
#include "PlugRig.h"
#include "ReferenceFigures.h"
#include "ReferenceModel.h"
#include "ToneResponse.h"

namespace {

namespace ref = velmtest::ref;
using velmtest::PlugRig;
using velmtest::StereoSignal;

// A deterministic stereo test signal: two tones and some noise, about -6 dBFS.
StereoSignal TestSignal(int nFrames) {
  // A fixed seed makes every run and every rig see the same samples. engine() / max() lies in
  // 0..1, so the noise lies in -0.5..0.5; the left channel peaks near 0.45 and the right near
  // 0.35, and they carry the noise with opposite signs.
  std::mt19937 engine(12345);
  StereoSignal s{std::vector<double>(nFrames), std::vector<double>(nFrames)};
  for (int i = 0; i < nFrames; ++i) {
    const double noise = static_cast<double>(engine()) / engine.max() - 0.5;
    s.left[i] = 0.4 * std::sin(0.031 * i) + 0.1 * noise;
    s.right[i] = 0.3 * std::sin(0.27 * i) - 0.1 * noise;
  }
  return s;
}

// Sets all five parameters through the rig in table order. A Bypass of 1.0 engages the effect and
// 0.0 disengages it, as GetEngaged shows in ParamChangeSetsOnlyItsControlValue.
void SetAll(PlugRig& rig, double amount, double area, double mix, double volume, double bypass) {
  rig.Set(kAmount, amount);
  rig.Set(kArea, area);
  rig.Set(kMix, mix);
  rig.Set(kVolume, volume);
  rig.Set(kBypass, bypass);
}

// The second half checks that the constructor and a reset at 48 kHz compute the same smoothing
// pole and gain, so processing before any reset matches processing after one.
TEST(Processor, ConstructionValues) {
  VELM plug{iplug::InstanceInfo{}};
  EXPECT_EQ(plug.GetSmoothPole(), ref::kSmoothPole48k);
  EXPECT_EQ(plug.GetSmoothGain(), ref::kSmoothGain48k);
  EXPECT_EQ(plug.GetAlternatingOffset(), ref::kOffset);
  EXPECT_EQ(plug.GetAmountCurrent(), 0.0);
  EXPECT_EQ(plug.GetSampleRate(), ref::kSampleRate);
  // A new instance holds the control values of its defaults.
  EXPECT_EQ(plug.GetAmountTarget(), ref::kDefaultAmountTarget);
  EXPECT_EQ(plug.GetAreaControl(), ref::kDefaultAreaControl);
  EXPECT_EQ(plug.GetMixControl(), ref::kDefaultMixControl);
  EXPECT_EQ(plug.GetVolumeGain(), ref::kDefaultVolumeGain);
  EXPECT_EQ(plug.GetEngaged(), ref::kDefaultEngaged);

  // The construction values are what a reset at 48 kHz computes.
  plug.OnReset();
  EXPECT_EQ(plug.GetSmoothPole(), ref::kSmoothPole48k);
  EXPECT_EQ(plug.GetSmoothGain(), ref::kSmoothGain48k);
}

TEST(Processor, ParamChangeSetsOnlyItsControlValue) {
  struct Case {
    int paramIdx;
    double value;
    double (VELM::*control)() const;
    double expected;
  };
  // Each case uses a fresh rig, sets one parameter directly, calls OnParamChange and reads only
  // that parameter's control value. Area 33.3 and Mix 25.0 become the fractions 0.333 and 0.25.
  const Case cases[] = {
      {kAmount, 10.0, &VELM::GetAmountTarget, ref::kMaxDrive},
      {kAmount, 5.25, &VELM::GetAmountTarget, 0.5},
      {kArea, 33.3, &VELM::GetAreaControl, 0.333},
      {kMix, 25.0, &VELM::GetMixControl, 0.25},
      {kVolume, 18.0, &VELM::GetVolumeGain, ref::kVolumeGains[0].gain},
      {kVolume, -18.0, &VELM::GetVolumeGain, ref::kVolumeGains[1].gain},
  };
  for (const Case& c : cases) {
    PlugRig rig;
    rig.Plug().GetParam(c.paramIdx)->Set(c.value);
    rig.Plug().OnParamChange(c.paramIdx);
    EXPECT_DOUBLE_EQ((rig.Plug().*c.control)(), c.expected) << "parameter " << c.paramIdx;
  }
  PlugRig rig;
  rig.Set(kBypass, 0.0);
  EXPECT_EQ(rig.Plug().GetEngaged(), 0);
  rig.Set(kBypass, 1.0);
  EXPECT_EQ(rig.Plug().GetEngaged(), 1);
  // Indices outside 0..4 change nothing.
  rig.Plug().OnParamChange(-1);
  rig.Plug().OnParamChange(kNumParams);
  // The out-of-range calls must leave the Amount target at its default, just as the other controls
  // stay unchanged.
  EXPECT_EQ(rig.Plug().GetAmountTarget(), ref::kDefaultAmountTarget);
}

// Resetting after the settings makes the drive start at full rather than glide up. The input is a
// unit impulse on the left only; the left output is compared to kImpulseDigits significant digits
// and the right output exactly.
TEST(Processor, ReferenceBlock) {
  PlugRig rig;
  SetAll(rig, 10.0, 100.0, 100.0, 0.0, 1.0);
  rig.Plug().OnReset();
  const StereoSignal out = rig.Process({{1.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}});
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(
        velmtest::MatchesToDigits(out.left[i], ref::kReferenceBlockLeft[i], ref::kImpulseDigits))
        << "frame " << i;
    EXPECT_EQ(out.right[i], ref::kReferenceBlockRight[i]) << "frame " << i;
  }
}

// A fresh rig for each row and frequency means no state carries between measurements. Volume is 0
// dB and the effect is engaged, so only Amount, Area and Mix shape the measured gain.
TEST(Processor, SettledGainsMatchTable) {
  for (const ref::PlugGainRow& row : ref::kPlugGains)
    for (size_t f = 0; f < ref::kPlugGainFreqsHz.size(); ++f) {
      PlugRig rig;
      SetAll(rig, row.amount, row.area, row.mix, 0.0, 1.0);
      const double gainDb = iplug::GainToDb(
          iplug::MeasureToneGain(rig.LeftRenderer(), ref::kSampleRate, ref::kPlugGainFreqsHz[f]));
      EXPECT_NEAR(gainDb, row.gainDb[f], ref::kGainToleranceDb)
          << "Amount " << row.amount << " Area " << row.area << " Mix " << row.mix << " at "
          << ref::kPlugGainFreqsHz[f] << " Hz";
    }
}

// With silent input and full mix, the output is only the offset, positive on even frames from
// frame 0. It is the same at every volume, so Volume does not scale the offset. The run is 1001
// frames, an odd count.
TEST(Processor, SilenceAtFullMixGivesTheAlternatingOffsetAtAnyVolume) {
  for (const ref::VolumeCase& v : ref::kVolumeGains) {
    PlugRig rig;
    SetAll(rig, 7.0, 30.0, 100.0, v.volumeDb, 1.0);
    const StereoSignal out = rig.ProcessSilence(1001);
    for (int i = 0; i < 1001; ++i) {
      const double expected = i % 2 == 0 ? ref::kOffset : -ref::kOffset;
      ASSERT_EQ(out.left[i], expected) << "Volume " << v.volumeDb << " frame " << i;
      ASSERT_EQ(out.right[i], expected) << "Volume " << v.volumeDb << " frame " << i;
    }
  }
}

// The output must be exact zero, not merely small: at Mix 0 and unity gain, no offset and no
// rounding reach the output.
TEST(Processor, SilenceWithNoMixAtUnityVolumeGivesExactZero) {
  PlugRig rig;
  SetAll(rig, 7.0, 30.0, 0.0, 0.0, 1.0);
  const StereoSignal out = rig.ProcessSilence(1000);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(out.left[i], 0.0) << "frame " << i;
    ASSERT_EQ(out.right[i], 0.0) << "frame " << i;
  }
}

// Even at full Amount and Area, Mix 0 must pass each sample within 1e-15, so neither the processed
// signal nor the offset leaks in.
TEST(Processor, NoMixPassesTheInputUpToRounding) {
  PlugRig rig;
  SetAll(rig, 10.0, 100.0, 0.0, 0.0, 1.0);
  const StereoSignal in = TestSignal(4000);
  const StereoSignal out = rig.Process(in);
  for (int i = 0; i < 4000; ++i) {
    ASSERT_NEAR(out.left[i], in.left[i], 1e-15) << "frame " << i;
    ASSERT_NEAR(out.right[i], in.right[i], 1e-15) << "frame " << i;
  }
}

TEST(Processor, DisengagedPassesInputBitExactWhileStagesKeepRunning) {
  // Two instances see the same signal; one is disengaged for a while. Once it is engaged
  // again, its output is its twin's, bit for bit: nothing stood still meanwhile.
  PlugRig twin, switched;
  SetAll(twin, 8.0, 70.0, 100.0, 3.0, 1.0);
  SetAll(switched, 8.0, 70.0, 100.0, 3.0, 0.0);
  const StereoSignal in = TestSignal(3001);
  // The split is odd, so the second part starts on an odd frame. Matching the twin there also
  // requires that the offset's sign kept counting while the effect was disengaged.
  const int split = 1501;
  StereoSignal first{{in.left.begin(), in.left.begin() + split},
                     {in.right.begin(), in.right.begin() + split}};
  StereoSignal second{{in.left.begin() + split, in.left.end()},
                      {in.right.begin() + split, in.right.end()}};

  const StereoSignal passed = switched.Process(first);
  twin.Process(first);
  for (int i = 0; i < split; ++i) {
    // bit_cast compares bit patterns, so a -0.0 in place of 0.0 or any rounding counts as a
    // difference.
    ASSERT_EQ(std::bit_cast<uint64_t>(passed.left[i]), std::bit_cast<uint64_t>(first.left[i]));
    ASSERT_EQ(std::bit_cast<uint64_t>(passed.right[i]), std::bit_cast<uint64_t>(first.right[i]));
  }

  // The effect is engaged again only after the first part; the twin processed that same part
  // engaged all along.
  switched.Set(kBypass, 1.0);
  const StereoSignal resumed = switched.Process(second);
  const StereoSignal reference = twin.Process(second);
  EXPECT_EQ(resumed.left, reference.left);
  EXPECT_EQ(resumed.right, reference.right);
}

// The same signal and settings at 0 dB give the base output. For each volume, output minus offset
// must equal gain times (base minus offset), within 1e-14 relative plus 1e-15 absolute for samples
// near zero.
TEST(Processor, VolumeScalesTheMixedSignal) {
  const StereoSignal in = TestSignal(2000);
  PlugRig unity;
  SetAll(unity, 4.0, 40.0, 60.0, 0.0, 1.0);
  const StereoSignal base = unity.Process(in);
  for (const ref::VolumeCase& v : ref::kVolumeGains) {
    PlugRig rig;
    SetAll(rig, 4.0, 40.0, 60.0, v.volumeDb, 1.0);
    const StereoSignal out = rig.Process(in);
    for (int i = 0; i < 2000; ++i) {
      const double offset = i % 2 == 0 ? ref::kOffset : -ref::kOffset;
      // Take the offset out of both: what remains is volume times the mixed signal.
      const double mixed = base.left[i] - offset;
      ASSERT_NEAR(out.left[i] - offset, v.gain * mixed, 1e-14 * std::fabs(v.gain * mixed) + 1e-15)
          << "Volume " << v.volumeDb << " frame " << i;
    }
  }
}

// Share of the step from `from` to `to` that the drive has covered.
double Covered(const VELM& plug, double from, double to) {
  // Gives 0 at from and 1 at to; for example, going from 0.2 to 0.9 with the current drive at 0.55
  // gives 0.5.
  return (plug.GetAmountCurrent() - from) / (to - from);
}

// After beforeTau frames (the time constant in frames, rounded down) the covered share must still
// be below 1 - e^-1 (about 0.632), and one frame later above it. This pins the time constant
// between those two frames.
TEST(Processor, DriveSmootherTimeConstants) {
  PlugRig rig;
  rig.Set(kAmount, 2.0);
  rig.Plug().OnReset();
  const double from = rig.Plug().GetAmountTarget();
  EXPECT_EQ(rig.Plug().GetAmountCurrent(), from); // snapped on reset
  rig.Set(kAmount, 9.0);
  const double to = rig.Plug().GetAmountTarget();

  const int beforeTau = static_cast<int>(std::floor(ref::kSmootherTimeConstantFrames));
  rig.ProcessSilence(beforeTau);
  EXPECT_LT(Covered(rig.Plug(), from, to), 1.0 - std::exp(-1.0));
  rig.ProcessSilence(1);
  EXPECT_GT(Covered(rig.Plug(), from, to), 1.0 - std::exp(-1.0));

  // So far beforeTau + 1 frames have run; adding N - 2 - beforeTau makes N - 1, where N is the 99
  // % frame count. The drive must be short of 99 % there and reach it one frame later.
  rig.ProcessSilence(ref::kSmootherNinetyNinePercentFrames - 2 - beforeTau);
  EXPECT_LT(Covered(rig.Plug(), from, to), 0.99);
  rig.ProcessSilence(1);
  EXPECT_GE(Covered(rig.Plug(), from, to), 0.99);

  // A reset snaps the current drive onto its target instead of letting it glide.
  rig.Plug().OnReset();
  EXPECT_EQ(rig.Plug().GetAmountCurrent(), to);
}

// At twice the rate, twice the frames take the same time in seconds, so the 63 % crossing must
// fall between the same two instants.
TEST(Processor, DriveSmootherKeepsItsTimeInSecondsAtOtherRates) {
  PlugRig rig(96000.0);
  rig.Set(kAmount, 10.0);
  rig.ProcessSilence(static_cast<int>(2 * ref::kSmootherTimeConstantFrames)); // 76 frames
  EXPECT_LT(Covered(rig.Plug(), 0.0, ref::kMaxDrive), 1.0 - std::exp(-1.0));
  rig.ProcessSilence(1);
  EXPECT_GT(Covered(rig.Plug(), 0.0, ref::kMaxDrive), 1.0 - std::exp(-1.0));
}

// The drive falls from full to zero one frame per block for 40000 frames. Every value seen must be
// exactly zero or a normal number, and the end value must be +0.0, not -0.0.
TEST(Processor, DecayingDriveIsFlushedToZeroNeverSubnormal) {
  PlugRig rig;
  rig.Set(kAmount, 10.0);
  rig.Plug().OnReset();
  rig.Set(kAmount, 0.0);
  for (int i = 0; i < 40000; ++i) {
    rig.ProcessSilence(1);
    const double s = rig.Plug().GetAmountCurrent();
    ASSERT_TRUE(s == 0.0 || std::fpclassify(s) == FP_NORMAL) << "frame " << i << ": " << s;
  }
  EXPECT_EQ(rig.Plug().GetAmountCurrent(), 0.0);
  EXPECT_FALSE(std::signbit(rig.Plug().GetAmountCurrent()));
}

// A reset after each block of 3, 5, 1 and 7 frames must not restart the sign. All 16 frames
// collected alternate from +offset at frame 0, so frame 3, which opens the second block, is
// negative.
TEST(Processor, OffsetSignRunsOnAcrossOddBlocksAndResets) {
  PlugRig rig; // Mix 100 %: silence comes out as the offset itself
  std::vector<double> seen;
  for (int blockFrames : {3, 5, 1, 7}) {
    const StereoSignal out = rig.ProcessSilence(blockFrames);
    seen.insert(seen.end(), out.left.begin(), out.left.end());
    rig.Plug().OnReset();
  }
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(seen[i], i % 2 == 0 ? ref::kOffset : -ref::kOffset) << "frame " << i;
}

// Frame counts of zero or below must touch nothing. The input pointers are null, the output
// sentinels must keep their values, and the offset's phase and the drive must stay where 11 frames
// left them.
TEST(Processor, EmptyBlockReadsAndWritesNothing) {
  PlugRig rig;
  rig.Set(kAmount, 6.0);
  rig.ProcessSilence(11);
  const double offset = rig.Plug().GetAlternatingOffset();
  const double drive = rig.Plug().GetAmountCurrent();
  double sentinel[2] = {123.0, 456.0};
  double* in[2] = {nullptr, nullptr}; // would crash if read
  double* out[2] = {&sentinel[0], &sentinel[1]};
  for (int nFrames : {0, -1, -512})
    rig.Plug().ProcessBlock(in, out, nFrames);
  EXPECT_EQ(sentinel[0], 123.0);
  EXPECT_EQ(sentinel[1], 456.0);
  EXPECT_EQ(rig.Plug().GetAlternatingOffset(), offset);
  EXPECT_EQ(rig.Plug().GetAmountCurrent(), drive);
}

// Block sizes 1, 64 and 512 must give identical output. The Amount change comes after frame 2048,
// which every size divides, so it falls between blocks at the same frame each time, and the
// 2952-frame tail follows.
TEST(Processor, OutputDoesNotDependOnBlockSize) {
  const StereoSignal in = TestSignal(5000);
  StereoSignal outputs[3];
  const int blockSizes[3] = {1, 64, 512};
  for (int k = 0; k < 3; ++k) {
    PlugRig rig;
    SetAll(rig, 3.0, 80.0, 70.0, -4.0, 1.0);
    // A drive change in the middle of the signal, between the same two frames every time.
    const StereoSignal head{{in.left.begin(), in.left.begin() + 2048},
                            {in.right.begin(), in.right.begin() + 2048}};
    const StereoSignal tail{{in.left.begin() + 2048, in.left.end()},
                            {in.right.begin() + 2048, in.right.end()}};
    outputs[k] = rig.Process(head, blockSizes[k]);
    rig.Set(kAmount, 9.5);
    const StereoSignal rest = rig.Process(tail, blockSizes[k]);
    outputs[k].left.insert(outputs[k].left.end(), rest.left.begin(), rest.left.end());
    outputs[k].right.insert(outputs[k].right.end(), rest.right.begin(), rest.right.end());
  }
  for (int k = 1; k < 3; ++k) {
    EXPECT_EQ(outputs[k].left, outputs[0].left) << "block size " << blockSizes[k];
    EXPECT_EQ(outputs[k].right, outputs[0].right) << "block size " << blockSizes[k];
  }
}

// Each settings row is held for two 512-frame blocks (row block / 2), so the model sees both a
// change and a settled block. The signal is 7 x 2 x 512 = 7168 frames.
TEST(Processor, MatchesThePlainModelWhileSettingsChange) {
  // Settings change between blocks; each block is compared with the plainly written model fed
  // the instance's own control values.
  const double settings[][5] = {{0, 50, 100, 0, 1},  {10, 100, 100, 0, 1}, {3, 20, 40, -12, 1},
                                {7, 90, 75, 18, 1},  {7, 90, 75, 18, 0},   {10, 0, 100, -18, 1},
                                {0.5, 60, 100, 6, 1}};
  const StereoSignal in = TestSignal(512 * std::size(settings) * 2);
  PlugRig rig(44100.0);
  // The model starts from the instance's own initial Amount target, so both smoothers begin at the
  // same point.
  velmtest::ReferenceAudioPath model(44100.0, rig.Plug().GetAmountTarget());
  double worst = 0.0;
  for (size_t block = 0; block < 2 * std::size(settings); ++block) {
    const double* s = settings[block / 2];
    SetAll(rig, s[0], s[1], s[2], s[3], s[4]);
    const VELM& plug = rig.Plug();
    const velmtest::ReferenceControls controls{plug.GetAmountTarget(), plug.GetAreaControl(),
                                               plug.GetMixControl(), plug.GetVolumeGain(),
                                               plug.GetEngaged()};
    const size_t start = block * 512;
    const StereoSignal part{{in.left.begin() + start, in.left.begin() + start + 512},
                            {in.right.begin() + start, in.right.begin() + start + 512}};
    const StereoSignal out = rig.Process(part);
    for (size_t i = 0; i < 512; ++i) {
      double expectedL = 0.0, expectedR = 0.0;
      model.Process(controls, part.left[i], part.right[i], expectedL, expectedR);
      // The error is measured relative to the expected sample plus 1e-3, so samples near zero are
      // judged by an absolute error on that scale instead of producing huge ratios.
      worst = std::max({worst, std::fabs(out.left[i] - expectedL) / (std::fabs(expectedL) + 1e-3),
                        std::fabs(out.right[i] - expectedR) / (std::fabs(expectedR) + 1e-3)});
    }
  }
  EXPECT_LT(worst, ref::kModelTolerance);
}

// A NaN at left frame 10 spoils that frame and every later left sample, but no right sample;
// OnReset clears the left channel again.
TEST(Processor, NonFiniteInputPoisonsOnlyItsChannelUntilReset) {
  PlugRig rig;
  StereoSignal in = TestSignal(100);
  in.left[10] = NAN;
  const StereoSignal out = rig.Process(in);
  for (int i = 10; i < 100; ++i) {
    EXPECT_FALSE(std::isfinite(out.left[i])) << "frame " << i;
    EXPECT_TRUE(std::isfinite(out.right[i])) << "frame " << i;
  }
  rig.Plug().OnReset();
  const StereoSignal after = rig.Process(TestSignal(100));
  for (int i = 0; i < 100; ++i)
    EXPECT_TRUE(std::isfinite(after.left[i])) << "frame " << i;

  // Disengaged, the input passes through as it is, NaN included.
  rig.Set(kBypass, 0.0);
  // The same input is sent again, NaN at frame 10 included, now with the effect disengaged.
  const StereoSignal passed = rig.Process(in);
  EXPECT_TRUE(std::isnan(passed.left[10]));
  EXPECT_EQ(passed.left[11], in.left[11]);
}

} // namespace
