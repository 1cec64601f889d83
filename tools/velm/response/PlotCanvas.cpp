#include "PlotCanvas.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cctype>

#include "NumberText.h"

namespace velmtool {

namespace {

// Big enough for any screen or page, small enough that a typo does not fill the memory.
constexpr int kMinPlotSide = 100;
constexpr int kMaxPlotSide = 8000;

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

} // namespace

bool PlotFileTypeFor(const std::string& path, PlotFileType& type, std::string& error) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  const std::string ext = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                              ? ""
                              : Lower(path.substr(dot + 1));
  if (ext == "png")
    type = PlotFileType::kPng;
  else if (ext == "svg")
    type = PlotFileType::kSvg;
  else if (ext == "pdf")
    type = PlotFileType::kPdf;
  else {
    error = "--plot '" + path + "': the extension chooses the format; use .png, .svg or .pdf";
    return false;
  }
  return true;
}

bool ParsePlotSize(const std::string& text, int& width, int& height, std::string& error) {
  const size_t x = text.find('x');
  if (x == std::string::npos || !ParseWholeNumber(text.substr(0, x), width) ||
      !ParseWholeNumber(text.substr(x + 1), height)) {
    error = "--size: '" + text + "' is not WIDTHxHEIGHT (for example 800x500)";
    return false;
  }
  if (std::min(width, height) < kMinPlotSide || std::max(width, height) > kMaxPlotSide) {
    error = "--size " + text + ": each side must be " + std::to_string(kMinPlotSide) + ".." +
            std::to_string(kMaxPlotSide);
    return false;
  }
  return true;
}

PlotCanvas::PlotCanvas(PlotFileType type, int width, int height)
    : mType(type), mWidth(width), mHeight(height) {
  switch (type) {
  case PlotFileType::kPng:
    mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    break;
  case PlotFileType::kSvg:
    mSurface = cairo_svg_surface_create_for_stream(AppendBytes, &mBytes, width, height);
    break;
  case PlotFileType::kPdf:
    mSurface = cairo_pdf_surface_create_for_stream(AppendBytes, &mBytes, width, height);
    // A fixed date, so the same plot gives the same bytes.
    cairo_pdf_surface_set_metadata(mSurface, CAIRO_PDF_METADATA_CREATE_DATE,
                                   "2000-01-01T00:00:00Z");
    break;
  }
  mContext = cairo_create(mSurface);
}

PlotCanvas::~PlotCanvas() {
  cairo_destroy(mContext);
  cairo_surface_destroy(mSurface);
}

bool PlotCanvas::Save(OutputFile& file, std::string& error) {
  const std::string& path = file.Path();
  cairo_surface_flush(mSurface);
  if (mType == PlotFileType::kPng)
    cairo_surface_write_to_png_stream(mSurface, AppendBytes, &mBytes);
  else
    cairo_surface_finish(mSurface);
  if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS) {
    error = "cannot draw '" + path + "': " + cairo_status_to_string(cairo_surface_status(mSurface));
    return false;
  }
  return file.WriteAll(mBytes.data(), mBytes.size(), error) && file.Commit(error);
}

} // namespace velmtool
