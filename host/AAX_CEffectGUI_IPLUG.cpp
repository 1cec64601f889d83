/*
 * Serves the host's view calls. Initialize stores the parameters object, and CreateViewContents
 * casts it to the instance; the size and container calls then work through that instance. Until
 * CreateViewContents succeeds, GetViewSize fails and CreateViewContainer keeps no container.
 */
#include "AAX_CEffectGUI_IPLUG.h"

#include <new>

#include "IPlugAAX.h"

AAX_IEffectGUI* AAX_CEffectGUI_IPLUG::Create() {
  // Nothrow new yields nullptr when allocation fails, and the host receives that nullptr.
  return new (std::nothrow) AAX_CEffectGUI_IPLUG;
}

AAX_CEffectGUI_IPLUG::AAX_CEffectGUI_IPLUG() = default;
AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG() = default;

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(AAX_IEffectParameters* effectParameters) {
  if (!effectParameters) return AAX_ERROR_NULL_OBJECT;
  mEffectParameters = effectParameters;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::CreateViewContents() {
  // Only an instance of this module is an IPlugAAX; any other object gives no instance.
  mPlug = dynamic_cast<iplug::IPlugAAX*>(mEffectParameters);
  return mPlug ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectGUI_IPLUG::CreateViewContainer(void* nativeParentView,
                                                     AAX_IViewContainer* viewContainer) {
  (void)nativeParentView; // no editor opens in the host's view yet
  // Any earlier container is dropped first, so a repeated call never keeps a wrapper around an old
  // host container.
  mContainer.reset();
  if (viewContainer && mPlug)
    mContainer.reset(new (std::nothrow) iplug::AAXHostViewContainer(*viewContainer, *mPlug));
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::DeleteViewContainer() {
  mContainer.reset();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewSize(AAX_Point* size) const {
  // Fails also when the instance has no UI, so the host gets no size for an editor that does not
  // exist.
  if (!size || !mPlug || !mPlug->HasUI()) return AAX_ERROR_NULL_OBJECT;
  size->vert = static_cast<float>(mPlug->GetEditorHeight());
  size->horz = static_cast<float>(mPlug->GetEditorWidth());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::ParameterUpdated(const char*) {
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::SetControlHighlightInfo(const char*, AAX_CBoolean,
                                                         AAX_EHighlightColor) {
  return AAX_ERROR_INVALID_PARAMETER_ID;
}
