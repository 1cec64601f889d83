// The drawing library's implementation of its interface, and its one exported entry point.

#include "DrawingInterface.h"
#include "EditorHostWindow.h"
#include "HarmonicPlot.h"
#include "PicturePng.h"
#include "ResponsePlot.h"

namespace velmtool {

namespace {

// Uses one canvas per call. draw fills it, and Finish turns it into the file's bytes or an error;
// Finish's result is the answer.
template <typename Chart, typename Draw>
bool DrawChart(PlotFileType type, int width, int height, const Chart& chart, const Draw& draw,
               std::string& bytes, std::string& error) {
  PlotCanvas canvas(type, width, height);
  draw(canvas, chart);
  return canvas.Finish(bytes, error);
}

// Holds no state, so the single static instance the entry point hands out can serve every caller.
class Drawing final : public DrawingInterface {
public:
  bool DrawResponseChart(PlotFileType type, int width, int height, const ResponseChart& chart,
                         std::string& bytes, std::string& error) const override {
    return DrawChart(type, width, height, chart, velmtool::DrawResponseChart, bytes, error);
  }
  bool DrawHarmonicChart(PlotFileType type, int width, int height, const HarmonicChart& chart,
                         std::string& bytes, std::string& error) const override {
    return DrawChart(type, width, height, chart, velmtool::DrawHarmonicChart, bytes, error);
  }
  bool EncodePng(const std::vector<uint32_t>& pixels, int widthPx, int heightPx,
                 std::vector<uint8_t>& png) const override {
    return velmtool::EncodePng(pixels, widthPx, heightPx, png);
  }
  std::unique_ptr<HostWindow> OpenWindow(const std::string& title, int widthPt, int heightPt,
                                         std::string& error) const override {
    return EditorHostWindow::Open(title, widthPt, heightPt, error);
  }
};

} // namespace

} // namespace velmtool

// Has extern "C" and default visibility so that dlsym finds it under the plain name
// kDrawingEntryName, even when the library's other symbols are hidden.
extern "C" __attribute__((visibility("default"))) const velmtool::DrawingInterface*
VelmDrawingInterface(int version) {
  // A function-local static, built on the first call and kept until the program ends, so the
  // pointer returned stays valid.
  static const velmtool::Drawing drawing;
  // Any other version gets null, so a loader built against another interface refuses the library
  // instead of calling into it.
  return version == velmtool::kDrawingInterfaceVersion ? &drawing : nullptr;
}
