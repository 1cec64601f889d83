#pragma once
// The editor's side of an instance: a delegate with its own copy of the parameters, which
// follows the instance's values (its host queue and its state restores) and hands every edit,
// gesture and size change back to the instance. The instance keeps the stored editor size and
// the remembered state of the last closed editor. Editor's thread.

#include "AAXEditorLink.h"
#include "IGEditorDelegate.h"

namespace iplug {

class AAXEditorDelegate final : public igraphics::IGEditorDelegate {
public:
  /** `instance` outlives this delegate. Takes its editor size and remembered state. */
  explicit AAXEditorDelegate(IAAXEditorInstance& instance);
  /** Closes an editor still open. */
  ~AAXEditorDelegate() override;

  IAAXEditorInstance& Instance() const { return mInstance; }

  /** Takes the instance's stored editor size and the remembered state of its last editor. */
  void PullEditorState();
  /** Hands this delegate's editor size and remembered state to the instance. */
  void PushEditorState();

  /**
   * Drops the host values the instance queued while no editor was open, takes the current
   * values, opens the editor and attaches it to the instance.
   */
  void* OpenWindow(void* pParent) override;
  /** Detaches from the instance, closes, and hands the size and remembered state back. */
  void CloseWindow() override;
  /** Stored here and in the instance, which answers the host's size question. */
  bool EditorResize(int viewWidth, int viewHeight) override;

  // --- Editor to instance ---
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override;
  void EndInformHostOfParamChangeFromUI(int paramIdx) override;
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;

  // --- Instance to editor ---
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;
  void OnRestoreState() override;
  /** Drains the instance's host queue and takes a restore made on another thread. */
  void OnIdleTimer() override;

private:
  void PullParamValues();

  IAAXEditorInstance& mInstance;
  bool mAttached = false;
};

} // namespace iplug
