// The editor binary driven as an LV2 host drives it (dlopen, lv2ui_descriptor) on a private X
// server: it embeds in the host's parent window and asks the host for its size, follows port
// values, sends a drag to the amount port inside a touch gesture, honours ui:scaleFactor, and
// survives a host that destroys the parent window first or a lost X connection.

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "X11Pixels.h"
#include "XvfbServer.h"

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xlib.h>

namespace {

constexpr char kStereoURI[] = "http://orvalen.example/plugins/velm#stereo";
constexpr uint32_t kAmountPort = 0;
constexpr int kEditorWidth = 240, kEditorHeight = 657;
// Amount's knob in editor units: top left (115, 69), 60 tall.
constexpr int kKnobX = 145, kKnobY = 99;
constexpr uint32_t kStale = 0xff00ff;     // the parent window's own colour
constexpr uint32_t kPanel = 0x1f2024;     // the editor's panel colour at its edges
constexpr int kGripX = 230, kGripY = 647; // inside the corner grip, editor units at scale 1

struct PortWrite {
  uint32_t port;
  float value;
};

/** What the host side records of the editor's calls. */
struct HostLog {
  Display* display = nullptr; // the host's connection and its window holding the editor, which
  Window parent = 0;          // takes every size the editor asks for, as hosts do
  std::vector<PortWrite> writes;
  std::vector<std::pair<uint32_t, bool>> touches;
  std::vector<std::pair<int, int>> resizes;
};

class Lv2Editor : public ::testing::Test {
protected:
  void SetUp() override {
    if (!xvfb.Running()) GTEST_SKIP() << "no X server: " << xvfb.Error();
    setenv("DISPLAY", xvfb.DisplayName().c_str(), 1);
    LoadLibrary();
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(Entry()(1), nullptr);

    host = XOpenDisplay(xvfb.DisplayName().c_str());
    ASSERT_NE(host, nullptr);
    // Not sized yet, as a host's parent is when it instantiates a UI; in a colour the editor
    // never shows, so that any pixel of it showing through is seen.
    parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 1, 1, 0, 0, kStale);
    XMapWindow(host, parent);
    XSync(host, False);
  }

  LV2UI_DescriptorFunction Entry() const {
    return reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
  }

  void LoadLibrary() {
    library = dlopen(VELM_LV2_UI_BINARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    ++loads;
    ASSERT_NE(Entry(), nullptr);
    descriptor = Entry()(0);
  }

  /** Closes the library as often as this process opened it, as a host that unloads a UI's
   * binary when its last editor closes, and loads it again. */
  void ReloadLibrary() {
    for (; loads > 0; --loads)
      dlclose(library);
    LoadLibrary();
  }

  void TearDown() override {
    if (handle) descriptor->cleanup(handle);
    if (host) XCloseDisplay(host);
    // The library stays loaded: a host may unload it, but X and Cairo keep state per process.
  }

  /** Instantiates the editor with ui:parent, ui:resize, ui:touch and, if > 0, a scale factor. */
  void Open(float scaleFactor = 0.f) {
    static const LV2UI_Write_Function write = [](LV2UI_Controller c, uint32_t port, uint32_t size,
                                                 uint32_t format, const void* buffer) {
      ASSERT_EQ(format, 0u);
      ASSERT_EQ(size, sizeof(float));
      static_cast<HostLog*>(c)->writes.push_back({port, *static_cast<const float*>(buffer)});
    };
    log.display = host;
    log.parent = parent;
    resize = {&log, [](LV2UI_Feature_Handle h, int w, int hgt) {
                auto* hostLog = static_cast<HostLog*>(h);
                hostLog->resizes.emplace_back(w, hgt);
                XResizeWindow(hostLog->display, hostLog->parent, w, hgt);
                XSync(hostLog->display, False);
                return 0;
              }};
    touch = {&log, [](LV2UI_Feature_Handle h, uint32_t port, bool grabbed) {
               static_cast<HostLog*>(h)->touches.emplace_back(port, grabbed);
             }};
    scale = scaleFactor;
    options[0] = {LV2_OPTIONS_INSTANCE, 0,     Map(LV2_UI__scaleFactor), sizeof(float),
                  Map(LV2_ATOM__Float), &scale};
    options[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
    std::vector<const LV2_Feature*> features = {&parentFeature, &resizeFeature, &touchFeature,
                                                &mapFeature};
    if (scaleFactor > 0.f) features.push_back(&optionsFeature);
    features.push_back(nullptr);
    LV2UI_Widget widget = nullptr;
    handle = descriptor->instantiate(descriptor, kStereoURI, VELM_LV2_BUNDLE, write, &log, &widget,
                                     features.data());
    ASSERT_NE(handle, nullptr);
    editorWindow = reinterpret_cast<uintptr_t>(widget);
    idle =
        static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
    ASSERT_NE(idle, nullptr);
  }

  /** Calls the editor's idle for about `ms` milliseconds; its last answer. */
  int Pump(int ms) {
    int result = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      result = idle->idle(handle);
      if (result) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return result;
  }

  bool IsChildOfParent(Window w) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(host, parent, &root, &up, &children, &n)) return false;
    bool found = false;
    for (unsigned i = 0; i < n; ++i)
      found = found || children[i] == w;
    if (children) XFree(children);
    return found;
  }

