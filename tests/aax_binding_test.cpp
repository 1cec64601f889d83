// The binding between the host interface and the framework, with a recording plug-in: the order
// in which host calls reach the hooks (initialisation, parameter changes, restores, rendering,
// editor gestures) and the view object. Links the static libraries.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AAXHostViewContainer.h"
#include "AAX_CEffectGUI_IPLUG.h"
#include "ChunkCodec.h"
#include "ChunkRecord.h"
#include "FixedTransport.h"
#include "ParamIdentifier.h"
#include "RecordingAutomationDelegate.h"
#include "RecordingController.h"
#include "RecordingPlug.h"

using hostkit::ChunkRecord;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Each test gets a fresh RecordingPlug whose hooks write into this fixture's log; the controller
// reports 44100 Hz stereo unless a test changes it before calling Init.
class HostBinding : public ::testing::Test {
protected:
  void SetUp() override {
    // The log pointer is static, so it is set before the plug is made and cleared in TearDown,
    // which keeps a later test from writing into this fixture's destroyed log.
    RecordingPlug::log = &log;
    plug.reset(static_cast<RecordingPlug*>(MakePlug(iplug::InstanceInfo{})));
  }
  void TearDown() override { RecordingPlug::log = nullptr; }

  // Clears the log after a successful Initialize so a test sees only the calls it makes; an ASSERT
  // failure here returns from this helper, not from the test.
  void Init(AAX_IAutomationDelegate* automationDelegate = nullptr) {
    ASSERT_EQ(plug->Initialize(&controller, automationDelegate), AAX_SUCCESS);
    log.Clear();
  }

  /** One render call through the render callback, with the private data fetched. */
  void Render(std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out,
              int32_t nFrames, AAX_IMIDINode* transport = nullptr) {
    std::vector<float*> inPtrs, outPtrs;
    for (auto& ch : in)
      inPtrs.push_back(ch.data());
    for (auto& ch : out)
      outPtrs.push_back(ch.data());
    AAX_SIPlugPrivateData privateData{};
    // ResetFieldData fills the private data for this plug; a context without it is skipped by the
    // render callback, as RenderSkipsContextsWithoutTheirInstance checks.
    ASSERT_EQ(plug->ResetFieldData(aaxfield::kPrivateData, &privateData, sizeof privateData),
              AAX_SUCCESS);
    AAX_SIPlugRenderInfo info{};
    info.mAudioInputs = inPtrs.data();
    info.mAudioOutputs = outPtrs.data();
    info.mNumSamples = &nFrames;
    info.mTransportNode = transport;
    info.mPrivateData = &privateData;
    void* const contexts[] = {&info};
    // The callback takes a half-open range of context pointers; here it holds exactly one.
    AAX_CIPlugParameters::StaticRenderAudio(contexts, contexts + 1);
  }

  // Members are built in declaration order and destroyed in reverse: log comes before the delegate
  // that records into it, and plug is destroyed first.
  RecordingLog log;
  RecordingAutomationDelegate automation{log};
  RecordingController controller{44100.f, AAX_eStemFormat_Stereo};
  std::unique_ptr<RecordingPlug> plug;
};

// n channels of frames samples each, every sample set to value.
std::vector<std::vector<float>> Channels(int n, int frames, float value) {
  return std::vector<std::vector<float>>(static_cast<size_t>(n),
                                         std::vector<float>(static_cast<size_t>(frames), value));
}

} // namespace

// The "x" prefill shows that the bypass identifier is really written, as an empty string;
// identifiers exist for each index below kNumParams and are null past it.
TEST_F(HostBinding, InitialisationTakesTheRateAndResetsOnce) {
  ASSERT_EQ(plug->Initialize(&controller, nullptr), AAX_SUCCESS);
  EXPECT_THAT(log.Lines(), ElementsAre("OnReset 44100")); // no parameter change
  EXPECT_EQ(plug->GetSampleRate(), 44100.0);
  EXPECT_STREQ(plug->GetHostName(), "ProTools");
  EXPECT_EQ(plug->GetHostVersion(), 0);
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(plug->GetParamIdentifier(i), hostkit::ParamIdentifier(i));
  EXPECT_EQ(plug->GetParamIdentifier(kNumParams), nullptr);
  char id[8] = "x";
  EXPECT_EQ(plug->GetMasterBypassParameter(id, sizeof id), AAX_SUCCESS);
  EXPECT_STREQ(id, "");
}

