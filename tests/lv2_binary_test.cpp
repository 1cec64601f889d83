// The DSP binary driven as an LV2 host drives it (dlopen, lv2_descriptor): instances without any
// feature, in-place buffers, an allocation-free run, and the state chunk with the rule that a
// control port overrides a restored value only when the port moves.

#include <dlfcn.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include "AllocationCounter.h"
#include "UridMap.h"

namespace {

constexpr char kMonoURI[] = "http://orvalen.example/plugins/velm#mono";
constexpr char kStereoURI[] = "http://orvalen.example/plugins/velm#stereo";
constexpr char kChunkKey[] = "http://orvalen.example/plugins/velm#chunk";
constexpr double kRate = 48000.0;
constexpr int kNumControls = 5;
enum Port { kAmount, kArea, kMix, kVolume, kBypass };

/** A saved state: one property, as a host keeps it. */
struct StoredProperty {
  uint32_t key = 0, type = 0;
  std::vector<uint8_t> bytes;
};

class Lv2Binary : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    library = dlopen(VELM_LV2_BINARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor"));
    ASSERT_NE(entry, nullptr);
    for (uint32_t i = 0; const LV2_Descriptor* d = entry(i); ++i)
      descriptors[d->URI] = d;
  }

  /** One instance with its ports connected to this fixture's values and buffers. */
  struct Instance {
    const LV2_Descriptor* d = nullptr;
    LV2_Handle handle = nullptr;
    float controls[kNumControls] = {0.f, 50.f, 100.f, 0.f, 1.f};
    ~Instance() {
      if (handle) d->cleanup(handle);
    }
    void Connect(uint32_t port, void* data) { d->connect_port(handle, port, data); }
    void Run(uint32_t n) { d->run(handle, n); }
    const LV2_State_Interface* State() const {
      return static_cast<const LV2_State_Interface*>(d->extension_data(LV2_STATE__interface));
    }
  };

  std::unique_ptr<Instance> Make(const char* uri, const LV2_Feature* const* features) {
    auto instance = std::make_unique<Instance>();
    instance->d = descriptors.at(uri);
    instance->handle = instance->d->instantiate(instance->d, kRate, "", features);
    if (!instance->handle) return nullptr;
    for (uint32_t p = 0; p < kNumControls; ++p)
      instance->Connect(p, &instance->controls[p]);
    instance->d->activate(instance->handle);
    return instance;
  }

  LV2_State_Status Save(Instance& instance, StoredProperty& stored) {
    const LV2_State_Store_Function store = [](LV2_State_Handle h, uint32_t key, const void* value,
                                              size_t size, uint32_t type, uint32_t) {
      auto* out = static_cast<StoredProperty*>(h);
      out->key = key;
      out->type = type;
      out->bytes.assign(static_cast<const uint8_t*>(value),
                        static_cast<const uint8_t*>(value) + size);
      return LV2_STATE_SUCCESS;
    };
    return instance.State()->save(instance.handle, store, &stored, 0, nullptr);
  }

  LV2_State_Status Restore(Instance& instance, const StoredProperty& stored) {
    const LV2_State_Retrieve_Function retrieve = [](LV2_State_Handle h, uint32_t key, size_t* size,
                                                    uint32_t* type,
                                                    uint32_t* flags) -> const void* {
      auto* in = static_cast<const StoredProperty*>(h);
      if (key != in->key) return nullptr;
      *size = in->bytes.size();
      *type = in->type;
      *flags = LV2_STATE_IS_POD;
      return in->bytes.data();
    };
    return instance.State()->restore(instance.handle, retrieve,
                                     const_cast<StoredProperty*>(&stored), 0, nullptr);
  }

  StoredProperty Chunk(std::vector<double> values) {
    StoredProperty p;
    p.key = urids.Map(kChunkKey);
    p.type = urids.Map(LV2_ATOM__Chunk);
    for (double v : values) // little-endian
      for (int b = 0; b < 8; ++b)
        p.bytes.push_back(static_cast<uint8_t>(std::bit_cast<uint64_t>(v) >> (8 * b)));
    return p;
  }

