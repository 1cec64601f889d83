// velm editor: the editor of an instance of the module with the given parameter values, in a
// window of this program's own (closed by the user), or with --snapshot FILE.png headless:
// scripted pointer actions are applied in the order given and what the window shows is written
// at window size x screen scale pixels.
//
//   --drag NAME:UNITS   press at the control's centre, move up UNITS editor units (down when
//                       negative), release
//   --wheel NAME:STEPS  scroll STEPS wheel steps over the control's centre
//   --click NAME        press and release at the control's centre
//   --advance-ms MS     let MS milliseconds pass
// Without --advance-ms, 250 ms pass after the actions, so a value bubble has faded in.
//
// In the window, every parameter change the editor asks of the host is applied and reported on
// stdout as one line: identifier, normalized value and the parameter's text ("1 0.100000 1.00").

#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "EditorHost.h"
#include "ModuleOption.h"
#include "NumberText.h"
#include "ParamOptions.h"

namespace velmtool {

namespace {

constexpr float kMinDrawScale = 0.5f, kMaxDrawScale = 2.f;
constexpr int kMaxScreenScale = 3;
constexpr double kSettleMs = 250.0;

struct EditorArgs {
  std::string snapshotPath;
  std::string saveStatePath;
  std::string modulePath;
  std::string scaleText = "1";
  std::string screenScaleText = "1";
  std::vector<std::string> drags, wheels, clicks, advances;
  ParamOptions params;
};

int ParamIndexOf(const std::string& name) {
  for (int i = 0; i < kNumParams; ++i)
    if (name == kParamTable[i].symbol) return i;
  return -1;
}

std::string ControlNames() {
  std::string names;
  for (int i = 0; i < kNumParams; ++i)
    names += (i ? ", " : "") + std::string(kParamTable[i].symbol);
  return names;
}

// "NAME:NUMBER" (or just "NAME" when `withAmount` is false) into an action.
bool ParseAction(const std::string& option, const std::string& text, EditorAction::Kind kind,
                 bool withAmount, EditorAction& action, std::string& error) {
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
                    std::vector<EditorAction>& actions, std::string& error) {
  size_t next[4] = {};
  for (const CLI::Option* option : command.parse_order()) {
    EditorAction action;
    const std::string name = option->get_name();
    bool ok = true;
    if (name == "--drag")
      ok = ParseAction(name, args.drags[next[0]++], EditorAction::Kind::Drag, true, action, error);
    else if (name == "--wheel")
      ok =
          ParseAction(name, args.wheels[next[1]++], EditorAction::Kind::Wheel, true, action, error);
    else if (name == "--click")
      ok = ParseAction(name, args.clicks[next[2]++], EditorAction::Kind::Click, false, action,
                       error);
    else if (name == "--advance-ms") {
      const std::string& text = args.advances[next[3]++];
      action.kind = EditorAction::Kind::Advance;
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

void RunEditor(const CLI::App& command, const EditorArgs& args) {
  std::string error;
  EditorHostOptions options;
  double scale = 0.0;
  if (!ParseNumber(args.scaleText, scale) || scale < kMinDrawScale || scale > kMaxDrawScale)
    return Fail("--scale: '" + args.scaleText + "' is not a number in 0.5..2", kExitUsage);
  int screen = 0;
  if (!ParseWholeNumber(args.screenScaleText, screen) || screen < 1 || screen > kMaxScreenScale)
    return Fail("--screen-scale: '" + args.screenScaleText + "' is not 1, 2 or 3", kExitUsage);
  if (!args.params.Check(error) || !CollectActions(command, args, options.actions, error))
    return Fail(error, kExitUsage);
  if (args.snapshotPath.empty() && !options.actions.empty())
    return Fail("editor: pointer actions need --snapshot FILE.png", kExitUsage);
  options.modulePath = args.modulePath;
  options.drawScale = static_cast<float>(scale);
  options.screenScale = static_cast<float>(screen);
  options.snapshotPath = args.snapshotPath;
  options.settleMs = args.advances.empty() ? kSettleMs : 0.0;
  options.saveStatePath = args.saveStatePath;

  const bool ok = options.snapshotPath.empty() ? RunEditorWindow(options, args.params, error)
                                               : RunEditorSnapshot(options, args.params, error);
  if (!ok) Fail("editor: " + error);
}

} // namespace

void SetUpEditor(CLI::App& app) {
  auto args = std::make_shared<EditorArgs>();
  CLI::App* command =
      app.add_subcommand("editor", "Show the editor in a window, or as a picture (--snapshot)");
  command->add_option("--snapshot", args->snapshotPath, "write the window's picture as PNG")
      ->type_name("FILE.png");
  command->add_option("--scale", args->scaleText, "draw scale, 0.5..2 (default 1)")->type_name("S");
  command
      ->add_option("--screen-scale", args->screenScaleText,
                   "device pixels per point of the picture, 1..3")
      ->type_name("N");
  command->add_option("--save-state", args->saveStatePath, "save the state when the editor closes")
      ->type_name("FILE");
  AddModuleOption(*command, args->modulePath);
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
  command->callback([command, args] { RunEditor(*command, *args); });
}

} // namespace velmtool