// 44100.7f is not exactly 44100.7, so the expected rate is the float widened to double. Each
// unusable rate gets a fresh plug and falls back to 48000.
TEST_F(HostBinding, RateIsWidenedAndAnUnusableRateIsIgnored) {
  controller.sampleRate = 44100.7f;
  ASSERT_EQ(plug->Initialize(&controller, nullptr), AAX_SUCCESS);
  EXPECT_EQ(plug->GetSampleRate(), static_cast<double>(44100.7f));
  for (float bad : {0.f, -1.f, NAN, INFINITY}) {
    auto other = std::unique_ptr<RecordingPlug>(static_cast<RecordingPlug*>(MakePlug({})));
    controller.sampleRate = bad;
    ASSERT_EQ(other->Initialize(&controller, nullptr), AAX_SUCCESS);
    EXPECT_EQ(other->GetSampleRate(), 48000.0) << bad;
  }
}

// Host ID "1" is index 0: IDs are the index plus one. The hook line lists all five plain values
// after the change, so 0.25 on Amount shows as 2.5. The empty ID is the master bypass: it reaches
// no hook and is not queued, but GetNumberOfChanges still counts it, giving 2.
TEST_F(HostBinding, HostChangeSetsValueThenQueuesThenCallsTheHook) {
  Init();
  ASSERT_EQ(plug->UpdateParameterNormalizedValue("1", 0.25, AAX_eUpdateSource_Automation),
            AAX_SUCCESS);
  EXPECT_THAT(log.Lines(), ElementsAre("OnParamChange 0 | 2.5 50 100 0 1"));
  EXPECT_EQ(plug->NQueuedParamChanges(), 1u);
  EXPECT_EQ(plug->GetParameterByID("1")->GetNormalizedValue(), 0.25);

  log.Clear();
  ASSERT_EQ(plug->UpdateParameterNormalizedValue("", 1.0, AAX_eUpdateSource_Automation),
            AAX_SUCCESS);
  EXPECT_TRUE(log.Lines().empty()); // the master bypass reaches no hook
  EXPECT_EQ(plug->NQueuedParamChanges(), 1u);
  int32_t changes = 0;
  plug->GetNumberOfChanges(&changes);
  EXPECT_EQ(changes, 2);
}

// Every parameter is set before any hook runs: each OnParamChange line already shows all five
// restored values. Only then does each host ID get touch, post and release, in order, with
// normalized values; Volume 12 on -18 to 18 posts (12 + 18) / 36 = 0.833333.
TEST_F(HostBinding, RestoreSetsAllThenHooksThenHostThenEditor) {
  Init(&automation);
  const std::vector<uint8_t> bytes = hostkit::ChunkBytes({2.5, 33.3, 40, 12, 1});
  const ChunkRecord record = ChunkRecord::WithData(bytes, iplug::FourCharCode("TST1"));
  ASSERT_EQ(plug->SetChunk(iplug::FourCharCode("TST1"), record.Get()), AAX_SUCCESS);
  const char* all = " | 2.5 33.3 40 12 1";
  EXPECT_THAT(log.Lines(), ElementsAreArray({std::string("OnParamChange 0") + all,
                                             std::string("OnParamChange 1") + all,
                                             std::string("OnParamChange 2") + all,
                                             std::string("OnParamChange 3") + all,
                                             std::string("OnParamChange 4") + all,
                                             std::string("touch 1"),
                                             std::string("post 1 0.25"),
                                             std::string("release 1"),
                                             std::string("touch 2"),
                                             std::string("post 2 0.333"),
                                             std::string("release 2"),
                                             std::string("touch 3"),
                                             std::string("post 3 0.4"),
                                             std::string("release 3"),
                                             std::string("touch 4"),
                                             std::string("post 4 0.833333"),
                                             std::string("release 4"),
                                             std::string("touch 5"),
                                             std::string("post 5 1"),
                                             std::string("release 5"),
                                             std::string("OnRestoreState")}));
  int32_t changes = 0;
  plug->GetNumberOfChanges(&changes);
  EXPECT_EQ(changes, 1);
}

