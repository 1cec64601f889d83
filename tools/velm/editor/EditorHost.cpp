#include "EditorHost.h"

#include <csignal>
#include <cstdio>

#include "EditorHostContainer.h"
#include "EditorHostWindow.h"
#include "ModuleStateFile.h"

namespace velmtool {

namespace {

// Any rate and layout serve: the editor renders no audio.
constexpr double kSampleRate = 48000.0;
constexpr int kChannels = 2;
// How often the host gives the view time: keeps its 60 Hz redraw even.
constexpr int kWakeupMs = 5;
constexpr const char* kWindowTitle = "VELM";

volatile std::sig_atomic_t gStopRequested = 0;

void RequestStop(int) {
  gStopRequested = 1;
}

AAX_SNativeParentView ParentOfType(AAX_ENativeViewType type, float drawScale) {
  AAX_SNativeParentView parent{};
  parent.fSize = sizeof parent;
  parent.fType = type;
  parent.fDrawScale = drawScale;
  return parent;
}

} // namespace

bool EditorHostInstance::Open(const ParamOptions& params, std::string& error) {
  return host.Open(kSampleRate, kChannels, &automation, error) &&
         params.ApplyTo(host, true, error) && editor.Create(host, error);
}

bool EditorHostInstance::SaveState(const std::string& path, std::string& error) {
  if (path.empty()) return true;
  std::vector<uint8_t> state;
  return host.GetState(state, error) && hostkit::WriteStateFile(path, state, error);
}

bool RunEditorSnapshot(const EditorHostOptions& options, const ParamOptions& params,
                       std::string& error) {
  EditorHostContainer container; // outlives the view
  EditorHostInstance instance(options.modulePath);
  if (!instance.Open(params, error)) return false;
  AAX_SNativeParentView parent = ParentOfType(AAX_eNativeViewType_Headless, options.drawScale);
  parent.fScreenScale = options.screenScale;
  if (!instance.editor.Open(parent, container, error)) return false;
  AAX_IHeadlessView& view = *parent.fHeadlessView;

  AAX_IEffectParameters& plugin = instance.host.Params();
  for (const EditorAction& action : options.actions) {
    if (!PlayEditorAction(view, action, options.drawScale, error)) return false;
    instance.automation.Apply(plugin, nullptr);
  }
  view.AdvanceTime(options.settleMs);
  instance.automation.Apply(plugin, nullptr);
  char why[256] = "";
  if (view.WritePicturePNG(options.snapshotPath.c_str(), why, sizeof why) != AAX_SUCCESS) {
    error = why;
    return false;
  }
  instance.editor.Close();
  return instance.SaveState(options.saveStatePath, error);
}

bool RunEditorWindow(const EditorHostOptions& options, const ParamOptions& params,
                     std::string& error) {
  // Both outlive the view, which the instance closes first when it goes.
  std::unique_ptr<EditorHostWindow> window;
  EditorHostContainer container([&window](int width, int height) {
    if (window) window->ResizePoints(width, height);
  });
  EditorHostInstance instance(options.modulePath);
  if (!instance.Open(params, error)) return false;
  int widthPt = 0, heightPt = 0;
  instance.editor.GetViewSize(widthPt, heightPt);
  if (!(window = EditorHostWindow::Open(kWindowTitle, widthPt, heightPt, error))) return false;
  AAX_SNativeParentView parent = ParentOfType(AAX_eNativeViewType_X11, options.drawScale);
  parent.fX11ParentWindow = window->Id();
  if (!instance.editor.Open(parent, container, error)) return false;
  instance.editor.GetViewSize(widthPt, heightPt); // the editor may open at another size
  window->ResizePoints(widthPt, heightPt);
  window->Show();

  gStopRequested = 0;
  std::signal(SIGINT, &RequestStop);
  std::signal(SIGTERM, &RequestStop);
  while (!gStopRequested) {
    instance.editor.Wakeup();
    instance.automation.Apply(instance.host.Params(), stdout);
    if (!window->Pump(kWakeupMs)) break;
  }
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  // The view goes before the window that holds it.
  instance.editor.Close();
  instance.automation.Apply(instance.host.Params(), stdout);
  window.reset();
  return instance.SaveState(options.saveStatePath, error);
}

} // namespace velmtool
