#pragma once
// The host's object for the window that holds an editor view. Main thread.

#include <cstdint>

#include "AAX_Errors.h"
#include "AAX_Types.h"

/** Modifier bits of a press. */
enum AAX_EModifiers : uint32_t {
  AAX_eModifiers_Shift = 1,
  AAX_eModifiers_Control = 2,
  AAX_eModifiers_Option = 4,
  AAX_eModifiers_Command = 8,
  AAX_eModifiers_SecondaryButton = 16,
};

class AAX_IViewContainer {
public:
  /**
   * Offers a press on a parameter's control to the host first. AAX_SUCCESS (0) when the host took
   * it (the editor then does nothing with the press); any other answer lets the editor go on.
   */
  virtual AAX_Result HandleParameterMouseDown(const char* identifier, uint32_t modifiers) = 0;
  /** Asks the host to resize the window that holds the view: vert = height, horz = width, in
   *  window points. Called only when the size changes. */
  virtual AAX_Result SetViewSize(const AAX_Point& size) = 0;

protected:
  ~AAX_IViewContainer() = default;
};
