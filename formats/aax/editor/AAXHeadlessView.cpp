/*
 * Translates the host's headless-view calls into the editor's HeadlessView. Pointer events become
 * moves, presses, drags and wheel steps, with the modifier bits turned into IMouseMod, and time
 * advances on request. Pictures are drawn and read back as straight-alpha ARGB words or written to
 * a PNG file. Coordinates, deltas and times are checked for finiteness before they reach the view,
 * and calls that drive or draw the view run inside AAXGuarded. Control bounds are found through
 * the parameter identifier and scaled by the draw scale.
 */
#include "AAXHeadlessView.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <string>

#include "AAXGuarded.h"
#include "AAXParamIndex.h"
#include "platform/headless/HeadlessView.h"

namespace iplug {

namespace {

using igraphics::IMouseMod;

bool Has(uint32_t modifiers, AAX_EHeadlessModifiers flag) {
  return (modifiers & flag) != 0;
}

/** A press, release or drag: the right button only when it alone is named. */
IMouseMod ButtonMod(uint32_t m) {
  // Both buttons named count as a left-button event: Left|Right gives left, Right alone gives
  // right.
  const bool right =
      Has(m, AAX_eHeadlessModifiers_RightButton) && !Has(m, AAX_eHeadlessModifiers_LeftButton);
  return igraphics::MakeMouseMod(
      right, Has(m, AAX_eHeadlessModifiers_Shift), Has(m, AAX_eHeadlessModifiers_Control),
      Has(m, AAX_eHeadlessModifiers_Option), Has(m, AAX_eHeadlessModifiers_Command));
}

/** A move or a wheel step: the buttons held as they are. */
IMouseMod HeldMod(uint32_t m) {
  // Unlike ButtonMod, each held button is reported as it is, so both may be set at once.
  return IMouseMod{Has(m, AAX_eHeadlessModifiers_LeftButton),
                   Has(m, AAX_eHeadlessModifiers_RightButton), Has(m, AAX_eHeadlessModifiers_Shift),
                   Has(m, AAX_eHeadlessModifiers_Control), Has(m, AAX_eHeadlessModifiers_Option)};
}

bool Finite(float a, float b) {
  return std::isfinite(a) && std::isfinite(b);
}

/** A premultiplied ARGB32 word with its colour channels divided by its alpha. */
uint32_t Unpremultiplied(uint32_t p) {
  const uint32_t a = p >> 24;
  // Alpha 0 gives transparent black whatever the colour bits hold; alpha 255 is already straight.
  if (a == 0 || a == 255) return a == 0 ? 0 : p;
  auto channel = [a, p](int shift) {
    // Adding a/2 rounds to nearest, and the result is clamped to 255: alpha 128 with channel 64
    // gives (64*255 + 64) / 128 = 128.
    const uint32_t c = (((p >> shift) & 0xFF) * 255 + a / 2) / a;
    return std::min(c, 255u) << shift;
  };
  return (a << 24) | channel(16) | channel(8) | channel(0);
}

} // namespace

AAX_Result AAXHeadlessView::PointerMove(float x, float y, uint32_t modifiers) {
  // Non-finite coordinates are refused before they reach the view.
  if (!Finite(x, y)) return AAX_ERROR_INVALID_ARGUMENT;
  return AAXGuarded([&] {
    mView.MoveTo(x, y, HeldMod(modifiers));
    return AAX_SUCCESS;
  });
}

AAX_Result AAXHeadlessView::PointerPress(float x, float y, uint32_t modifiers, int32_t clickCount) {
  if (!Finite(x, y)) return AAX_ERROR_INVALID_ARGUMENT;
  return AAXGuarded([&] {
    mView.Press(x, y, ButtonMod(modifiers), clickCount);
    return AAX_SUCCESS;
  });
}

AAX_Result AAXHeadlessView::PointerDrag(float dx, float dy, uint32_t modifiers) {
  // A drag moves by a delta from where the pointer is, so only the deltas need to be finite.
  if (!Finite(dx, dy)) return AAX_ERROR_INVALID_ARGUMENT;
  return AAXGuarded([&] {
    mView.DragBy(dx, dy, ButtonMod(modifiers));
    return AAX_SUCCESS;
  });
}

AAX_Result AAXHeadlessView::PointerRelease(uint32_t modifiers) {
  return AAXGuarded([&] {
    mView.Release(ButtonMod(modifiers));
    return AAX_SUCCESS;
  });
}

AAX_Result AAXHeadlessView::PointerWheel(float delta, uint32_t modifiers) {
  if (!std::isfinite(delta)) return AAX_ERROR_INVALID_ARGUMENT;
  return AAXGuarded([&] {
    mView.Wheel(delta, HeldMod(modifiers));
    return AAX_SUCCESS;
  });
}

AAX_Result AAXHeadlessView::PointerLeave() {
  return AAXGuarded([&] {
    mView.Leave();
    return AAX_SUCCESS;
  });
}

AAX_Result AAXHeadlessView::GetPointer(AAX_SHeadlessPointer* pointer) const {
  if (!pointer) return AAX_ERROR_NULL_OBJECT;
  pointer->fX = mView.PointerX();
  pointer->fY = mView.PointerY();
  pointer->fHidden = mView.IsPointerHidden() ? 1 : 0;
  // Only the diagonal resize cursor is distinguished; every other cursor is reported as an arrow.
  pointer->fCursor = mView.GetCursor() == igraphics::ECursor::SizeNWSE
                         ? AAX_eHeadlessCursor_SizeNWSE
                         : AAX_eHeadlessCursor_Arrow;
  return AAX_SUCCESS;
}

AAX_Result AAXHeadlessView::AdvanceTime(double ms) {
  // Time cannot run backwards: a negative or non-finite span is refused.
  if (!std::isfinite(ms) || ms < 0.0) return AAX_ERROR_INVALID_ARGUMENT;
  return AAXGuarded([&] {
    mView.AdvanceMs(ms);
    return AAX_SUCCESS;
  });
}

AAX_Result AAXHeadlessView::GetParameterControlBounds(const char* identifier,
                                                      AAX_SViewRect* bounds) const {
  if (!bounds) return AAX_ERROR_NULL_OBJECT;
  const int paramIdx = AAXParamIndex(mInstance, identifier);
  const igraphics::IControl* found = nullptr;
  // Only the first control bound to the parameter is reported; a negative index from an unknown
  // identifier skips the search.
  if (paramIdx >= 0)
    mUI.ForControlWithParam(paramIdx, [&found](igraphics::IControl* c) {
      if (!found) found = c;
    });
  if (!found) return AAX_ERROR_INVALID_PARAMETER_ID;
  // Control rects are multiplied by the draw scale, so a left edge of 10 at scale 2 is reported as
  // x = 20.
  const float s = mUI.GetDrawScale();
  const igraphics::IRECT& r = found->GetRECT();
  *bounds = AAX_SViewRect{r.L * s, r.T * s, r.W() * s, r.H() * s};
  return AAX_SUCCESS;
}

AAX_Result AAXHeadlessView::GetPictureSize(int32_t* widthPx, int32_t* heightPx) const {
  if (!widthPx || !heightPx) return AAX_ERROR_NULL_OBJECT;
  *widthPx = mView.PixelWidth();
  *heightPx = mView.PixelHeight();
  return AAX_SUCCESS;
}

AAX_Result AAXHeadlessView::ReadPicture(uint32_t* pixels, int32_t widthPx, int32_t heightPx) {
  if (!pixels) return AAX_ERROR_NULL_OBJECT;
  // The caller's buffer must match the current picture exactly, as GetPictureSize reports it; any
  // other size is refused before drawing.
  if (widthPx != mView.PixelWidth() || heightPx != mView.PixelHeight())
    return AAX_ERROR_INVALID_ARGUMENT;
  return AAXGuarded([&] {
    // Drawing first brings the surface up to date; the flush finishes pending cairo work before
    // its memory is read.
    mUI.DrawAll();
    cairo_surface_t* surface = mUI.GetBackingSurface();
    if (!surface) return AAX_ERROR_NULL_OBJECT;
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < heightPx; ++y) {
      // Source rows are stride bytes apart, which may exceed four bytes per pixel, while the
      // caller's buffer is packed at widthPx words per row.
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      for (int x = 0; x < widthPx; ++x)
        pixels[static_cast<size_t>(y) * widthPx + x] = Unpremultiplied(row[x]);
    }
    return AAX_SUCCESS;
  });
}

AAX_Result AAXHeadlessView::WritePicturePNG(const char* path, char* error, int32_t errorCapacity) {
  // Collects a reason from either the empty-path check or WritePng; it is copied out only on
  // failure.
  std::string why;
  const AAX_Result result = AAXGuarded([&] {
    if (!path || !*path) {
      why = "no file name";
      return AAX_ERROR_INVALID_ARGUMENT;
    }
    mUI.DrawAll();
    return mView.WritePng(path, why) ? AAX_SUCCESS : AAX_ERROR_INVALID_ARGUMENT;
  });
  // snprintf cuts the reason to the caller's capacity and terminates it; without a reason a
  // generic message is written.
  if (result != AAX_SUCCESS && error && errorCapacity > 0)
    std::snprintf(error, static_cast<size_t>(errorCapacity), "%s",
                  why.empty() ? "the picture could not be written" : why.c_str());
  return result;
}

} // namespace iplug
