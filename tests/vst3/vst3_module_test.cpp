// The VST3 module as a host's loader sees it (dlopen, the three entry points, the interfaces):
// the factory's classes, state streams that move a byte at a time, short, long and garbled
// states, the parameters' mappings and texts, and views that are cheap until attached.

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int kStateBytes = 40; // five little-endian doubles

/** A memory stream that moves at most `step` bytes per call, as some hosts' streams do. */
class SlowStream final : public IBStream {
public:
  // Defaults to an empty stream that moves one byte per call.
  explicit SlowStream(std::vector<uint8_t> bytes = {}, int step = 1)
      : mBytes(std::move(bytes)), mStep(step) {}
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  // k is the least of the request, the step and the bytes left; negatives clamp to 0. At the end
  // it still returns kResultOk with 0 bytes, so readers must handle short reads; 40 bytes at step
  // 7 take six reads, the last of 5 bytes.
  tresult PLUGIN_API read(void* buffer, int32 n, int32* got) override {
    const int32 k = std::min<int32>({n, mStep, static_cast<int32>(mBytes.size() - mPos)});
    std::memcpy(buffer, mBytes.data() + mPos, static_cast<size_t>(std::max(k, 0)));
    mPos += static_cast<size_t>(std::max(k, 0));
    if (got) *got = std::max(k, 0);
    return kResultOk;
  }
  // Appends at most `step` bytes wherever the read position is and reports the count; writers must
  // loop until everything is written.
  tresult PLUGIN_API write(void* buffer, int32 n, int32* wrote) override {
    const int32 k = std::min(n, mStep);
    const auto* p = static_cast<const uint8_t*>(buffer);
    mBytes.insert(mBytes.end(), p, p + k);
    if (wrote) *wrote = k;
    return kResultOk;
  }
  // No seeking, so the code under test cannot rewind; tell reports only the read position.
  tresult PLUGIN_API seek(int64, int32, int64*) override { return kNotImplemented; }
  tresult PLUGIN_API tell(int64* pos) override {
    if (pos) *pos = static_cast<int64>(mPos);
    return kResultOk;
  }
  const std::vector<uint8_t>& Bytes() const { return mBytes; }

private:
  std::vector<uint8_t> mBytes;
  size_t mPos = 0;
  int mStep;
};

// Copies the doubles' bytes in the machine's own byte order.
std::vector<uint8_t> Doubles(std::initializer_list<double> values) {
  std::vector<uint8_t> bytes(values.size() * sizeof(double));
  std::memcpy(bytes.data(), std::data(values), bytes.size());
  return bytes;
}

// Null for a null object or a failed query; on success the caller owns the added reference and
// must release it.
template <class I>
I* Query(FUnknown* object, const TUID iid) {
  void* obj = nullptr;
  return object && object->queryInterface(iid, &obj) == kResultOk ? static_cast<I*>(obj) : nullptr;
}

class Vst3Module : public testing::Test {
protected:
  // Loads the binary and resolves its three entry points; ModuleEntry receives the dlopen handle
  // and must succeed before the factory is fetched.
  void SetUp() override {
    // Kept mapped after dlclose, as hosts keep plug-in libraries: the leak checker reads its statics.
    library = dlopen(VELM_VST3_BINARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(library, "ModuleEntry"));
    auto get = reinterpret_cast<IPluginFactory* (*)()>(dlsym(library, "GetPluginFactory"));
    ASSERT_TRUE(entry && get && dlsym(library, "ModuleExit"));
    ASSERT_TRUE(entry(library));
    factory = get();
    ASSERT_NE(factory, nullptr);
  }
  // Does nothing if loading failed; otherwise ModuleExit runs before dlclose.
  void TearDown() override {
    if (!library) return;
    reinterpret_cast<bool (*)()>(dlsym(library, "ModuleExit"))();
    dlclose(library);
  }

  /** The class `index` of the factory's list (0 mono component, 1 its controller, ...). */
  template <class I>
  I* Create(int index, const TUID iid) {
    PClassInfo info;
    if (factory->getClassInfo(index, &info) != kResultOk) return nullptr;
    void* obj = nullptr;
    return factory->createInstance(info.cid, iid, &obj) == kResultOk ? static_cast<I*>(obj)
                                                                     : nullptr;
  }

  void* library = nullptr;
  IPluginFactory* factory = nullptr;
};

