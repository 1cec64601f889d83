// The parameter model: VELM's five parameters, the constrain rule, the normalized mapping and
// the text forms, and the initialisation rules of IParam itself.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "IParam.h"
#include "ReferenceFigures.h"
#include "VELM.h"

namespace {

namespace ref = velmtest::ref;
using iplug::IParam;

// The fixture builds a new VELM for each test, so values set in one test never carry into the
// next. Param returns a reference into that instance's own parameter list.
class VelmParams : public testing::Test {
protected:
  VELM plug{iplug::InstanceInfo{}};
  IParam& Param(int idx) { return *plug.GetParam(idx); }
};

// Each live parameter is checked against two tables. kParamTable holds what it was built from, and
// ref::kParams holds what IParam derives from it (stepping, display precision, normalized
// default). Both tables must list parameters in index order.
TEST_F(VelmParams, FactsOfEachParameter) {
  ASSERT_EQ(plug.NParams(), kNumParams);
  for (int i = 0; i < plug.NParams(); ++i) {
    const ParamSpec& spec = kParamTable[i];
    const ref::ParamFacts& f = ref::kParams[i];
    SCOPED_TRACE(spec.name);
    const IParam& p = Param(i);
    EXPECT_STREQ(p.GetName(), spec.name);
    EXPECT_STREQ(p.GetLabel(), spec.label);
    EXPECT_STREQ(p.GetGroup(), "");
    EXPECT_EQ(p.Type(), spec.kind == ParamKind::Int ? IParam::kTypeInt : IParam::kTypeDouble);
    EXPECT_EQ(p.Value(), spec.defaultValue);
    EXPECT_EQ(p.GetDefault(), spec.defaultValue);
    EXPECT_EQ(p.GetMin(), spec.minValue);
    EXPECT_EQ(p.GetMax(), spec.maxValue);
    EXPECT_EQ(p.GetStep(), spec.step);
    EXPECT_EQ(p.GetStepped(), f.stepped);
    EXPECT_TRUE(p.GetCanAutomate());
    EXPECT_EQ(p.GetDisplayPrecision(), f.displayPrecision);
    EXPECT_EQ(p.GetNormalized(), f.normalizedDefault);
    EXPECT_EQ(p.GetDefault(true), f.normalizedDefault);
    EXPECT_EQ(p.NDisplayTexts(), 0);
  }
}

// Each case checks the plain mapping and also that SetNormalized stores the same plain value, so
// the two routes cannot drift apart.
TEST_F(VelmParams, FromNormalized) {
  for (const ref::NormalizedCase& c : ref::kFromNormalized) {
    EXPECT_DOUBLE_EQ(Param(c.paramIdx).FromNormalized(c.normalized), c.plain)
        << Param(c.paramIdx).GetName() << " from " << c.normalized;
    Param(c.paramIdx).SetNormalized(c.normalized);
    EXPECT_DOUBLE_EQ(Param(c.paramIdx).Value(), c.plain) << Param(c.paramIdx).GetName();
  }
}

// Set does not always keep the request as given: each case pairs a requested value with the value
// the parameter actually stores.
TEST_F(VelmParams, SetValuesAreConstrained) {
  for (const ref::SetCase& c : ref::kSetValues) {
    Param(c.paramIdx).Set(c.requested);
    EXPECT_EQ(Param(c.paramIdx).Value(), c.stored)
        << Param(c.paramIdx).GetName() << " set to " << c.requested;
  }
}

// ToNormalized takes inputs outside the range to 0 or 1, and it moves a stepped parameter onto its
// step before mapping.
TEST_F(VelmParams, ToNormalizedClampsAndConstrains) {
  EXPECT_EQ(Param(kVolume).ToNormalized(-9.0), 0.25);
  EXPECT_EQ(Param(kVolume).ToNormalized(100.0), 1.0);
  EXPECT_EQ(Param(kArea).ToNormalized(-5.0), 0.0);
  EXPECT_EQ(Param(kBypass).ToNormalized(0.7), 1.0); // stepped first, then mapped
}

// Each case reaches one text three ways: from the stored value, with the label appended, and from
// the normalized value with the flag set to true.
TEST_F(VelmParams, DisplayTexts) {
  for (const ref::DisplayCase& c : ref::kDisplays) {
    IParam& p = Param(c.paramIdx);
    p.Set(c.value);
    std::string text;
    p.GetDisplay(text);
    EXPECT_EQ(text, c.display) << p.GetName() << " " << c.value;
    p.GetDisplayWithLabel(text);
    EXPECT_EQ(text, c.displayWithLabel) << p.GetName() << " " << c.value;
    // The same text from the normalized value.
    p.GetDisplay(p.ToNormalized(c.value), true, text);
    EXPECT_EQ(text, c.display) << p.GetName() << " " << c.value << " given normalized";
  }
}

// For each parameter this sweeps 1001 evenly spaced normalized points from 0 to 1 inclusive. The
// plain-value tolerance scales with GetRange, so a wide parameter gets a looser absolute bound.
TEST_F(VelmParams, NormalizedRoundTrips) {
  constexpr int kPoints = 1000;
  for (int i = 0; i < plug.NParams(); ++i) {
    IParam& p = Param(i);
    SCOPED_TRACE(p.GetName());
    for (int k = 0; k <= kPoints; ++k) {
      const double n = static_cast<double>(k) / kPoints;
      const double plain = p.FromNormalized(n);
      ASSERT_GE(plain, p.GetMin());
      ASSERT_LE(plain, p.GetMax());
      // Plain -> normalized -> plain is exact up to rounding for every parameter.
      ASSERT_NEAR(p.FromNormalized(p.ToNormalized(plain)), plain, 1e-12 * p.GetRange());
      // Normalized -> plain -> normalized comes back for the continuous ones; a stepped one
      // lands on the nearest step and stays there.
      if (p.GetStepped())
        ASSERT_EQ(p.FromNormalized(p.ToNormalized(plain)), plain);
      else
        ASSERT_NEAR(p.ToNormalized(plain), n, 1e-12);
    }
  }
}

// --- IParam's own rules, on parameters outside VELM's table.

TEST(IParamInit, DisplayPrecisionFollowsTheStep) {
  // A step of 0.25 needs two decimals and 2.5 needs one, so precision follows the step's last
  // nonzero decimal; a step of 1e-9 gives six.
  const struct {
    double step;
    int precision;
  } cases[] = {{0.1, 1}, {50.0, 0}, {1.0, 0}, {0.01, 2}, {0.25, 2}, {2.5, 1}, {1e-9, 6}};
  for (const auto& c : cases) {
    IParam p;
    p.InitDouble("p", 0.0, 0.0, 100.0, c.step);
    EXPECT_EQ(p.GetDisplayPrecision(), c.precision) << "step " << c.step;
  }
}

TEST(IParamInit, MaximumIsAtLeastOneStepAboveMinimum) {
  IParam p;
  // The default 0.0 lies below the minimum 2.0, and the maximum 2.5 is less than one step of 1.0
  // above that minimum, so the maximum is raised to 3.0.
  p.InitDouble("p", 0.0, 2.0, 2.5, 1.0);
  EXPECT_EQ(p.GetMax(), 3.0);
  EXPECT_EQ(p.Value(), 2.0); // the default, constrained into the range
}

TEST(IParamInit, IntIsSteppedAndKeepsItsKind) {
  IParam p;
  p.InitInt("n", 3, -5, 5, "x", 0, "g");
  EXPECT_EQ(p.Type(), IParam::kTypeInt);
  EXPECT_TRUE(p.GetStepped());
  EXPECT_EQ(p.GetStep(), 1.0);
  EXPECT_STREQ(p.GetLabel(), "x");
  EXPECT_STREQ(p.GetGroup(), "g");
  // Halfway cases round away from zero.
  p.Set(2.5);
  EXPECT_EQ(p.Value(), 3.0);
  p.Set(-2.5);
  EXPECT_EQ(p.Value(), -3.0);
  // -0.4 rounds to a negative zero, which is the case the text check below is about.
  p.Set(-0.4);
  std::string text;
  p.GetDisplay(text);
  EXPECT_EQ(text, "0"); // negative zero shows as zero
}

// A 40-character name is cut to MAX_PARAM_NAME_LEN - 1 characters, which leaves room for the
// terminating null.
TEST(IParamInit, TextFieldsHoldAtMost31Characters) {
  IParam p;
  const std::string longName(40, 'n');
  p.InitDouble(longName.c_str(), 0.0, 0.0, 1.0, 0.1, "label");
  EXPECT_EQ(std::string(p.GetName()), std::string(iplug::MAX_PARAM_NAME_LEN - 1, 'n'));
}

} // namespace
