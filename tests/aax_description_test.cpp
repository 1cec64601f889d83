// What a host learns when it loads the module: entry points, exported symbols, the effect
// description call by call, and the description's failure paths. Through dlopen only.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "ModuleLibrary.h"
#include "ModuleSymbols.h"
#include "RecordingDescription.h"
#include "RecordingHostServices.h"

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

/**
 * The module loaded with its entry points and started with recording services; unless told
 * not to, it describes itself into a recording collection, where faults can be planted.
 */
class RecordingModule : public hostkit::ModuleLibrary {
public:
  // Loads the module, and throws with the loader's message if it fails to load or lacks an entry
  // point. startup runs before registerPlugin, so traces and assertions raised while describing
  // land in the services log. Passing false skips describing, so a test can plant a fault first.
  explicit RecordingModule(bool describe = true) {
    std::string error;
    if (!Load(VELM_MODULE_PATH, error) || !HasAllEntryPoints()) throw std::runtime_error(error);
    startup(&services);
    if (describe) registerResult = registerPlugin(&collection, &definition);
  }
  // Each module is shut down with a null argument when the object goes away.
  ~RecordingModule() { shutdown(nullptr); }

  // Returns the procedure the effect registered for parameter objects, cast to its function type.
  // It is nullptr if nothing was recorded.
  AAX_CCreateEffectParametersProc CreateEffectParametersProc() const {
    return reinterpret_cast<AAX_CCreateEffectParametersProc>(
        Proc(kAAX_ProcPtrID_Create_EffectParameters));
  }
  AAX_CCreateEffectGUIProc CreateEffectGUIProc() const {
    return reinterpret_cast<AAX_CCreateEffectGUIProc>(Proc(kAAX_ProcPtrID_Create_EffectGUI));
  }

  RecordingHostServices services;
  RecordingDescriptionHost descriptionHost;
  // Declared after descriptionHost, which it is initialised from, so member order builds the host
  // first.
  RecordingCollection collection{descriptionHost};
  void* definition = nullptr;
  // Starts as an error code, so a skipped description never reads as a success.
  AAX_Result registerResult = AAX_ERROR_NULL_OBJECT;

private:
  // The count check comes before at, so a missing procedure gives nullptr instead of throwing
  // std::out_of_range.
  void* Proc(AAX_CProcPtrID id) const {
    const RecordingEffectDescriptor* effect = collection.Effect();
    return effect && effect->procs.count(id) ? effect->procs.at(id) : nullptr;
  }
};

// --- The description a host must record, as data ---

constexpr uint32_t kMono = 0x00000001, kStereo = 0x00010002;
constexpr uint32_t kOrvl = 0x4F72766C, kVEL1 = 0x56454C31;
constexpr uint32_t kIEF1 = 0x49454631, kIEF2 = 0x49454632, kIEA1 = 0x49454131, kIEA2 = 0x49454132;

// Builds the calls one component must log. Only the stem format and the two identifiers differ
// between the mono and stereo components.
std::vector<std::string> ComponentCalls(uint32_t stemFormat, uint32_t nativeID,
                                        uint32_t audioSuiteID) {
  // Printing through long long keeps both unsigned and int32 values as plain decimals.
  auto n = [](long long v) { return std::to_string(v); };
  std::vector<std::string> calls = {"NewComponentDescriptor", "AddPrivateData 6 4 0",
                                    "AddPrivateData 4 4 0", "AddPrivateData 5 4 0",
                                    "AddMIDINode 7 3 Transport 65535"};
  // Fields 8 through 22 inclusive, 15 calls, each with size 4.
  for (int field = 8; field <= 22; ++field)
    calls.push_back("AddPrivateData " + n(field) + " 4 0");
  for (const char* call : {"AddAudioIn 0", "AddAudioOut 1", "AddAudioBufferLength 2", "AddClock 3",
                           "AddPrivateData 24 4 0", "AddPrivateData 23 8 0", "AddDataInPort 25 8 1",
                           "NewPropertyMap", "AddProperty 56 0"})
    calls.push_back(call);
  calls.push_back("AddProperty 51 " + n(stemFormat));
  calls.push_back("AddProperty 52 " + n(stemFormat));
  calls.push_back("AddProperty 60 1");
  calls.push_back("AddProperty 300 1");
  calls.push_back("AddProperty 306 1");
  // The cast makes the expected text match a value logged as a signed 32-bit property. These
  // constants have the high bit clear, so the printed number is unchanged.
  calls.push_back("AddProperty 11 " + n(static_cast<int32_t>(kOrvl)));
  calls.push_back("AddProperty 12 " + n(static_cast<int32_t>(kVEL1)));
  calls.push_back("AddProperty 13 " + n(static_cast<int32_t>(nativeID)));
  calls.push_back("AddProperty 14 " + n(static_cast<int32_t>(audioSuiteID)));
  calls.push_back("AddProcessProc_Native process-only");
  calls.push_back("AddComponent");
  return calls;
}

