#pragma once
// A drawing surface for a plot file: PNG, SVG or PDF by the file's extension (Cairo). The
// drawing is kept in memory and written out whole through an output file opened beforehand.

#include <string>

#include "OutputFile.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace velmtool {

enum class PlotFileType { kPng, kSvg, kPdf };

/** The type named by `path`'s extension; false with `error` for any other extension. */
bool PlotFileTypeFor(const std::string& path, PlotFileType& type, std::string& error);

/** Reads "WxH" (whole pixels, or points for SVG and PDF). */
bool ParsePlotSize(const std::string& text, int& width, int& height, std::string& error);

class PlotCanvas {
public:
  PlotCanvas(PlotFileType type, int width, int height);
  ~PlotCanvas();
  PlotCanvas(const PlotCanvas&) = delete;
  PlotCanvas& operator=(const PlotCanvas&) = delete;

  cairo_t* Context() const { return mContext; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }

  /** Finishes the drawing and writes and commits `file`. False with `error` naming the path. */
  bool Save(OutputFile& file, std::string& error);

private:
  PlotFileType mType;
  int mWidth, mHeight;
  std::string mBytes; // what the vector surfaces have streamed so far
  cairo_surface_t* mSurface = nullptr;
  cairo_t* mContext = nullptr;
};

} // namespace velmtool
