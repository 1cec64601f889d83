/*
 * The editor's graphics context. It owns the controls (background first, then the attached ones,
 * with the corner resizer and value bubble held apart), the Cairo drawing backend, an image cache
 * keyed by resource name and scale, and a backing surface sized to the window in screen pixels.
 * Controls reach it through Attach; the delegate drives it through Resize, AttachPlatformView and
 * CloseWindow. Each size or screen-scale change ends by calling OnResize or OnRescale on every
 * control, marking them all dirty and refitting the backing surface.
 */
#include "IGraphics.h"

#include <algorithm>
#include <cairo.h>
#include <cctype>
#include <cmath>

#include "IGEditorDelegate.h"
#include "ResourceLookup.h"
#include "controls/IBitmapControl.h"
#include "controls/IBubbleControl.h"
#include "controls/ICornerResizerControl.h"
#include "drawing/CairoDrawing.h"
#include "platform/IPlatformView.h"

namespace iplug::igraphics {

namespace {

// IsDecodable looks for these as substrings of the lowercased extension, so "PNG" passes.
constexpr const char* kDecodableExtensions[] = {"png"};
constexpr char kFontType[] = "ttf";

// The host's highlight colours 0..3: red, blue, green, yellow.
constexpr IColor kHostHighlightColors[] = {
    {255, 255, 0, 0}, {255, 0, 0, 255}, {255, 0, 255, 0}, {255, 255, 255, 0}};

bool IsDecodable(const std::string& extension) {
  std::string lower = extension;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(std::begin(kDecodableExtensions), std::end(kDecodableExtensions),
                     [&](const char* e) { return lower.find(e) != std::string::npos; });
}

} // namespace

// The scale limits are fixed here from the initial scale; Resize clamps every later draw scale
// into them.
IGraphics::IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : mDelegate(dlg), mWidth(w), mHeight(h), mFPS(fps), mDrawScale(scale),
      mMinScale(scale * kMinScaleRatio), mMaxScale(scale * kMaxScaleRatio),
      mDrawing(std::make_unique<CairoDrawing>()) {}

// The view goes before the backing surface, in the same order as in CloseWindow.
IGraphics::~IGraphics() {
  mView.reset();
  if (mBacking) cairo_surface_destroy(mBacking);
}

IGraphics* MakeGraphics(IGEditorDelegate& dlg, int width, int height, int fps, float scale) {
  return new IGraphics(dlg, width, height, fps, scale);
}

IDrawing& IGraphics::GetDrawing() {
  return *mDrawing;
}

// The screen scale rounded up, at least 1: 1.5 gives 2, 0.5 gives 1.
int IGraphics::GetRoundedScreenScale() const {
  return std::max(1, static_cast<int>(std::ceil(mScreenScale)));
}

IBitmap IGraphics::LoadBitmap(const char* name, int nStates, bool framesAreHorizontal,
                              int targetScale) {
  const std::string resource = name ? name : "";
  if (targetScale == 0) targetScale = GetRoundedScreenScale();

  std::shared_ptr<APIBitmap> image;
  // The cache is keyed by (name, scale); a hit here needs an entry stored under the target scale
  // itself.
  if (auto it = mImageCache.find({resource, targetScale}); it != mImageCache.end()) {
    image = it->second;
  } else {
    const std::string extension = GetExtension(resource);
    std::string path;
    int sourceScale = 0;
    if (!IsDecodable(extension) || !SearchImageResource(resource, extension, path, mBundleID,
                                                        mSharedSubPath, targetScale, sourceScale)) {
      mMissingResources.push_back(resource);
      return IBitmap();
    }
    // The file found may be one already decoded for another target scale.
    auto& slot = mImageCache[{resource, sourceScale}];
    // Decoded once per (name, source scale). When the file found is for another scale, the entry
    // for targetScale stays empty, so a later call with that target searches again and shares this
    // image.
    if (!slot) slot = APIBitmap::Load(path, sourceScale);
    if (!slot) {
      // The empty slot that operator[] created is removed, so a null image never stays in the
      // cache.
      mImageCache.erase({resource, sourceScale});
      mMissingResources.push_back(resource);
      return IBitmap();
    }
    image = slot;
  }
  return IBitmap(image, nStates, framesAreHorizontal, resource);
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName) {
  std::string path;
  if (!LocateResource(fileName ? fileName : "", kFontType, path, mBundleID, mSharedSubPath))
    return false;
  return mDrawing->LoadFont(fontID ? fontID : "", path);
}

void IGraphics::AttachCornerResizer(EUIResizerMode mode, bool layoutOnResize, const IColor& color,
                                    const IColor& mouseOverColor, const IColor& dragColor,
                                    float size) {
  // Only the first call creates a resizer; later calls, even with other colours, do nothing.
  if (mCornerResizer) return;
  const IRECT bounds(0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight));
  mCornerResizer = std::make_unique<ICornerResizerControl>(bounds, size, color, mouseOverColor,
                                                           dragColor, mode, layoutOnResize);
  mCornerResizer->Attach(*this, kNoTag, "");
}

void IGraphics::AttachBackground(const char* name) {
  // A missing image gives an empty bitmap. Inserting at the front makes ForAllControls visit the
  // background before every other control.
  auto background = std::make_unique<IBitmapControl>(0.f, 0.f, LoadBitmap(name, 1, false, 0));
  background->Attach(*this, kNoTag, "");
  mBackground = background.get();
  mControls.insert(mControls.begin(), std::move(background));
}

