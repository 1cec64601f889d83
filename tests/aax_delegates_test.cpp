// The host-side parameter objects on their own: number and unit text with maximum lengths, typed
// text, the integer and two-state tapers, requests through the automation delegate, and the
// parameter manager.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_CParameterManager.h"
#include "AAX_CUnitDisplayDelegateDecorator.h"
#include "RecordingAutomationDelegate.h"

using ::testing::ElementsAre;

namespace {

// Wraps a new number display of the given precision, with 0 as its third template argument, in a
// unit decorator. The decorator takes the inner display as a unique_ptr, so each call builds its
// own display.
template <typename T, unsigned Precision>
AAX_CUnitDisplayDelegateDecorator<T> WithUnit(const char* unit) {
  return AAX_CUnitDisplayDelegateDecorator<T>(
      std::make_unique<AAX_CNumberDisplayDelegate<T, Precision, 0>>(), unit);
}

// kNoMax picks the overload with no length limit. Any other value, including 0 and negatives such
// as -2, goes to the limited overload, which the tables expect to answer "".
std::string Shown(const AAX_IDisplayDelegate<double>& display, double value, int32_t maxChars) {
  std::string text;
  if (maxChars == INT32_MIN)
    display.ValueToString(value, text);
  else
    display.ValueToString(value, maxChars, text);
  return text;
}

// INT32_MIN marks "no maximum" so that 0 and negative lengths can still be tested as real limits.
constexpr int32_t kNoMax = INT32_MIN;

} // namespace

// With two decimals the full text is "-3.27dB", which is 7 characters, so limits of 7 and 8 keep
// it. At 6 and 5 the unit is dropped whole rather than cut. Below 5 the number is cut from the
// right: 4 gives "-3.2". A cut that would end on the point loses the point too, so "12.50" at 3
// gives "12", not "12.".
TEST(HostDisplayDelegates, NumberWithUnitAtMaximumLengths) {
  const auto dB = WithUnit<double, 2>("dB");
  const auto none = WithUnit<double, 2>("");
  // The case holds a pointer to the display, so the dB and no-unit displays share one table.
  struct Case {
    const AAX_IDisplayDelegate<double>* display;
    double value;
    int32_t maxChars;
    const char* expected;
  } cases[] = {
      {&dB, -3.27, kNoMax, "-3.27dB"},
      {&dB, -3.27, 8, "-3.27dB"},
      {&dB, -3.27, 7, "-3.27dB"},
      {&dB, -3.27, 6, "-3.27"},
      {&dB, -3.27, 5, "-3.27"},
      {&dB, -3.27, 4, "-3.2"},
      {&dB, -3.27, 3, "-3"},
      {&dB, -3.27, 1, "-"},
      {&dB, -3.27, 0, ""},
      {&dB, -3.27, -2, ""},
      {&none, 2.5, kNoMax, "2.50"},
      {&none, 12.5, 3, "12"},
      {&none, 10.0, 5, "10.00"},
      {&dB, 18.0, kNoMax, "18.00dB"},
  };
  // Each failure prints the value and the limit, which identifies the failing row.
  for (const Case& c : cases)
    EXPECT_EQ(Shown(*c.display, c.value, c.maxChars), c.expected)
        << c.value << " max " << c.maxChars;
}

// Precision 0 prints no decimal point. A limit of 2 cuts "-12" from the right to "-1".
TEST(HostDisplayDelegates, IntegerShowsNoPoint) {
  const auto display = WithUnit<int32_t, 0>("");
  std::string text;
  display.ValueToString(1, text);
  EXPECT_EQ(text, "1");
  display.ValueToString(-12, 2, text);
  EXPECT_EQ(text, "-1");
}

