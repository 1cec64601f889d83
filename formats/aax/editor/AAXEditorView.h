#pragma once
// An instance's editor, made by the editor library for the module's view object: opens it in the
// parent the host describes (an X11 window, or headless), passes the host's highlights to the
// controls, pumps the window on the host's timer, and closes the editor again. Main thread; no
// exception leaves it.

#include <memory>

#include "AAXEditorDelegate.h"
#include "AAXEditorLink.h"
#include "AAXHeadlessView.h"
#include "AAXHostViewContainer.h"

namespace iplug {

namespace igraphics {
class X11PlatformView;
}

class AAXEditorView final : public IAAXEditorView {
public:
  /** `instance` outlives this view; `services` is copied. */
  AAXEditorView(IAAXEditorInstance& instance, const AAXEditorModuleServices& services);
  /** Closes an editor still open. */
  ~AAXEditorView() override;

  /**
   * Records the container and, when `nativeParentView` describes a parent, opens the editor
   * there. An editor already open is closed first.
   */
  AAX_Result CreateViewContainer(void* nativeParentView,
                                 AAX_IViewContainer* viewContainer) override;
  /** The instance remembers the editor's size and draw scale; the editor is destroyed. */
  AAX_Result DeleteViewContainer() override;
  /** Without an open editor: AAX_ERROR_INVALID_PARAMETER_ID. */
  AAX_Result SetControlHighlightInfo(const char* identifier, AAX_CBoolean highlighted,
                                     AAX_EHighlightColor color) override;
  AAX_Result TimerWakeup() override;

  /** The host's container as the editor sees it; nullptr when the host gave none. */
  IHostViewContainer* GetHostViewContainer() const { return mContainer.get(); }
  /** The editor's delegate (for tests). */
  AAXEditorDelegate& Delegate() { return mDelegate; }

private:
  AAX_Result OpenEditor(AAX_SNativeParentView& parent);
  void CloseEditor();
  AAX_Result Refuse(const char* why) const;

  AAXEditorModuleServices mServices;
  AAXEditorDelegate mDelegate;
  std::unique_ptr<AAXHostViewContainer> mContainer;
  // The open view's host side: one of the two, owned by the graphics context / by this object.
  igraphics::X11PlatformView* mX11View = nullptr;
  std::unique_ptr<AAXHeadlessView> mHeadlessView;
  bool mClosing = false;
};

} // namespace iplug
