// velm response: the settled small-signal gain of the plug-in at chosen settings, measured by
// running sine tones through fresh instances, printed as a table.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "ModuleInstance.h"
#include "ModuleOption.h"
#include "NumberText.h"
#include "ParamOptions.h"
#include "ToneResponse.h"

namespace velmtool {

namespace {

constexpr double kDefaultSampleRate = 48000.0; // Hz
// The rates a host may run at; beyond them a measurement means nothing or takes hours.
constexpr double kMinSampleRate = 1000.0;   // Hz
constexpr double kMaxSampleRate = 768000.0; // Hz
// The lowest tone measured: the fit spans whole periods, so lower ones take ever longer (days
// for 1e-9 Hz) and lie far below anything audible.
constexpr double kMinFreqHz = 1.0;
constexpr const char* kDefaultFrequencies[] = {"20", "100", "1000", "10000"}; // Hz

struct ResponseArgs {
  ParamOptions params;
  std::string modulePath;
  std::string rateText = FormatNumber(kDefaultSampleRate);
  std::vector<std::string> freqTexts{std::begin(kDefaultFrequencies),
                                     std::end(kDefaultFrequencies)};
};

bool ParseArgs(const ResponseArgs& args, double& sampleRate, std::vector<double>& freqs,
               std::string& error) {
  if (!args.params.Check(error)) return false;
  if (!ParseNumber(args.rateText, sampleRate)) {
    error = "--rate: '" + args.rateText + "' is not a sample rate in Hz";
    return false;
  }
  if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
    error = "--rate " + args.rateText + " is outside " + FormatNumber(kMinSampleRate) + ".." +
            FormatNumber(kMaxSampleRate) + " Hz";
    return false;
  }
  for (const std::string& text : args.freqTexts) {
    double freq = 0.0;
    if (!ParseNumber(text, freq)) {
      error = "--freq: '" + text + "' is not a number";
      return false;
    }
    if (freq < kMinFreqHz || freq > sampleRate / 2) {
      error = "--freq " + text + " is outside " + FormatNumber(kMinFreqHz) + ".." +
              FormatNumber(sampleRate / 2) + " Hz (at most half the rate)";
      return false;
    }
    freqs.push_back(freq);
  }
  return true;
}

// A fresh instance at the settings, feeding the tone to a mono instance.
bool OpenInstance(const ResponseArgs& args, double sampleRate, bool warn,
                  std::unique_ptr<hostkit::ModuleInstance>& host, std::string& error) {
  host = std::make_unique<hostkit::ModuleInstance>(args.modulePath);
  return host->Open(sampleRate, 1, error) && args.params.ApplyTo(*host, warn, error);
}

bool PrintResponse(const ResponseArgs& args, double sampleRate, const std::vector<double>& freqs,
                   std::string& error) {
  std::unique_ptr<hostkit::ModuleInstance> host;
  if (!OpenInstance(args, sampleRate, true, host, error)) return false;
  std::string settings;
  for (int i = 0; i < kNumParams; ++i)
    settings += std::string(i ? ", " : "") + kParamTable[i].symbol + " " +
                FormatNumber(host->GetParamValue(i));
  std::printf("response at %s Hz: %s\n", FormatNumber(sampleRate).c_str(), settings.c_str());
  std::printf("%14s %10s\n", "frequency (Hz)", "gain (dB)");

  for (double freq : freqs) {
    if (!OpenInstance(args, sampleRate, false, host, error)) return false;
    std::vector<float> in, out;
    const MonoRenderer render = [&](const double* x, double* y, int n) {
      in.assign(x, x + n);
      out.resize(n);
      const float* inPtr = in.data();
      float* outPtr = out.data();
      host->Render(&inPtr, &outPtr, n);
      std::copy(out.begin(), out.end(), y);
    };
    const double gainDb = GainToDb(MeasureToneGain(render, sampleRate, freq));
    std::printf("%14s %+10.2f\n", FormatNumber(freq).c_str(), gainDb);
  }
  return true;
}

} // namespace

void SetUpResponse(CLI::App& app) {
  auto args = std::make_shared<ResponseArgs>();
  CLI::App* cmd =
      app.add_subcommand("response", "Settled small-signal gain in dB at chosen frequencies");
  args->params.AddTo(*cmd);
  cmd->add_option("--rate", args->rateText, "sample rate, Hz")
      ->type_name("HZ")
      ->default_str(args->rateText);
  cmd->add_option("--freq", args->freqTexts, "frequencies, Hz (default 20 100 1000 10000)")
      ->type_name("F");
  AddModuleOption(*cmd, args->modulePath);
  cmd->callback([args] {
    std::string error;
    double sampleRate = 0.0;
    std::vector<double> freqs;
    if (!ParseArgs(*args, sampleRate, freqs, error)) return Fail(error, kExitUsage);
    if (!PrintResponse(*args, sampleRate, freqs, error)) return Fail(error);
  });
}

} // namespace velmtool
