#pragma once
// The graphics context: the editor's controls, its size and scales, its images and fonts, its
// clock and timers, pointer dispatch, dirty tracking and drawing. It lives while the editor is
// open. Everything here runs on the editor's thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IBitmap.h"
#include "IControl.h"
#include "IGraphicsClock.h"
#include "IText.h"

typedef struct _cairo_surface cairo_surface_t;

namespace iplug {
class IHostViewContainer;
}

namespace iplug::igraphics {

class CairoDrawing;
class IDrawing;
class IGEditorDelegate;
class IPlatformView;
class ICornerResizerControl;
class IBubbleControl;

/** How the corner resizer changes the editor: scale it, or change its logical size. */
enum class EUIResizerMode { Scale = 0, Size = 1 };

class IGraphics {
public:
  /** The draw scale stays within these factors of the initial one. */
  static constexpr float kMinScaleRatio = 0.5f;
  static constexpr float kMaxScaleRatio = 2.f;

  /** A context of w x h editor units, redrawn fps times a second, at draw scale `scale`. */
  IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale);
  ~IGraphics();
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  IGEditorDelegate& GetDelegate() const { return mDelegate; }

  // --- Identity and resources ---
  void SetBundleID(const char* bundleID) { mBundleID = bundleID ? bundleID : ""; }
  const char* GetBundleID() const { return mBundleID.c_str(); }
  void SetSharedResourcesSubPath(const char* subPath) { mSharedSubPath = subPath ? subPath : ""; }
  /**
   * The panel's colour, shown by a view wherever the editor does not draw: before its first
   * frame, and beside it when a host makes the window larger than the editor. Opaque.
   */
  void SetBackgroundColor(const IColor& color) { mBackgroundColor = color; }
  const IColor& GetBackgroundColor() const { return mBackgroundColor; }
  const char* GetSharedResourcesSubPath() const { return mSharedSubPath.c_str(); }
  /**
   * The bitmap `name` with `nStates` frames. targetScale 0 means the screen scale rounded up.
   * Images are cached per context by name and file scale. The empty bitmap when not found.
   */
  IBitmap LoadBitmap(const char* name, int nStates = 1, bool framesAreHorizontal = false,
                     int targetScale = 0);
  /** Images that LoadBitmap looked for and did not find or could not decode, in order. */
  const std::vector<std::string>& GetMissingResources() const { return mMissingResources; }
  /** Locates `fileName` (type "ttf") and registers it under `fontID`. */
  bool LoadFont(const char* fontID, const char* fileName);
  IDrawing& GetDrawing();

  // --- Layout ---
  /** The one corner resizer; a second call is ignored. */
  void AttachCornerResizer(EUIResizerMode mode, bool layoutOnResize, const IColor& color,
                           const IColor& mouseOverColor, const IColor& dragColor, float size);
  /** A one-frame IBitmapControl at (0, 0), always first in the list. */
  void AttachBackground(const char* name);
  void AttachBubbleControl(const IText& text);
  /** Takes ownership; returns the same control. */
  IControl* AttachControl(IControl* control, int ctrlTag = kNoTag, const char* group = "");
  void EnableMouseOver(bool enable) { mEnableMouseOver = enable; }
  bool MouseOverEnabled() const { return mEnableMouseOver; }
  void EnableMultiTouch(bool enable) { mEnableMultiTouch = enable; }
  bool MultiTouchEnabled() const { return mEnableMultiTouch; }
  /** This platform's views deliver one pointer only. */
  bool PlatformSupportsMultiTouch() const { return false; }

  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const { return mControls[idx].get(); }
  IControl* GetBackgroundControl() const { return mBackground; }
  ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
  IBubbleControl* GetBubbleControl() const { return mBubble.get(); }
  /** Calls f on every listed control bound to `paramIdx`. */
  template <typename F>
  void ForControlWithParam(int paramIdx, F&& f) {
    for (auto& c : mControls)
      if (c->GetParamIdx() == paramIdx) f(c.get());
  }
  /** Other controls bound to `caller`'s parameter take its value. */
  void UpdatePeers(IControl* caller);
  /** Marks every control, the corner resizer and the bubble dirty. */
  void SetAllControlsDirty();
  /** Host highlight of the controls of `paramIdx`; hostColor 0..3 red, blue, green, yellow. */
  void SetControlHighlight(int paramIdx, bool highlighted, int hostColor);

  // --- Sizes and scales ---
  int Width() const { return mWidth; }   // editor units
  int Height() const { return mHeight; } // editor units
  float GetDrawScale() const { return mDrawScale; }
  float GetMinScale() const { return mMinScale; }
  float GetMaxScale() const { return mMaxScale; }
  float GetScreenScale() const { return mScreenScale; }
  /** Screen scale rounded up: the file scale asked for when loading bitmaps. */
  int GetRoundedScreenScale() const;
  int WindowWidth() const { return static_cast<int>(mWidth * mDrawScale); }   // points
  int WindowHeight() const { return static_cast<int>(mHeight * mDrawScale); } // points
  int FPS() const { return mFPS; }
  /**
   * Resizes the window: w x h editor units (clamped to the plug-in's limits) at draw scale
   * `scale` (clamped). Releases any capture, tells the plug-in and the view, marks all dirty.
   */
  void Resize(int w, int h, float scale);
  /** The display's backing scale changed: bitmaps reload for it and the surface follows. */
  void SetScreenScale(float scale);

