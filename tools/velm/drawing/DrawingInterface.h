#pragma once
// What velm's drawing library offers the program: the charts and pictures it writes (Cairo) and
// the top-level window the editor is shown in (Xlib). Only the commands that draw load it, so
// every other command starts without Cairo and X11. Program and library are built together from
// one source tree, so the interface is plain C++; the version guards against a library left
// over from another build.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HarmonicChart.h"
#include "PlotFile.h"
#include "ResponseChart.h"

namespace velmtool {

/** The host's own top-level window, the parent of the editor's view. Main thread. */
class HostWindow {
public:
  virtual ~HostWindow() = default;
  /** The X window id, handed to the module as the parent. */
  virtual uint64_t Id() const = 0;
  /** Resizes to a size in points: pixels = points x the screen scale (Xft.dpi / 96). */
  virtual void ResizePoints(int widthPt, int heightPt) = 0;
  /** Maps the window. */
  virtual void Show() = 0;
  /**
   * Handles the window's queued events, waiting up to `timeoutMs` for one when none is queued
   * (reading from the connection only when the server sent something), or for `watchedFd`
   * (another descriptor, -1 for none) to become readable: WatchedFdReadable() tells.
   * False once the user asked to close the window, it was destroyed, or the connection to the X
   * server was lost.
   */
  virtual bool Pump(int timeoutMs, int watchedFd) = 0;
  /** Whether the last Pump's wait ended with `watchedFd` readable. */
  virtual bool WatchedFdReadable() const = 0;
  /** Whether the last Pump found `watchedFd` closed or broken: it is not worth watching. */
  virtual bool WatchedFdBroken() const = 0;
  /** True once the X server went away: the program goes on, the window is gone. */
  virtual bool IsConnectionLost() const = 0;
};

class DrawingInterface {
public:
  /** Draws a chart at `width` x `height` into a file's `bytes`; false with `error` saying why. */
  virtual bool DrawResponseChart(PlotFileType type, int width, int height,
                                 const ResponseChart& chart, std::string& bytes,
                                 std::string& error) const = 0;
  virtual bool DrawHarmonicChart(PlotFileType type, int width, int height,
                                 const HarmonicChart& chart, std::string& bytes,
                                 std::string& error) const = 0;
  /**
   * Encodes `widthPx` x `heightPx` pixels, 0xAARRGGBB words not premultiplied, rows top first,
   * as an 8-bit RGBA PNG. False when the encoder fails.
   */
  virtual bool EncodePng(const std::vector<uint32_t>& pixels, int widthPx, int heightPx,
                         std::vector<uint8_t>& png) const = 0;
  /**
   * Creates a window (not yet shown) on $DISPLAY at `widthPt` x `heightPt` points. Null with
   * `error` set when there is no display.
   */
  virtual std::unique_ptr<HostWindow> OpenWindow(const std::string& title, int widthPt,
                                                 int heightPt, std::string& error) const = 0;

protected:
  ~DrawingInterface() = default;
};

/** Raised whenever the interface above changes. */
inline constexpr int kDrawingInterfaceVersion = 2;

/** The library's one exported function: its interface, or null for another version. */
using DrawingEntryProc = const DrawingInterface* (*)(int version);
inline constexpr const char* kDrawingEntryName = "VelmDrawingInterface";

} // namespace velmtool