  LV2_URID Map(const char* uri) { return urids.emplace(uri, urids.size() + 1).first->second; }

  velmtest::XvfbServer xvfb;
  void* library = nullptr;
  inline static int loads = 0; // dlopen calls not yet matched by dlclose, in this process
  const LV2UI_Descriptor* descriptor = nullptr;
  const LV2UI_Idle_Interface* idle = nullptr;
  LV2UI_Handle handle = nullptr;
  Display* host = nullptr;
  Window parent = 0;
  Window editorWindow = 0;
  HostLog log;
  LV2UI_Resize resize{};
  LV2UI_Touch touch{};
  float scale = 0.f;
  std::map<std::string, LV2_URID> urids;
  LV2_URID_Map map{this, [](LV2_URID_Map_Handle h, const char* uri) {
                     return static_cast<Lv2Editor*>(h)->Map(uri);
                   }};
  LV2_Options_Option options[2]{};
  LV2_Feature parentFeature{LV2_UI__parent, nullptr};
  LV2_Feature resizeFeature{LV2_UI__resize, &resize};
  LV2_Feature touchFeature{LV2_UI__touch, &touch};
  LV2_Feature mapFeature{LV2_URID__map, &map};
  LV2_Feature optionsFeature{LV2_OPTIONS__options, options};

  void SetParentFeature() { parentFeature.data = reinterpret_cast<void*>(parent); }

  /** Drags the corner grip from the editor's point (kGripX, kGripY) to screen point (x, y). */
  void DragGripTo(int x, int y) {
    int gripX = 0, gripY = 0;
    Window child = 0;
    XTranslateCoordinates(host, editorWindow, DefaultRootWindow(host), kGripX, kGripY, &gripX,
                          &gripY, &child);
    std::string error;
    ASSERT_TRUE(xvfb.Xdotool(
        {"mousemove", std::to_string(gripX), std::to_string(gripY), "mousedown", "1"}, error))
        << error;
    Pump(100);
    ASSERT_TRUE(xvfb.Xdotool({"mousemove", std::to_string(x), std::to_string(y)}, error)) << error;
    Pump(100);
    ASSERT_TRUE(xvfb.Xdotool({"mouseup", "1"}, error)) << error;
    Pump(100);
  }

  std::pair<int, int> EditorWindowSize() {
    XWindowAttributes attributes{};
    XGetWindowAttributes(host, editorWindow, &attributes);
    return {attributes.width, attributes.height};
  }

  void Close() {
    descriptor->cleanup(handle);
    handle = nullptr;
    log = {};
  }
};

TEST_F(Lv2Editor, EmbedsInTheParentAndAsksForItsSize) {
  SetParentFeature();
  Open();
  EXPECT_TRUE(IsChildOfParent(editorWindow));
  ASSERT_FALSE(log.resizes.empty());
  EXPECT_EQ(log.resizes.back(), std::make_pair(kEditorWidth, kEditorHeight));
  EXPECT_EQ(Pump(200), 0);
}

TEST_F(Lv2Editor, TheHostsScaleFactorSetsThePixelSize) {
  SetParentFeature();
  Open(2.f);
  ASSERT_FALSE(log.resizes.empty());
  EXPECT_EQ(log.resizes.back(), std::make_pair(2 * kEditorWidth, 2 * kEditorHeight));
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(host, editorWindow, &attributes));
  EXPECT_EQ(attributes.width, 2 * kEditorWidth);
}

