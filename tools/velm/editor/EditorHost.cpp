/*
 * Runs a module's editor in one of two ways: headless, playing scripted pointer actions and
 * writing a PNG of the view, or inside a top-level X window until the user closes it or a stop
 * signal arrives. Both paths load the drawing library and open the picture and state outputs
 * before touching the module. They then open the instance, open the view on a parent that names
 * the native view type, and close the view before writing the state and committing the outputs.
 * The instance's automation collects the parameter changes the editor asks for, and they are
 * applied to the module after each action or wakeup.
 */
#include "EditorHost.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <vector>

#include "DrawingLoader.h"
#include "EditorHostContainer.h"
#include "Signals.h"
#include "WakeupSchedule.h"

namespace velmtool {

namespace {

// Any rate and layout serve: the editor renders no audio.
constexpr double kSampleRate = 48000.0;
constexpr int kChannels = 2;
constexpr const char* kWindowTitle = "VELM";

// The signal handler only sets this flag, and the window loop polls it; that is why it is a
// volatile sig_atomic_t.
volatile std::sig_atomic_t gStopRequested = 0;

// Uses the steady clock, so wakeup timing does not jump when the wall clock is changed; only
// differences between readings are used.
double MonotonicMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void RequestStop(int) {
  gStopRequested = 1;
}

// fX11ConnectionFd starts at -1, so if the module does not replace it during Open, the window loop
// knows there is no view connection to watch.
AAX_SNativeParentView ParentOfType(AAX_ENativeViewType type, float drawScale) {
  AAX_SNativeParentView parent{};
  parent.fSize = sizeof parent;
  parent.fType = type;
  parent.fDrawScale = drawScale;
  parent.fX11ConnectionFd = -1;
  return parent;
}

} // namespace

// Short-circuits: parameters are applied only to an opened host, and the editor is created only
// after the values are in place.
bool EditorHostInstance::Open(const ParamOptions& params, std::string& error) {
  return host.Open(kSampleRate, kChannels, &automation, error) &&
         params.ApplyTo(host, true, error) && editor.Create(host, error);
}

// When --save-state was not given, the file was never opened, its fd is negative, and this counts
// as success.
bool EditorHostInstance::WriteState(OutputFile& file, std::string& error) {
  if (file.Fd() < 0) return true;
  std::vector<uint8_t> state;
  return host.GetState(state, error) && file.WriteAll(state.data(), state.size(), error);
}

namespace {

// Opens the picture and state outputs, so a bad path stops the run before anything changes.
bool OpenOutputs(const EditorHostOptions& options, OutputFile& picture, OutputFile& state,
                 std::string& error) {
  if (!CheckOutputsDistinct({}, {options.snapshotPath, options.saveStatePath}, error)) return false;
  if (!options.snapshotPath.empty() && !picture.Open(options.snapshotPath, error, "the picture"))
    return false;
  return options.saveStatePath.empty() ||
         state.Open(options.saveStatePath, error, "the state file");
}

// The picture is committed first; if that fails, the state file is not committed.
bool CommitOutputs(OutputFile& picture, OutputFile& state, std::string& error) {
  return (picture.Fd() < 0 || picture.Commit(error)) && (state.Fd() < 0 || state.Commit(error));
}

// Asks the view for its size, reads that many 0xAARRGGBB words and encodes them. Any failed step
// falls through to the one "no picture" error.
bool WritePicture(const DrawingInterface& drawing, AAX_IHeadlessView& view, OutputFile& file,
                  std::string& error) {
  int32_t widthPx = 0, heightPx = 0;
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> png;
  if (view.GetPictureSize(&widthPx, &heightPx) == AAX_SUCCESS && widthPx > 0 && heightPx > 0) {
    // The product is taken in size_t so that a large width times height cannot overflow int.
    pixels.resize(static_cast<size_t>(widthPx) * static_cast<size_t>(heightPx));
    if (view.ReadPicture(pixels.data(), widthPx, heightPx) == AAX_SUCCESS &&
        drawing.EncodePng(pixels, widthPx, heightPx, png))
      return file.WriteAll(png.data(), png.size(), error);
  }
  error = "the view gave no picture for '" + file.Path() + "'";
  return false;
}

} // namespace

bool RunEditorSnapshot(const EditorHostOptions& options, const ParamOptions& params,
                       std::string& error) {
  const DrawingInterface* drawing = LoadDrawing(error);
  if (!drawing) return false;
  OutputFile picture, state;
  if (!OpenOutputs(options, picture, state, error)) return false;
  EditorHostContainer container; // outlives the view
  EditorHostInstance instance(options.modulePath);
  if (!instance.Open(params, error)) return false;
  AAX_SNativeParentView parent = ParentOfType(AAX_eNativeViewType_Headless, options.drawScale);
  parent.fScreenScale = options.screenScale;
  if (!instance.editor.Open(parent, container, error)) return false;
  // editor.Open fills in fHeadlessView for a headless parent.
  AAX_IHeadlessView& view = *parent.fHeadlessView;

  AAX_IEffectParameters& plugin = instance.host.Params();
  for (const EditorAction& action : options.actions) {
    if (!PlayEditorAction(view, action, options.drawScale, error)) return false;
    // Applies the changes each action caused before the next action, so later actions act on the
    // updated values. With nullptr, the changes are not reported.
    instance.automation.Apply(plugin, nullptr);
  }
  // Lets the settle time pass and applies what it caused, so the picture shows the state after the
  // last action.
  view.AdvanceTime(options.settleMs);
  instance.automation.Apply(plugin, nullptr);
  if (!WritePicture(*drawing, view, picture, error)) return false;
  instance.editor.Close();
  return instance.WriteState(state, error) && CommitOutputs(picture, state, error);
}

bool RunEditorWindow(const EditorHostOptions& options, const ParamOptions& params,
                     std::string& error) {
  const DrawingInterface* drawing = LoadDrawing(error);
  if (!drawing) return false;
  OutputFile picture, state;
  if (!OpenOutputs(options, picture, state, error)) return false;
  // Both outlive the view, which the instance closes first when it goes.
  std::unique_ptr<HostWindow> window;
  // window is null until OpenWindow returns, so the callback ignores resize requests made before
  // then.
  EditorHostContainer container([&window](int width, int height) {
    if (window) window->ResizePoints(width, height);
  });
  EditorHostInstance instance(options.modulePath);
  if (!instance.Open(params, error)) return false;
  int widthPt = 0, heightPt = 0;
  // The view's size is read before the view opens, to size the window.
  instance.editor.GetViewSize(widthPt, heightPt);
  if (!(window = drawing->OpenWindow(kWindowTitle, widthPt, heightPt, error))) return false;
  AAX_SNativeParentView parent = ParentOfType(AAX_eNativeViewType_X11, options.drawScale);
  parent.fX11ParentWindow = window->Id();
  if (!instance.editor.Open(parent, container, error)) return false;
  instance.editor.GetViewSize(widthPt, heightPt); // the editor may open at another size
  window->ResizePoints(widthPt, heightPt);
  window->Show();

  // Cleared before the handlers are installed, so a stop left from an earlier run does not end
  // this one at once.
  gStopRequested = 0;
  {
    // The previous handlers come back when this block ends, before the editor and window are torn
    // down.
    const ScopedStopHandlers stopHandlers(&RequestStop);
    // Between wakeups velm sleeps on its window's connection and the view's (WakeupSchedule).
    // A module that does not tell its connection gets frames all the time.
    int viewFd = parent.fX11ConnectionFd;
    WakeupSchedule schedule(MonotonicMs());
    for (bool viewEvents = false; !gStopRequested;) {
      const double nowMs = MonotonicMs();
      // When the view had events, or no descriptor can be watched, each turn counts as activity
      // for the schedule.
      if (viewEvents || viewFd < 0) schedule.OnActivity(nowMs);
      const bool due = schedule.Due(nowMs);
      // Events for the view are handled as they come; the frame grid stays as it is.
      if (due || viewEvents) {
        instance.editor.Wakeup();
        // Writes each parameter change the editor asked for to stdout as it is applied.
        instance.automation.Apply(instance.host.Params(), stdout);
      }
      if (due) schedule.Woke(nowMs);
      // Sleeps until the schedule's next wakeup, a window event, or the view's descriptor becomes
      // readable. A false return means the window was closed or its connection lost.
      if (!window->Pump(schedule.WaitMs(MonotonicMs()), viewFd)) break;
      viewEvents = window->WatchedFdReadable();
      // A broken descriptor is dropped, and from then on the loop treats every turn as activity.
      if (window->WatchedFdBroken()) viewFd = -1;
    }
  }
  // Read before the window is destroyed, because the answer is needed after that.
  const bool serverLost = window->IsConnectionLost();
  // The view goes before the window that holds it.
  instance.editor.Close();
  // Reports any changes that closing the editor produced.
  instance.automation.Apply(instance.host.Params(), stdout);
  window.reset();
  if (!instance.WriteState(state, error) || !CommitOutputs(picture, state, error)) return false;
  // Losing the server is still a failure, but it is reported only after the state has been written
  // and committed.
  if (!serverLost) return true;
  error = "the connection to the X server was lost";
  if (!options.saveStatePath.empty())
    error += "; the state was saved to '" + options.saveStatePath + "'";
  return false;
}

} // namespace velmtool