// Lists the top-level calls, then the mono and stereo components in that order, then the two
// procedure pointers, the effect, maker, version and the final definition query. The version 65536
// appears later as 0x10000.
std::vector<std::string> DescriptionCalls() {
  std::vector<std::string> calls = {"NewDescriptor", "AddName VELM", "AddPackageName VELM",
                                    "AddCategory 64"};
  for (const auto& component :
       {ComponentCalls(kMono, kIEF1, kIEA1), ComponentCalls(kStereo, kIEF2, kIEA2)})
    calls.insert(calls.end(), component.begin(), component.end());
  for (const char* call :
       {"AddProcPtr 0", "AddProcPtr 1", "AddEffect " VELM_BUNDLE_ID, "SetManufacturerName Orvalen",
        "SetPackageVersion 65536", "GetPlugInDefinition"})
    calls.push_back(call);
  return calls;
}

} // namespace

// Compares the whole call sequence in order. An empty services log shows that a successful
// description raises no trace and no assertion.
TEST(HostDescription, RecordsEveryCallInOrder) {
  RecordingModule module;
  EXPECT_EQ(module.registerResult, AAX_SUCCESS);
  EXPECT_NE(module.definition, nullptr);
  EXPECT_THAT(module.descriptionHost.log.Lines(), ElementsAreArray(DescriptionCalls()));
  EXPECT_TRUE(module.services.log.Lines().empty()); // no trace, no assertion
}

// The category is 0x40 here and 64 in the call log. Both components must carry a process
// procedure, and both create procedures must be recorded.
TEST(HostDescription, EffectIsTheBundleWithNamesMakerAndVersion) {
  RecordingModule module;
  ASSERT_EQ(module.collection.effects.size(), 1u);
  EXPECT_EQ(module.collection.effects[0].first, VELM_BUNDLE_ID);
  const RecordingEffectDescriptor& effect = *module.collection.Effect();
  EXPECT_THAT(effect.names, ElementsAreArray({"VELM"}));
  EXPECT_THAT(effect.categories, ElementsAreArray({0x40u}));
  EXPECT_THAT(module.collection.packageNames, ElementsAreArray({"VELM"}));
  EXPECT_EQ(module.collection.manufacturerName, "Orvalen");
  EXPECT_EQ(module.collection.packageVersion, 0x10000u);
  EXPECT_EQ(effect.components.size(), 2u);
  EXPECT_NE(module.CreateEffectParametersProc(), nullptr);
  EXPECT_NE(module.CreateEffectGUIProc(), nullptr);
  for (const RecordingComponentDescriptor* component : effect.components)
    EXPECT_NE(component->processProc, nullptr);
}

// The first line of the info file must equal the identifier passed to AddEffect.
TEST(HostDescription, BundleHoldsItsIdentifierNextToTheModule) {
  std::ifstream info(VELM_BUNDLE_INFO_PATH);
  std::string line;
  ASSERT_TRUE(std::getline(info, line));
  EXPECT_EQ(line, VELM_BUNDLE_ID);
}

// The expected names are sorted before comparing, so the result matches only if ExportedSymbols
// lists the same names in that order.
TEST(HostEntryPoints, ExportsExactlyTheSevenEntryPoints) {
  std::string error;
  std::vector<std::string> expected(std::begin(kACFEntryPointNames), std::end(kACFEntryPointNames));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(hostkit::ExportedSymbols(VELM_MODULE_PATH, error), expected) << error;
}

