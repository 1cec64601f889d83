/*
 * Builds an LV2 instance's inline display: MakeResponseDisplay joins the frequencies, a style and
 * a callback into an InlineDisplay. On the display's thread, that callback (Measure) copies the
 * live instance's settings into a separate mono instance and measures one sine tone per frequency
 * there. The live instance is only read, never run.
 */
#include "LV2ResponseDisplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "PlugIdentity.h"
#include "PlugSeam.h"
#include "ToneResponse.h"

namespace velmlv2 {

namespace {

constexpr int kNumPoints = 40; // measured frequencies, evenly spaced in log frequency
constexpr double kMinHz = 20.0;
constexpr double kMaxHz = 20000.0;
constexpr double kMaxShareOfRate = 0.45; // stays below the Nyquist frequency
constexpr double kMinDb = -12.0;         // the picture's bottom and top edges
constexpr double kMaxDb = 24.0;
constexpr double kAspect = 0.5; // height / width
constexpr int kBlockFrames = 512;

// Spans 40 points from 20 Hz to min(20 kHz, 0.45 × rate). At 44.1 kHz the top is 19845 Hz; at 48
// kHz it is capped at 20000 Hz. The geometric midpoint of the full span is √(20 × 20000) ≈ 632 Hz.
std::vector<double> Frequencies(double sampleRate) {
  const double top = std::min(kMaxHz, kMaxShareOfRate * sampleRate);
  std::vector<double> freqs(kNumPoints);
  for (int i = 0; i < kNumPoints; ++i)
    freqs[i] = kMinHz * std::pow(top / kMinHz, i / (kNumPoints - 1.0));
  return freqs;
}

/** The gains of a fresh mono instance with `plug`'s settings. The display's
 * thread. */
void Measure(iplug::IPlugLV2& plug, std::span<const double> freqsHz, std::span<double> gainsDb) {
  const plugid::Variant* mono = plugid::VariantWithChannels(1);
  std::unique_ptr<iplug::IPlugAPI> probe(MakePlug(iplug::InstanceInfo{}));
  const double rate = plug.GetSampleRate();
  // On any failure the curve is drawn flat at 0 dB rather than left absent.
  if (!mono || !probe || !probe->Instantiate(rate, *mono, nullptr)) {
    std::fill(gainsDb.begin(), gainsDb.end(), 0.0);
    return;
  }
  // Each value is set and then announced with OnParamChange, in parameter index order, so the
  // probe processes with the instance's current settings.
  for (int i = 0; i < plug.NParams(); ++i) {
    probe->GetParam(i)->Set(plug.GetParam(i)->Value());
    probe->OnParamChange(i);
  }
  std::array<float, kBlockFrames> in{}, out{};
  const auto nControls = static_cast<uint32_t>(plug.NParams());
  probe->ConnectPort(nControls, in.data()); // the mono variant: in, then out
  probe->ConnectPort(nControls + 1, out.data());
  const iplug::MonoRenderer render = [&](const double* x, double* y, int n) {
    // The port buffers hold 512 frames, so longer requests run in chunks: n = 1200 runs 512, then
    // 512, then 176.
    for (int done = 0; done < n; done += kBlockFrames) {
      const int m = std::min(kBlockFrames, n - done);
      for (int k = 0; k < m; ++k)
        in[k] = static_cast<float>(x[done + k]);
      probe->Run(static_cast<uint32_t>(m));
      for (int k = 0; k < m; ++k)
        y[done + k] = out[k];
    }
  };
  iplug::ToneSettings settings;
  settings.blockFrames = kBlockFrames;
  for (size_t f = 0; f < freqsHz.size(); ++f) {
    probe->Activate(); // each tone starts from rest, as in a fresh instance
    gainsDb[f] = iplug::GainToDb(iplug::MeasureToneGain(render, rate, freqsHz[f], settings));
  }
}

} // namespace

std::unique_ptr<InlineDisplay> MakeResponseDisplay(iplug::IPlugLV2& plug,
                                                   const LV2InlineDisplayQueue* queue) {
  std::vector<double> freqs = Frequencies(plug.GetSampleRate());
  // The right edge is the last measured frequency. It is read before freqs is moved into the
  // display.
  const ResponseImageStyle style{
      plugid::kPanelRgb, plugid::kAccentRgb, plugid::kInkDimRgb, kMinDb, kMaxDb, kMinHz,
      freqs.back()};
  auto display = std::make_unique<InlineDisplay>(
      [&plug](std::span<const double> freqsHz, std::span<double> gainsDb) {
        Measure(plug, freqsHz, gainsDb);
      },
      style, std::move(freqs), kAspect);
  display->SetQueue(queue);
  return display;
}

} // namespace velmlv2
