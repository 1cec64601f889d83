#pragma once
// An editor view without a window (AAX_eNativeViewType_Headless): the host plays the user and the
// clock. Pointer events are injected in window points, time moves only when the host advances
// it, and the picture is read back as pixels or written as PNG. Handed out by the module in
// AAX_SNativeParentView::fHeadlessView; valid until DeleteViewContainer. Main thread.

#include <cstdint>

#include "AAX_Errors.h"
#include "AAX_Types.h"

/** Buttons and keys of an injected pointer event. */
enum AAX_EHeadlessModifiers : uint32_t {
  AAX_eHeadlessModifiers_LeftButton = 1,
  AAX_eHeadlessModifiers_RightButton = 2,
  AAX_eHeadlessModifiers_Shift = 4,
  AAX_eHeadlessModifiers_Control = 8,
  AAX_eHeadlessModifiers_Option = 16,
  AAX_eHeadlessModifiers_Command = 32,
};

/** Pointer shapes the view shows. */
enum AAX_EHeadlessCursor : int32_t {
  AAX_eHeadlessCursor_Arrow = 0,
  AAX_eHeadlessCursor_SizeNWSE = 1, // diagonal resize, north-west to south-east
};

/** Where the pointer is and how the view shows it. */
struct AAX_SHeadlessPointer {
  float fX; // window points
  float fY;
  AAX_CBoolean fHidden; // hidden and pinned (during a knob drag)
  int32_t fCursor;      // AAX_EHeadlessCursor
};

/** A rectangle in window points. */
struct AAX_SViewRect {
  float fLeft;
  float fTop;
  float fWidth;
  float fHeight;
};

class AAX_IHeadlessView {
public:
  // --- Pointer. Button events without a button flag count as the left button. ---

  /** The pointer moved to (x, y) with no button held. */
  virtual AAX_Result PointerMove(float x, float y, uint32_t modifiers) = 0;
  /** A button went down at (x, y). An even `clickCount` (2, 4, ...) is a double-click. */
  virtual AAX_Result PointerPress(float x, float y, uint32_t modifiers, int32_t clickCount) = 0;
  /**
   * The pointer moved by (dx, dy) with the button held. While the view pins the pointer (a knob
   * drag) it stays where it is and only the movement counts.
   */
  virtual AAX_Result PointerDrag(float dx, float dy, uint32_t modifiers) = 0;
  /** The button went up where the pointer is. */
  virtual AAX_Result PointerRelease(uint32_t modifiers) = 0;
  /** Wheel steps where the pointer is, positive upwards. */
  virtual AAX_Result PointerWheel(float delta, uint32_t modifiers) = 0;
  /** The pointer left the view. */
  virtual AAX_Result PointerLeave() = 0;
  virtual AAX_Result GetPointer(AAX_SHeadlessPointer* pointer) const = 0;

  // --- Time ---

  /** Moves the editor's clock forward by `ms`; the redraw and idle ticks that fall due run. */
  virtual AAX_Result AdvanceTime(double ms) = 0;

  // --- Layout, for scripted input ---

  /**
   * The rectangle of the first control bound to the host parameter `identifier`.
   * AAX_ERROR_INVALID_PARAMETER_ID when no control is.
   */
  virtual AAX_Result GetParameterControlBounds(const char* identifier,
                                               AAX_SViewRect* bounds) const = 0;

  // --- The picture: everything pending is drawn before it is read ---

  /** Its size in pixels: the view size in points times the screen scale. */
  virtual AAX_Result GetPictureSize(int32_t* widthPx, int32_t* heightPx) const = 0;
  /**
   * Copies it into `pixels` (widthPx × heightPx words, rows top first) as 0xAARRGGBB, not
   * premultiplied. AAX_ERROR_INVALID_ARGUMENT when the size is not the picture's.
   */
  virtual AAX_Result ReadPicture(uint32_t* pixels, int32_t widthPx, int32_t heightPx) = 0;
  /**
   * Writes it as PNG to a temporary name beside `path`, then renames it. When it cannot be
   * written: AAX_ERROR_INVALID_ARGUMENT, and `error` (`errorCapacity` bytes, always terminated)
   * says why.
   */
  virtual AAX_Result WritePicturePNG(const char* path, char* error, int32_t errorCapacity) = 0;

protected:
  ~AAX_IHeadlessView() = default;
};
