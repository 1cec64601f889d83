// velm response: the settled small-signal gain of the plug-in at chosen settings, measured by
// running sine tones through fresh instances, printed as a table and, with --plot, drawn as a
// chart. --sweep measures one curve per value of a parameter; --harmonics measures the 2nd to 5th
// harmonics of a louder sine instead. Table and chart come from the same measurement.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "DrawingLoader.h"
#include "HarmonicChart.h"
#include "JsonOutput.h"
#include "ModuleOption.h"
#include "NumberText.h"
#include "OutputFile.h"
#include "ParamOptions.h"
#include "PlotFile.h"
#include "ResponseChart.h"
#include "ResponseSession.h"

namespace velmtool {

namespace {

constexpr double kDefaultSampleRate = 48000.0; // Hz
// The rates a host may run at; beyond them a measurement means nothing or takes hours.
constexpr double kMinSampleRate = 1000.0;   // Hz
constexpr double kMaxSampleRate = 768000.0; // Hz
// The lowest tone measured: the fit spans whole periods, so lower ones take ever longer (days
// for 1e-9 Hz) and lie far below anything audible.
constexpr double kMinFreqHz = 1.0;
// When the rate is low, ParseArgs quietly drops those of these defaults that lie above half the
// rate instead of failing.
constexpr const char* kDefaultFrequencies[] = {"20", "100", "1000", "10000"}; // Hz
constexpr const char* kDefaultPlotSize = "800x500";
// The chart spans the audible band, or up to half the rate when that is lower.
constexpr double kChartMinHz = 20.0;
constexpr double kChartMaxHz = 20000.0;
constexpr int kChartPointsPerOctave = 12;
constexpr const char* kDefaultToneHz = "1000";
constexpr const char* kDefaultLevelDbfs = "-6";
constexpr double kMinLevelDbfs = -60.0;
constexpr double kMaxLevelDbfs = 0.0;

constexpr const char* kResponseFooter = R"(Examples:
  velm response --amount 6 --freq 100 1000 10000
  velm response --sweep amount=0,2.5,5,7.5,10 --plot response.png
  velm response --harmonics --level -6 --tone 1000 --sweep area=0,50,100 --plot harmonics.svg)";

// The raw option text that CLI fills in. Nothing is parsed until the callback runs, so every error
// can quote the text the user typed.
struct ResponseArgs {
  ParamOptions params;
  std::string modulePath;
  std::string rateText = FormatNumber(kDefaultSampleRate);
  std::vector<std::string> freqTexts{std::begin(kDefaultFrequencies),
                                     std::end(kDefaultFrequencies)};
  std::string sweepText;
  std::string plotPath;
  std::string sizeText = kDefaultPlotSize;
  bool harmonics = false;
  bool json = false;
  std::string toneText = kDefaultToneHz;
  std::string levelText = kDefaultLevelDbfs;
  // Kept so ParseArgs can tell frequencies the user gave from the defaults that freqTexts starts
  // with.
  CLI::Option* freqOption = nullptr;
};

// The checked numbers ParseArgs derives from ResponseArgs. plotType, width and height are set only
// when --plot is given, and toneHz and levelDbfs only with --harmonics.
struct ResponseRequest {
  double sampleRate = 0.0;
  std::vector<double> freqs;
  Sweep sweep;
  PlotFileType plotType = PlotFileType::kPng;
  int width = 0, height = 0;
  double toneHz = 0.0;
  double levelDbfs = 0.0;
};

bool ParseFrequency(const std::string& option, const std::string& text, double sampleRate,
                    double& freq, std::string& error) {
  if (!ParseNumber(text, freq)) {
    error = option + ": '" + text + "' is not a number";
    return false;
  }
  // Half the rate is allowed here. At 48000 Hz, 24000 passes and 24001 fails.
  if (freq < kMinFreqHz || freq > sampleRate / 2) {
    error = option + " " + text + " is outside " + FormatNumber(kMinFreqHz) + ".." +
            FormatNumber(sampleRate / 2) + " Hz (at most half the rate)";
    return false;
  }
  return true;
}

// Everything is checked before the first measurement, so a bad option costs nothing and writes
// nothing.
bool ParseArgs(const ResponseArgs& args, ResponseRequest& request, std::string& error) {
  if (!args.params.Check(error)) return false;
  if (!ParseNumber(args.rateText, request.sampleRate)) {
    error = "--rate: '" + args.rateText + "' is not a sample rate in Hz";
    return false;
  }
  if (request.sampleRate < kMinSampleRate || request.sampleRate > kMaxSampleRate) {
    error = "--rate " + args.rateText + " is outside " + FormatNumber(kMinSampleRate) + ".." +
            FormatNumber(kMaxSampleRate) + " Hz";
    return false;
  }
  // count() tells whether --freq appeared at all. Without it, freqTexts still holds the four
  // defaults.
  const bool freqsGiven = args.freqOption && args.freqOption->count() > 0;
  for (const std::string& text : args.freqTexts) {
    double freq = 0.0;
    // The default frequencies stop at half a low rate; frequencies the user gives must fit.
    if (!freqsGiven && ParseNumber(text, freq) && freq > request.sampleRate / 2) continue;
    if (!ParseFrequency("--freq", text, request.sampleRate, freq, error)) return false;
    request.freqs.push_back(freq);
  }
  if (!args.sweepText.empty() && !ParseSweep(args.sweepText, request.sweep, error)) return false;
  if (!args.plotPath.empty()) {
    if (!PlotFileTypeFor(args.plotPath, request.plotType, error) ||
        !ParsePlotSize(args.sizeText, request.width, request.height, error))
      return false;
    // The chart starts at 20 Hz and ends at the lower of 20 kHz and half the rate, so its top must
    // lie more than one octave above its start, above 40 Hz.
    if (!args.harmonics && std::min(kChartMaxHz, request.sampleRate / 2) <= 2 * kChartMinHz) {
      error = "--rate " + args.rateText + " is too low to plot a response from 20 Hz";
      return false;
    }
  }
  if (!args.harmonics) return true;
  if (!ParseFrequency("--tone", args.toneText, request.sampleRate, request.toneHz, error))
    return false;
  // ParseFrequency admits exactly half the rate, but the tone must lie strictly below it.
  if (request.toneHz >= request.sampleRate / 2) {
    error = "--tone " + args.toneText + " must lie below half the rate";
    return false;
  }
  // 0 dBFS is full scale, which RunHarmonics turns into amplitude 1. The level range is -60..0.
  if (!ParseNumber(args.levelText, request.levelDbfs) || request.levelDbfs < kMinLevelDbfs ||
      request.levelDbfs > kMaxLevelDbfs) {
    error = "--level: '" + args.levelText + "' is not a level of " + FormatNumber(kMinLevelDbfs) +
            ".." + FormatNumber(kMaxLevelDbfs) + " dBFS";
    return false;
  }
  return true;
}

// The settings all curves share, and each curve's own label.
std::string CommonSettings(const ResponseSession& session) {
  std::string text;
  for (int i = 0; i < kNumParams; ++i)
    if (i != session.SweepOf().paramIdx)
      text += (text.empty() ? "" : ", ") + DescribeParam(i, session.Values(0)[i]);
  return text;
}

std::string CurveLabel(const ResponseSession& session, int curve) {
  const int swept = session.SweepOf().paramIdx;
  // Without a sweep, the single curve's label lists all the settings. With a sweep, it names only
  // the swept parameter's value for that curve.
  return swept < 0 ? CommonSettings(session) : DescribeParam(swept, session.Values(curve)[swept]);
}

// A computed frequency, rounded to what a reader cares about (0.01 Hz), not its last bits.
std::string FormatHz(double hz) {
  constexpr double kHundredths = 100.0;
  // For example, a harmonic at 3 × 333.3333 Hz is 999.9999 Hz, which prints as 1000.
  return FormatNumber(std::round(hz * kHundredths) / kHundredths);
}

std::string RateText(double sampleRate) {
  return FormatNumber(sampleRate / 1000.0) + " kHz";
}

void PrintColumnsHeader(const ResponseSession& session, const char* first, const char* single) {
  std::printf("%14s", first);
  // Without a sweep there is one column headed by `single`. With a sweep there is one column per
  // curve, headed by its label. The widths match ColumnWidth, so the numbers line up under their
  // headings.
  if (session.SweepOf().paramIdx < 0) std::printf(" %10s", single);
  for (int c = 0; session.SweepOf().paramIdx >= 0 && c < session.NCurves(); ++c)
    std::printf(" %14s", CurveLabel(session, c).c_str());
  std::printf("\n");
}

int ColumnWidth(const ResponseSession& session) {
  return session.SweepOf().paramIdx < 0 ? 10 : 14;
}

// The measurement's conditions as JSON: rate, every parameter's value and, for a sweep, which
// parameter takes which values (one per curve, in curve order).
Json SessionJson(const ResponseSession& session) {
  Json settings = Json::object();
  for (int i = 0; i < kNumParams; ++i)
    if (i != session.SweepOf().paramIdx) settings[kParamTable[i].symbol] = session.Values(0)[i];
  Json document{{"sampleRate", session.SampleRate()}, {"settings", settings}};
  if (const int swept = session.SweepOf().paramIdx; swept >= 0) {
    Json values = Json::array();
    for (int c = 0; c < session.NCurves(); ++c)
      values.push_back(session.Values(c)[swept]);
    document["sweep"] = {{"parameter", kParamTable[swept].symbol}, {"values", values}};
  }
  return document;
}

// Not a number (a level too low to measure) is null in JSON.
Json NumberOrNull(double value) {
  // Used for both gains and harmonic levels. Infinities also become null, since JSON has no number
  // for them.
  return std::isfinite(value) ? Json(value) : Json(nullptr);
}

// Writes the drawn chart and reports it (in the table's form; JSON names it in the document).
bool SavePlot(const std::string& bytes, OutputFile& file, int nCurves, bool json,
              std::string& error) {
  // Commit runs only when every byte was written. A failed write returns before Commit is reached.
  if (!file.WriteAll(bytes.data(), bytes.size(), error) || !file.Commit(error)) return false;
  if (!json)
    std::printf("wrote %s (%d %s)\n", file.Path().c_str(), nCurves,
                nCurves == 1 ? "setting" : "settings");
  return true;
}

// The chart's bytes from the drawing library; false with `error` naming the plot.
template <typename Chart>
bool DrawPlot(bool (DrawingInterface::*draw)(PlotFileType, int, int, const Chart&, std::string&,
                                             std::string&) const,
              const ResponseRequest& request, const Chart& chart, const OutputFile& file,
              std::string& bytes, std::string& error) {
  std::string reason;
  // If LoadDrawing fails, its own message stays in `error`. Only the draw method's `reason` gets
  // the plot's path put in front of it.
  const DrawingInterface* drawing = LoadDrawing(error);
  if (!drawing) return false;
  // Calls whichever member the caller passed, so one function draws both the response chart and
  // the harmonic chart.
  if ((drawing->*draw)(request.plotType, request.width, request.height, chart, bytes, reason))
    return true;
  error = "cannot draw '" + file.Path() + "': " + reason;
  return false;
}

bool RunResponse(const ResponseArgs& args, const ResponseRequest& request, ResponseSession& session,
                 OutputFile& plotFile, std::string& error) {
  // At 32000 Hz the chart ends at 16000 Hz, and at 48000 Hz it ends at 20000 Hz.
  const double maxChartHz = std::min(kChartMaxHz, request.sampleRate / 2);
  std::vector<double> chartFreqs;
  if (!args.plotPath.empty()) {
    // The chart points, 12 per octave from 20 Hz, are joined by every table frequency inside the
    // chart's span, so the drawn curve passes through the printed values. Sort and unique keep the
    // x values ascending, with no repeats.
    chartFreqs = ChartFrequencies(kChartMinHz, maxChartHz, kChartPointsPerOctave);
    for (double freq : request.freqs)
      if (freq >= kChartMinHz && freq <= maxChartHz) chartFreqs.push_back(freq);
    std::sort(chartFreqs.begin(), chartFreqs.end());
    chartFreqs.erase(std::unique(chartFreqs.begin(), chartFreqs.end()), chartFreqs.end());
  }
  // One measurement serves both the table and the chart: the union of their frequencies, sorted
  // and without duplicates, which gainAt's binary search needs.
  std::vector<double> measured = chartFreqs;
  measured.insert(measured.end(), request.freqs.begin(), request.freqs.end());
  std::sort(measured.begin(), measured.end());
  measured.erase(std::unique(measured.begin(), measured.end()), measured.end());
  std::vector<std::vector<double>> gainsDb;
  if (!session.MeasureGains(measured, gainsDb, error)) return false;
  // lower_bound lands exactly on the frequency, because every frequency looked up is in
  // `measured`. The resulting index picks the matching entry of each curve's gains.
  const auto gainAt = [&](int curve, double freq) {
    return gainsDb[curve]
                  [std::lower_bound(measured.begin(), measured.end(), freq) - measured.begin()];
  };

  Json document;
  if (args.json) {
    document = SessionJson(session);
    Json rows = Json::array();
    for (double freq : request.freqs) {
      Json gains = Json::array();
      for (int c = 0; c < session.NCurves(); ++c)
        gains.push_back(NumberOrNull(gainAt(c, freq)));
      rows.push_back({{"frequencyHz", freq}, {"gainsDb", gains}});
    }
    document["response"] = rows;
  } else if (session.SweepOf().paramIdx < 0)
    std::printf("response at %s Hz: %s\n", FormatNumber(request.sampleRate).c_str(),
                CommonSettings(session).c_str());
  else
    std::printf("response at %s Hz: %s; %s swept\n", FormatNumber(request.sampleRate).c_str(),
                CommonSettings(session).c_str(), kParamTable[session.SweepOf().paramIdx].symbol);
  if (!args.json) PrintColumnsHeader(session, "frequency (Hz)", "gain (dB)");
  // With --json the loop runs over an empty list, so no table rows are printed and the JSON
  // document is the only output.
  for (double freq : args.json ? std::vector<double>{} : request.freqs) {
    std::printf("%14s", FormatNumber(freq).c_str());
    for (int c = 0; c < session.NCurves(); ++c)
      std::printf(" %+*.2f", ColumnWidth(session), gainAt(c, freq));
    std::printf("\n");
  }
  if (args.plotPath.empty()) {
    if (args.json) PrintJson(document);
    return true;
  }

  ResponseChart chart;
  chart.title = "VELM frequency response";
  chart.subtitle = "Small-signal gain at " + RateText(request.sampleRate);
  // With a sweep, the legend names only the swept value, so the shared settings go into the
  // subtitle. Without a sweep, the single legend entry already holds them.
  if (session.SweepOf().paramIdx >= 0) chart.subtitle += " \u00b7 " + CommonSettings(session);
  chart.freqs = chartFreqs;
  chart.minFreqHz = kChartMinHz;
  chart.maxFreqHz = maxChartHz;
  for (int c = 0; c < session.NCurves(); ++c) {
    ResponseCurve curve{CurveLabel(session, c), {}};
    for (double freq : chartFreqs)
      curve.gainsDb.push_back(gainAt(c, freq));
    chart.curves.push_back(curve);
  }
  std::string bytes;
  // The chart is drawn into memory first and written to the file only if drawing succeeds.
  if (!DrawPlot(&DrawingInterface::DrawResponseChart, request, chart, plotFile, bytes, error) ||
      !SavePlot(bytes, plotFile, session.NCurves(), args.json, error))
    return false;
  // The JSON document is printed only after the plot is saved, so it can name the file. A failure
  // before this point prints no document.
  if (args.json) {
    document["plot"] = plotFile.Path();
    PrintJson(document);
  }
  return true;
}

bool RunHarmonics(const ResponseArgs& args, const ResponseRequest& request,
                  ResponseSession& session, OutputFile& plotFile, std::string& error) {
  // Converts dBFS to a linear amplitude: -6 dBFS gives about 0.501 of full scale.
  const double amplitude = std::pow(10.0, request.levelDbfs / 20.0);
  std::vector<HarmonicLevels> levels;
  if (!session.MeasureHarmonicLevels(request.toneHz, amplitude, levels, error)) return false;
  const std::string tone =
      FormatNumber(request.toneHz) + " Hz sine at " + FormatNumber(request.levelDbfs) + " dBFS";
  if (!args.json)
    std::printf(
        "harmonics of a %s, %s Hz: %s%s\n", tone.c_str(), FormatNumber(request.sampleRate).c_str(),
        CommonSettings(session).c_str(),
        session.SweepOf().paramIdx < 0
            ? ""
            : (std::string("; ") + kParamTable[session.SweepOf().paramIdx].symbol + " swept")
                  .c_str());
  if (!args.json) PrintColumnsHeader(session, "harmonic", "level (dBc)");
  Json document = SessionJson(session), rows = Json::array();
  HarmonicChart chart;
  for (int c = 0; c < session.NCurves(); ++c)
    chart.series.push_back({CurveLabel(session, c), {}});
  for (int h = 2; h <= kMaxHarmonic; ++h) {
    if (!args.json)
      std::printf("%14s", (HarmonicName(h) + " " + FormatHz(h * request.toneHz) + " Hz").c_str());
    Json levelsDbc = Json::array();
    for (int c = 0; c < session.NCurves(); ++c) {
      // harmonics[h - 2] holds the 2nd harmonic at index 0. A negative level marks one too low to
      // measure; it becomes NaN, which prints as "-" in the table and null in JSON.
      const double level = levels[c].harmonics[h - 2];
      // Level relative to the fundamental in dB: a harmonic at 1/100 of the fundamental gives -40
      // dBc.
      const double dbc = level < 0.0 ? NAN : iplug::GainToDb(level / levels[c].fundamental);
      chart.series[c].levelsDbc.push_back(dbc);
      levelsDbc.push_back(NumberOrNull(dbc));
      // The chart series and the JSON rows are filled even when only the table is printed, so the
      // table, JSON and chart always hold the same values.
      if (args.json) continue;
      if (std::isnan(dbc))
        std::printf(" %*s", ColumnWidth(session), "-");
      else
        std::printf(" %*.2f", ColumnWidth(session), dbc);
    }
    rows.push_back(
        {{"harmonic", h}, {"frequencyHz", h * request.toneHz}, {"levelsDbc", levelsDbc}});
    if (!args.json) std::printf("\n");
  }
  document["toneHz"] = request.toneHz;
  document["levelDbfs"] = request.levelDbfs;
  document["harmonics"] = rows;
  if (args.plotPath.empty()) {
    if (args.json) PrintJson(document);
    return true;
  }
  chart.title = "VELM harmonics of a " + tone;
  chart.subtitle = "Level relative to the fundamental at " + RateText(request.sampleRate);
  if (session.SweepOf().paramIdx >= 0) chart.subtitle += " \u00b7 " + CommonSettings(session);
  std::string bytes;
  if (!DrawPlot(&DrawingInterface::DrawHarmonicChart, request, chart, plotFile, bytes, error) ||
      !SavePlot(bytes, plotFile, session.NCurves(), args.json, error))
    return false;
  if (args.json) {
    document["plot"] = plotFile.Path();
    PrintJson(document);
  }
  return true;
}

} // namespace

