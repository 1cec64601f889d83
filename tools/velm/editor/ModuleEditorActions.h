#pragma once
// Scripted pointer actions on a headless editor, played through the module's headless view the
// way a user would: at the centre of the control of a parameter.

#include <string>

#include "AAX_IHeadlessView.h"

namespace velmtool {

struct EditorAction {
  enum class Kind {
    Drag,    // press at the control's centre, move up by `amount` editor units, release
    Wheel,   // `amount` wheel steps over the control's centre
    Click,   // press and release at the control's centre
    Advance, // let `amount` milliseconds pass
  };
  Kind kind = Kind::Click;
  int paramIdx = -1; // the control bound to this parameter (not used by Advance)
  double amount = 0.0;
};

/**
 * Plays `action` on `view`, whose draw scale is `drawScale` window points per editor unit.
 * False with `error` set when the parameter has no control or the view refuses the action.
 */
bool PlayEditorAction(AAX_IHeadlessView& view, const EditorAction& action, float drawScale,
                      std::string& error);

} // namespace velmtool
