#pragma once
// A drawing surface for a plot file: PNG, SVG or PDF (Cairo). The drawing is kept in memory and
// handed over whole as the file's bytes.

#include <string>

#include "PlotFile.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace velmtool {

class PlotCanvas {
public:
  PlotCanvas(PlotFileType type, int width, int height);
  ~PlotCanvas();
  PlotCanvas(const PlotCanvas&) = delete;
  PlotCanvas& operator=(const PlotCanvas&) = delete;

  cairo_t* Context() const { return mContext; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }

  /** Finishes the drawing into the file's `bytes`. False with `error` saying why. Once only. */
  bool Finish(std::string& bytes, std::string& error);

private:
  PlotFileType mType;
  int mWidth, mHeight;
  std::string mBytes; // what the vector surfaces have streamed so far
  cairo_surface_t* mSurface = nullptr;
  cairo_t* mContext = nullptr;
};

} // namespace velmtool