// Index 3 is host ID 4. Begin sends a touch, the value sends its own touch, post and release, and
// End releases once more. The hook sees Volume 9, the plain value of 0.75 on -18 to 18, while the
// host keeps 0.5 until it answers.
TEST_F(HostBinding, EditorGestureReachesTheHostAsTouchRequestsRelease) {
  Init(&automation);
  plug->BeginInformHostOfParamChangeFromUI(3);
  plug->SendParameterValueFromUI(3, 0.75);
  plug->EndInformHostOfParamChangeFromUI(3);
  EXPECT_THAT(log.Lines(), ElementsAre("touch 4", "touch 4", "post 4 0.75", "release 4",
                                       "OnParamChange 3 | 0 50 100 9 1", "release 4"));
  // The host has not answered the request: its parameter still holds the old value.
  EXPECT_EQ(plug->GetParameterByID("4")->GetNormalizedValue(), 0.5);
}

TEST_F(HostBinding, EditorEditWithoutAutomationStoresTheHostValue) {
  Init();
  // With no automation delegate the value goes straight to the host parameter, ID "2" for index 1.
  plug->SendParameterValueFromUI(1, 0.2);
  EXPECT_DOUBLE_EQ(plug->GetParameterByID("2")->GetNormalizedValue(), 0.2);
  plug->BeginInformHostOfParamChangeFromUI(9); // no such parameter: nothing happens
  // Index -1 is likewise out of range; these two calls pass as long as they return.
  plug->InformHostOfParamChange(-1, 0.5);
}

// A reset comes only when a block is longer than any before it: after Init, 512 triggers none, 513
// one, another 513 and 100 none, and 20000 one more. Each reset is logged before that block's
// slices.
TEST_F(HostBinding, LongerBlockResetsBeforeItIsProcessed) {
  Init();
  auto in = Channels(2, 20000, 0.f), out = Channels(2, 20000, 0.f);
  Render(in, out, 512);
  Render(in, out, 513);
  Render(in, out, 513);
  Render(in, out, 100);
  Render(in, out, 20000);
  // Blocks reach the processor in slices of the channel buffers' length.
  std::vector<std::string> expected;
  // Appends one ProcessBlock line per full slice of kMaxBufferFrames and a last line for the
  // remainder.
  const auto slices = [&](int nFrames) {
    for (int start = 0; start < nFrames; start += iplug::IPlugProcessor::kMaxBufferFrames)
      expected.push_back(
          "ProcessBlock " +
          std::to_string(std::min(iplug::IPlugProcessor::kMaxBufferFrames, nFrames - start)));
  };
  slices(512);
  expected.push_back("OnReset 44100");
  slices(513);
  slices(513);
  slices(100);
  expected.push_back("OnReset 44100");
  slices(20000);
  EXPECT_THAT(log.Lines(), ElementsAreArray(expected));
  EXPECT_EQ(plug->GetBlockSize(), 20000);
}

// The expectations repeat the conversion path: each float sample is widened to double, processed,
// and narrowed once, so results compare exactly. The expected left output is in / 3 and the right
// in / 3 + 1.
TEST_F(HostBinding, ConvertsThroughDoublePrecision) {
  Init();
  auto in = Channels(2, 64, 0.f), out = Channels(2, 64, -7.f);
  for (int i = 0; i < 64; ++i) {
    in[0][static_cast<size_t>(i)] = 0.1f * static_cast<float>(i) - 3.3f;
    in[1][static_cast<size_t>(i)] = 1e-3f * static_cast<float>(i * i);
  }
  Render(in, out, 64);
  for (size_t i = 0; i < 64; ++i) {
    EXPECT_EQ(out[0][i], static_cast<float>(static_cast<double>(in[0][i]) / 3.0));
    EXPECT_EQ(out[1][i], static_cast<float>(static_cast<double>(in[1][i]) / 3.0 + 1.0));
  }
}

// Mono formats connect only channel 0 on each side; the buffers still hold two channels so the
// untouched right output can be checked.
TEST_F(HostBinding, StemFormatsDecideTheConnectedChannels) {
  controller.inputStemFormat = controller.outputStemFormat = AAX_eStemFormat_Mono;
  Init();
  auto in = Channels(2, 8, 0.6f), out = Channels(2, 8, -7.f);
  Render(in, out, 8);
  EXPECT_EQ(out[0], std::vector<float>(8, static_cast<float>(0.6f / 3.0)));
  EXPECT_EQ(out[1], std::vector<float>(8, -7.f)); // right output: never delivered
  EXPECT_TRUE(plug->IsChannelConnected(true, 0));
  EXPECT_FALSE(plug->IsChannelConnected(true, 1));
  EXPECT_FALSE(plug->IsChannelConnected(false, 1));
  // The right input reached the processor as silence: its output buffer holds 0 / 3 + 1.
  EXPECT_EQ(plug->ChannelBuffer(false, 1)[0], 1.0);

  // Formats are read on every call.
  controller.inputStemFormat = controller.outputStemFormat = AAX_eStemFormat_Stereo;
  Render(in, out, 8);
  EXPECT_EQ(out[1], std::vector<float>(8, static_cast<float>(0.6f / 3.0 + 1.0)));
}