  // --- Pointer state ---
  IControl* GetCapturedControl() const { return mCapturedControl; }
  IControl* GetMouseOverControl() const { return mMouseOverControl; }
  /** Forgets the captured control and shows the pointer if it was hidden. */
  void ReleaseMouseCapture();
  void HideMouseCursor(bool hide = true, bool lock = true);
  bool IsCursorHidden() const { return mCursorHidden; }
  void SetMouseCursor(ECursor shape);
  ECursor GetMouseCursor() const { return mCursor; }
  void StartDragResize() { mResizingInProcess = true; }
  /** Ends a corner-resizer drag: bitmaps reload at the screen scale, all marked dirty. */
  void EndDragResize();
  bool IsResizing() const { return mResizingInProcess; }

  // --- Entry points for the platform view: positions and movements in window points ---
  /** A press; an even click count makes it a double-click. */
  void OnMouseDown(float x, float y, const IMouseMod& mod, int clickCount = 1);
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  void OnMouseDrag(float x, float y, float dx, float dy, const IMouseMod& mod);
  /** `delta` in the platform's scroll steps, positive upwards. */
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta);
  void OnMouseMove(float x, float y, const IMouseMod& mod);
  /** The pointer left the view. */
  void OnMouseOut();
  /**
   * Moves the clock forward by `ms`, firing every redraw tick and idle tick that falls due. Any
   * value is safe: NaN and negative steps move nothing, ticks more than 10 s in the past are
   * skipped, and the clock stops at about 35,000 years. Each idle tick also decodes a slice of
   * the images in use that are not fully decoded yet.
   */
  void AdvanceTime(double ms);
  const IGraphicsClock& GetClock() const { return mClock; }

  // --- Views and drawing ---
  /** Hands the context its native view; the backing surface is sized for it. */
  void AttachPlatformView(std::unique_ptr<IPlatformView> view);
  IPlatformView* GetPlatformView() const { return mView.get(); }
  /** Stops timers and releases the view. */
  void CloseWindow();
  void SetHostViewContainer(IHostViewContainer* container) { mHostViewContainer = container; }
  IHostViewContainer* GetHostViewContainer() const { return mHostViewContainer; }

  /**
   * One redraw tick: animations advance, dirty controls are marked clean and redrawn into the
   * backing surface, and the view presents them. Draws nothing when nothing is dirty.
   */
  void OnRedrawTick();
  /** The whole window as the view shows it: window size x screen scale pixels. */
  cairo_surface_t* GetBackingSurface() const { return mBacking; }
  /** Redraws the whole window into the backing surface now. */
  void DrawAll();
  /**
   * Draws `area` (editor units) of the editor into `target` at `deviceScale` pixels per unit:
   * controls in list order, then the corner resizer, then the bubble.
   */
  void DrawInto(cairo_surface_t* target, float deviceScale, const IRECTList& area);
  /** Redraws performed so far (ticks that drew something, and DrawAll). */
  int NRedraws() const { return mNRedraws; }

private:
  IControl* GetMouseControl(float x, float y, bool mouseOver) const;
  void OnMouseDownUnits(float x, float y, const IMouseMod& mod);
  void OnMouseDblClickUnits(float x, float y, const IMouseMod& mod);
  void UpdateMouseOver(IControl* control, float x, float y, const IMouseMod& mod);
  void OnDragResize(float x, float y);
  void ResizeBackingSurface();
  /** Decodes a bounded slice of the rows still undecoded in the images controls use. */
  void DecodeImagesWhenIdle();
  /** Every listed control, then the corner resizer and the bubble. */
  void ForAllControls(const std::function<void(IControl*)>& f);

  IGEditorDelegate& mDelegate;
  int mWidth, mHeight, mFPS;
  float mDrawScale, mMinScale, mMaxScale;
  float mScreenScale = 1.f;
  std::string mBundleID, mSharedSubPath;
  IColor mBackgroundColor = COLOR_BLACK;

  std::vector<std::unique_ptr<IControl>> mControls;
  IControl* mBackground = nullptr;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  std::unique_ptr<IBubbleControl> mBubble;
  bool mEnableMouseOver = false;
  bool mEnableMultiTouch = false;

  IControl* mCapturedControl = nullptr;
  IControl* mMouseOverControl = nullptr;
  bool mMouseOutDuringCapture = false;
  bool mCursorHidden = false;
  ECursor mCursor = ECursor::Arrow;
  bool mResizingInProcess = false;
  float mMouseDownX = 0.f, mMouseDownY = 0.f; // editor units

  IGraphicsClock mClock;
  long long mNRedrawTicks = 0;
  long long mNIdleTicks = 0;

  std::map<std::pair<std::string, int>, std::shared_ptr<APIBitmap>> mImageCache;
  std::vector<std::string> mMissingResources; // LoadBitmap names not found
  std::unique_ptr<CairoDrawing> mDrawing;
  cairo_surface_t* mBacking = nullptr;
  int mNRedraws = 0;

  std::unique_ptr<IPlatformView> mView;
  IHostViewContainer* mHostViewContainer = nullptr;
};

/** The framework's factory: a new context for `dlg`; the caller owns it. */
IGraphics* MakeGraphics(IGEditorDelegate& dlg, int width, int height, int fps, float scale);

} // namespace iplug::igraphics
