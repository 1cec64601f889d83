// The host-side parameter list of an instance, its tapers and text forms, and host parameter
// changes. Through dlopen only.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ExpectedDescription.h"
#include "ModuleFixture.h"
#include "RecordingAutomationDelegate.h"

namespace {

// The rate passed to every instance built here.
constexpr float kRate = 48000.f;

// Reads the full text into a 64-byte buffer and requires the call to succeed.
std::string Text(AAX_IParameter& param) {
  char text[64];
  EXPECT_TRUE(param.GetValueString(text, sizeof text));
  return text;
}

// Reads the text with a length limit into a 64-byte buffer and requires the call to succeed.
std::string Text(AAX_IParameter& param, int32_t maxChars) {
  char text[64];
  EXPECT_TRUE(param.GetValueString(maxChars, text, sizeof text));
  return text;
}

// Each test gets a fresh instance. The shared built module is declared before it, so it is fetched
// first.
class HostParameters : public ::testing::Test {
protected:
  hostkit::ModuleConnection& module = BuiltModule();
  TestInstance instance{2, kRate};

  // Looks up a parameter by identifier, and the failure message names the missing identifier.
  AAX_IParameter& Param(const char* id) {
    AAX_IParameter* param = instance->GetParameterByID(id);
    EXPECT_NE(param, nullptr) << id;
    return *param;
  }
};

} // namespace

// Entries are checked by index against the expected table. Each parameter's current normalized
// value must equal its normalized default, and lookup by identifier must return the same object.
TEST_F(HostParameters, ListHasSixEntriesInHostOrder) {
  int32_t count = 0;
  ASSERT_EQ(instance->GetNumberOfParameters(&count), AAX_SUCCESS);
  const std::vector<hostkit::expected::Parameter>& list = hostkit::expected::Parameters();
  ASSERT_EQ(count, static_cast<int32_t>(list.size()));
  for (int i = 0; i < count; ++i) {
    const hostkit::expected::Parameter& e = list[static_cast<size_t>(i)];
    AAX_IParameter* param = instance->GetParameterByIndex(i);
    ASSERT_NE(param, nullptr);
    SCOPED_TRACE(e.name);
    EXPECT_EQ(param->Identifier(), e.identifier);
    EXPECT_EQ(param->Name(), e.name);
    EXPECT_EQ(param->GetValueType(), e.kind);
    EXPECT_EQ(param->GetDefaultValue(), e.defaultValue);
    EXPECT_EQ(param->GetMinimumValue(), e.minValue);
    EXPECT_EQ(param->GetMaximumValue(), e.maxValue);
    EXPECT_EQ(param->GetNormalizedDefaultValue(), e.normalizedDefault);
    EXPECT_EQ(param->GetNormalizedValue(), e.normalizedDefault);
    EXPECT_EQ(param->GetNumberOfSteps(), e.steps);
    EXPECT_EQ(param->GetType(), e.type);
    EXPECT_TRUE(param->Automatable());
    EXPECT_EQ(Text(*param), e.textAtDefault);
    EXPECT_EQ(instance->GetParameterByID(e.identifier.c_str()), param);
  }
  // Index count and -1 fall outside the list. The identifier built from kNumParams and a null
  // identifier both give nullptr.
  EXPECT_EQ(instance->GetParameterByIndex(count), nullptr);
  EXPECT_EQ(instance->GetParameterByIndex(-1), nullptr);
  EXPECT_EQ(instance->GetParameterByID(hostkit::ParamIdentifier(kNumParams).c_str()), nullptr);
  EXPECT_EQ(instance->GetParameterByID(nullptr), nullptr);
}

TEST_F(HostParameters, MasterBypassQueryAnswersEmpty) {
  // The buffer is pre-filled so the check shows the query writes an empty string.
  char id[16] = "x";
  EXPECT_EQ(instance->GetMasterBypassParameter(id, sizeof id), AAX_SUCCESS);
  EXPECT_STREQ(id, "");
}

struct TextCase {
  const char* identifier;
  double normalized;
  int32_t maxChars; // < 0: no maximum
  const char* expected;
};

class HostParameterText : public HostParameters, public ::testing::WithParamInterface<TextCase> {};

// Sets the value through the host path first, then reads the text as the host would.
TEST_P(HostParameterText, ShowsTheValueAsTheHostDoes) {
  const TextCase& c = GetParam();
  ASSERT_EQ(instance.Set(c.identifier, c.normalized), AAX_SUCCESS);
  AAX_IParameter& param = Param(c.identifier);
  EXPECT_EQ(c.maxChars < 0 ? Text(param) : Text(param, c.maxChars), c.expected);
}

