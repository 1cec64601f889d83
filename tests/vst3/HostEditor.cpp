#include "HostEditor.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "HostAudio.h"

namespace velmhost {

namespace {

using namespace juce;

constexpr int kBlock = 512;
constexpr int kSettleMs = 1500; // the editor's first frames, under a loaded machine
constexpr int kDragSettleMs = 2500;
constexpr int kGripInset = 5; // pixels inside the window's bottom-right corner
constexpr int kDragX = 40;
constexpr int kDragY = 120;

/** Whether a window of w x h lies below `window` at least two levels down (the host's embedding
 * window, then the plug-in's own). */
bool HasDescendantOfSize(Display* display, Window window, int w, int h, int depth) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &n)) return false;
  bool found = false;
  for (unsigned int i = 0; i < n && !found; ++i) {
    XWindowAttributes attributes;
    if (depth >= 1 && XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.width == w && attributes.height == h && attributes.map_state == IsViewable)
      found = true;
    else
      found = HasDescendantOfSize(display, children[i], w, h, depth + 1);
  }
  if (children) XFree(children);
  return found;
}

/** JUCE's window code makes requests that a server without a window manager refuses (atoms
 * that do not exist there); Xlib's default handler would end the process for them. */
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

class Steps final : public Timer {
public:
  explicit Steps(AudioProcessorEditor& editor) : mEditor(editor) {}
  ~Steps() override {
    stopTimer();
    if (mDrag.joinable()) mDrag.join();
  }

  void timerCallback() override {
    stopTimer();
    if (mStep++ == 0) {
      Opened();
      startTimer(kDragSettleMs);
    } else {
      std::printf("resized|%d|%d\n", mEditor.getWidth(), mEditor.getHeight());
      std::fflush(stdout);
      MessageManager::getInstance()->stopDispatchLoop();
    }
  }

private:
  void Opened() {
    const int w = mEditor.getWidth(), h = mEditor.getHeight();
    bool embedded = false;
    if (ComponentPeer* peer = mEditor.getPeer())
      if (Display* display = XOpenDisplay(nullptr)) {
        const auto window = reinterpret_cast<Window>(peer->getNativeHandle());
        embedded = HasDescendantOfSize(display, window, w, h, 0);
        XCloseDisplay(display);
      }
    std::printf("opened|%d|%d|%s\n", w, h, embedded ? "embedded" : "loose");
    std::fflush(stdout);
    // Drag the grip from another thread: the message loop keeps running the plug-in's view.
    const Rectangle<int> bounds = mEditor.getScreenBounds();
    const int x = bounds.getRight() - kGripInset, y = bounds.getBottom() - kGripInset;
    const std::string command =
        "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
        " sleep 0.3 mousedown 1 sleep 0.3 mousemove " + std::to_string(x + kDragX / 2) + " " +
        std::to_string(y + kDragY / 2) + " sleep 0.3 mousemove " + std::to_string(x + kDragX) +
        " " + std::to_string(y + kDragY) + " sleep 0.3 mouseup 1";
    mDrag = std::thread([command] {
      if (std::system(command.c_str()) != 0) std::fprintf(stderr, "xdotool failed\n");
    });
  }

  AudioProcessorEditor& mEditor;
  int mStep = 0;
  std::thread mDrag;
};

} // namespace

int EditorInWindow(const String& bundle, const String& className) {
  XSetErrorHandler(&IgnoreXError);
  auto instance = LoadInstance(bundle, className, kSampleRate, kBlock);
  if (!instance) return 1;
  instance->prepareToPlay(kSampleRate, kBlock);
  std::unique_ptr<AudioProcessorEditor> editor(instance->createEditorIfNeeded());
  if (!editor) {
    std::fprintf(stderr, "no editor\n");
    return 1;
  }
  editor->setTopLeftPosition(100, 100);
  editor->addToDesktop(0);
  editor->setVisible(true);
  {
    Steps steps(*editor);
    steps.startTimer(kSettleMs);
    MessageManager::getInstance()->runDispatchLoop();
  }
  editor.reset();
  instance->releaseResources();
  return 0;
}

} // namespace velmhost
