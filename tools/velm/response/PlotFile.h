#pragma once
// The plot file a command line asks for: its type, from the extension, and its size.

#include <string>

namespace velmtool {

enum class PlotFileType { kPng, kSvg, kPdf };

/** The type named by `path`'s extension; false with `error` for any other extension. */
bool PlotFileTypeFor(const std::string& path, PlotFileType& type, std::string& error);

/** Reads "WxH" (whole pixels, or points for SVG and PDF). */
bool ParsePlotSize(const std::string& text, int& width, int& height, std::string& error);

} // namespace velmtool