TEST(HostEntryPoints, AnswerTheirFixedValues) {
  RecordingModule module(false);

  uint64_t version = 0;
  EXPECT_EQ(module.getSDKVersion(&version), AAX_SUCCESS);
  EXPECT_EQ(version, 0x00000204013449EAull);
  EXPECT_EQ(module.getSDKVersion(nullptr), AAX_ERROR_NULL_OBJECT);

  // The out pointers start as non-null so the checks show that the calls clear them to nullptr.
  void* factory = &version;
  const AAX_CUID id{};
  EXPECT_EQ(module.getClassFactory(nullptr, &id, &id, &factory), AAX_ERROR_UNIMPLEMENTED);
  EXPECT_EQ(factory, nullptr);

  void* component = &version;
  EXPECT_EQ(module.registerComponent(nullptr, 0, &component), AAX_SUCCESS);
  EXPECT_EQ(component, nullptr);

  EXPECT_EQ(module.startup(nullptr), AAX_SUCCESS);
  EXPECT_EQ(module.shutdown(nullptr), AAX_SUCCESS);
}

// The count covers live parameter objects and views together: two parameter objects and one view
// give 3. Deleting an object lowers the count.
TEST(HostEntryPoints, CanUnloadNowCountsLiveInstancesAndViews) {
  RecordingModule module;
  EXPECT_EQ(module.canUnloadNow(nullptr), 0);
  AAX_IEffectParameters* first = module.CreateEffectParametersProc()();
  AAX_IEffectParameters* second = module.CreateEffectParametersProc()();
  AAX_IEffectGUI* view = module.CreateEffectGUIProc()();
  ASSERT_TRUE(first && second && view);
  EXPECT_EQ(module.canUnloadNow(nullptr), 3);
  delete first;
  EXPECT_EQ(module.canUnloadNow(nullptr), 2);
  delete view;
  delete second;
  EXPECT_EQ(module.canUnloadNow(nullptr), 0);
}

// After shutdown, a planted fault still gives its code, -7, but nothing reaches the services the
// module was started with.
TEST(HostEntryPoints, ShutdownForgetsTheHostServices) {
  RecordingModule module(false);
  module.shutdown(nullptr);
  module.descriptionHost.fault = {DescriptionFault::Kind::Code, "AddCategory", 1, -7};
  EXPECT_EQ(module.registerPlugin(&module.collection, &module.definition), -7);
  EXPECT_TRUE(module.services.log.Lines().empty());
}

// --- Failure paths ---

struct FaultCase {
  const char* name;
  DescriptionFault fault;
  AAX_Result expected;
  std::vector<std::string> services; // what the host's services receive, in order
};

// Runs one planted description fault per FaultCase.
class HostDescriptionFault : public ::testing::TestWithParam<FaultCase> {};

// Each fault must give its result code, produce exactly the listed service lines, and record no
// effect.
TEST_P(HostDescriptionFault, IsTracedAndAnswered) {
  const FaultCase& c = GetParam();
  RecordingModule module(false);
  module.descriptionHost.fault = c.fault;
  EXPECT_EQ(module.registerPlugin(&module.collection, &module.definition), c.expected);
  EXPECT_THAT(module.services.log.Lines(), ElementsAreArray(c.services));
  EXPECT_TRUE(module.collection.effects.empty()); // a failed description adds no effect
}

using K = DescriptionFault::Kind;
// A null object is traced twice: once where it is thrown and once where registerPlugin catches it.
const std::string kThrowNull = "trace AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)";
const std::string kCaughtNull =
    "trace AAXRegisterPlugin exception caught: AAX_ERROR_NULL_OBJECT (-20004)";

