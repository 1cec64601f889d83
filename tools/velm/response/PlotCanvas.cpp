/*
 * Wraps a cairo surface of the chosen file type together with a drawing context on it. SVG and PDF
 * surfaces stream their bytes into a member string as cairo writes them, while PNG is encoded into
 * that same string only when Finish is called. Finish must come after all drawing, and it hands
 * over either the collected bytes or cairo's error text.
 */
#include "PlotCanvas.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <utility>

namespace velmtool {

namespace {

// Stream callback that appends each chunk cairo emits to the std::string passed as the closure; it
// never reports a failure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

} // namespace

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

bool PlotCanvas::Finish(std::string& bytes, std::string& error) {
  cairo_surface_flush(mSurface);
  // An image surface needs an explicit PNG encode, while finishing a vector surface writes its
  // remaining output through the stream.
  if (mType == PlotFileType::kPng)
    cairo_surface_write_to_png_stream(mSurface, AppendBytes, &mBytes);
  else
    cairo_surface_finish(mSurface);
  if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(cairo_surface_status(mSurface));
    return false;
  }
  bytes = std::move(mBytes);
  return true;
}

} // namespace velmtool
