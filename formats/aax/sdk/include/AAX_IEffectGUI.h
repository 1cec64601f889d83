#pragma once
// The view object of an instance: how the host opens, sizes, highlights and closes its editor.
// Made by the create procedure kAAX_ProcPtrID_Create_EffectGUI; the host deletes it.
//
// What a host does, all on its main thread:
//   1. Initialize(instance), then CreateViewContents().
//   2. CreateViewContainer(&parent, &container) with an AAX_SNativeParentView describing its
//      parent window (or asking for a headless view), and its AAX_IViewContainer, which must
//      live until DeleteViewContainer.
//   3. GetViewSize(), and size the parent window to it (points × the screen scale on X11).
//   4. While the view is open, call TimerWakeup() at least at the editor's redraw rate, 60 times a
//      second, on a steady grid: the view's timers start at the first call and take a deadline up
//      to half a period early, so each call draws one frame. Resize the parent window whenever the
//      container's SetViewSize is called.
//   5. DeleteViewContainer() before the parent window goes, and delete the view object before
//      the instance it belongs to.

#include <cstdint>

#include "AAX_Errors.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IViewContainer.h"
#include "AAX_NativeParentView.h"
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
  /**
   * Opens the editor in `nativeParentView`, an AAX_SNativeParentView* (nullptr: nothing opens),
   * and records `viewContainer`. AAX_ERROR_INVALID_ARGUMENT when the descriptor is not one, or
   * the parent it names cannot take the view (the module traces why).
   */
  virtual AAX_Result CreateViewContainer(void* nativeParentView,
                                         AAX_IViewContainer* viewContainer) = 0;
  /** Closes the editor; harmless when none is open. */
  virtual AAX_Result DeleteViewContainer() = 0;
  /** The editor's size in window points. */
  virtual AAX_Result GetViewSize(AAX_Point* size) const = 0;
  virtual AAX_Result ParameterUpdated(const char* identifier) = 0;
  virtual AAX_Result SetControlHighlightInfo(const char* identifier, AAX_CBoolean highlighted,
                                             AAX_EHighlightColor color) = 0;
  /**
   * Gives the open view time on the host's main thread. An X11 view handles the events queued
   * on its own display connection and runs its due redraw and idle timers, then returns: it
   * never waits. A headless view does nothing (its clock moves only by AdvanceTime).
   */
  virtual AAX_Result TimerWakeup() = 0;
};

/** Create procedure of a view object: nullptr when none could be made. */
typedef AAX_IEffectGUI* (*AAX_CCreateEffectGUIProc)();
