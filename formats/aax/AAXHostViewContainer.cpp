/*
 * Passes an editor's requests to the host's view container: a parameter click, resolved through
 * the instance to its host identifier, and a new view size.
 */
#include "AAXHostViewContainer.h"

#include "IPlugAAX.h"

namespace iplug {

bool AAXHostViewContainer::HandleParameterMouseDown(int paramIdx, uint32_t modifiers) {
  const char* id = mPlug.GetParamIdentifier(paramIdx);
  return id && mContainer.HandleParameterMouseDown(id, modifiers) == AAX_SUCCESS;
}

void AAXHostViewContainer::SetViewSize(int width, int height) {
  // The point is built vertical first: height, then width.
  mContainer.SetViewSize(AAX_Point{static_cast<float>(height), static_cast<float>(width)});
}

} // namespace iplug
