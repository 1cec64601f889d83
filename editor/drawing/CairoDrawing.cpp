/*
 * Draws controls with Cairo into one target per frame: BeginFrame clears and clips the redrawn
 * areas and sets the device-scale transform, and EndFrame flushes the target. Drawing calls return
 * at once when no frame is open. Bitmap frames are scaled once per image, frame and device size
 * and cached until the device scale changes. Shadow masks are cached by device size, radius and
 * blur, and fonts by ID; the destructor frees the cached surfaces. Bitmaps, shadows and text are
 * placed at whole device pixels under the identity matrix, while paths use the editor-unit
 * transform.
 */
#include "drawing/CairoDrawing.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

#include "drawing/BoxBlur.h"
#include "drawing/EasyFont.h"

namespace iplug::igraphics {

namespace {

constexpr double kMaxChannel = 255.0;
// A shadow's blur is a Gaussian of sigma = blur / 2; three sigmas hold all but 0.3 % of it.
constexpr float kSigmaPerBlur = 0.5f;
constexpr float kShadowExtentSigmas = 3.f;

// Rounds editor units to the nearest device pixel, e.g. 10.3 at scale 1.5 is 15.45, so 15. Callers
// snap both edges and take the difference, so rectangles that share an edge still share it after
// snapping.
int Snap(float editorUnits, float scale) {
  return static_cast<int>(std::lround(editorUnits * scale));
}

} // namespace

CairoDrawing::CairoDrawing() = default;

CairoDrawing::~CairoDrawing() {
  if (mCr) cairo_destroy(mCr);
  for (auto& [key, frame] : mFrames)
    cairo_surface_destroy(frame.surface);
  for (auto& [key, mask] : mShadows)
    cairo_surface_destroy(mask);
}

void CairoDrawing::BeginFrame(cairo_surface_t* target, float deviceScale, const IRECTList& area) {
  // A frame left open is closed first, so its target is flushed and its context is not leaked.
  if (mCr) EndFrame();
  mScale = deviceScale;
  // Shadow masks are keyed in device pixels and stay valid across scales, so only frames are
  // dropped.
  if (mCacheScale != deviceScale) {
    // Frames are cached for one device scale at a time.
    for (auto& [key, frame] : mFrames)
      cairo_surface_destroy(frame.surface);
    mFrames.clear();
    mCacheScale = deviceScale;
  }
  mCr = cairo_create(target);
  for (const IRECT& r : area) {
    // Each rectangle is widened outward: floor of left and top, ceil of right and bottom. For
    // example, L 10.3 and R 20.2 at scale 2 give 20 to 41.
    const double l = std::floor(r.L * deviceScale), t = std::floor(r.T * deviceScale);
    cairo_rectangle(mCr, l, t, std::ceil(r.R * deviceScale) - l, std::ceil(r.B * deviceScale) - t);
  }
  // The clip is the union of the rectangles; with an empty list the path is empty and nothing is
  // drawn.
  cairo_clip(mCr);
  // CLEAR erases the clipped area to transparent, then OVER is restored for normal compositing.
  cairo_set_operator(mCr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(mCr);
  cairo_set_operator(mCr, CAIRO_OPERATOR_OVER);
  // The scale comes after the clip because the clip rectangles were already in device pixels.
  cairo_scale(mCr, deviceScale, deviceScale);
}

void CairoDrawing::EndFrame() {
  if (!mCr) return;
  cairo_surface_flush(cairo_get_target(mCr));
  cairo_destroy(mCr);
  mCr = nullptr;
}

// The key holds the device size, so a frame drawn at two sizes is cached twice. Returns nullptr
// when the frame lies outside the image.
cairo_surface_t* CairoDrawing::ScaledFrame(const IBitmap& bitmap, int frame, int dw, int dh) {
  const FrameKey key{bitmap.GetAPIBitmap(), frame, dw, dh};
  if (auto it = mFrames.find(key); it != mFrames.end()) return it->second.surface;

  // The frame's source rectangle in image pixels, from editor-unit offsets.
  const int s = bitmap.GetScale();
  const int index = frame - 1;
  // Offsets are computed in editor units, then multiplied by the file scale. For example, W 300, N
  // 3, frame 2 and s 2 give 300*1/3*2 = 200 pixels.
  const int sx = bitmap.GetFramesAreHorizontal() ? bitmap.W() * index / bitmap.N() * s : 0;
  const int sy = bitmap.GetFramesAreHorizontal() ? 0 : bitmap.H() * index / bitmap.N() * s;
  APIBitmap& image = *bitmap.GetImage();
  // The frame is clamped to the image so the sub-surface never reaches past its edge.
  const int sw = std::min(bitmap.FW() * s, image.PixelWidth() - sx);
  const int sh = std::min(bitmap.FH() * s, image.PixelHeight() - sy);
  if (sw <= 0 || sh <= 0) return nullptr;

  // Only this frame's rows need decoding (the rows above too for a file without a restart
  // index). A sub-surface of exactly this frame, padded at its edges, so scaling never reads a
  // row of the neighbouring frame.
  image.EnsureRows(sy, sy + sh);
  cairo_surface_t* sub =
      cairo_surface_create_for_rectangle(image.GetSurfaceAsDecoded(), sx, sy, sw, sh);
  cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, dw, dh);
  cairo_t* cr = cairo_create(scaled);
  // Maps the sw x sh frame onto dw x dh, e.g. 64 pixels drawn to 96 is a factor of 1.5.
  cairo_scale(cr, static_cast<double>(dw) / sw, static_cast<double>(dh) / sh);
  cairo_set_source_surface(cr, sub, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Only the sub-surface is released; `scaled` now holds the painted pixels and belongs to the
  // cache.
  cairo_surface_destroy(sub);

  // Holding the image keeps its address from being reused by another image, which could otherwise
  // match a stale key.
  mFrames.emplace(key, CachedFrame{bitmap.GetImage(), scaled});
  return scaled;
}

void CairoDrawing::DrawBitmapFrame(const IBitmap& bitmap, int frame, const IRECT& dest) {
  if (!mCr || !bitmap.IsValid() || frame < 1 || frame > bitmap.N()) return;
  const int x0 = Snap(dest.L, mScale), y0 = Snap(dest.T, mScale);
  const int dw = Snap(dest.R, mScale) - x0, dh = Snap(dest.B, mScale) - y0;
  if (dw <= 0 || dh <= 0) return;
  cairo_surface_t* image = ScaledFrame(bitmap, frame, dw, dh);
  if (!image) return;
  cairo_save(mCr);
  // The cached frame is already at device size, so it is placed 1:1 in device pixels with no
  // resampling.
  cairo_identity_matrix(mCr);
  cairo_set_source_surface(mCr, image, x0, y0);
  cairo_rectangle(mCr, x0, y0, dw, dh);
  cairo_fill(mCr);
  cairo_restore(mCr);
}

void CairoDrawing::PathClear() {
  if (mCr) cairo_new_path(mCr);
}

void CairoDrawing::PathMoveTo(float x, float y) {
  if (mCr) cairo_move_to(mCr, x, y);
}

void CairoDrawing::PathLineTo(float x, float y) {
  if (mCr) cairo_line_to(mCr, x, y);
}

void CairoDrawing::PathArc(float cx, float cy, float r, float a1, float a2) {
  if (mCr) cairo_arc(mCr, cx, cy, r, a1, a2);
}

void CairoDrawing::PathClose() {
  if (mCr) cairo_close_path(mCr);
}

// Callers check mCr first. Channels go from 0..255 to 0..1, and opacity scales only alpha: A 128
// at opacity 0.5 gives about 0.25.
void CairoDrawing::SetSourceColor(const IColor& color, float opacity) {
  cairo_set_source_rgba(mCr, color.R / kMaxChannel, color.G / kMaxChannel, color.B / kMaxChannel,
                        color.A / kMaxChannel * opacity);
}

void CairoDrawing::PathFill(const IColor& color, float opacity) {
  if (!mCr) return;
  SetSourceColor(color, opacity);
  cairo_set_antialias(mCr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_fill(mCr);
}

void CairoDrawing::PathStroke(const IColor& color, float width, float miterLimit, float opacity) {
  if (!mCr) return;
  SetSourceColor(color, opacity);
  // The width is in editor units because the frame's scale transform also scales the stroke.
  cairo_set_line_width(mCr, width);
  cairo_set_line_join(mCr, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(mCr, miterLimit);
  cairo_stroke(mCr);
}

cairo_surface_t* CairoDrawing::ShadowMask(int w, int h, int radius, int blur, int& pad) {
  const float sigma = blur * kSigmaPerBlur;
  // The pad is set even on a cache hit because the caller needs it. For example, blur 8 gives
  // sigma 4 and pad ceil(12)+1 = 13.
  pad = static_cast<int>(std::ceil(kShadowExtentSigmas * sigma)) + 1;
  const ShadowKey key{w, h, radius, blur};
  if (auto it = mShadows.find(key); it != mShadows.end()) return it->second;

  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w + 2 * pad, h + 2 * pad);
  cairo_t* cr = cairo_create(mask);
  const double l = pad, t = pad, r = pad + w, b = pad + h, rad = radius;
  cairo_new_path(cr);
  // Corners are traced clockwise from the top right; the lines Cairo adds between arcs form the
  // straight sides.
  cairo_arc(cr, r - rad, t + rad, rad, -M_PI / 2, 0);
  cairo_arc(cr, r - rad, b - rad, rad, 0, M_PI / 2);
  cairo_arc(cr, l + rad, b - rad, rad, M_PI / 2, M_PI);
  cairo_arc(cr, l + rad, t + rad, rad, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_destroy(cr);
  // The data is flushed before it is blurred directly and marked dirty afterwards, so Cairo sees
  // the change.
  cairo_surface_flush(mask);
  GaussianBlurA8(cairo_image_surface_get_data(mask), w + 2 * pad, h + 2 * pad,
                 cairo_image_surface_get_stride(mask), sigma);
  cairo_surface_mark_dirty(mask);
  mShadows.emplace(key, mask);
  return mask;
}

void CairoDrawing::DrawRoundRectShadow(const IRECT& shape, float radius, float dx, float dy,
                                       float blur, const IColor& color, float opacity) {
  if (!mCr || shape.Empty()) return;
  const IRECT moved = shape.GetTranslated(dx, dy);
  const int x0 = Snap(moved.L, mScale), y0 = Snap(moved.T, mScale);
  const int w = Snap(moved.R, mScale) - x0, h = Snap(moved.B, mScale) - y0;
  int pad = 0;
  cairo_surface_t* mask = ShadowMask(w, h, Snap(radius, mScale), Snap(blur, mScale), pad);
  cairo_save(mCr);
  cairo_identity_matrix(mCr);
  SetSourceColor(color, opacity);
  // The mask is offset by its pad so the blurred shape is centred on the snapped, moved rectangle.
  cairo_mask_surface(mCr, mask, x0 - pad, y0 - pad);
  cairo_restore(mCr);
}

bool CairoDrawing::LoadFont(const std::string& fontID, const std::string& path) {
  auto font = TrueTypeFont::Load(path);
  if (!font) return false;
  // An existing font with the same ID is replaced; a failed load leaves it in place.
  mFonts[fontID] = std::move(font);
  return true;
}

const TrueTypeFont* CairoDrawing::FindFont(const IText& text) const {
  auto it = mFonts.find(text.mFont);
  return it == mFonts.end() ? nullptr : it->second.get();
}

IRECT CairoDrawing::MeasureText(const IText& text, const std::string& str) const {
  if (const TrueTypeFont* font = FindFont(text))
    return {0.f, 0.f, font->Advance(str, text.mSize), font->LineHeight(text.mSize)};
  // The fallback font is scaled so one 12-unit line matches the text size: size 18 gives k = 1.5,
  // and the height is the size itself.
  const float k = text.mSize / kEasyFontLineHeight;
  return {0.f, 0.f, EasyFontWidth(str) * k, text.mSize};
}

namespace {

// Top-left corner of a w x h text box aligned in `bounds`.
void AlignBox(const IText& text, const IRECT& bounds, float w, float h, float& x, float& y) {
  // The horizontal and vertical alignment are chosen separately; for a centred box, x is the
  // bounds' centre minus half the width.
  x = text.mAlign == EAlign::Near     ? bounds.L
      : text.mAlign == EAlign::Center ? bounds.MW() - 0.5f * w
                                      : bounds.R - w;
  y = text.mVAlign == EVAlign::Top      ? bounds.T
      : text.mVAlign == EVAlign::Middle ? bounds.MH() - 0.5f * h
                                        : bounds.B - h;
}

} // namespace

void CairoDrawing::DrawText(const IText& text, const std::string& str, const IRECT& bounds,
                            float opacity) {
  if (!mCr || str.empty()) return;
  const TrueTypeFont* font = FindFont(text);
  if (!font) {
    DrawFallbackText(text, str, bounds, opacity);
    return;
  }
  const IRECT size = MeasureText(text, str);
  float x = 0.f, y = 0.f;
  AlignBox(text, bounds, size.W(), size.H(), x, y);

  // Rasterised at the device's em size, placed at a whole-pixel origin.
  AlphaMask mask = font->Rasterise(str, text.mSize * mScale);
  // A mask with no pixels draws nothing.
  if (mask.width <= 0 || mask.height <= 0) return;
  const int penX = Snap(x, mScale);
  // The baseline is the aligned top plus the font's ascent, snapped like the pen.
  const int baseline = Snap(y + font->Ascent(text.mSize), mScale);
  // The surface wraps the mask's buffer, so it is destroyed before `mask` goes out of scope.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      mask.pixels.data(), CAIRO_FORMAT_A8, mask.width, mask.height, mask.stride);
  cairo_save(mCr);
  cairo_identity_matrix(mCr);
  SetSourceColor(text.mFGColor, opacity);
  // The mask's origin is its offset from the pen and baseline, so subtracting it places the
  // glyphs.
  cairo_mask_surface(mCr, surface, penX - mask.originX, baseline - mask.originY);
  cairo_restore(mCr);
  cairo_surface_destroy(surface);
}

void CairoDrawing::DrawFallbackText(const IText& text, const std::string& str, const IRECT& bounds,
                                    float opacity) {
  const IRECT size = MeasureText(text, str);
  float x = 0.f, y = 0.f;
  AlignBox(text, bounds, size.W(), size.H(), x, y);
  const float k = text.mSize / kEasyFontLineHeight;
  // Every quad goes into one path, which is scaled by k, offset by the aligned corner and filled
  // once.
  cairo_new_path(mCr);
  for (const EasyFontQuad& q : EasyFontQuads(str)) {
    cairo_move_to(mCr, x + q.x[0] * k, y + q.y[0] * k);
    for (int i = 1; i < 4; ++i)
      cairo_line_to(mCr, x + q.x[i] * k, y + q.y[i] * k);
    cairo_close_path(mCr);
  }
  SetSourceColor(text.mFGColor, opacity);
  cairo_fill(mCr);
}

} // namespace iplug::igraphics
