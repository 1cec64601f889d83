#pragma once
// A control of the editor: a rectangle in editor units, one normalized value, at most one
// parameter, and the flags the graphics core keeps for it. Controls draw; pressing, dragging and
// capturing are run by the core (IGraphics) and the control bases.

#include <functional>
#include <string>

#include "IColor.h"
#include "IMouseMod.h"
#include "IRECT.h"

namespace iplug {
class IParam;
}

namespace iplug::igraphics {

class IControl;
class IDrawing;
class IGraphics;
class IGEditorDelegate;

/** Runs after a user edit of the control's value (for instance to show the value bubble). */
using IActionFunction = std::function<void(IControl*)>;

constexpr int kNoParameter = -1;
constexpr int kNoTag = -1;

class IControl {
public:
  explicit IControl(const IRECT& bounds, int paramIdx = kNoParameter,
                    IActionFunction actionFunc = nullptr);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // --- Attachment (called by the graphics context) ---
  void Attach(IGraphics& ui, int tag, const char* group);
  IGraphics* GetUI() const { return mUI; }
  IGEditorDelegate* GetDelegate() const;
  int GetTag() const { return mTag; }
  const std::string& GetGroup() const { return mGroup; }
  virtual void OnInit() {}
  /** The editor's size or draw scale changed. */
  virtual void OnResize() {}
  /** The screen scale changed: reload bitmaps for it. */
  virtual void OnRescale() {}

  // --- Drawing ---
  virtual void Draw(IDrawing& g) = 0;
  /** Draws the control, then its host highlight dot. */
  void DrawWithHighlight(IDrawing& g);
  /** Steps a running animation; called at every redraw tick. */
  virtual void Animate() {}
  /** What must be redrawn when the control is dirty (editor units). */
  virtual IRECT GetDirtyArea() const { return mRECT; }

  // --- Pointer, in editor units ---
  virtual void OnMouseDown(float x, float y, const IMouseMod& mod);
  virtual void OnMouseUp(float x, float y, const IMouseMod& mod);
  virtual void OnMouseDrag(float x, float y, float dx, float dy, const IMouseMod& mod);
  virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  virtual void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);
  /** The pointer is over the control: sets the pointer-over flag (dirty when it changes). */
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();
  bool GetMouseIsOver() const { return mMouseIsOver; }
  /** A double-click runs the whole press path instead of OnMouseDblClick. */
  bool GetMouseDblAsSingleClick() const { return mDblAsSingleClick; }
  /** Never a target for the pointer (the value bubble). */
  bool GetIgnoreMouse() const { return mIgnoreMouse; }

  // --- Value ---
  double GetValue() const { return mValue; }
  /** Stores the value clamped to 0..1; nothing else. */
  void SetValue(double normalized);
  /** A value from the plug-in: taken, and the control marked dirty, only if it differs. */
  void SetValueFromDelegate(double normalized);
  /**
   * Marks the control for redrawing. With `triggerAction` the value was changed by the user:
   * it is sent to the parameter, peers bound to the same parameter take it, and the action
   * function runs.
   */
  void SetDirty(bool triggerAction = true);
  void SetClean() { mDirty = false; }
  bool IsDirty() const { return mDirty; }

  int GetParamIdx() const { return mParamIdx; }
  const IParam* GetParam() const;
  const IRECT& GetRECT() const { return mRECT; }
  void SetRECT(const IRECT& r) { mRECT = r; }
  void SetActionFunction(IActionFunction actionFunc) { mActionFunc = std::move(actionFunc); }
  const IActionFunction& GetActionFunction() const { return mActionFunc; }

  // --- Host highlight (automation state shown by the host) ---
  void SetHighlight(bool highlighted, const IColor& color);
  bool GetHighlighted() const { return mHighlighted; }
  const IColor& GetHighlightColor() const { return mHighlightColor; }

protected:
  bool mDblAsSingleClick = false;
  bool mIgnoreMouse = false;

private:
  IRECT mRECT;
  int mParamIdx;
  IActionFunction mActionFunc;
  IGraphics* mUI = nullptr;
  int mTag = kNoTag;
  std::string mGroup;
  double mValue = 0.0;
  bool mDirty = true;
  bool mMouseIsOver = false;
  bool mHighlighted = false;
  IColor mHighlightColor;
};

} // namespace iplug::igraphics
