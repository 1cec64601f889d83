/*
 * Records each callback the X11 view makes into public counters and an event list that tests
 * inspect afterwards. Pointer callbacks append RecordedEvent values with unused fields zero and
 * the button Left where the callback gives none; Of filters the events by kind and SumDx and SumDy
 * add up the drags. Painting fills the whole context with the background and the marker rectangle
 * with the current marker colour. MarkDirty and IsDirty pass one repaint request to the view.
 */
#include "X11RecordingClient.h"

namespace velmtest {

namespace {

void SetColour(cairo_t* cr, uint32_t rgb) {
  // Each 8-bit channel is scaled to cairo's 0 to 1 range, e.g. 0x20 becomes 32/255, about 0.125.
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                       (rgb & 0xff) / 255.0);
}

} // namespace

void X11RecordingClient::MarkDirty(const X11Rect& area) {
  mDirty = true;
  // A second MarkDirty before IsDirty replaces the area instead of merging the two.
  mDirtyArea = area;
}

std::vector<RecordedEvent> X11RecordingClient::Of(RecordedEvent::Kind kind) const {
  std::vector<RecordedEvent> found;
  for (const RecordedEvent& event : events)
    if (event.kind == kind) found.push_back(event);
  return found;
}

float X11RecordingClient::SumDx() const {
  float sum = 0.f;
  for (const RecordedEvent& drag : Of(RecordedEvent::Drag))
    sum += drag.dx;
  return sum;
}

float X11RecordingClient::SumDy() const {
  float sum = 0.f;
  for (const RecordedEvent& drag : Of(RecordedEvent::Drag))
    sum += drag.dy;
  return sum;
}

void X11RecordingClient::OnPress(X11Button button, float x, float y, const X11Modifiers& mods,
                                 int clickCount) {
  events.push_back({RecordedEvent::Press, button, x, y, 0.f, 0.f, 0.f, mods, clickCount});
  // The pointer is pinned only in knob mode and only once services has been set.
  if (pinWhilePressed && services) services->HidePointerAndPin();
}

void X11RecordingClient::OnRelease(X11Button button, float x, float y, const X11Modifiers& mods) {
  events.push_back({RecordedEvent::Release, button, x, y, 0.f, 0.f, 0.f, mods, 0});
  // In knob mode every release shows the pointer, whether or not its press pinned it.
  if (pinWhilePressed && services) services->ShowPointer();
}

void X11RecordingClient::OnDrag(float x, float y, float dx, float dy, const X11Modifiers& mods) {
  // Drags carry no button, so Left is recorded.
  events.push_back({RecordedEvent::Drag, X11Button::Left, x, y, dx, dy, 0.f, mods, 0});
}

void X11RecordingClient::OnWheel(float x, float y, float delta, const X11Modifiers& mods) {
  events.push_back({RecordedEvent::Wheel, X11Button::Left, x, y, 0.f, 0.f, delta, mods, 0});
}

void X11RecordingClient::OnPointerMoved(float x, float y, const X11Modifiers& mods) {
  events.push_back({RecordedEvent::Moved, X11Button::Left, x, y, 0.f, 0.f, 0.f, mods, 0});
}

void X11RecordingClient::OnPointerLeft() {
  events.push_back({RecordedEvent::Left, X11Button::Left, 0.f, 0.f, 0.f, 0.f, 0.f, {}, 0});
}

void X11RecordingClient::OnTick(double) {
  ++ticks;
  // onTick runs after counting, so it sees ticks already including this one.
  if (onTick) onTick();
}

bool X11RecordingClient::IsDirty(X11Rect& area) {
  if (!mDirty) return false;
  // Clearing the flag makes each MarkDirty answer true only once.
  mDirty = false;
  area = mDirtyArea;
  return true;
}

void X11RecordingClient::OnPaint(cairo_t* cr, const X11Rect& area) {
  ++paints;
  paintAreas.push_back(area);
  // The area is only recorded; cairo_paint fills everything the context lets it draw.
  SetColour(cr, kBackground);
  cairo_paint(cr);
  SetColour(cr, marker);
  cairo_rectangle(cr, kMarkerArea.x, kMarkerArea.y, kMarkerArea.w, kMarkerArea.h);
  cairo_fill(cr);
}

void X11RecordingClient::OnIdle(double) {
  ++idles;
}

void X11RecordingClient::OnScreenScaleChanged(float scale) {
  screenScales.push_back(scale);
}

void X11RecordingClient::OnWindowClosed() {
  ++closes;
}

} // namespace velmtest
