#pragma once
// The host's view container as the editor sees it: parameter indices become host identifiers,
// window sizes become the host's points. Main thread.

#include "AAXEditorLink.h"
#include "AAX_IViewContainer.h"
#include "IHostViewContainer.h"

namespace iplug {

class AAXHostViewContainer final : public IHostViewContainer {
public:
  /** Both outlive this adapter. */
  AAXHostViewContainer(AAX_IViewContainer& container, const IAAXEditorInstance& instance)
      : mContainer(container), mInstance(instance) {}

  bool HandleParameterMouseDown(int paramIdx, uint32_t modifiers) override;
  void SetViewSize(int width, int height) override;

private:
  AAX_IViewContainer& mContainer;
  const IAAXEditorInstance& mInstance;
};

} // namespace iplug