  std::vector<double> SavedValues(Instance& instance) {
    StoredProperty stored;
    EXPECT_EQ(Save(instance, stored), LV2_STATE_SUCCESS);
    EXPECT_EQ(stored.key, urids.Map(kChunkKey));
    EXPECT_EQ(stored.type, urids.Map(LV2_ATOM__Chunk));
    std::vector<double> values(stored.bytes.size() / sizeof(double));
    std::memcpy(values.data(), stored.bytes.data(), values.size() * sizeof(double));
    return values;
  }

  /** Runs one block of silence through a mono instance. */
  static void RunMono(Instance& instance, uint32_t n = 64) {
    std::vector<float> in(n), out(n);
    instance.Connect(kNumControls, in.data());
    instance.Connect(kNumControls + 1, out.data());
    instance.Run(n);
  }

  static inline void* library = nullptr;
  static inline std::map<std::string, const LV2_Descriptor*> descriptors;
  UridMap urids;
  LV2_Feature mapFeature{LV2_URID__map, &urids.feature};
  const LV2_Feature* features[2] = {&mapFeature, nullptr};
};

TEST_F(Lv2Binary, ServesBothVariants) {
  EXPECT_EQ(descriptors.size(), 2u);
  EXPECT_TRUE(descriptors.count(kMonoURI));
  EXPECT_TRUE(descriptors.count(kStereoURI));
}

TEST_F(Lv2Binary, RunsWithoutAnyFeatureButHasNoStateThen) {
  auto instance = Make(kMonoURI, nullptr);
  ASSERT_NE(instance, nullptr);
  RunMono(*instance);
  StoredProperty stored;
  EXPECT_EQ(Save(*instance, stored), LV2_STATE_ERR_NO_FEATURE);
}

