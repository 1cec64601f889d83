#pragma once
// The drawing interface implemented with Cairo: draws one frame into a target surface at a
// device scale, clipped to the areas being redrawn. Keeps the pre-scaled bitmap frames, the
// shadow masks and the loaded fonts of one graphics context.

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "drawing/IDrawing.h"
#include "drawing/TrueTypeFont.h"

typedef struct _cairo cairo_t;

namespace iplug::igraphics {

class CairoDrawing final : public IDrawing {
public:
  CairoDrawing();
  ~CairoDrawing() override;
  CairoDrawing(const CairoDrawing&) = delete;
  CairoDrawing& operator=(const CairoDrawing&) = delete;

  /**
   * Starts a frame into `target` at `deviceScale` pixels per editor unit. Drawing is clipped to
   * `area` (editor units, widened to whole device pixels), which is cleared first.
   */
  void BeginFrame(cairo_surface_t* target, float deviceScale, const IRECTList& area);
  void EndFrame();

  void DrawBitmapFrame(const IBitmap& bitmap, int frame, const IRECT& dest) override;
  void PathClear() override;
  void PathMoveTo(float x, float y) override;
  void PathLineTo(float x, float y) override;
  void PathArc(float cx, float cy, float r, float a1, float a2) override;
  void PathClose() override;
  void PathFill(const IColor& color, float opacity) override;
  void PathStroke(const IColor& color, float width, float miterLimit, float opacity) override;
  void DrawRoundRectShadow(const IRECT& shape, float radius, float dx, float dy, float blur,
                           const IColor& color, float opacity) override;
  bool LoadFont(const std::string& fontID, const std::string& path) override;
  IRECT MeasureText(const IText& text, const std::string& str) const override;
  void DrawText(const IText& text, const std::string& str, const IRECT& bounds,
                float opacity) override;

  /** Number of pre-scaled frames held (for tests and benchmarks). */
  size_t NCachedFrames() const { return mFrames.size(); }

private:
  // (image, frame, device width, device height)
  using FrameKey = std::tuple<const APIBitmap*, int, int, int>;
  struct CachedFrame {
    std::shared_ptr<APIBitmap> image; // keeps the key's image alive
    cairo_surface_t* surface = nullptr;
  };
  // (width, height, radius, blur) in device pixels
  using ShadowKey = std::tuple<int, int, int, int>;

  cairo_surface_t* ScaledFrame(const IBitmap& bitmap, int frame, int dw, int dh);
  cairo_surface_t* ShadowMask(int w, int h, int radius, int blur, int& pad);
  const TrueTypeFont* FindFont(const IText& text) const;
  void SetSourceColor(const IColor& color, float opacity);
  void DrawFallbackText(const IText& text, const std::string& str, const IRECT& bounds,
                        float opacity);

  cairo_t* mCr = nullptr;
  float mScale = 1.f;
  float mCacheScale = 0.f; // device scale the frame cache was built for
  std::map<FrameKey, CachedFrame> mFrames;
  std::map<ShadowKey, cairo_surface_t*> mShadows;
  std::map<std::string, std::unique_ptr<TrueTypeFont>> mFonts;
};

} // namespace iplug::igraphics
