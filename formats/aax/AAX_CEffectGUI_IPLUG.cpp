/*
 * Implements the view object. Initialize stores the host's parameters object, CreateViewContents
 * casts it to the instance, and CreateViewContainer loads the editor library on the first open and
 * keeps the editor view it makes. The remaining calls forward to that editor view when one exists,
 * and otherwise answer success (or an error for highlights). GetViewSize needs only the instance,
 * not the editor.
 */
#include "AAX_CEffectGUI_IPLUG.h"

#include <new>
#include <string>

#include "AAXEditorLibrary.h"
#include "AAXGuarded.h"
#include "AAXHostServices.h"
#include "IPlugAAX.h"

AAX_IEffectGUI* AAX_CEffectGUI_IPLUG::Create() {
  // With nothrow, an allocation failure returns nullptr instead of throwing into the host.
  return new (std::nothrow) AAX_CEffectGUI_IPLUG;
}

AAX_CEffectGUI_IPLUG::AAX_CEffectGUI_IPLUG() = default;

AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG() {
  // Destroying the editor view closes any editor still open; an exception from it is swallowed.
  AAXGuarded([this] {
    mEditor.reset();
    return AAX_SUCCESS;
  });
}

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
  return AAXGuarded([&]() -> AAX_Result {
    // An editor view is made at most once per view object, and only for a parent view and an
    // instance with a UI; later opens reuse it.
    if (!mEditor && nativeParentView && mPlug && mPlug->HasUI()) {
      std::string error;
      const AAXEditorCreateViewProc create = AAXLoadEditorLibrary(error);
      if (create) {
        // A function-local static, so the services outlive every editor view the library makes.
        static const AAXEditorModuleServices services{&AAXTrace};
        mEditor.reset(create(kAAXEditorLinkVersion, PLUGID_VERSION, mPlug, &services));
        // create returns nullptr both for a mismatched link or module version and when it cannot
        // make a view; either way this message is traced.
        if (!mEditor) error = "the editor library belongs to another build of the module";
      }
      if (!mEditor) {
        AAXTrace("CreateViewContainer: %s", error.c_str());
        return AAX_ERROR_UNIMPLEMENTED;
      }
    }
    // Without an editor there is nothing to open and nothing the container could be told.
    return mEditor ? mEditor->CreateViewContainer(nativeParentView, viewContainer) : AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectGUI_IPLUG::DeleteViewContainer() {
  // Without an editor view there is nothing to close, so this succeeds.
  return mEditor ? mEditor->DeleteViewContainer() : static_cast<AAX_Result>(AAX_SUCCESS);
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewSize(AAX_Point* size) const {
  // Fails until CreateViewContents has found the instance, and always fails for an instance
  // without a UI.
  if (!size || !mPlug || !mPlug->HasUI()) return AAX_ERROR_NULL_OBJECT;
  size->vert = static_cast<float>(mPlug->GetEditorHeight());
  size->horz = static_cast<float>(mPlug->GetEditorWidth());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::ParameterUpdated(const char*) {
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::SetControlHighlightInfo(const char* identifier,
                                                         AAX_CBoolean highlighted,
                                                         AAX_EHighlightColor color) {
  if (!mEditor) return AAX_ERROR_INVALID_PARAMETER_ID;
  return mEditor->SetControlHighlightInfo(identifier, highlighted, color);
}

AAX_Result AAX_CEffectGUI_IPLUG::TimerWakeup() {
  return mEditor ? mEditor->TimerWakeup() : static_cast<AAX_Result>(AAX_SUCCESS);
}
