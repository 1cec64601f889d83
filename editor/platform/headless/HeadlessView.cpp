/*
 * Stands in for a platform window so the graphics core runs without a display. The core calls
 * Present, HideMouseCursor, SetMouseCursor and ResizeView, and the view only records what it was
 * told. Injected pointer events update the tracked position and go on to the core's mouse handlers
 * in window points. The picture is read straight from the core's cairo backing surface, pixel by
 * pixel or as a PNG file.
 */
#include "platform/headless/HeadlessView.h"

#include <cairo.h>
#include <cstdio>
#include <filesystem>

namespace iplug::igraphics {

HeadlessView::HeadlessView(IGraphics& ui, float screenScale)
    : mUI(ui), mScreenScale(screenScale), mWidthPt(ui.WindowWidth()), mHeightPt(ui.WindowHeight()) {
}

void HeadlessView::Present(const IRECTList& dirty) {
  ++mNPresents;
  mLastPresented = dirty;
}

void HeadlessView::HideMouseCursor(bool hide, bool lock) {
  mPointerHidden = hide;
  // The pointer counts as pinned only while it is hidden with lock set.
  mPointerPinned = hide && lock;
}

void HeadlessView::ResizeView(int widthPt, int heightPt) {
  mWidthPt = widthPt;
  mHeightPt = heightPt;
}

void HeadlessView::MoveTo(float x, float y, const IMouseMod& mod) {
  mX = x;
  mY = y;
  mUI.OnMouseMove(x, y, mod);
}

void HeadlessView::Press(float x, float y, const IMouseMod& mod, int clickCount) {
  mX = x;
  mY = y;
  mUI.OnMouseDown(x, y, mod, clickCount);
}

void HeadlessView::DragBy(float dx, float dy, const IMouseMod& mod) {
  // While pinned the position stays at the press point, but the core still receives the full (dx,
  // dy), as it would from a view that warps the pointer back.
  if (!mPointerPinned) {
    mX += dx;
    mY += dy;
  }
  mUI.OnMouseDrag(mX, mY, dx, dy, mod);
}

// Uses the last tracked position: after Press(10, 10) and DragBy(0, -5) the release goes to (10,
// 5).
void HeadlessView::Release(const IMouseMod& mod) {
  mUI.OnMouseUp(mX, mY, mod);
}

void HeadlessView::Wheel(float delta, const IMouseMod& mod) {
  mUI.OnMouseWheel(mX, mY, mod, delta);
}

void HeadlessView::Leave() {
  mUI.OnMouseOut();
}

int HeadlessView::PixelWidth() const {
  cairo_surface_t* s = mUI.GetBackingSurface();
  return s ? cairo_image_surface_get_width(s) : 0;
}

int HeadlessView::PixelHeight() const {
  cairo_surface_t* s = mUI.GetBackingSurface();
  return s ? cairo_image_surface_get_height(s) : 0;
}

uint32_t HeadlessView::PixelAt(int x, int y) const {
  cairo_surface_t* s = mUI.GetBackingSurface();
  if (!s || x < 0 || y < 0 || x >= PixelWidth() || y >= PixelHeight()) return 0;
  // Flushes pending drawing so the bytes read reflect everything drawn; rows are stride bytes
  // apart, which may exceed width × 4.
  cairo_surface_flush(s);
  const unsigned char* row =
      cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

bool HeadlessView::WritePng(const std::string& path, std::string& error) const {
  cairo_surface_t* s = mUI.GetBackingSurface();
  if (!s) {
    error = "no picture to write";
    return false;
  }
  // The PNG goes to a temporary name and is renamed only once written, so on either failure the
  // temporary file is removed and path is not touched by a partial write.
  const std::string temp = path + ".tmp";
  if (cairo_surface_write_to_png(s, temp.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::remove(temp.c_str());
    error = "cannot write " + path;
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    error = "cannot write " + path + ": " + ec.message();
    return false;
  }
  return true;
}

} // namespace iplug::igraphics
