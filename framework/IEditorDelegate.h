#pragma once
// What an editor sees of its plug-in: the parameters, the calls that report edits to the
// host, the stored editor size, and the hooks through which the plug-in updates the editor.

#include <memory>
#include <vector>

#include "IParam.h"

namespace iplug {

class IEditorDelegate {
public:
  explicit IEditorDelegate(int nParams);
  virtual ~IEditorDelegate();
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  int NParams() const { return static_cast<int>(mParams.size()); }
  IParam* GetParam(int paramIdx) { return mParams[paramIdx].get(); }
  const IParam* GetParam(int paramIdx) const { return mParams[paramIdx].get(); }

  // --- Editor to plug-in (editor's thread) ---

  /** Start of a user gesture on a parameter (press). */
  virtual void BeginInformHostOfParamChangeFromUI(int paramIdx) { (void)paramIdx; }
  /** End of the gesture (release). */
  virtual void EndInformHostOfParamChangeFromUI(int paramIdx) { (void)paramIdx; }
  /**
   * A control changed a parameter: sets it from the normalized value, tells the host,
   * calls OnParamChange, sets it once more and calls OnParamChangeUI.
   */
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue);
  /** Hands a normalized value to the host. */
  virtual void InformHostOfParamChange(int paramIdx, double normalizedValue) {
    (void)paramIdx, (void)normalizedValue;
  }
  /** The plug-in's reaction to a new parameter value. */
  virtual void OnParamChange(int paramIdx) { (void)paramIdx; }
  /** Editor-side reaction to an edit; nothing by default. */
  virtual void OnParamChangeUI(int paramIdx) { (void)paramIdx; }

  /** The editor's window changed size (window points). Calls EditorResize when asked to. */
  virtual bool EditorResizeFromUI(int viewWidth, int viewHeight, bool needsPlatformResize);
  /** Tells the host about a new window size and stores it. */
  virtual bool EditorResize(int viewWidth, int viewHeight);

  // --- Plug-in to editor ---

  /** Sends a parameter value to the editor's controls bound to it. Editor's thread. */
  virtual void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) {
    (void)paramIdx, (void)value, (void)normalized;
  }
  /** After a state restore: refresh every control from its parameter. */
  virtual void OnRestoreState() {}
  /** Opens the editor in a native parent view; returns the view or nullptr. */
  virtual void* OpenWindow(void* pParent) {
    (void)pParent;
    return nullptr;
  }
  virtual void CloseWindow() {}

  // --- Stored editor size (window points) and the remembered state of the last closed editor ---

  int GetEditorWidth() const { return mEditorWidth; }
  int GetEditorHeight() const { return mEditorHeight; }
  void SetEditorSize(int width, int height) {
    mEditorWidth = width;
    mEditorHeight = height;
  }

  struct EditorState {
    int width = 0;  // editor units
    int height = 0; // editor units
    float drawScale = 0.f;
  };
  const EditorState& GetRememberedEditorState() const { return mRememberedEditor; }
  void SetRememberedEditorState(const EditorState& state) { mRememberedEditor = state; }

  /** Resize limits in editor units, as (smaller, larger) pairs. */
  int GetMinWidth() const { return mMinWidth; }
  int GetMaxWidth() const { return mMaxWidth; }
  int GetMinHeight() const { return mMinHeight; }
  int GetMaxHeight() const { return mMaxHeight; }
  void SetSizeConstraints(int widthLo, int widthHi, int heightLo, int heightHi);

protected:
  std::vector<std::unique_ptr<IParam>> mParams;

private:
  int mEditorWidth = 0;
  int mEditorHeight = 0;
  int mMinWidth = 0, mMaxWidth = 0, mMinHeight = 0, mMaxHeight = 0;
  EditorState mRememberedEditor;
};

} // namespace iplug
