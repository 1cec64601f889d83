/*
 * Manages the editor's lifetime and carries parameter values to the controls. OpenWindow reuses or
 * creates the graphics context, restores the remembered size, attaches a view from mMakeViewFunc,
 * lays the controls out and pushes every parameter. CloseWindow saves the size and destroys the
 * context, so each later open creates and lays out a fresh one. A restore off the editor thread
 * only raises mRefreshPending, which OnIdleTimer consumes on its next tick.
 */
#include "IGEditorDelegate.h"

#include "IGraphics.h"
#include "IHostViewContainer.h"
#include "platform/IPlatformView.h"
#include "platform/headless/HeadlessView.h"

namespace iplug::igraphics {

IGEditorDelegate::IGEditorDelegate(const Config& config) : IPlugAPIBase(config) {
  // The default factory ignores the parent handle.
  mMakeViewFunc = [](IGraphics& ui, void*) { return std::make_unique<HeadlessView>(ui); };
}

IGEditorDelegate::~IGEditorDelegate() {
  CloseWindow();
}

IGraphics* IGEditorDelegate::CreateGraphics() {
  if (mMakeGraphicsFunc) mGraphics.reset(mMakeGraphicsFunc());
  return mGraphics.get();
}

void IGEditorDelegate::LayoutUI(IGraphics* ui) {
  if (mLayoutFunc && ui) mLayoutFunc(ui);
}

void* IGEditorDelegate::OpenWindow(void* pParent) {
  if (mGraphics && mGraphics->GetPlatformView()) // already open: one view per instance
    return mGraphics->GetPlatformView()->GetNativeHandle();
  // With no make-graphics function, or one returning null, no window opens.
  if (!mGraphics && !CreateGraphics()) return nullptr;
  const EditorState& remembered = GetRememberedEditorState();
  // Any zero field means nothing was remembered, so the context keeps its constructed size.
  if (remembered.width != 0 && remembered.height != 0 && remembered.drawScale != 0.f)
    mGraphics->Resize(remembered.width, remembered.height, remembered.drawScale);

  mGraphics->AttachPlatformView(mMakeViewFunc(*mGraphics, pParent));
  LayoutUI(mGraphics.get());

  mEditorThread = std::this_thread::get_id();
  // A pending flag is dropped because the full refresh below covers it.
  mRefreshPending.store(false);
  IPlugAPIBase::OnIdleTimer(); // changes queued while closed: the refresh below supersedes them
  SendCurrentParamValuesFromDelegate();
  IPlatformView* view = mGraphics->GetPlatformView();
  return view ? view->GetNativeHandle() : nullptr;
}

void IGEditorDelegate::CloseWindow() {
  if (!mGraphics) return;
  SetRememberedEditorState({mGraphics->Width(), mGraphics->Height(), mGraphics->GetDrawScale()});
  mGraphics->CloseWindow();
  mGraphics.reset();
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) {
  if (!mGraphics || paramIdx < 0 || paramIdx >= NParams()) return;
  const double n = normalized ? value : GetParam(paramIdx)->ToNormalized(value);
  // The control being dragged keeps the user's value instead of the plug-in's echo.
  IControl* captured = mGraphics->GetCapturedControl();
  mGraphics->ForControlWithParam(paramIdx, [&](IControl* c) {
    if (c != captured) c->SetValueFromDelegate(n);
  });
}

void IGEditorDelegate::SendCurrentParamValuesFromDelegate() {
  for (int i = 0; i < NParams(); ++i)
    SendParameterValueFromDelegate(i, GetParam(i)->GetNormalized(), true);
}

void IGEditorDelegate::OnRestoreState() {
  // Before the first open mEditorThread holds a default id, which matches no thread, so restores
  // only raise the flag.
  if (std::this_thread::get_id() == mEditorThread.load() && mGraphics)
    SendCurrentParamValuesFromDelegate();
  else
    mRefreshPending.store(true, std::memory_order_release);
}

void IGEditorDelegate::OnIdleTimer() {
  IPlugAPIBase::OnIdleTimer();
  if (mRefreshPending.exchange(false, std::memory_order_acq_rel))
    SendCurrentParamValuesFromDelegate();
}

bool IGEditorDelegate::EditorResize(int viewWidth, int viewHeight) {
  IHostViewContainer* container = mGraphics ? mGraphics->GetHostViewContainer() : nullptr;
  // Only a changed size goes to the container; the size is stored and true returned either way,
  // also with no editor open.
  if (container && (viewWidth != GetEditorWidth() || viewHeight != GetEditorHeight()))
    container->SetViewSize(viewWidth, viewHeight);
  SetEditorSize(viewWidth, viewHeight);
  return true;
}

} // namespace iplug::igraphics