// Volume is linear over -18..18, so (18 - 3.27) / 36 gives -18 + 36 × 0.40917 = -3.27.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostParameterText,
    ::testing::Values(
        TextCase{"1", 0.25, -1, "2.50"}, TextCase{"1", 1.0, -1, "10.00"},
        TextCase{"2", 0.125, -1, "12.50%"}, TextCase{"2", 1.0, -1, "100.00%"},
        TextCase{"3", 0.0, -1, "0.00%"}, TextCase{"4", 1.0, -1, "18.00dB"},
        TextCase{"4", 0.0, -1, "-18.00dB"},
        // Volume -3.27 dB at several maximum lengths.
        TextCase{"4", (18 - 3.27) / 36, -1, "-3.27dB"},
        TextCase{"4", (18 - 3.27) / 36, 7, "-3.27dB"}, TextCase{"4", (18 - 3.27) / 36, 6, "-3.27"},
        TextCase{"4", (18 - 3.27) / 36, 5, "-3.27"}, TextCase{"4", (18 - 3.27) / 36, 4, "-3.2"},
        TextCase{"4", (18 - 3.27) / 36, 3, "-3"}, TextCase{"4", (18 - 3.27) / 36, 0, ""},
        TextCase{"5", 0.0, -1, "0"}, TextCase{"5", 1.0, -1, "1"}, TextCase{"", 0.0, -1, "bypass"},
        TextCase{"", 1.0, -1, "on"}, TextCase{"", 1.0, 1, "o"}));

struct TypedCase {
  const char* identifier;
  const char* text;
  bool accepted;
  double plain; // what the text means, in the parameter's units
};

class HostParameterTyped : public HostParameters,
                           public ::testing::WithParamInterface<TypedCase> {};

// The typed text is parsed, then the result goes through the host path. The master bypass
// identifier "" has no plain slot, so its normalized value is compared directly. Identifiers "1"
// to "5" map to plain slots 0 to 4.
TEST_P(HostParameterTyped, TextBecomesTheNormalizedValue) {
  const TypedCase& c = GetParam();
  double normalized = -1;
  EXPECT_EQ(Param(c.identifier).GetNormalizedValueFromString(c.text, &normalized) != 0, c.accepted);
  // Through the host path: the value the parameter then holds.
  ASSERT_EQ(instance.Set(c.identifier, normalized), AAX_SUCCESS);
  if (*c.identifier == '\0') {
    EXPECT_EQ(normalized, c.plain);
    return;
  }
  EXPECT_NEAR(instance.PlainValue(std::atoi(c.identifier) - 1), c.plain, 1e-12);
}

// "25" clamps to 10, the top of parameter 1, and "-40dB" clamps to -18. "0.7" truncates to 0. A
// refused "maybe" still leaves a normalized 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostParameterTyped,
    ::testing::Values(TypedCase{"2", "50%", true, 50}, TypedCase{"4", "-6dB", true, -6},
                      TypedCase{"3", "abc", true, 0}, TypedCase{"5", "0.7", true, 0},
                      TypedCase{"5", "1", true, 1}, TypedCase{"1", "25", true, 10},
                      TypedCase{"4", "-40dB", true, -18}, TypedCase{"2", "%", true, 0},
                      TypedCase{"", "on", true, 1}, TypedCase{"", "bypass", true, 0},
                      TypedCase{"", "maybe", false, 0}));

