/*
 * Times two VST3 classes in one JUCE host. CompareSpeed loads both through LoadInstance, prepares
 * each one and gives it one second of seeded noise. It then takes the best of several runs of
 * TimeBlocks, which times only the processBlock calls. Results are printed as seconds, multiples
 * of real time, and the ratio of the first class's time to the second's.
 */
#include "HostBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>

#include "HostAudio.h"

namespace velmhost {

namespace {

using namespace juce;

constexpr int kBlock = 512;

/** Seconds of processing `nBlocks` blocks of `signal` (copied in before each block). */
double TimeBlocks(AudioPluginInstance& instance, const AudioBuffer<float>& signal, int nBlocks) {
  AudioBuffer<float> buffer(signal.getNumChannels(), kBlock);
  MidiBuffer midi;
  double seconds = 0.0;
  for (int b = 0; b < nBlocks; ++b) {
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
      buffer.copyFrom(ch, 0, signal, ch, (b * kBlock) % (signal.getNumSamples() - kBlock), kBlock);
    const auto start = std::chrono::steady_clock::now();
    instance.processBlock(buffer, midi);
    // Only processBlock is timed; copying the input in is left out.
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return seconds;
}

} // namespace

int CompareSpeed(const String& bundle, const String& className, const String& peerBundle,
                 const String& peerClass, int seconds, int runs) {
  std::unique_ptr<AudioPluginInstance> instances[2] = {
      LoadInstance(bundle, className, kSampleRate, kBlock),
      LoadInstance(peerBundle, peerClass, kSampleRate, kBlock)};
  if (!instances[0] || !instances[1]) return 1;
  // For example, 10 s gives 10 × 48000 / 512 = 937.5, which truncates to 937 blocks. The result is
  // never less than 1.
  const int nBlocks = std::max(1, static_cast<int>(seconds * kSampleRate / kBlock));
  double best[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  // VELM at a mid drive, as in the other format's comparison; the peer at its defaults.
  constexpr float kMidAmount = 0.5f;
  // Parameter 0 of the first class is set to 0.5 normalized. The second class keeps its defaults.
  SetParameters(*instances[0], {{0, kMidAmount}});
  // The fixed seed makes the noise the same on every run of the program.
  Random random(1);
  for (int i = 0; i < 2; ++i) {
    instances[i]->prepareToPlay(kSampleRate, kBlock);
    const int nCh = instances[i]->getTotalNumInputChannels();
    AudioBuffer<float> signal(nCh, static_cast<int>(kSampleRate));
    for (int ch = 0; ch < nCh; ++ch)
      for (int s = 0; s < signal.getNumSamples(); ++s)
        signal.setSample(ch, s, 0.5f * (random.nextFloat() - 0.5f));
    for (int run = 0; run < runs; ++run)
      best[i] = std::min(best[i], TimeBlocks(*instances[i], signal, nBlocks));
  }
  const String names[2] = {className, peerClass};
  std::printf("== VST3 in a JUCE host: %d s of noise at %.0f Hz, %d-frame blocks, best of %d\n",
              seconds, kSampleRate, kBlock, runs);
  for (int i = 0; i < 2; ++i)
    std::printf("%-34s %8.3f s processing (%.0fx real time)\n", names[i].toRawUTF8(), best[i],
                seconds / best[i]);
  // A ratio above 1 means the first class took longer than the second.
  std::printf("%s / %s time ratio: %.3f\n", className.toRawUTF8(), peerClass.toRawUTF8(),
              best[0] / best[1]);
  return 0;
}

} // namespace velmhost
