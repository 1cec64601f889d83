// Validator checks of the render callback: several rates, block sizes and channel counts with
// finite output for finite input, the host's master bypass, and rendering without allocation.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "AllocationCounter.h"
#include "ModuleInstance.h"
#include "ValidateChecks.h"

namespace velmtool {

namespace {

// ValidateRendering runs each rate in both mono and stereo.
constexpr double kRates[] = {44100, 48000, 96000, 192000}; // Hz
constexpr int kBlockSizes[] = {1, 64, 511, 512, 513, 4096};
// Longer than the instance's channel buffers: goes through in slices.
constexpr int kLongBlock = 20000;

/** Float buffers for up to two channels; the input a loud test signal, the output poisoned. */
struct Buffers {
  // out(in) copies in, so both hold nChannels vectors of maxFrames; the pointer arrays are filled
  // afterwards, so they point into the final storage.
  explicit Buffers(int nChannels, int maxFrames)
      : in(static_cast<size_t>(nChannels), std::vector<float>(static_cast<size_t>(maxFrames))),
        out(in) {
    for (int ch = 0; ch < nChannels; ++ch) {
      inPtrs.push_back(in[static_cast<size_t>(ch)].data());
      outPtrs.push_back(out[static_cast<size_t>(ch)].data());
    }
  }
  /** Frames `start` onwards of a loud signal: sines near full scale plus noise. */
  void Fill(int nFrames, long start) {
    // The noise depends only on the frame index and channel, and the signed cast over 2^31 keeps
    // it in [-1, 1); samples therefore stay within 0.9 + 0.1, and refilling the same start repeats
    // the same input, which MasterBypass relies on.
    for (size_t ch = 0; ch < in.size(); ++ch)
      for (int i = 0; i < nFrames; ++i) {
        const long n = start + i;
        const uint32_t hash = static_cast<uint32_t>(n) * 2654435761u + static_cast<uint32_t>(ch);
        const double noise = static_cast<int32_t>(hash) / 2147483648.0;
        in[ch][static_cast<size_t>(i)] = static_cast<float>(
            0.9 * std::sin(0.031 * static_cast<double>(n) * (1.0 + ch)) + 0.1 * noise);
      }
  }
  // NaN marks every sample, so any sample Render leaves unwritten fails OutputFinite.
  void Poison(int nFrames) {
    for (auto& ch : out)
      std::fill(ch.begin(), ch.begin() + nFrames, NAN);
  }
  bool OutputFinite(int nFrames) const {
    for (const auto& ch : out)
      for (int i = 0; i < nFrames; ++i)
        if (!std::isfinite(ch[static_cast<size_t>(i)])) return false;
    return true;
  }
  std::vector<std::vector<float>> in, out;
  std::vector<float*> inPtrs, outPtrs;
};

/** Drives the processing hard: Amount 10, Area 100, Volume +18 dB. */
void DriveHard(hostkit::ModuleInstance& host) {
  for (const char* id : {"1", "2", "4"})
    host.Params().UpdateParameterNormalizedValue(id, 1.0, AAX_eUpdateSource_Unspecified);
}

std::string RateText(double rate) {
  char text[32];
  // %g drops trailing zeros: 44100 gives "44.1 kHz", 48000 gives "48 kHz".
  std::snprintf(text, sizeof text, "%g kHz", rate / 1000);
  return text;
}

std::string RenderSizes(const std::string& modulePath, double rate, int nChannels) {
  hostkit::ModuleInstance host(modulePath);
  std::string error;
  if (!host.Open(rate, nChannels, error)) return error;
  DriveHard(host);
  // 4096 is the largest entry in kBlockSizes.
  Buffers buffers(nChannels, 4096);
  // The position carries across blocks and both passes, so the input stays continuous; one pass
  // covers 5697 frames.
  long position = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int nFrames : kBlockSizes) {
      buffers.Fill(nFrames, position);
      buffers.Poison(nFrames);
      host.Render(buffers.inPtrs.data(), buffers.outPtrs.data(), nFrames);
      position += nFrames;
      if (!buffers.OutputFinite(nFrames))
        return "non-finite or unwritten output in a block of " + std::to_string(nFrames);
    }
  return "";
}

std::string MasterBypass(const std::string& modulePath) {
  // Both instances get the same settings and the first 256 frames; the twin then skips the 300
  // bypassed frames, so if the bypass froze the state, both give the same output from frame 556
  // on.
  hostkit::ModuleInstance bypassed(modulePath), twin(modulePath);
  std::string error;
  if (!bypassed.Open(48000, 2, error) || !twin.Open(48000, 2, error)) return error;
  DriveHard(bypassed);
  DriveHard(twin);
  // Buffers of 300 frames let the whole-vector comparison under the bypass cover exactly the 300
  // rendered frames.
  Buffers a(2, 300), b(2, 300);
  a.Fill(256, 0);
  b.Fill(256, 0);
  bypassed.Render(a.inPtrs.data(), a.outPtrs.data(), 256);
  twin.Render(b.inPtrs.data(), b.outPtrs.data(), 256);

  bypassed.Params().UpdateParameterNormalizedValue("", 1.0, AAX_eUpdateSource_Unspecified);
  a.Fill(300, 256);
  bypassed.Render(a.inPtrs.data(), a.outPtrs.data(), 300);
  if (a.out != a.in) return "the output is not the input while the master bypass is on";

  bypassed.Params().UpdateParameterNormalizedValue("", 0.0, AAX_eUpdateSource_Unspecified);
  a.Fill(256, 556);
  b.Fill(256, 556);
  bypassed.Render(a.inPtrs.data(), a.outPtrs.data(), 256);
  twin.Render(b.inPtrs.data(), b.outPtrs.data(), 256);
  // Only the 256 frames rendered in this last block are compared.
  for (size_t ch = 0; ch < a.out.size(); ++ch)
    if (!std::equal(a.out[ch].begin(), a.out[ch].begin() + 256, b.out[ch].begin()))
      return "the state advanced while the master bypass was on";
  return "";
}

std::string AllocationFree(const std::string& modulePath) {
  hostkit::ModuleInstance host(modulePath);
  std::string error;
  if (!host.Open(48000, 2, error)) return error;
  DriveHard(host);
  // The input is filled once, and every render reads from its frame 0.
  Buffers buffers(2, kLongBlock);
  buffers.Fill(kLongBlock, 0);
  long allocations = 0;
  // Short blocks, longer blocks that reset, one past the channel buffers, the master bypass.
  for (int nFrames : {64, 512, 513, 4096, kLongBlock, 1, 300}) {
    // Counting brackets only Render, so setup and parameter updates are not counted.
    hostkit::StartCountingAllocations();
    host.Render(buffers.inPtrs.data(), buffers.outPtrs.data(), nFrames);
    allocations += hostkit::StopCountingAllocations();
  }
  // A last render with the bypass on checks that the bypass path also allocates nothing.
  host.Params().UpdateParameterNormalizedValue("", 1.0, AAX_eUpdateSource_Unspecified);
  hostkit::StartCountingAllocations();
  host.Render(buffers.inPtrs.data(), buffers.outPtrs.data(), 512);
  allocations += hostkit::StopCountingAllocations();
  return allocations == 0 ? "" : std::to_string(allocations) + " allocations while rendering";
}

} // namespace

void ValidateRendering(ValidateContext& c) {
  for (double rate : kRates)
    for (int nChannels : {1, 2}) {
      const std::string why = RenderSizes(c.modulePath, rate, nChannels);
      c.report.Check("render " + RateText(rate) + (nChannels == 1 ? " mono" : " stereo") +
                         ", blocks 1, 64, 511, 512, 513, 4096: finite output",
                     why.empty(), why);
    }
  const std::string bypass = MasterBypass(c.modulePath);
  c.report.Check("host master bypass copies input to output and freezes the state", bypass.empty(),
                 bypass);
  const std::string allocations = AllocationFree(c.modulePath);
  c.report.Check("rendering allocates nothing (resets, slices and bypass included)",
                 allocations.empty(), allocations);
}

} // namespace velmtool
