#pragma once
// The view object of an instance: answers the host's size question from the instance's stored
// editor size and, when the host first opens an editor, loads the editor library and hands the
// editor's calls to the editor view it makes. A host that never opens an editor never maps the
// library. Main thread; no exception leaves it.

#include <memory>

#include "AAXEditorLink.h"
#include "AAXModuleObjects.h"
#include "AAX_IEffectGUI.h"

namespace iplug {
class IPlugAAX;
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
   * When `nativeParentView` describes a parent and the instance has an editor, opens it there
   * (an editor already open is closed first), loading the editor library the first time. The
   * container goes to the editor; without a parent and an editor, nothing opens.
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

private:
  AAXLiveObject mLive;
  AAX_IEffectParameters* mEffectParameters = nullptr;
  iplug::IPlugAAX* mPlug = nullptr;
  // The editor library's editor view, made at the first editor and kept with this object.
  std::unique_ptr<iplug::IAAXEditorView> mEditor;
};