// The unit is stripped and the rest is read as a number. A trailing space after the unit is
// accepted. Text with no number, such as "%" or "abc", still returns true and gives 0.
TEST(HostDisplayDelegates, TypedTextLosesItsUnitAndReadsAsANumber) {
  const auto percent = WithUnit<double, 2>("%");
  const auto integer = WithUnit<int32_t, 0>("");
  struct Case {
    const char* text;
    double expected;
  } cases[] = {{"50%", 50}, {"50", 50}, {"%", 0}, {"abc", 0}, {"12.5% ", 12.5}, {"-7.25%", -7.25}};
  for (const Case& c : cases) {
    // Starting at -1 proves that each call writes the value, including the cases that expect 0.
    double value = -1;
    EXPECT_TRUE(percent.StringToValue(c.text, value));
    EXPECT_EQ(value, c.expected) << c.text;
  }
  // For an int the read value truncates toward zero: "0.7" gives 0 and "-1.9" gives -1.
  int32_t whole = -1;
  EXPECT_TRUE(integer.StringToValue("0.7", whole));
  EXPECT_EQ(whole, 0);
  EXPECT_TRUE(integer.StringToValue("-1.9", whole));
  EXPECT_EQ(whole, -1);
  EXPECT_TRUE(integer.StringToValue("1e30", whole)); // far outside: the largest int, no overflow
  EXPECT_EQ(whole, INT32_MAX);
}

// false shows the first string and true the second. The length limit cuts the text, so "bypass" at
// 3 gives "byp". Reading needs an exact, case-sensitive match.
TEST(HostDisplayDelegates, TwoStateTexts) {
  const AAX_CBinaryDisplayDelegate<bool> display("bypass", "on");
  std::string text;
  display.ValueToString(false, text);
  EXPECT_EQ(text, "bypass");
  display.ValueToString(true, text);
  EXPECT_EQ(text, "on");
  display.ValueToString(false, 3, text);
  EXPECT_EQ(text, "byp");
  bool value = true;
  EXPECT_TRUE(display.StringToValue("on", value));
  EXPECT_TRUE(value);
  EXPECT_TRUE(display.StringToValue("bypass", value));
  EXPECT_FALSE(value);
  // The value is reset to true so the next check shows that a refused text still writes false,
  // rather than leaving the value unchanged.
  value = true;
  EXPECT_FALSE(display.StringToValue("On", value));
  EXPECT_FALSE(value);
}