// Four classes with component and controller alternating: even indices are audio effects with
// subcategories, odd ones controllers with none.
TEST_F(Vst3Module, ListsAComponentAndAControllerPerVariant) {
  auto* factory2 = Query<IPluginFactory2>(factory, IPluginFactory2_iid);
  ASSERT_NE(factory2, nullptr);
  ASSERT_EQ(factory->countClasses(), 4);
  const char* names[] = {"VELM Mono", "VELM Mono", "VELM Stereo", "VELM Stereo"};
  for (int i = 0; i < 4; ++i) {
    PClassInfo2 info;
    ASSERT_EQ(factory2->getClassInfo2(i, &info), kResultOk);
    EXPECT_STREQ(info.name, names[i]);
    EXPECT_STREQ(info.vendor, "Orvalen");
    EXPECT_STREQ(info.category, i % 2 ? "Component Controller Class" : kVstAudioEffectClass);
    EXPECT_STREQ(info.subCategories, i % 2 ? "" : "Fx|Distortion");
  }
  PClassInfo2 none;
  // Index 4 is one past the list.
  EXPECT_EQ(factory2->getClassInfo2(4, &none), kInvalidArgument);
  factory2->release();
  // obj starts non-null so the check below shows that a failed createInstance clears it.
  void* obj = reinterpret_cast<void*>(1);
  const TUID unknown = {};
  EXPECT_NE(factory->createInstance(unknown, IComponent_iid, &obj), kResultOk);
  EXPECT_EQ(obj, nullptr);
}

// Indices 0 and 2 are the two components, initialized with a null host context.
TEST_F(Vst3Module, ComponentWorksWithoutAController) {
  for (const int index : {0, 2}) {
    auto* component = Create<IComponent>(index, IComponent_iid);
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->initialize(nullptr), kResultOk);
    auto* processor = Query<IAudioProcessor>(component, IAudioProcessor_iid);
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(processor->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(processor->canProcessSampleSize(kSample64), kResultTrue);
    EXPECT_EQ(processor->getLatencySamples(), 0u);
    BusInfo bus;
    ASSERT_EQ(component->getBusInfo(kAudio, kInput, 0, bus), kResultOk);
    EXPECT_EQ(bus.channelCount, index == 0 ? 1 : 2);
    // Each class takes its own layout only.
    SpeakerArrangement stereo = SpeakerArr::kStereo, mono = SpeakerArr::kMono;
    EXPECT_EQ(processor->setBusArrangements(&stereo, 1, &stereo, 1),
              index == 0 ? kResultFalse : kResultTrue);
    EXPECT_EQ(processor->setBusArrangements(&mono, 1, &mono, 1),
              index == 0 ? kResultTrue : kResultFalse);
    processor->release();
    component->terminate();
    component->release();
  }
}

// Stereo component restored and saved through one-byte streams; the saved bytes must equal what
// was loaded.
TEST_F(Vst3Module, StateSurvivesStreamsThatMoveOneByteAtATime) {
  auto* component = Create<IComponent>(2, IComponent_iid);
  ASSERT_NE(component, nullptr);
  const auto saved = Doubles({7.5, 25.0, 62.5, -4.5, 0.0});
  SlowStream in(saved);
  ASSERT_EQ(component->setState(&in), kResultOk);
  SlowStream out;
  ASSERT_EQ(component->getState(&out), kResultOk);
  EXPECT_EQ(out.Bytes(), saved);
  component->release();
}

struct StateCase {
  const char* what; // also the test's name
  std::vector<uint8_t> stored;
  std::vector<double> restored; // the five values after the restore
};

class Vst3ModuleState : public Vst3Module, public testing::WithParamInterface<StateCase> {};

// The component and controller read the same bytes in different chunk sizes (7 and 3). The saved
// state must be exactly 40 bytes whatever was loaded. The controller's plain values, read under
// IDs 1 to 5, must match the component's.
TEST_P(Vst3ModuleState, RestoresLenientlyInComponentAndController) {
  const StateCase& c = GetParam();
  auto* component = Create<IComponent>(2, IComponent_iid);
  auto* controller = Create<IEditController>(3, IEditController_iid);
  ASSERT_TRUE(component && controller);
  SlowStream forComponent(c.stored, 7), forController(c.stored, 3);
  EXPECT_EQ(component->setState(&forComponent), kResultOk);
  EXPECT_EQ(controller->setComponentState(&forController), kResultOk);
  // A step of 1000 never limits the component's writes.
  SlowStream out(std::vector<uint8_t>{}, 1000);
  ASSERT_EQ(component->getState(&out), kResultOk);
  ASSERT_EQ(out.Bytes().size(), static_cast<size_t>(kStateBytes));
  std::vector<double> values(5);
  std::memcpy(values.data(), out.Bytes().data(), kStateBytes);
  EXPECT_EQ(values, c.restored) << c.what;
  for (int i = 0; i < 5; ++i)
    EXPECT_DOUBLE_EQ(
        controller->normalizedParamToPlain(i + 1, controller->getParamNormalized(i + 1)),
        c.restored[i])
        << c.what << ", parameter " << i;
  controller->release();
  component->release();
}

// Keeps the first n bytes; 16 bytes hold two doubles.
std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t n) {
  bytes.resize(n);
  return bytes;
}