void SetUpResponse(CLI::App& app) {
  // The options write into `args` while the command line is parsed, and the callback reads it
  // later. The shared pointer copied into the lambda keeps it alive after this function returns.
  auto args = std::make_shared<ResponseArgs>();
  CLI::App* cmd = app.add_subcommand(
      "response", "Settled small-signal gain in dB at chosen frequencies, or harmonics; plots");
  args->params.AddTo(*cmd);
  cmd->add_option("--rate", args->rateText, "sample rate, Hz")
      ->type_name("HZ")
      ->default_str(args->rateText);
  // The option handle is kept so ParseArgs can ask whether --freq was given.
  args->freqOption = cmd->add_option("--freq", args->freqTexts,
                                     "frequencies of the table, Hz (default 20 100 1000 "
                                     "10000)")
                         ->type_name("F");
  cmd->add_option("--sweep", args->sweepText,
                  "one curve per value of a parameter, e.g. amount=0,2.5,5,7.5,10")
      ->type_name("NAME=V1,V2,...");
  cmd->add_option("--plot", args->plotPath, "also draw the result into a .png, .svg or .pdf")
      ->type_name("FILE");
  cmd->add_option("--size", args->sizeText, "plot size, pixels (points for SVG and PDF)")
      ->type_name("WxH")
      ->default_str(args->sizeText);
  cmd->add_flag("--json", args->json, "print one JSON document instead of the table");
  cmd->add_flag("--harmonics", args->harmonics,
                "levels of the 2nd to 5th harmonics of a sine instead of the response");
  cmd->add_option("--tone", args->toneText, "frequency of the sine for --harmonics, Hz")
      ->type_name("HZ")
      ->default_str(args->toneText);
  cmd->add_option("--level", args->levelText, "level of the sine for --harmonics, dBFS")
      ->type_name("DBFS")
      ->default_str(args->levelText);
  AddModuleOption(*cmd, args->modulePath);
  cmd->footer(kResponseFooter);
  cmd->callback([args] {
    std::string error;
    ResponseRequest request;
    // Usage errors exit with their own code, before anything is loaded, opened or measured.
    if (!ParseArgs(*args, request, error)) return Fail(error, kExitUsage);
    WarnAboutSweepRange(request.sweep);
    // The plot's path and the library that draws it are checked before anything is measured.
    OutputFile plotFile;
    // The drawing library and the output file are checked before the session is prepared, so a bad
    // path or a missing library fails before any measuring starts.
    if (!args->plotPath.empty() &&
        (!LoadDrawing(error) || !plotFile.Open(args->plotPath, error, "the plot")))
      return Fail(error);
    ResponseSession session(args->params, args->modulePath, request.sampleRate, request.sweep);
    if (!session.Prepare(error)) return Fail(error);
    // --harmonics replaces the response measurement rather than adding to it. Both runs share the
    // same session, sweep and plot file.
    const bool ok = args->harmonics ? RunHarmonics(*args, request, session, plotFile, error)
                                    : RunResponse(*args, request, session, plotFile, error);
    if (!ok) Fail(error);
  });
}

} // namespace velmtool