// The cases pair a call name with a count, such as 2 for the second component. Failures at the top
// level add an assertion line before the two traces. Failures inside a component, such as
// AddPrivateData or AddProperty, trace without an assertion.
INSTANTIATE_TEST_SUITE_P(
    Faults, HostDescriptionFault,
    ::testing::Values(
        // No effect descriptor: nothing is described, the answer becomes the exception.
        FaultCase{"NoDescriptor",
                  {K::NoObject, "NewDescriptor"},
                  AAX_ERROR_NULL_OBJECT,
                  {kThrowNull, kCaughtNull}},
        // A failing name or category: assertion, no effect, maker and version still set.
        FaultCase{"Name",
                  {K::Code, "AddName", 1, -5},
                  -5,
                  {"assert err == AAX_SUCCESS", "trace AAX_CheckedResult - throwing -5",
                   "trace AAXRegisterPlugin exception caught: -5"}},
        FaultCase{"Category",
                  {K::Code, "AddCategory", 1, -6},
                  -6,
                  {"assert err == AAX_SUCCESS", "trace AAX_CheckedResult - throwing -6",
                   "trace AAXRegisterPlugin exception caught: -6"}},
        FaultCase{"CreateProc",
                  {K::Code, "AddProcPtr", 2, -8},
                  -8,
                  {"assert err == AAX_SUCCESS", "trace AAX_CheckedResult - throwing -8",
                   "trace AAXRegisterPlugin exception caught: -8"}},
        FaultCase{"AddEffect",
                  {K::Code, "AddEffect", 1, -9},
                  -9,
                  {"assert err == AAX_SUCCESS", "trace AAX_CheckedResult - throwing -9",
                   "trace AAXRegisterPlugin exception caught: -9"}},
        // A failing call inside a component ends the description at once.
        FaultCase{"ComponentField",
                  {K::Code, "AddPrivateData", 12, AAX_ERROR_INVALID_CHUNK_ID},
                  AAX_ERROR_INVALID_CHUNK_ID,
                  {"trace AAX_CheckedResult - throwing AAX_ERROR_INVALID_CHUNK_ID (-20007)",
                   "trace AAXRegisterPlugin exception caught: AAX_ERROR_INVALID_CHUNK_ID "
                   "(-20007)"}},
        FaultCase{"NoComponent",
                  {K::NoObject, "NewComponentDescriptor", 2},
                  AAX_ERROR_NULL_OBJECT,
                  {kThrowNull, kCaughtNull}},
        FaultCase{"NoPropertyMap",
                  {K::NoObject, "NewPropertyMap", 1},
                  AAX_ERROR_NULL_OBJECT,
                  {kThrowNull, kCaughtNull}},
        FaultCase{"Property",
                  {K::Code, "AddProperty", 10, -3},
                  -3,
                  {"trace AAX_CheckedResult - throwing -3",
                   "trace AAXRegisterPlugin exception caught: -3"}},
        // Exceptions of the host's own: their text, or "unknown", and -20042.
        FaultCase{"HostThrowsStd",
                  {K::ThrowStd, "AddClock", 1},
                  AAX_ERROR_UNKNOWN_EXCEPTION,
                  {"trace AAXRegisterPlugin exception caught: host fault"}},
        FaultCase{"HostThrowsOther",
                  {K::ThrowUnknown, "AddComponent", 2},
                  AAX_ERROR_UNKNOWN_EXCEPTION,
                  {"trace AAXRegisterPlugin exception caught: unknown"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The failing call is itself logged, and it is the last line, so no procedure pointer or later
// call is made.
TEST(HostDescriptionFaults, ComponentFailureStopsBeforeTheCreateProcedures) {
  RecordingModule module(false);
  module.descriptionHost.fault = {K::Code, "AddAudioOut", 1, -11};
  module.registerPlugin(&module.collection, &module.definition);
  const std::vector<std::string> lines = module.descriptionHost.log.Lines();
  EXPECT_EQ(lines.back(), "AddAudioOut 1");
}

// Even with the name refused, the maker and version reach the collection, while no effect is
// recorded.
TEST(HostDescriptionFaults, FailedNameStillSetsMakerAndVersion) {
  RecordingModule module(false);
  module.descriptionHost.fault = {K::Code, "AddName", 1, -5};
  module.registerPlugin(&module.collection, &module.definition);
  EXPECT_EQ(module.collection.manufacturerName, "Orvalen");
  EXPECT_EQ(module.collection.packageVersion, 0x10000u);
  EXPECT_EQ(module.collection.Effect(), nullptr);
}

// Refusing to offer a definition gives a null object with both traces. A null collection or a null
// definition pointer gives the same code.
TEST(HostDescriptionFaults, NoPluginDefinitionOrCollectionIsANullObject) {
  RecordingModule module(false);
  module.collection.offerDefinition = false;
  EXPECT_EQ(module.registerPlugin(&module.collection, &module.definition), AAX_ERROR_NULL_OBJECT);
  EXPECT_THAT(module.services.log.Lines(), ElementsAreArray({kThrowNull, kCaughtNull}));

  EXPECT_EQ(module.registerPlugin(nullptr, &module.definition), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(module.registerPlugin(&module.collection, nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST(HostDescriptionFaults, AnExceptionEscapingTheCatchAnswers8000FFFF) {
  RecordingModule module(false);
  module.services.throwOnTrace = true; // the host's trace throws while the failure is reported
  module.descriptionHost.fault = {K::Code, "AddClock", 1, -4};
  EXPECT_EQ(module.registerPlugin(&module.collection, &module.definition),
            static_cast<AAX_Result>(0x8000FFFF));
  EXPECT_THAT(module.services.log.Lines()[0], HasSubstr("AAX_CheckedResult - throwing -4"));
}
