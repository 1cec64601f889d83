#pragma once
// velm editor as a host runs it, on the module boundary only: an instance of the module with
// its parameters set the host way, its view object opened headless (a picture) or in a window
// of the host's own, and its state saved at the end.

#include <string>
#include <vector>

#include "EditorHostAutomation.h"
#include "ModuleEditor.h"
#include "ModuleEditorActions.h"
#include "ModuleInstance.h"
#include "OutputFile.h"
#include "ParamOptions.h"

namespace velmtool {

struct EditorHostOptions {
  std::string modulePath;   // empty: the built bundle next to velm
  float drawScale = 1.f;    // 0.5..2
  float screenScale = 1.f;  // the picture's device pixels per point
  std::string snapshotPath; // the picture (headless); empty: a window
  std::vector<EditorAction> actions;
  double settleMs = 0.0;     // time that passes after the actions, before the picture
  std::string saveStatePath; // empty: not saved
};

/** The instance and its view object; the view object goes first, the delegate last. */
class EditorHostInstance {
public:
  explicit EditorHostInstance(const std::string& modulePath) : host(modulePath) {}

  /** Opens the instance with this host's automation, sets `params`, makes the view object. */
  bool Open(const ParamOptions& params, std::string& error);
  /** Writes the instance's state into `file` for its caller to commit; nothing when not open. */
  bool WriteState(OutputFile& file, std::string& error);

  EditorHostAutomation automation;
  hostkit::ModuleInstance host;
  hostkit::ModuleEditor editor;
};

/** Opens the editor headless, plays the actions and writes the picture. */
bool RunEditorSnapshot(const EditorHostOptions& options, const ParamOptions& params,
                       std::string& error);

/**
 * Shows the editor in a window of the host's own until the user closes it (or SIGINT, SIGTERM,
 * SIGHUP), reporting each parameter change on stdout. The state file is checked before the
 * window opens and written when it closes, also when the X server went away (which then answers
 * false with `error` saying so).
 */
bool RunEditorWindow(const EditorHostOptions& options, const ParamOptions& params,
                     std::string& error);

} // namespace velmtool
