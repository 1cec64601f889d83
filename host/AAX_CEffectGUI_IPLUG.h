#pragma once
// The view object of an instance: answers the host's view calls from the instance's stored
// editor size. Opening an editor in the host's view is not offered yet: the host's container is
// recorded and nothing opens. Main thread.

#include <memory>

#include "AAXHostViewContainer.h"
#include "AAXModuleObjects.h"
#include "AAX_IEffectGUI.h"

namespace iplug {
class IPlugAAX;
}

class AAX_CEffectGUI_IPLUG final : public AAX_IEffectGUI {
public:
  /** Create procedure 1: a new view object, or nullptr. Never throws. */
  static AAX_IEffectGUI* Create();

  AAX_CEffectGUI_IPLUG();
  ~AAX_CEffectGUI_IPLUG() override;

  AAX_Result Initialize(AAX_IEffectParameters* effectParameters) override;
  /** Finds the instance the host named in Initialize. */
  AAX_Result CreateViewContents() override;
  AAX_Result CreateViewContainer(void* nativeParentView,
                                 AAX_IViewContainer* viewContainer) override;
  AAX_Result DeleteViewContainer() override;
  /** The instance's stored editor size: vertical = height, horizontal = width. */
  AAX_Result GetViewSize(AAX_Point* size) const override;
  AAX_Result ParameterUpdated(const char* identifier) override;
  /** No editor is open: AAX_ERROR_INVALID_PARAMETER_ID. */
  AAX_Result SetControlHighlightInfo(const char* identifier, AAX_CBoolean highlighted,
                                     AAX_EHighlightColor color) override;

  /** The host's container as the editor sees it; nullptr while no view is open. */
  iplug::IHostViewContainer* GetHostViewContainer() const { return mContainer.get(); }

private:
  AAXLiveObject mLive;
  AAX_IEffectParameters* mEffectParameters = nullptr;
  iplug::IPlugAAX* mPlug = nullptr;
  std::unique_ptr<iplug::AAXHostViewContainer> mContainer;
};
