// velm editor: the editor of an instance with the given parameter values, in a window (closed
// by the user), or with --snapshot FILE.png headless: scripted pointer actions are applied in
// the order given and what the window shows is written at window size x screen scale pixels.
//
//   --drag NAME:UNITS   press at the control's centre, move up UNITS editor units (down when
//                       negative), release
//   --wheel NAME:STEPS  scroll STEPS wheel steps over the control's centre
//   --click NAME        press and release at the control's centre
//   --advance-ms MS     let MS milliseconds pass
// Without --advance-ms, 250 ms pass after the actions, so a value bubble has faded in.

#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "IGraphics.h"
#include "IPlugAAX.h"
#include "NumberText.h"
#include "ParamOptions.h"
#include "PluginHost.h"
#include "ResourceLookup.h"
#include "platform/X11PlatformView.h"
#include "platform/headless/EditorSnapshot.h"

namespace velmtool {

namespace {

using iplug::igraphics::PointerAction;

// These are the accepted ranges of --scale and --screen-scale; the usage messages in RunEditor
// quote the same bounds.
constexpr float kMinDrawScale = 0.5f, kMaxDrawScale = 2.f;
constexpr int kMaxScreenScale = 3;
constexpr double kSettleMs = 250.0;

// Holds the raw option texts as CLI11 stores them. The scales are parsed later in RunEditor, so a
// bad value gives this program's own message and exit status. Each repeated action option collects
// its values into its own vector.
struct EditorArgs {
  std::string snapshotPath;
  std::string scaleText = "1";
  std::string screenScaleText = "1";
  std::vector<std::string> drags, wheels, clicks, advances;
  ParamOptions params;
};

// The instance seen through the host interface the parameter options are applied with.
class InstanceParams final : public PluginHost {
public:
  explicit InstanceParams(iplug::IPlugAAX& plug) : mPlug(plug) {}
  // The instance is already made by MakePlug, so opening has nothing to do.
  bool Open(double, int, std::string&) override { return true; }
  bool SetParamFromText(int paramIdx, const std::string& text, std::string& error) override {
    double value = 0.0;
    if (!ParseNumber(text, value)) {
      error = "'" + text + "' is not a number";
      return false;
    }
    // The text is parsed as a plain number rather than through the parameter's own conversion.
    // OnParamChange then lets the plug-in react as it would to a host change.
    mPlug.GetParam(paramIdx)->Set(value);
    mPlug.OnParamChange(paramIdx);
    return true;
  }
  double GetParamValue(int paramIdx) override { return mPlug.GetParam(paramIdx)->Value(); }
  void GetParamRange(int paramIdx, double& minValue, double& maxValue) override {
    minValue = mPlug.GetParam(paramIdx)->GetMin();
    maxValue = mPlug.GetParam(paramIdx)->GetMax();
  }
  // Only parameter access is needed for the editor, so rendering does nothing and both state calls
  // report failure.
  void Render(const float* const*, float* const*, int) override {}
  bool GetState(std::vector<uint8_t>&, std::string& error) override {
    error = "not available";
    return false;
  }
  bool SetState(const std::vector<uint8_t>&, std::string& error) override {
    error = "not available";
    return false;
  }

private:
  iplug::IPlugAAX& mPlug;
};

// Maps a command-line control name to its position in kParamOptionNames, for example "mix" to 2.
// Any unknown name gives -1.
int ParamIndexOf(const std::string& name) {
  for (int i = 0; i < kNumParamOptions; ++i)
    if (name == kParamOptionNames[i]) return i;
  return -1;
}

// Builds the list quoted in errors, "amount, area, mix, volume, bypass".
std::string ControlNames() {
  std::string names;
  for (int i = 0; i < kNumParamOptions; ++i)
    names += (i ? ", " : "") + std::string(kParamOptionNames[i]);
  return names;
}

// "NAME:NUMBER" (or just "NAME" when `withAmount` is false) into an action.
bool ParseAction(const std::string& option, const std::string& text, PointerAction::Kind kind,
                 bool withAmount, PointerAction& action, std::string& error) {
  // With an amount, the name is the text before the first colon. With no colon, substr(0, npos)
  // takes the whole text, so "mix" passes the name check and then fails the NAME:NUMBER check
  // below.
  const auto colon = text.find(':');
  const std::string name = withAmount ? text.substr(0, colon) : text;
  action.kind = kind;
  action.paramIdx = ParamIndexOf(name);
  if (action.paramIdx < 0) {
    error = option + ": '" + name + "' is not a control (" + ControlNames() + ")";
    return false;
  }
  if (withAmount &&
      (colon == std::string::npos || !ParseNumber(text.substr(colon + 1), action.amount))) {
    error = option + ": '" + text + "' is not NAME:NUMBER";
    return false;
  }
  return true;
}

// The actions in command-line order.
bool CollectActions(const CLI::App& command, const EditorArgs& args,
                    std::vector<PointerAction>& actions, std::string& error) {
  // There is one read cursor per action option: drag, wheel, click, advance. parse_order lists an
  // option once for each occurrence, so each occurrence advances its own cursor into the matching
  // vector, and actions of different kinds keep their command-line interleaving.
  size_t next[4] = {};
  for (const CLI::Option* option : command.parse_order()) {
    PointerAction action;
    const std::string name = option->get_name();
    bool ok = true;
    if (name == "--drag")
      ok = ParseAction(name, args.drags[next[0]++], PointerAction::Kind::Drag, true, action, error);
    else if (name == "--wheel")
      ok = ParseAction(name, args.wheels[next[1]++], PointerAction::Kind::Wheel, true, action,
                       error);
    else if (name == "--click")
      ok = ParseAction(name, args.clicks[next[2]++], PointerAction::Kind::Click, false, action,
                       error);
    else if (name == "--advance-ms") {
      const std::string& text = args.advances[next[3]++];
      action.kind = PointerAction::Kind::Advance;
      // Negative durations are refused; 0 is accepted.
      if (!ParseNumber(text, action.amount) || action.amount < 0.0) {
        error = "--advance-ms: '" + text + "' is not a number of milliseconds";
        return false;
      }
    } else
      continue;
    if (!ok) return false;
    actions.push_back(action);
  }
  return true;
}

// A top-level window until the user closes it.
void ShowWindow(iplug::IPlugAAX& plug, float drawScale) {
  using namespace iplug::igraphics;
  std::string error;
  // The factory captures `error` by reference, so a message from X11PlatformView::Open can be
  // reported after OpenWindow returns.
  plug.SetMakeViewFunc([&error](IGraphics& ui, void*) -> std::unique_ptr<IPlatformView> {
    return X11PlatformView::Open(ui, 0, "VELM", error);
  });
  plug.OpenWindow(nullptr);
  IGraphics* ui = plug.GetUI();
  // A missing UI and a view of another type both count as a failed window.
  auto* view = ui ? dynamic_cast<X11PlatformView*>(ui->GetPlatformView()) : nullptr;
  if (!view) {
    plug.CloseWindow();
    return Fail("editor: cannot open a window: " + error);
  }
  // Applies the requested draw scale at the editor's current size before the event loop starts.
  ui->Resize(ui->Width(), ui->Height(), drawScale);
  view->Run();
  plug.CloseWindow();
}

void RunEditor(const CLI::App& command, const EditorArgs& args) {
  std::string error;
  iplug::igraphics::SnapshotOptions options;
  double scale = 0.0, screenScale = 0.0;
  // Every usage check runs before MakePlug, so a wrong command line never creates an instance and
  // exits with status 2.
  if (!ParseNumber(args.scaleText, scale) || scale < kMinDrawScale || scale > kMaxDrawScale)
    return Fail("--scale: '" + args.scaleText + "' is not a number in 0.5..2", kExitUsage);
  int screen = 0;
  // The screen scale must be a whole number in 1..kMaxScreenScale.
  if (!ParseWholeNumber(args.screenScaleText, screen) || screen < 1 || screen > kMaxScreenScale)
    return Fail("--screen-scale: '" + args.screenScaleText + "' is not 1, 2 or 3", kExitUsage);
  screenScale = screen;
  if (!args.params.Check(error) || !CollectActions(command, args, options.actions, error))
    return Fail(error, kExitUsage);
  // Pointer actions only take effect on a snapshot, so they are refused when a window would be
  // shown.
  if (args.snapshotPath.empty() && !options.actions.empty())
    return Fail("editor: pointer actions need --snapshot FILE.png", kExitUsage);
  options.drawScale = static_cast<float>(scale);
  options.screenScale = static_cast<float>(screenScale);
  // Any --advance-ms, even 0, removes the default settle time, so time passes only where the
  // actions say.
  options.settleMs = args.advances.empty() ? kSettleMs : 0.0;

  iplug::igraphics::RegisterBundlePath(VELM_TOOL_BUNDLE_DIR);
  std::unique_ptr<iplug::IPlugAAX> plug(MakePlug(iplug::InstanceInfo{}));
  InstanceParams params(*plug);
  // Parameters are applied before either the window or the snapshot, so both show the given
  // values.
  if (!args.params.ApplyTo(params, true, error)) return Fail(error, kExitUsage);
  if (args.snapshotPath.empty()) return ShowWindow(*plug, options.drawScale);
  if (!iplug::igraphics::RenderEditorSnapshot(*plug, options, args.snapshotPath, error))
    return Fail(error);
}

void SetUpEditor(CLI::App& app) {
  // The arguments are shared with the callback, which runs after parsing, so the option storage
  // outlives this function.
  auto args = std::make_shared<EditorArgs>();
  CLI::App* command =
      app.add_subcommand("editor", "Show the editor in a window, or as a picture (--snapshot)");
  command->add_option("--snapshot", args->snapshotPath, "write the window's picture as PNG")
      ->type_name("FILE.png");
  command->add_option("--scale", args->scaleText, "draw scale, 0.5..2 (default 1)")->type_name("S");
  command->add_option("--screen-scale", args->screenScaleText, "device pixels per point, 1..3")
      ->type_name("N");
  args->params.AddTo(*command);
  command->add_option("--drag", args->drags, "drag a knob up by UNITS editor units")
      ->type_name("NAME:UNITS")
      ->take_all();
  command->add_option("--wheel", args->wheels, "scroll STEPS wheel steps over a control")
      ->type_name("NAME:STEPS")
      ->take_all();
  command->add_option("--click", args->clicks, "click a control")->type_name("NAME")->take_all();
  command->add_option("--advance-ms", args->advances, "let time pass (milliseconds)")
      ->type_name("MS")
      ->take_all();
  // The callback receives the subcommand itself because CollectActions needs its parse order.
  command->callback([command, args] { RunEditor(*command, *args); });
}

// The value is unused; the initialiser exists to record the command during static initialisation.
const bool kRegistered = AddCommand("editor", &SetUpEditor);

} // namespace

} // namespace velmtool
