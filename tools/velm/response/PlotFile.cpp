/*
 * Turns the --plot path and the --size text into a file type and a page size. On any input it
 * cannot accept, it writes a message to `error` and returns false. The type comes from the text
 * after the last dot, compared without regard to case. The size is two whole numbers split at the
 * first 'x', each held within the side limits.
 */
#include "PlotFile.h"

#include <algorithm>
#include <cctype>

#include "NumberText.h"

namespace velmtool {

namespace {

// Big enough for any screen or page, small enough that a typo does not fill the memory.
constexpr int kMinPlotSide = 100;
constexpr int kMaxPlotSide = 8000;

// Lowers the text one byte at a time. The cast to unsigned char keeps std::tolower defined for
// bytes above 127.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

} // namespace

bool PlotFileTypeFor(const std::string& path, PlotFileType& type, std::string& error) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a directory name, so "out.d/plot" has no extension. An
  // empty extension falls through to the error.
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
  // Splits at the first 'x', so "800x500" gives 800 and 500, while "800x500x2" hands "500x2" to
  // the height's parser.
  const size_t x = text.find('x');
  if (x == std::string::npos || !ParseWholeNumber(text.substr(0, x), width) ||
      !ParseWholeNumber(text.substr(x + 1), height)) {
    error = "--size: '" + text + "' is not WIDTHxHEIGHT (for example 800x500)";
    return false;
  }
  // The smaller side is checked against the minimum and the larger against the maximum, which
  // bounds both: 50x500 fails on 50, and 900x9000 fails on 9000.
  if (std::min(width, height) < kMinPlotSide || std::max(width, height) > kMaxPlotSide) {
    error = "--size " + text + ": each side must be " + std::to_string(kMinPlotSide) + ".." +
            std::to_string(kMaxPlotSide);
    return false;
  }
  return true;
}

} // namespace velmtool
