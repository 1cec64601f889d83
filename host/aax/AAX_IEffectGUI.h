#pragma once
// The view object of an instance: how the host opens, sizes, highlights and closes its editor.
// Made by the create procedure kAAX_ProcPtrID_Create_EffectGUI; the host deletes it. Main thread.

#include <cstdint>

#include "AAX_Errors.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IViewContainer.h"
#include "AAX_Types.h"

/** Highlight colours of SetControlHighlightInfo. */
enum AAX_EHighlightColor : int32_t {
  AAX_eHighlightColor_Red = 0,
  AAX_eHighlightColor_Blue = 1,
  AAX_eHighlightColor_Green = 2,
  AAX_eHighlightColor_Yellow = 3,
};

class AAX_IEffectGUI {
public:
  virtual ~AAX_IEffectGUI() = default;

  /** Tells the view object which instance it belongs to. */
  virtual AAX_Result Initialize(AAX_IEffectParameters* effectParameters) = 0;
  virtual AAX_Result CreateViewContents() = 0;
  /** Opens the editor inside `nativeParentView` (may be nullptr: then nothing opens). */
  virtual AAX_Result CreateViewContainer(void* nativeParentView,
                                         AAX_IViewContainer* viewContainer) = 0;
  virtual AAX_Result DeleteViewContainer() = 0;
  /** The editor's size in window points. */
  virtual AAX_Result GetViewSize(AAX_Point* size) const = 0;
  virtual AAX_Result ParameterUpdated(const char* identifier) = 0;
  virtual AAX_Result SetControlHighlightInfo(const char* identifier, AAX_CBoolean highlighted,
                                             AAX_EHighlightColor color) = 0;
};

/** Create procedure of a view object: nullptr when none could be made. */
typedef AAX_IEffectGUI* (*AAX_CCreateEffectGUIProc)();
