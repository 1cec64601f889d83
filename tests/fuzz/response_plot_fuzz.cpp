// Fuzzes velm response past its parsing: the sweep, size and plot-type options as typed, then
// both charts drawn from whatever a measurement could hand over (any gains and levels, NaN and
// infinities included, labels of any bytes, up to the most curves a sweep allows) and written
// through the output files to /dev/null in the chosen type.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "HarmonicPlot.h"
#include "OutputFile.h"
#include "PlotCanvas.h"
#include "ResponsePlot.h"
#include "SweepOption.h"

namespace {

constexpr int kMaxCanvasSide = 300; // larger sizes parse, but are drawn this small to stay fast
constexpr double kLowestChartHz = 1.0;
constexpr double kHighestChartHz = 384000.0;
constexpr int kMaxPointsPerOctave = 48;
constexpr int kHarmonics = 4;

std::vector<std::string> Lines(const uint8_t* data, size_t size, size_t& used) {
  std::vector<std::string> lines(1);
  size_t i = 0;
  for (; i < size && lines.size() < 4; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else
      lines.back().push_back(static_cast<char>(data[i]));
  }
  lines.resize(4);
  used = i;
  return lines;
}

double Take(const uint8_t*& data, size_t& size) {
  double value = 0.0;
  const size_t n = std::min(sizeof value, size);
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t used = 0;
  const std::vector<std::string> lines = Lines(data, size, used);
  data += used;
  size -= used;
  std::string error;
  velmtool::Sweep sweep;
  const bool swept = velmtool::ParseSweep(lines[0], sweep, error);
  if (swept && (sweep.values.empty() || sweep.values.size() > velmtool::kMaxSweepValues))
    __builtin_trap();
  int width = 0, height = 0;
  if (!velmtool::ParsePlotSize(lines[1], width, height, error)) width = height = kMaxCanvasSide;
  velmtool::PlotFileType type = velmtool::PlotFileType::kPng;
  velmtool::PlotFileTypeFor(lines[2], type, error);
  const int nCurves = swept ? static_cast<int>(sweep.values.size()) : 1;
  const std::string label = lines[3];

  // A chart range as the command may choose it, then values of any kind.
  const double minHz = std::clamp(std::fabs(Take(data, size)), kLowestChartHz, 20.0);
  double maxHz = std::fabs(Take(data, size));
  maxHz = std::isfinite(maxHz) ? std::clamp(maxHz, 2 * minHz + 1, kHighestChartHz) : 20000.0;
  const int perOctave = 1 + static_cast<int>(size % kMaxPointsPerOctave);
  velmtool::ResponseChart response;
  response.title = label;
  response.subtitle = label + label;
  response.freqs = velmtool::ChartFrequencies(minHz, maxHz, perOctave);
  response.minFreqHz = minHz;
  response.maxFreqHz = maxHz;
  if (response.freqs.empty() || !std::is_sorted(response.freqs.begin(), response.freqs.end()))
    __builtin_trap();
  velmtool::HarmonicChart harmonics{label, label, {}};
  for (int c = 0; c < nCurves; ++c) {
    velmtool::ResponseCurve curve{swept ? sweep.values[c] : label, {}};
    for (size_t f = 0; f < response.freqs.size(); ++f)
      curve.gainsDb.push_back(size > 0 ? Take(data, size) : 0.0);
    response.curves.push_back(curve);
    velmtool::HarmonicSeries series{curve.label, {}};
    for (int h = 0; h < kHarmonics; ++h)
      series.levelsDbc.push_back(Take(data, size));
    harmonics.series.push_back(series);
  }

  width = std::min(width, kMaxCanvasSide);
  height = std::min(height, kMaxCanvasSide);
  for (int chart = 0; chart < 2; ++chart) {
    velmtool::OutputFile file;
    if (!file.Open("/dev/null", error)) __builtin_trap();
    velmtool::PlotCanvas canvas(type, width, height);
    if (chart == 0)
      velmtool::DrawResponseChart(canvas, response);
    else
      velmtool::DrawHarmonicChart(canvas, harmonics);
    std::string bytes;
    if (!canvas.Finish(bytes, error) || !file.WriteAll(bytes.data(), bytes.size(), error) ||
        !file.Commit(error))
      __builtin_trap();
  }
  return 0;
}