// A scale factor no screen has (a typo, a unit mix-up) is ignored: the editor opens at 1x, not
// as a window of one pixel or thousands.
TEST_F(Lv2Editor, AScaleFactorOutsideHalfToFourIsIgnored) {
  SetParentFeature();
  for (const float wild : {0.01f, 0.49f, 4.5f, 100.f}) {
    SCOPED_TRACE(wild);
    Open(wild);
    ASSERT_FALSE(log.resizes.empty());
    EXPECT_EQ(log.resizes.back(), std::make_pair(kEditorWidth, kEditorHeight));
    descriptor->cleanup(handle);
    handle = nullptr;
  }
}

TEST_F(Lv2Editor, AnotherPluginsURIGetsNoEditor) {
  SetParentFeature();
  const LV2UI_Write_Function write = [](LV2UI_Controller, uint32_t, uint32_t, uint32_t,
                                        const void*) {};
  const LV2_Feature* features[] = {&parentFeature, &mapFeature, nullptr};
  for (const char* uri : {"http://example.org/other#stereo", "http://orvalen.example/plugins/velm",
                          "http://orvalen.example/plugins/velm#ui", ""}) {
    LV2UI_Widget widget = nullptr;
    EXPECT_EQ(
        descriptor->instantiate(descriptor, uri, VELM_LV2_BUNDLE, write, &log, &widget, features),
        nullptr)
        << uri;
  }
}

// A bundle without its skin: the editor still opens with what it can draw, and says on stderr
// which images it did not find.
TEST_F(Lv2Editor, MissingSkinImagesAreNamedOnStderr) {
  SetParentFeature();
  char emptyBundle[] = "/tmp/velm-empty-bundle.XXXXXX";
  ASSERT_NE(mkdtemp(emptyBundle), nullptr);
  const std::string bundle = std::string(emptyBundle) + "/";
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  setenv("HOME", emptyBundle, 1); // no shared copy either
  const LV2UI_Write_Function write = [](LV2UI_Controller, uint32_t, uint32_t, uint32_t,
                                        const void*) {};
  const LV2_Feature* features[] = {&parentFeature, &mapFeature, nullptr};
  LV2UI_Widget widget = nullptr;
  testing::internal::CaptureStderr();
  handle = descriptor->instantiate(descriptor, kStereoURI, bundle.c_str(), write, &log, &widget,
                                   features);
  const std::string err = testing::internal::GetCapturedStderr();
  setenv("HOME", savedHome.c_str(), 1);
  rmdir(emptyBundle);
  ASSERT_NE(handle, nullptr);
  EXPECT_THAT(err, testing::HasSubstr("BG.png"));
  EXPECT_THAT(err, testing::HasSubstr("missing"));
}

TEST_F(Lv2Editor, ADragWritesTheAmountPortInsideAGesture) {
  SetParentFeature();
  Open();
  const float amount = 1.f;
  descriptor->port_event(handle, kAmountPort, sizeof amount, 0, &amount); // not echoed back
  Pump(100);
  EXPECT_TRUE(log.writes.empty());

  std::string error;
  ASSERT_TRUE(xvfb.Xdotool(
      {"mousemove", std::to_string(kKnobX), std::to_string(kKnobY), "mousedown", "1"}, error))
      << error;
  Pump(100);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(xvfb.Xdotool({"mousemove_relative", "--", "0", "-10"}, error)) << error;
    Pump(60);
  }
  ASSERT_TRUE(xvfb.Xdotool({"mouseup", "1"}, error)) << error;
  Pump(100);

  ASSERT_FALSE(log.writes.empty());
  EXPECT_EQ(log.writes.back().port, kAmountPort);
  EXPECT_FLOAT_EQ(log.writes.back().value, 2.25f); // 1.0 plus 30 units / 60 / 4 of 10
  ASSERT_GE(log.touches.size(), 2u);
  EXPECT_EQ(log.touches.front(), std::make_pair(kAmountPort, true));
  EXPECT_EQ(log.touches.back(), std::make_pair(kAmountPort, false));
}

TEST_F(Lv2Editor, TheCornerGripResizesTheHostsWindow) {
  SetParentFeature();
  Open();
  Pump(100);
  std::string error;
  ASSERT_TRUE(xvfb.Xdotool({"mousemove", std::to_string(kEditorWidth - 5),
                            std::to_string(kEditorHeight - 5), "mousedown", "1"},
                           error))
      << error;
  Pump(100);
  ASSERT_TRUE(xvfb.Xdotool(
      {"mousemove", std::to_string(kEditorWidth + 40), std::to_string(kEditorHeight + 100)}, error))
      << error;
  Pump(100);
  ASSERT_TRUE(xvfb.Xdotool({"mouseup", "1"}, error)) << error;
  Pump(100);
  ASSERT_FALSE(log.resizes.empty());
  const auto [width, height] = log.resizes.back();
  EXPECT_GT(width, kEditorWidth);
  EXPECT_GT(height, kEditorHeight);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(host, editorWindow, &attributes));
  EXPECT_EQ(attributes.width, width);
  EXPECT_EQ(attributes.height, height);
}