TEST_F(Lv2Binary, RefusesAnUnusableSampleRate) {
  const LV2_Descriptor* d = descriptors.at(kMonoURI);
  for (double rate : {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(d->instantiate(d, rate, "", features), nullptr) << rate;
}

TEST_F(Lv2Binary, InPlaceBuffersGiveTheSameOutputWithoutAllocating) {
  constexpr uint32_t n = 1000;
  std::vector<float> left(n), right(n);
  for (uint32_t i = 0; i < n; ++i) {
    left[i] = static_cast<float>((i * 37 % 200) - 100) / 256.f;
    right[i] = static_cast<float>((i * 11 % 300) - 150) / 256.f;
  }
  auto separate = Make(kStereoURI, features);
  auto inPlace = Make(kStereoURI, features);
  ASSERT_TRUE(separate && inPlace);
  separate->controls[kAmount] = inPlace->controls[kAmount] = 7.5f;

  std::vector<float> outL(n), outR(n), bufL = left, bufR = right;
  separate->Connect(5, left.data());
  separate->Connect(6, right.data());
  separate->Connect(7, outL.data());
  separate->Connect(8, outR.data());
  inPlace->Connect(5, bufL.data());
  inPlace->Connect(6, bufR.data());
  inPlace->Connect(7, bufL.data());
  inPlace->Connect(8, bufR.data());

  separate->Run(n);
  hostkit::StartCountingAllocations();
  inPlace->Run(n);
  EXPECT_EQ(hostkit::StopCountingAllocations(), 0);
  EXPECT_EQ(std::memcmp(outL.data(), bufL.data(), n * sizeof(float)), 0);
  EXPECT_EQ(std::memcmp(outR.data(), bufR.data(), n * sizeof(float)), 0);
}

TEST_F(Lv2Binary, SavesTheParameterValuesAsOneChunk) {
  auto instance = Make(kMonoURI, features);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(SavedValues(*instance), (std::vector<double>{0.0, 50.0, 100.0, 0.0, 1.0}));
  instance->controls[kAmount] = 5.25f;
  instance->controls[kVolume] = -40.f; // clamped
  instance->controls[kBypass] = 0.4f;  // rounded
  RunMono(*instance);
  EXPECT_EQ(SavedValues(*instance), (std::vector<double>{5.25, 50.0, 100.0, -18.0, 0.0}));
}

TEST_F(Lv2Binary, RestoredDoublesSurviveUnmovedPortsAndMovedPortsWin) {
  const std::vector<double> exact = {5.3, 33.3, 71.1, -3.3, 1.0};
  auto instance = Make(kMonoURI, features);
  ASSERT_NE(instance, nullptr);
  // The host shows the restored values in its ports, rounded to floats.
  for (int p = 0; p < kNumControls; ++p)
    instance->controls[p] = static_cast<float>(exact[p]);
  ASSERT_EQ(Restore(*instance, Chunk(exact)), LV2_STATE_SUCCESS);
  RunMono(*instance);
  EXPECT_EQ(SavedValues(*instance), exact);

  // Automation moves a port: it wins.
  instance->controls[kAmount] = 6.f;
  RunMono(*instance);
  EXPECT_EQ(SavedValues(*instance)[kAmount], 6.0);

  // A later restore whose values the ports do not show: the ports are what the host displays
  // and automates, so after the restore they win wherever they differ at float precision.
  ASSERT_EQ(Restore(*instance, Chunk({2.0, 10.0, 20.0, 1.5, 0.0})), LV2_STATE_SUCCESS);
  RunMono(*instance);
  std::vector<double> shown;
  for (int p = 0; p < kNumControls; ++p)
    shown.push_back(static_cast<double>(instance->controls[p]));
  EXPECT_EQ(SavedValues(*instance), shown);
}

// A session saved straight after a knob move, by a host that hands port values over only in its
// next cycle: the chunk holds the old value, the port the new one, and the port wins.
TEST_F(Lv2Binary, APortMovedBeforeTheSaveWinsOverTheRestoredChunk) {
  auto instance = Make(kMonoURI, features);
  ASSERT_NE(instance, nullptr);
  instance->controls[kAmount] = 7.f;
  RunMono(*instance); // the port has not moved since this run
  ASSERT_EQ(Restore(*instance, Chunk({5.0, 50.0, 100.0, 0.0, 1.0})), LV2_STATE_SUCCESS);
  EXPECT_EQ(SavedValues(*instance)[kAmount], 5.0); // until the next run
  RunMono(*instance);
  EXPECT_EQ(SavedValues(*instance), (std::vector<double>{7.0, 50.0, 100.0, 0.0, 1.0}));
}

TEST_F(Lv2Binary, RestoreIsLenientAboutLengthAndRange) {
  auto instance = Make(kMonoURI, features);
  ASSERT_NE(instance, nullptr);
  instance->controls[kBypass] = 0.f;
  RunMono(*instance);
  // Three values: Volume gets 0.0, Bypass keeps its value. Amount 25 is clamped.
  StoredProperty shortChunk = Chunk({25.0, 40.0, 60.0});
  ASSERT_EQ(Restore(*instance, shortChunk), LV2_STATE_SUCCESS);
  EXPECT_EQ(SavedValues(*instance), (std::vector<double>{10.0, 40.0, 60.0, 0.0, 0.0}));

  StoredProperty wrongType = Chunk({1.0, 1.0, 1.0, 1.0, 1.0});
  wrongType.type = urids.Map(LV2_ATOM__Double);
  EXPECT_EQ(Restore(*instance, wrongType), LV2_STATE_ERR_BAD_TYPE);
  EXPECT_EQ(SavedValues(*instance)[kArea], 40.0);

  StoredProperty otherKey = Chunk({1.0, 1.0, 1.0, 1.0, 1.0});
  otherKey.key = urids.Map("http://example.org/other");
  EXPECT_EQ(Restore(*instance, otherKey), LV2_STATE_ERR_NO_PROPERTY);
  EXPECT_EQ(SavedValues(*instance)[kArea], 40.0);
}

TEST_F(Lv2Binary, ChunkRestoredInASecondInstanceSavesTheSameBytes) {
  auto first = Make(kStereoURI, features);
  auto second = Make(kStereoURI, features);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(Restore(*first, Chunk({1.25, 12.5, 87.5, -7.25, 1.0})), LV2_STATE_SUCCESS);
  StoredProperty saved, again;
  ASSERT_EQ(Save(*first, saved), LV2_STATE_SUCCESS);
  ASSERT_EQ(Restore(*second, saved), LV2_STATE_SUCCESS);
  ASSERT_EQ(Save(*second, again), LV2_STATE_SUCCESS);
  EXPECT_EQ(saved.bytes.size(), 40u);
  EXPECT_EQ(saved.bytes, again.bytes);
}

// The inline display extension as a mixer-strip host uses it, declared from its description.
constexpr char kInlineInterfaceURI[] = "http://harrisonconsoles.com/lv2/inlinedisplay#interface";
constexpr char kQueueDrawURI[] = "http://harrisonconsoles.com/lv2/inlinedisplay#queue_draw";
struct InlineImage {
  unsigned char* data;
  int width, height, stride;
};
struct InlineInterface {
  InlineImage* (*render)(LV2_Handle, uint32_t maxWidth, uint32_t maxHeight);
};

/** Calls the plug-in's render function. Its types are the host's own declarations of the
 * extension, as every host writes them, not the plug-in's: C-compatible, but distinct C++ types
 * to the sanitizer's function-type check. */
#if defined(__clang__)
__attribute__((no_sanitize("function")))
#endif
const InlineImage*
CallRender(const InlineInterface* display, LV2_Handle handle, uint32_t width, uint32_t maxHeight) {
  return display->render(handle, width, maxHeight);
}
struct QueueDraw {
  void* handle;
  void (*queue_draw)(void*);
};

/** A copy of an inline picture: 0xAARRGGBB words. */
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  /** The row where column x is most like the curve's colour (the reddest pixel). */
  int CurveRow(int x) const {
    int best = 0;
    for (int y = 1; y < height; ++y)
      if ((At(x, y) >> 16 & 0xff) > (At(x, best) >> 16 & 0xff)) best = y;
    return best;
  }
};

TEST_F(Lv2Binary, TheInlineDisplayShowsTheResponseOfTheCurrentSettings) {
  std::atomic<int> draws{0};
  QueueDraw queue{&draws, [](void* h) { ++*static_cast<std::atomic<int>*>(h); }};
  LV2_Feature queueFeature{kQueueDrawURI, &queue};
  const LV2_Feature* withQueue[] = {&mapFeature, &queueFeature, nullptr};
  auto instance = Make(kStereoURI, withQueue);
  ASSERT_TRUE(instance);
  const auto* display =
      static_cast<const InlineInterface*>(instance->d->extension_data(kInlineInterfaceURI));
  ASSERT_NE(display, nullptr);
  std::vector<float> silence(64, 0.f), out(64);
  for (uint32_t port = 5; port < 9; ++port)
    instance->Connect(port, port < 7 ? silence.data() : out.data());

  constexpr int kWidth = 120, kMaxHeight = 200;
  // Renders once the display asked for it `expectedDraws` times (the first call starts it); the
  // picture, copied.
  auto renderAfter = [&](int expectedDraws) {
    Picture picture;
    CallRender(display, instance->handle, kWidth, kMaxHeight);
    for (int i = 0; i < 3000 && draws < expectedDraws; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const InlineImage* image = CallRender(display, instance->handle, kWidth, kMaxHeight);
    if (!image) return picture;
    picture.width = image->width;
    picture.height = image->height;
    for (int y = 0; y < image->height; ++y)
      for (int x = 0; x < image->width; ++x) {
        uint32_t word;
        std::memcpy(&word, image->data + y * image->stride + x * 4, sizeof word);
        picture.pixels.push_back(word);
      }
    return picture;
  };

  // The very first call already has a picture of the asked size (the panel, before anything is
  // measured): a mixer strip that gets none gives the display no room and never asks again.
  const InlineImage* first = CallRender(display, instance->handle, kWidth, kMaxHeight);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width, kWidth);
  EXPECT_GT(first->height, 0);
  EXPECT_LE(first->height, kMaxHeight);

  instance->Run(64); // the default settings: Amount 0
  const Picture flat = renderAfter(1);
  ASSERT_EQ(flat.width, kWidth);
  ASSERT_GT(flat.height, 0);
  EXPECT_LE(flat.height, kMaxHeight);
  for (const uint32_t p : flat.pixels)
    ASSERT_EQ(p >> 24, 0xffu) << "an opaque picture";

  instance->controls[kAmount] = 10.f;
  instance->Run(64);
  const Picture lifted = renderAfter(2);
  ASSERT_EQ(lifted.width, kWidth);
  EXPECT_NE(lifted.pixels, flat.pixels);
  // The drive tilts the response about 1 kHz: the highs rise, the lows fall.
  EXPECT_LT(lifted.CurveRow(kWidth * 9 / 10), flat.CurveRow(kWidth * 9 / 10) - 2);
  EXPECT_GT(lifted.CurveRow(2), flat.CurveRow(2) + 2);
}

} // namespace