// Adds 100 bytes of 0xAB after the data; the saved state must ignore them.
std::vector<uint8_t> Extended(std::vector<uint8_t> bytes) {
  bytes.insert(bytes.end(), 100, 0xAB);
  return bytes;
}

// The out-of-range case expects each value clamped to its range (99 to 10, -5 to 0, 1e9 to 100,
// -100 to -18) and 0.7 for Engage to read back as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Vst3ModuleState,
    testing::Values(
        StateCase{"exact", Doubles({3.0, 40.0, 60.0, 6.0, 1.0}), {3.0, 40.0, 60.0, 6.0, 1.0}},
        StateCase{
            "longer", Extended(Doubles({3.0, 40.0, 60.0, 6.0, 1.0})), {3.0, 40.0, 60.0, 6.0, 1.0}},
        // The value at which the data runs out reads as 0 (constrained), the rest keep theirs.
        StateCase{"two values",
                  Truncated(Doubles({3.0, 40.0, 60.0, 6.0, 1.0}), 16),
                  {3.0, 40.0, 0.0, 0.0, 1.0}},
        StateCase{"out of range",
                  Doubles({99.0, -5.0, 1e9, -100.0, 0.7}),
                  {10.0, 0.0, 100.0, -18.0, 1.0}}),
    [](const testing::TestParamInfo<StateCase>& info) {
      // Spaces become underscores to form the test name.
      std::string name = info.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// Six parameters with IDs one above their indices; index 5, ID 6, carries the bypass flag. Each
// case checks both mappings and a text round trip, for example ID 1 at 0.25 gives 2.5 on a 0 to 10
// range.
TEST_F(Vst3Module, ParametersMapLinearlyAndReadTheirTexts) {
  auto* controller = Create<IEditController>(3, IEditController_iid);
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->getParameterCount(), 6);
  ParameterInfo bypass;
  ASSERT_EQ(controller->getParameterInfo(5, bypass), kResultOk);
  EXPECT_EQ(bypass.id, 6u);
  EXPECT_TRUE(bypass.flags & ParameterInfo::kIsBypass);
  struct {
    ParamID id;
    double normalized, plain;
    const char* text;
  } cases[] = {{1, 0.25, 2.5, "2.50"},    {2, 0.5, 50.0, "50.00"}, {3, 1.0, 100.0, "100.00"},
               {4, 0.0, -18.0, "-18.00"}, {5, 0.0, 0.0, "Off"},    {5, 1.0, 1.0, "On"},
               {6, 1.0, 1.0, "On"}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(c.id, c.normalized), c.plain) << c.id;
    EXPECT_DOUBLE_EQ(controller->plainParamToNormalized(c.id, c.plain), c.normalized) << c.id;
    String128 text{};
    ASSERT_EQ(controller->getParamStringByValue(c.id, c.normalized, text), kResultOk);
    std::string ascii;
    // String128 holds UTF-16 units; narrowing each one is enough for these ASCII texts.
    for (int i = 0; text[i]; ++i)
      ascii += static_cast<char>(text[i]);
    EXPECT_EQ(ascii, c.text) << c.id;
    // Starts at -1 so a call that writes nothing fails the comparison below.
    ParamValue back = -1.0;
    ASSERT_EQ(controller->getParamValueByString(c.id, text, back), kResultOk) << c.text;
    EXPECT_DOUBLE_EQ(back, c.normalized) << c.text;
  }
  String128 text{};
  // ID 7 is past the six parameters.
  EXPECT_NE(controller->getParamStringByValue(7, 0.5, text), kResultOk);
  controller->release();
}

// Each view is made, queried and released without ever being attached.
TEST_F(Vst3Module, ViewsAreCheapUntilAttached) {
  auto* controller = Create<IEditController>(3, IEditController_iid);
  ASSERT_NE(controller, nullptr);
  // As JUCE does: one view made and dropped, then another; neither opens a window.
  for (int i = 0; i < 2; ++i) {
    IPlugView* view = controller->createView(ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(view->canResize(), kResultTrue);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 240);
    EXPECT_EQ(size.getHeight(), 657);
    // Sizes outside half to twice the editor are brought back, in proportion.
    ViewRect huge(0, 0, 5000, 5000), tiny(0, 0, 10, 10);
    view->checkSizeConstraint(&huge);
    view->checkSizeConstraint(&tiny);
    // Proportional clamp to twice 240 × 657 for the large rect and half for the small one: 657 / 2
    // = 328.5 comes back as 329.
    EXPECT_EQ(huge.getWidth(), 480);
    EXPECT_EQ(huge.getHeight(), 1314);
    EXPECT_EQ(tiny.getWidth(), 120);
    EXPECT_EQ(tiny.getHeight(), 329);
    view->release();
  }
  // An unknown view type yields no view.
  EXPECT_EQ(controller->createView("no such view"), nullptr);
  controller->release();
}

} // namespace