TEST_F(Lv2Editor, AHostsLargerWindowShowsTheEditorAndThePanelOnly) {
  SetParentFeature();
  Open();
  Pump(200);
  // What suil and Ardour do: the host's window (here 400 x 700) and the editor's window in it.
  constexpr int kHostWidth = 400, kHostHeight = 700;
  XResizeWindow(host, parent, kHostWidth, kHostHeight);
  XResizeWindow(host, editorWindow, kHostWidth, kHostHeight);
  XSync(host, False);
  Pump(300);
  const std::vector<uint32_t> pixels = velmtest::ReadWindowPixels(host, editorWindow);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kHostWidth * kHostHeight));
  int stale = 0, besideNotPanel = 0;
  for (int y = 0; y < kHostHeight; ++y)
    for (int x = 0; x < kHostWidth; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y * kHostWidth + x)];
      stale += p == kStale;
      besideNotPanel += (x >= kEditorWidth || y >= kEditorHeight) && p != kPanel;
    }
  EXPECT_EQ(stale, 0) << "pixels of the parent show through";
  EXPECT_EQ(besideNotPanel, 0) << "pixels beside the editor are not the panel's colour";
  EXPECT_NE(pixels[static_cast<size_t>(kKnobY * kHostWidth + kKnobX)], kPanel); // the editor
  EXPECT_EQ(log.resizes.back(), std::make_pair(kEditorWidth, kEditorHeight));   // asks no more
}

TEST_F(Lv2Editor, ReopensAtTheSizeItWasClosedAt) {
  SetParentFeature();
  XMoveWindow(host, parent, 0, -400); // room on the screen to drag the grip to twice the size
  XSync(host, False);
  Open();
  Pump(100);
  DragGripTo(1270, 1020); // past twice the size: stops at 2
  ASSERT_EQ(EditorWindowSize(), std::make_pair(2 * kEditorWidth, 2 * kEditorHeight));
  Close();
  XResizeWindow(host, parent, 1, 1); // a host that does not restore its window
  XSync(host, False);
  ReloadLibrary(); // and unloads the editor's binary in between, as suil-based hosts do
  Open();
  Pump(100);
  EXPECT_EQ(EditorWindowSize(), std::make_pair(2 * kEditorWidth, 2 * kEditorHeight));
  ASSERT_FALSE(log.resizes.empty());
  EXPECT_EQ(log.resizes.back(), std::make_pair(2 * kEditorWidth, 2 * kEditorHeight));
}

TEST_F(Lv2Editor, TakesTheScaleThatFitsTheParentAHostRestores) {
  struct Case {
    int parentWidth, parentHeight;
    std::pair<int, int> editor;
  };
  // Far too small: the default (nothing closed yet in this process); a host's window as wide
  // as its toolbar: the height decides; larger than twice the size: twice.
  for (const Case& c : {Case{200, 300, {kEditorWidth, kEditorHeight}}, Case{427, 986, {360, 986}},
                        Case{520, 1400, {480, 1314}}}) {
    SCOPED_TRACE(std::to_string(c.parentWidth) + " x " + std::to_string(c.parentHeight));
    XResizeWindow(host, parent, c.parentWidth, c.parentHeight);
    XSync(host, False);
    SetParentFeature();
    Open();
    Pump(100);
    EXPECT_EQ(EditorWindowSize(), c.editor);
    Close();
  }
}

TEST_F(Lv2Editor, AParentDestroyedFirstClosesTheEditor) {
  SetParentFeature();
  Open();
  Pump(100);
  XDestroyWindow(host, parent);
  XSync(host, False);
  EXPECT_EQ(Pump(1000), 1);
  descriptor->cleanup(handle);
  handle = nullptr;
}

TEST_F(Lv2Editor, ALostConnectionClosesTheEditorNotTheProcess) {
  SetParentFeature();
  Open();
  Pump(100);
  XKillClient(host, editorWindow); // the server drops the editor's connection
  XSync(host, False);
  EXPECT_EQ(Pump(1000), 1);
  descriptor->cleanup(handle);
  handle = nullptr;
  SUCCEED() << "still running";
}

} // namespace
