#pragma once
// Window tests against a private Xvfb: the server, a connection of the test's own (to set
// resources, make parent windows, query the pointer, take screenshots), the view under test
// with a recording client, and steps that drive real input with xdotool.

#include <chrono>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// gtest before Xlib, whose macros (None, Bool) break gtest's headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "X11ErrorTrap.h"
#include "X11RecordingClient.h"
#include "X11View.h"
#include "XvfbServer.h"

namespace velmtest {

struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const ScreenPoint& p) {
    return out << "(" << p.x << ", " << p.y << ")";
  }
};

/** A pixel's colour, 0xRRGGBB, printed in hex. */
struct Rgb {
  uint32_t value = 0;
  bool operator==(const Rgb&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "0x" << std::hex << c.value << std::dec;
  }
};

class X11ViewFixture : public ::testing::Test {
protected:
  static constexpr int kWaitMs = 3000; // ceiling for anything awaited; normally far less

  void SetUp() override;
  void TearDown() override;

  /** Sets the root window's RESOURCE_MANAGER (null deletes it), done before this returns. */
  void SetResources(const char* resources);
  /** Opens the view (top-level unless `parent`) and waits until it has drawn once. */
  void OpenView(int widthPt, int heightPt, unsigned long parent = 0);
  unsigned long ViewWindow() const { return view->GetWindowId(); }
  /** The view's window id as xdotool takes it. */
  std::string W() const { return std::to_string(ViewWindow()); }

  /** Runs xdotool, then lets the view handle all it caused; false (with a failure) on error. */
  bool Xdo(const std::vector<std::string>& args);
  /** Everything sent to the view is handled, everything the view asked for is done. */
  void Settle();
  /** Pumps the view until `done()` or kWaitMs; answers done(). */
  template <class Pred>
  bool PumpUntil(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!done() && std::chrono::steady_clock::now() < deadline)
      view->Pump(5);
    return done();
  }
  /** Pumps the view for `ms` of real time. */
  void PumpFor(int ms);

  ScreenPoint PointerOnScreen() const;
  /** The colour of pixel (x, y) of `window`, read back from the server. */
  Rgb PixelAt(unsigned long window, int x, int y) const;
  /** Every pixel of `window`, row by row, read back in one request. */
  std::vector<Rgb> PixelsOf(unsigned long window) const;
  /** Width and height in pixels of `window`. */
  ScreenPoint SizeOf(unsigned long window) const;

  std::unique_ptr<XvfbServer> server;
  Display* display = nullptr; // the test's own connection
  std::unique_ptr<iplug::igraphics::X11ErrorTrap> trap;
  X11RecordingClient client;
  std::unique_ptr<iplug::igraphics::X11View> view;
  uint32_t viewBackground = 0; // the next OpenView's background, 0xRRGGBB
};

} // namespace velmtest
