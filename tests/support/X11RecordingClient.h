#pragma once
// An X11 view client for tests: records every call and paints two known colours, a background
// over everything and a marker rectangle, so a screenshot shows where the drawing went.

#include <cstdint>
#include <functional>
#include <vector>

#include "X11ViewClient.h"
#include "X11ViewServices.h"

namespace velmtest {

using iplug::igraphics::X11Button;
using iplug::igraphics::X11Modifiers;
using iplug::igraphics::X11Rect;

struct RecordedEvent {
  enum Kind { Press, Release, Drag, Wheel, Moved, Left };
  Kind kind;
  X11Button button = X11Button::Left; // Press, Release
  float x = 0.f, y = 0.f;
  float dx = 0.f, dy = 0.f; // Drag
  float delta = 0.f;        // Wheel
  X11Modifiers mods;
  int clickCount = 0; // Press
};

class X11RecordingClient : public iplug::igraphics::X11ViewClient {
public:
  static constexpr uint32_t kBackground = 0x203040; // 0xRRGGBB
  static constexpr uint32_t kMarker = 0xe0a010;
  static constexpr X11Rect kMarkerArea{10.f, 10.f, 20.f, 20.f}; // window points

  /** Set once the view is open; used by pinWhilePressed. */
  iplug::igraphics::X11ViewServices* services = nullptr;
  /** Acts like a knob: hides and pins the pointer on a press, shows it on the release. */
  bool pinWhilePressed = false;
  uint32_t marker = kMarker;
  std::function<void()> onTick; // runs after each tick is counted

  std::vector<RecordedEvent> events;
  int ticks = 0, idles = 0, paints = 0, closes = 0;
  std::vector<X11Rect> paintAreas;
  std::vector<float> screenScales;

  /** The next IsDirty answers true with `area`, once. */
  void MarkDirty(const X11Rect& area);

  std::vector<RecordedEvent> Of(RecordedEvent::Kind kind) const;
  /** Sum of the drags' movement, in points. */
  float SumDx() const;
  float SumDy() const;

  void OnPress(X11Button button, float x, float y, const X11Modifiers& mods,
               int clickCount) override;
  void OnRelease(X11Button button, float x, float y, const X11Modifiers& mods) override;
  void OnDrag(float x, float y, float dx, float dy, const X11Modifiers& mods) override;
  void OnWheel(float x, float y, float delta, const X11Modifiers& mods) override;
  void OnPointerMoved(float x, float y, const X11Modifiers& mods) override;
  void OnPointerLeft() override;
  void OnTick(double nowMs) override;
  bool IsDirty(X11Rect& area) override;
  void OnPaint(cairo_t* cr, const X11Rect& area) override;
  void OnIdle(double nowMs) override;
  void OnScreenScaleChanged(float scale) override;
  void OnWindowClosed() override;

private:
  bool mDirty = false;
  X11Rect mDirtyArea;
};

} // namespace velmtest
