/*
 * Forwards the editor's requests to the host container, turning parameter indices into host
 * identifiers and sizes into an AAX_Point.
 */
#include "AAXHostViewContainer.h"

namespace iplug {

bool AAXHostViewContainer::HandleParameterMouseDown(int paramIdx, uint32_t modifiers) {
  const char* id = mInstance.ParamIdentifier(paramIdx);
  // An index with no identifier answers false without asking the host.
  return id && mContainer.HandleParameterMouseDown(id, modifiers) == AAX_SUCCESS;
}

void AAXHostViewContainer::SetViewSize(int width, int height) {
  // AAX_Point holds the vertical extent first.
  mContainer.SetViewSize(AAX_Point{static_cast<float>(height), static_cast<float>(width)});
}

} // namespace iplug
