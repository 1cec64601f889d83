#pragma once
// A view without a window: the graphics core's backing surface is the picture, events are
// injected by the caller in window points, and time moves only when the caller advances it.
// Records what a real view would do with the pointer.

#include <cstdint>
#include <string>

#include "IGraphics.h"
#include "platform/IPlatformView.h"

namespace iplug::igraphics {

class HeadlessView final : public IPlatformView {
public:
  explicit HeadlessView(IGraphics& ui, float screenScale = 1.f);

  // --- IPlatformView ---
  float GetScreenScale() const override { return mScreenScale; }
  void* GetNativeHandle() override { return this; }
  void Present(const IRECTList& dirty) override;
  void HideMouseCursor(bool hide, bool lock) override;
  void SetMouseCursor(ECursor shape) override { mCursor = shape; }
  void ResizeView(int widthPt, int heightPt) override;

  // --- Injected events (window points). The pointer position is tracked like a real one. ---
  void MoveTo(float x, float y, const IMouseMod& mod = {});
  void Press(float x, float y, const IMouseMod& mod = {true}, int clickCount = 1);
  /** Moves by (dx, dy); while the pointer is pinned it stays put and only the movement counts. */
  void DragBy(float dx, float dy, const IMouseMod& mod = {true});
  void Release(const IMouseMod& mod = {true});
  void Wheel(float delta, const IMouseMod& mod = {});
  void Leave();
  void AdvanceMs(double ms) { mUI.AdvanceTime(ms); }

  // --- What a real view would have done ---
  bool IsPointerHidden() const { return mPointerHidden; }
  bool IsPointerPinned() const { return mPointerPinned; }
  ECursor GetCursor() const { return mCursor; }
  float PointerX() const { return mX; }
  float PointerY() const { return mY; }
  int WidthPt() const { return mWidthPt; }
  int HeightPt() const { return mHeightPt; }
  int NPresents() const { return mNPresents; }
  const IRECTList& LastPresented() const { return mLastPresented; }

  // --- The picture ---
  /** Pixel (x, y) of the backing surface as 0xAARRGGBB, premultiplied; 0 outside. */
  uint32_t PixelAt(int x, int y) const;
  int PixelWidth() const;
  int PixelHeight() const;
  /** Writes the picture as PNG to a temporary name beside `path`, then renames it. */
  bool WritePng(const std::string& path, std::string& error) const;

private:
  IGraphics& mUI;
  float mScreenScale;
  int mWidthPt, mHeightPt;
  float mX = 0.f, mY = 0.f;
  bool mPointerHidden = false;
  bool mPointerPinned = false;
  ECursor mCursor = ECursor::Arrow;
  int mNPresents = 0;
  IRECTList mLastPresented;
};

} // namespace iplug::igraphics