// Identifiers outside "1".."5" and "", and names, are refused. The change count and chunk stay at
// their defaults.
TEST_F(HostParameters, UnknownIdentifiersAreRefused) {
  for (const char* id : {"0", "6", "Amount", "MasterBypassID"}) {
    EXPECT_EQ(instance.Set(id, 0.5), AAX_ERROR_INVALID_PARAMETER_ID) << id;
  }
  EXPECT_EQ(instance.Set(nullptr, 0.5), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(instance.NumberOfChanges(), 0);
  EXPECT_EQ(instance.ChunkData(), ChunkBytes(hostkit::expected::DefaultValues()));
}

// NaN and both infinities are refused as arguments, so Volume keeps its normalized default of 0.5.
TEST_F(HostParameters, NonFiniteValuesChangeNothing) {
  for (double bad : {std::nan(""), double(INFINITY), -double(INFINITY)})
    EXPECT_EQ(instance.Set("4", bad), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(Param("4").GetNormalizedValue(), 0.5);
  EXPECT_EQ(instance.NumberOfChanges(), 0);
  EXPECT_EQ(instance.ChunkData(), ChunkBytes(hostkit::expected::DefaultValues()));
}

// 0.3 gives bypass 0 and 0.5 gives 1, and the host's int read agrees. Each accepted set is counted
// as one change.
TEST_F(HostParameters, BypassSplitsAtOneHalf) {
  ASSERT_EQ(instance.Set("5", 0.3), AAX_SUCCESS);
  EXPECT_EQ(instance.PlainValue(4), 0.0);
  int32_t hostValue = -1;
  EXPECT_TRUE(Param("5").GetValueAsInt32(&hostValue));
  EXPECT_EQ(hostValue, 0);
  ASSERT_EQ(instance.Set("5", 0.5), AAX_SUCCESS);
  EXPECT_EQ(instance.PlainValue(4), 1.0);
  EXPECT_TRUE(Param("5").GetValueAsInt32(&hostValue));
  EXPECT_EQ(hostValue, 1);
  EXPECT_EQ(instance.NumberOfChanges(), 2);
}

// Volume 0.25 gives -18 + 9 = -9 and parameter "1" at 0.25 gives 2.5. -0.1 and 1.2 clamp to the
// ends, 0 and 100, and the stored normalized values clamp to 0 and 1 as well.
TEST_F(HostParameters, ValuesMapThroughEachParametersRange) {
  ASSERT_EQ(instance.Set("1", 0.25), AAX_SUCCESS);
  ASSERT_EQ(instance.Set("4", 0.25), AAX_SUCCESS);
  ASSERT_EQ(instance.Set("2", -0.1), AAX_SUCCESS);
  ASSERT_EQ(instance.Set("3", 1.2), AAX_SUCCESS);
  EXPECT_EQ(instance.ChunkData(), ChunkBytes({2.5, 0, 100, -9, 1}));
  EXPECT_EQ(Param("2").GetNormalizedValue(), 0.0);
  EXPECT_EQ(Param("3").GetNormalizedValue(), 1.0);
}

// Master bypass changes only the host parameter's own value. The chunk keeps its defaults and the
// automation delegate hears nothing, yet the change is still counted once.
TEST_F(HostParameters, MasterBypassTouchesNoParameter) {
  RecordingLog log;
  RecordingAutomationDelegate automation(log);
  TestInstance watched(2, kRate, &automation);
  ASSERT_EQ(watched.Set("", 1.0), AAX_SUCCESS);
  AAX_CBoolean on = 0;
  EXPECT_TRUE(watched->GetParameterByID("")->GetValueAsBool(&on));
  EXPECT_EQ(on, 1);
  EXPECT_EQ(watched.ChunkData(), ChunkBytes(hostkit::expected::DefaultValues()));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(watched.NumberOfChanges(), 1);
}

TEST_F(HostParameters, TypedTextRoundTripsThroughShownText) {
  // Every parameter, swept: the text shown reads back as the same normalized value.
  for (const hostkit::expected::Parameter& e : hostkit::expected::Parameters()) {
    AAX_IParameter& param = Param(e.identifier.c_str());
    // There are 21 steps, 0.00 to 1.00. Two-decimal text rounds by up to 0.005, which over the
    // 36-wide Volume range is 0.005 / 36 ≈ 1.39e-4, within the 1.5e-4 tolerance.
    for (int step = 0; step <= 20; ++step) {
      ASSERT_EQ(instance.Set(e.identifier.c_str(), step / 20.0), AAX_SUCCESS);
      double back = -1;
      param.GetNormalizedValueFromString(Text(param).c_str(), &back);
      EXPECT_NEAR(back, param.GetNormalizedValue(), 1.5e-4) << e.name << " " << step;
    }
  }
}

// Initialize with no controller returns a null-object error and builds no parameters. The instance
// is created directly and deleted by hand.
TEST(HostInitialization, RefusesAMissingController) {
  hostkit::ModuleConnection& module = BuiltModule();
  AAX_IEffectParameters* params = module.CreateInstance();
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->Initialize(nullptr, nullptr), AAX_ERROR_NULL_OBJECT);
  int32_t count = -1;
  params->GetNumberOfParameters(&count);
  EXPECT_EQ(count, 0);
  delete params;
}