void IGraphics::AttachBubbleControl(const IText& text) {
  // Replaces any earlier bubble.
  mBubble = std::make_unique<IBubbleControl>(text);
  mBubble->Attach(*this, kNoTag, "");
}

IControl* IGraphics::AttachControl(IControl* control, int ctrlTag, const char* group) {
  // mControls takes ownership of `control`.
  mControls.emplace_back(control);
  control->Attach(*this, ctrlTag, group);
  return control;
}

void IGraphics::ForAllControls(const std::function<void(IControl*)>& f) {
  for (auto& c : mControls)
    f(c.get());
  // The resizer and the bubble are visited after every attached control.
  if (mCornerResizer) f(mCornerResizer.get());
  if (mBubble) f(mBubble.get());
}

void IGraphics::UpdatePeers(IControl* caller) {
  ForControlWithParam(caller->GetParamIdx(), [caller](IControl* c) {
    if (c != caller) {
      c->SetValue(caller->GetValue());
      // SetDirty(false) on the peers sends nothing to the parameter and does not call UpdatePeers
      // again.
      c->SetDirty(false);
    }
  });
}

void IGraphics::SetAllControlsDirty() {
  ForAllControls([](IControl* c) { c->SetDirty(false); });
}

void IGraphics::SetControlHighlight(int paramIdx, bool highlighted, int hostColor) {
  ForControlWithParam(paramIdx, [&](IControl* c) {
    // An index outside 0..3 keeps each control's current highlight colour.
    const bool known =
        hostColor >= 0 && hostColor < static_cast<int>(std::size(kHostHighlightColors));
    c->SetHighlight(highlighted, known ? kHostHighlightColors[hostColor] : c->GetHighlightColor());
  });
}

void IGraphics::Resize(int w, int h, float scale) {
  // Size limits apply only when both maxima are positive.
  if (mDelegate.GetMaxWidth() > 0 && mDelegate.GetMaxHeight() > 0) {
    w = std::clamp(w, mDelegate.GetMinWidth(), mDelegate.GetMaxWidth());
    h = std::clamp(h, mDelegate.GetMinHeight(), mDelegate.GetMaxHeight());
  }
  // NaN means keeping the draw scale; std::clamp would pass NaN through, and the equality test
  // below would then never match.
  if (std::isnan(scale)) scale = mDrawScale;
  scale = std::clamp(scale, mMinScale, mMaxScale);
  // An unchanged size and scale leave everything as it was, a mouse capture included.
  if (w == mWidth && h == mHeight && scale == mDrawScale) return;

  // Any drag in progress ends before the geometry changes.
  ReleaseMouseCapture();
  mWidth = w;
  mHeight = h;
  mDrawScale = scale;
  if (mCornerResizer) mCornerResizer->OnResize();
  mDelegate.EditorResizeFromUI(WindowWidth(), WindowHeight(), true);
  if (mView) mView->ResizeView(WindowWidth(), WindowHeight());
  ForAllControls([](IControl* c) { c->OnResize(); });
  SetAllControlsDirty();
  ResizeBackingSurface();
}

void IGraphics::SetScreenScale(float scale) {
  // The negated test also rejects NaN, together with zero and negative scales.
  if (!(scale > 0.f) || scale == mScreenScale) return;
  mScreenScale = scale;
  ForAllControls([](IControl* c) { c->OnRescale(); });
  mDelegate.EditorResizeFromUI(WindowWidth(), WindowHeight(), true);
  ResizeBackingSurface();
  SetAllControlsDirty();
}

void IGraphics::ReleaseMouseCapture() {
  mCapturedControl = nullptr;
  // The cursor is shown again whenever a capture ends.
  if (mCursorHidden) HideMouseCursor(false);
}

void IGraphics::HideMouseCursor(bool hide, bool lock) {
  if (mCursorHidden == hide) return;
  mCursorHidden = hide;
  if (mView) mView->HideMouseCursor(hide, lock);
}

void IGraphics::SetMouseCursor(ECursor shape) {
  mCursor = shape;
  if (mView) mView->SetMouseCursor(shape);
}

void IGraphics::EndDragResize() {
  mResizingInProcess = false;
  // OnRescale runs once when a drag resize ends.
  ForAllControls([](IControl* c) { c->OnRescale(); });
  SetAllControlsDirty();
}

void IGraphics::AttachPlatformView(std::unique_ptr<IPlatformView> view) {
  mView = std::move(view);
  // A view reporting no positive scale leaves the previous screen scale.
  if (mView && mView->GetScreenScale() > 0.f) mScreenScale = mView->GetScreenScale();
  ResizeBackingSurface();
  SetAllControlsDirty();
}

void IGraphics::CloseWindow() {
  ReleaseMouseCapture();
  mView.reset();
  if (mBacking) cairo_surface_destroy(mBacking);
  // Nulled so ResizeBackingSurface and the destructor do not destroy it a second time.
  mBacking = nullptr;
}

void IGraphics::ResizeBackingSurface() {
  if (!mView) return;
  // Window size times screen scale, rounded: a width of 300 at scale 1.5 gives 450 pixels.
  const int w = static_cast<int>(std::lround(WindowWidth() * mScreenScale));
  const int h = static_cast<int>(std::lround(WindowHeight() * mScreenScale));
  // A surface of the right size is kept.
  if (mBacking && cairo_image_surface_get_width(mBacking) == w &&
      cairo_image_surface_get_height(mBacking) == h)
    return;
  if (mBacking) cairo_surface_destroy(mBacking);
  // Never smaller than 1 x 1 pixel.
  mBacking = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1));
}

} // namespace iplug::igraphics
