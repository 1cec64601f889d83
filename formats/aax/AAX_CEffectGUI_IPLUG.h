#pragma once
// The view object of an instance: opens the instance's editor in the parent the host describes
// (an X11 window, or headless), answers the host's size question from the instance's stored
// editor size, passes the host's highlights to the controls, and closes the editor again. Main
// thread; no exception leaves it.

#include <memory>

#include "AAXHeadlessView.h"
#include "AAXHostViewContainer.h"
#include "AAXModuleObjects.h"
#include "AAX_IEffectGUI.h"

namespace iplug {
class IPlugAAX;
namespace igraphics {
class X11PlatformView;
}
} // namespace iplug

class AAX_CEffectGUI_IPLUG final : public AAX_IEffectGUI {
public:
  /** Create procedure 1: a new view object, or nullptr. Never throws. */
  static AAX_IEffectGUI* Create();

  AAX_CEffectGUI_IPLUG();
  /** Closes an editor still open; the instance must still be alive. */
  ~AAX_CEffectGUI_IPLUG() override;

  AAX_Result Initialize(AAX_IEffectParameters* effectParameters) override;
  /** Finds the instance the host named in Initialize. */
  AAX_Result CreateViewContents() override;
  /**
   * Records the container and, when `nativeParentView` describes a parent and the instance has
   * an editor, opens it there. An editor already open is closed first.
   */
  AAX_Result CreateViewContainer(void* nativeParentView,
                                 AAX_IViewContainer* viewContainer) override;
  /** The instance remembers the editor's size and draw scale; the editor is destroyed. */
  AAX_Result DeleteViewContainer() override;
  /** The instance's stored editor size: vertical = height, horizontal = width. */
  AAX_Result GetViewSize(AAX_Point* size) const override;
  AAX_Result ParameterUpdated(const char* identifier) override;
  /** Without an open editor: AAX_ERROR_INVALID_PARAMETER_ID. */
  AAX_Result SetControlHighlightInfo(const char* identifier, AAX_CBoolean highlighted,
                                     AAX_EHighlightColor color) override;
  AAX_Result TimerWakeup() override;

  /** The host's container as the editor sees it; nullptr when the host gave none. */
  iplug::IHostViewContainer* GetHostViewContainer() const { return mContainer.get(); }

private:
  AAX_Result OpenEditor(AAX_SNativeParentView& parent);
  void CloseEditor();

  AAXLiveObject mLive;
  AAX_IEffectParameters* mEffectParameters = nullptr;
  iplug::IPlugAAX* mPlug = nullptr;
  std::unique_ptr<iplug::AAXHostViewContainer> mContainer;
  // The open view's host side: one of the two, owned by the graphics context / by this object.
  iplug::igraphics::X11PlatformView* mX11View = nullptr;
  std::unique_ptr<iplug::AAXHeadlessView> mHeadlessView;
  bool mClosing = false;
};
