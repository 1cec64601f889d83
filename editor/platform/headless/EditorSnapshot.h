#pragma once
// A picture of an instance's editor: opened headless at a draw scale and screen scale, driven
// by scripted pointer actions and elapsed time, written as PNG at window size x screen scale.

#include <string>
#include <vector>

namespace iplug::igraphics {

class IGEditorDelegate;

struct PointerAction {
  enum class Kind {
    Drag,    // press at the control's centre, move up by `amount` editor units, release
    Wheel,   // `amount` scroll steps over the control's centre
    Click,   // press and release at the control's centre
    Advance, // let `amount` milliseconds pass
  };
  Kind kind = Kind::Click;
  int paramIdx = -1; // the control bound to this parameter (not used by Advance)
  double amount = 0.0;
};

struct SnapshotOptions {
  float drawScale = 1.f;
  float screenScale = 1.f;
  std::vector<PointerAction> actions;
  /** Time that passes after the actions, before the picture (lets the bubble fade in). */
  double settleMs = 250.0;
};

/**
 * Opens `plug`'s editor headless, applies the actions, lets the settle time pass, writes the
 * window's picture to `pngPath` (through a temporary name) and closes the editor.
 */
bool RenderEditorSnapshot(IGEditorDelegate& plug, const SnapshotOptions& options,
                          const std::string& pngPath, std::string& error);

} // namespace iplug::igraphics