TEST(HostTapers, IntegerLinearTaperSplitsAtOneHalf) {
  const AAX_CLinearTaperDelegate<int32_t, 1> taper(0, 1);
  struct Case {
    double normalized;
    int32_t real;
  } cases[] = {{0.0, 0}, {0.3, 0}, {0.49, 0}, {0.5, 1}, {1.0, 1}, {1.7, 1}, {-0.4, 0}, {NAN, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(taper.NormalizedToReal(c.normalized), c.real) << c.normalized;
  // The real-to-normalized direction clamps too: 7 maps to 1.0, the same as 1. ConstrainRealValue
  // pulls -3 up to the minimum, 0.
  EXPECT_EQ(taper.RealToNormalized(1), 1.0);
  EXPECT_EQ(taper.RealToNormalized(7), 1.0);
  EXPECT_EQ(taper.ConstrainRealValue(-3), 0);
  // A range with equal ends maps its only value to 0.5 rather than dividing by a zero span.
  const AAX_CLinearTaperDelegate<int32_t, 1> flat(4, 4);
  EXPECT_EQ(flat.RealToNormalized(4), 0.5);
}

// Any normalized value above zero is on, even 1e-9; 0.0 is off. The reverse direction gives
// exactly 1.0 for true and 0.0 for false.
TEST(HostTapers, TwoStateTaperIsOnAboveZero) {
  const AAX_CBinaryTaperDelegate<bool> taper;
  EXPECT_FALSE(taper.NormalizedToReal(0.0));
  EXPECT_TRUE(taper.NormalizedToReal(1e-9));
  EXPECT_EQ(taper.RealToNormalized(true), 1.0);
  EXPECT_EQ(taper.RealToNormalized(false), 0.0);
}

namespace {

// An int parameter with default 1, a 0..1 linear taper and a whole-number display. Only the
// identifier varies, so the manager test can build duplicates.
std::unique_ptr<AAX_CParameter<int32_t>> IntParam(const char* id) {
  return std::make_unique<AAX_CParameter<int32_t>>(
      id, "Bypass", 1, std::make_unique<AAX_CLinearTaperDelegate<int32_t, 1>>(0, 1),
      std::make_unique<AAX_CNumberDisplayDelegate<int32_t, 0, 0>>(), true);
}

} // namespace

// With no automation delegate, the set is stored through the taper: 0.3 becomes real 0, which is
// normalized 0.0. With a delegate, nothing is stored. 0.8 becomes real 1 and goes out as a touch,
// post and release, while NaN sends nothing.
TEST(HostParameterObjects, SetRequestGoesThroughTheDelegateOrIsStored) {
  RecordingLog log;
  RecordingAutomationDelegate automation(log);
  auto param = IntParam("5");
  param->SetNormalizedValue(0.3);
  EXPECT_EQ(param->GetNormalizedValue(), 0.0); // no delegate: stored
  param->SetAutomationDelegate(&automation);
  param->SetNormalizedValue(0.8); // converted by the taper before the request
  param->SetNormalizedValue(NAN); // no value: no request
  EXPECT_THAT(log.Lines(), ElementsAre("touch 5", "post 5 1", "release 5"));
  EXPECT_EQ(param->GetNormalizedValue(), 0.0); // the host has not answered
  // The host's answer also passes through the taper: 0.6 becomes real 1, which is stored as 1.0.
  param->UpdateNormalizedValue(0.6);
  EXPECT_EQ(param->GetNormalizedValue(), 1.0);
}

// The parameter is a double over -18..18 with two decimals and a dB unit, with default -12.345.
TEST(HostParameterObjects, TextIsCutToTheCallersBuffer) {
  const auto param = std::make_unique<AAX_CParameter<double>>(
      "4", "Volume", -12.345, std::make_unique<AAX_CLinearTaperDelegate<double, 0>>(-18, 18),
      std::make_unique<AAX_CUnitDisplayDelegateDecorator<double>>(
          std::make_unique<AAX_CNumberDisplayDelegate<double, 2, 0>>(), "dB"),
      true);
  // The size passed counts the terminator, so 5 bytes leave room for 4 characters, "-12.".
  char text[5];
  EXPECT_TRUE(param->GetValueString(text, sizeof text));
  EXPECT_STREQ(text, "-12.");
  // A zero size or a null buffer is refused. A null text or a null out pointer is also refused
  // when reading typed text.
  EXPECT_FALSE(param->GetValueString(text, 0));
  EXPECT_FALSE(param->GetValueString(nullptr, 8));
  double normalized = -1;
  EXPECT_FALSE(param->GetNormalizedValueFromString(nullptr, &normalized));
  EXPECT_FALSE(param->GetNormalizedValueFromString("1", nullptr));
  AAX_CBoolean b = 0;
  int32_t i = 0;
  double d = 0;
  // A double parameter answers only as a double. The bool and int32 queries return false.
  EXPECT_FALSE(param->GetValueAsBool(&b));
  EXPECT_FALSE(param->GetValueAsInt32(&i));
  EXPECT_TRUE(param->GetValueAsDouble(&d));
  EXPECT_EQ(d, -12.345);
}

// A repeated identifier is refused, and so is a null parameter. The empty identifier counts as a
// distinct one, so 2 parameters remain.
TEST(HostParameterManager, IgnoresASecondParameterWithTheSameIdentifier) {
  AAX_CParameterManager manager;
  EXPECT_TRUE(manager.AddParameter(IntParam("5")));
  auto duplicate = IntParam("5");
  EXPECT_FALSE(manager.AddParameter(std::move(duplicate)));
  EXPECT_TRUE(manager.AddParameter(IntParam("")));
  EXPECT_FALSE(manager.AddParameter(nullptr));
  EXPECT_EQ(manager.NumParameters(), 2);
  // Indices follow the order of adding, so index 1 is the second parameter added, with identifier
  // "". An index past the end, or an unknown identifier, gives nullptr.
  EXPECT_STREQ(manager.GetParameter(1)->Identifier(), "");
  EXPECT_EQ(manager.GetParameter(2), nullptr);
  EXPECT_EQ(manager.GetParameterByID("6"), nullptr);

  // The delegate reaches parameters added before and after it is set.
  RecordingLog log;
  RecordingAutomationDelegate automation(log);
  manager.SetAutomationDelegate(&automation);
  manager.AddParameter(IntParam("3"));
  // Touch and Release reach the delegate straight away, one log line each, with no post between
  // them.
  manager.GetParameterByID("5")->Touch();
  manager.GetParameterByID("3")->Release();
  EXPECT_THAT(log.Lines(), ElementsAre("touch 5", "release 3"));
}