// While bypassed, output equals input and no ProcessBlock is logged, but 600 frames still trigger
// a reset, and the transport is not read: the tempo stays 120. After bypass is cleared the
// FixedTransport values arrive.
TEST_F(HostBinding, MasterBypassCopiesAndSkipsTheProcessorAndTransport) {
  Init();
  FixedTransport transport;
  plug->UpdateParameterNormalizedValue("", 1.0, AAX_eUpdateSource_Unspecified);
  auto in = Channels(2, 600, 0.25f), out = Channels(2, 600, -7.f);
  Render(in, out, 600, &transport);
  EXPECT_EQ(out, in);
  EXPECT_THAT(log.Lines(), ElementsAre("OnReset 44100")); // the reset rule still applies
  EXPECT_EQ(plug->GetTransportInfo().tempo, 120.0);

  plug->UpdateParameterNormalizedValue("", 0.0, AAX_eUpdateSource_Unspecified);
  Render(in, out, 600, &transport);
  EXPECT_EQ(plug->GetTransportInfo().tempo, 97.0);
  EXPECT_EQ(plug->GetTransportInfo().samplePos, 4800);
  EXPECT_TRUE(plug->GetTransportInfo().playing);
}

// An unset private-data block, a null private-data pointer, a null context and an empty range must
// all pass without any hook running.
TEST_F(HostBinding, RenderSkipsContextsWithoutTheirInstance) {
  Init();
  AAX_SIPlugPrivateData unset{};
  AAX_SIPlugRenderInfo info{};
  info.mPrivateData = &unset;
  AAX_SIPlugRenderInfo noPrivateData{};
  void* const contexts[] = {&info, &noPrivateData, nullptr};
  AAX_CIPlugParameters::StaticRenderAudio(contexts, contexts + 3);
  AAX_CIPlugParameters::StaticRenderAudio(nullptr, nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

// --- View object ---

namespace {

// Logs the two container calls the editor side makes; takesPresses chooses the press result.
class RecordingViewContainer final : public AAX_IViewContainer {
public:
  AAX_Result HandleParameterMouseDown(const char* identifier, uint32_t modifiers) override {
    log.Add("press " + std::string(identifier) + " " + std::to_string(modifiers));
    return takesPresses ? AAX_SUCCESS : AAX_ERROR_UNIMPLEMENTED;
  }
  // Logs vertical before horizontal, so "size 1314 480" means 1314 high.
  AAX_Result SetViewSize(const AAX_Point& size) override {
    log.Add("size " + std::to_string(static_cast<int>(size.vert)) + " " +
            std::to_string(static_cast<int>(size.horz)));
    return AAX_SUCCESS;
  }
  RecordingLog log;
  bool takesPresses = true;
};

} // namespace

// AAX_Point keeps height in vert and width in horz: SetEditorSize(360, 985) reads back as horz
// 360, vert 985. Highlight requests fail while no editor is open.
TEST_F(HostBinding, ViewObjectAnswersTheStoredEditorSize) {
  Init();
  std::unique_ptr<AAX_IEffectGUI> view(AAX_CEffectGUI_IPLUG::Create());
  AAX_Point size{};
  EXPECT_EQ(view->GetViewSize(&size), AAX_ERROR_NULL_OBJECT); // no instance yet
  EXPECT_EQ(view->Initialize(nullptr), AAX_ERROR_NULL_OBJECT);
  ASSERT_EQ(view->Initialize(plug.get()), AAX_SUCCESS);
  ASSERT_EQ(view->CreateViewContents(), AAX_SUCCESS);
  ASSERT_EQ(view->GetViewSize(&size), AAX_SUCCESS);
  EXPECT_EQ(size.vert, 657.f);
  EXPECT_EQ(size.horz, 240.f);
  plug->SetEditorSize(360, 985);
  ASSERT_EQ(view->GetViewSize(&size), AAX_SUCCESS);
  EXPECT_EQ(size.vert, 985.f);
  EXPECT_EQ(size.horz, 360.f);
  EXPECT_EQ(view->ParameterUpdated("1"), AAX_SUCCESS);
  EXPECT_EQ(view->SetControlHighlightInfo("4", 1, AAX_eHighlightColor_Blue),
            AAX_ERROR_INVALID_PARAMETER_ID); // no editor is open
}

// Indices become host IDs (3 to "4", 0 to "1") and modifiers pass through; the bool result follows
// the container's answer. Index 7 has no parameter, so the container never sees it, as the log
// holds only two presses.
TEST_F(HostBinding, ViewContainerSpeaksHostIdentifiersAndPoints) {
  Init();
  RecordingViewContainer container;
  iplug::AAXHostViewContainer editorSide(container, *plug);
  EXPECT_TRUE(editorSide.HandleParameterMouseDown(3, 8));
  container.takesPresses = false;
  EXPECT_FALSE(editorSide.HandleParameterMouseDown(0, 0));
  EXPECT_FALSE(editorSide.HandleParameterMouseDown(7, 0)); // no such parameter: not offered
  editorSide.SetViewSize(480, 1314);
  EXPECT_THAT(container.log.Lines(), ElementsAre("press 4 8", "press 1 0", "size 1314 480"));
}

// Without its editor library nothing opens, and the host hears why; closing is still fine.
TEST_F(HostBinding, ViewObjectWithoutItsEditorLibraryRefusesToOpen) {
  // A null parent opens nothing and succeeds; a headless parent fails because no editor library is
  // found, leaving fHeadlessView null. The container is never called.
  Init();
  AAX_CEffectGUI_IPLUG view;
  view.Initialize(plug.get());
  ASSERT_EQ(view.CreateViewContents(), AAX_SUCCESS);
  RecordingViewContainer container;
  EXPECT_EQ(view.CreateViewContainer(nullptr, &container), AAX_SUCCESS); // nothing to open
  AAX_SNativeParentView parent{};
  parent.fSize = sizeof parent;
  parent.fType = AAX_eNativeViewType_Headless;
  // This program is no module with a library beside it.
  EXPECT_EQ(view.CreateViewContainer(&parent, &container), AAX_ERROR_UNIMPLEMENTED);
  EXPECT_EQ(parent.fHeadlessView, nullptr);
  EXPECT_EQ(view.SetControlHighlightInfo("1", 1, AAX_eHighlightColor_Red),
            AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(view.TimerWakeup(), AAX_SUCCESS);
  EXPECT_EQ(view.DeleteViewContainer(), AAX_SUCCESS);
  EXPECT_TRUE(container.log.Lines().empty());
}

TEST_F(HostBinding, ViewObjectFindsNoInstanceInAForeignObject) {
  // A parameters object built outside the framework, with stubs only to make it concrete; the view
  // must find no plug-in instance in it.
  class Foreign final : public AAX_CIPlugParameters {
    AAX_Result EffectInit() override { return AAX_SUCCESS; }
    void RenderAudio(AAX_SIPlugRenderInfo*) override {}
    AAX_Result UpdateParameterNormalizedValue(const char*, double, AAX_EUpdateSource) override {
      return AAX_SUCCESS;
    }
    AAX_Result GetNumberOfChunks(int32_t*) const override { return AAX_SUCCESS; }
    AAX_Result GetChunkIDFromIndex(int32_t, AAX_CTypeID*) const override { return AAX_SUCCESS; }
    AAX_Result GetChunkSize(AAX_CTypeID, uint32_t*) const override { return AAX_SUCCESS; }
    AAX_Result GetChunk(AAX_CTypeID, AAX_SPlugInChunk*) const override { return AAX_SUCCESS; }
    AAX_Result SetChunk(AAX_CTypeID, const AAX_SPlugInChunk*) override { return AAX_SUCCESS; }
    AAX_Result CompareActiveChunk(const AAX_SPlugInChunk*, AAX_CBoolean*) const override {
      return AAX_SUCCESS;
    }
  } foreign;
  AAX_CEffectGUI_IPLUG view;
  view.Initialize(&foreign);
  EXPECT_EQ(view.CreateViewContents(), AAX_ERROR_NULL_OBJECT);
  AAX_Point size{};
  EXPECT_EQ(view.GetViewSize(&size), AAX_ERROR_NULL_OBJECT);
}
