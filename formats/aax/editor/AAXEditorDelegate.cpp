/*
 * Builds an editor delegate over an instance reached through IAAXEditorInstance and keeps the two
 * in step. The constructor copies the instance's editor size, remembered state and parameter
 * values. Opening drains the instance's queue, takes fresh values and attaches; closing detaches
 * and pushes size and state back. Edits and gestures go to the instance's plug, host values arrive
 * through SendParameterValueFromDelegate, and restores arrive through OnRestoreState or the idle
 * timer's restore request.
 */
#include "AAXEditorDelegate.h"

#include "AAXBundle.h"
#include "IGraphics.h"
#include "IPlugAPIBase.h"
#include "PlugSeam.h"
#include "platform/IPlatformView.h"

namespace iplug {

AAXEditorDelegate::AAXEditorDelegate(IAAXEditorInstance& instance)
    : IGEditorDelegate(GetPlugConfig()), mInstance(instance) {
  RegisterAAXBundleLayout();
  InitPlugParams(*this);
  AttachPlugEditor(*this);
  // Editor state and values are pulled only after the parameters exist.
  PullEditorState();
  PullParamValues();
}

AAXEditorDelegate::~AAXEditorDelegate() {
  CloseWindow(); // the base's destructor would not reach this class's
}

void AAXEditorDelegate::PullEditorState() {
  const IPlugAPIBase& plug = mInstance.Plug();
  SetEditorSize(plug.GetEditorWidth(), plug.GetEditorHeight());
  SetRememberedEditorState(plug.GetRememberedEditorState());
}

void AAXEditorDelegate::PushEditorState() {
  IPlugAPIBase& plug = mInstance.Plug();
  plug.SetEditorSize(GetEditorWidth(), GetEditorHeight());
  plug.SetRememberedEditorState(GetRememberedEditorState());
}

void AAXEditorDelegate::PullParamValues() {
  IPlugAPIBase& plug = mInstance.Plug();
  // Bounded by both counts, so a mismatch copies only the shared indices.
  for (int i = 0; i < NParams() && i < plug.NParams(); ++i)
    GetParam(i)->Set(plug.GetParam(i)->Value());
}

void* AAXEditorDelegate::OpenWindow(void* pParent) {
  // Only on a first open; an open while attached skips the resync.
  if (!mAttached) {
    // Values queued while closed: the current values taken below supersede them.
    mInstance.Plug().OnIdleTimer();
    // The request's result is discarded, because PullParamValues below takes the current values
    // anyway.
    mInstance.TakeRestoreRequest();
    PullParamValues();
  }
  void* handle = IGEditorDelegate::OpenWindow(pParent);
  // Attaches only when a platform view was made, so a failed open leaves the delegate detached.
  if (GetUI() && GetUI()->GetPlatformView() && !mAttached) {
    mInstance.AttachEditor(*this);
    mAttached = true;
  }
  PushEditorState();
  return handle;
}

void AAXEditorDelegate::CloseWindow() {
  if (mAttached) {
    mInstance.DetachEditor(*this);
    mAttached = false;
  }
  // Read before the base close, which may clear the UI.
  const bool wasOpen = GetUI() != nullptr;
  IGEditorDelegate::CloseWindow();
  if (wasOpen) PushEditorState();
}

bool AAXEditorDelegate::EditorResize(int viewWidth, int viewHeight) {
  const bool result = IGEditorDelegate::EditorResize(viewWidth, viewHeight);
  mInstance.Plug().SetEditorSize(GetEditorWidth(), GetEditorHeight());
  return result;
}

void AAXEditorDelegate::BeginInformHostOfParamChangeFromUI(int paramIdx) {
  mInstance.Plug().BeginInformHostOfParamChangeFromUI(paramIdx);
}

void AAXEditorDelegate::EndInformHostOfParamChangeFromUI(int paramIdx) {
  mInstance.Plug().EndInformHostOfParamChangeFromUI(paramIdx);
}

void AAXEditorDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue) {
  // Out-of-range indices reach neither the local copy nor the instance.
  if (paramIdx < 0 || paramIdx >= NParams()) return;
  GetParam(paramIdx)->SetNormalized(normalizedValue);
  mInstance.Plug().SendParameterValueFromUI(paramIdx, normalizedValue);
}

void AAXEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value,
                                                       bool normalized) {
  if (paramIdx < 0 || paramIdx >= NParams()) return;
  if (normalized)
    GetParam(paramIdx)->SetNormalized(value);
  else
    GetParam(paramIdx)->Set(value);
  IGEditorDelegate::SendParameterValueFromDelegate(paramIdx, value, normalized);
}

void AAXEditorDelegate::OnRestoreState() {
  PullParamValues();
  IGEditorDelegate::OnRestoreState();
}

void AAXEditorDelegate::OnIdleTimer() {
  mInstance.Plug().OnIdleTimer();
  // A restore made off the editor thread: take the values, then push all of them to the controls.
  if (mInstance.TakeRestoreRequest()) {
    PullParamValues();
    SendCurrentParamValuesFromDelegate();
  }
  IGEditorDelegate::OnIdleTimer();
}

} // namespace iplug
