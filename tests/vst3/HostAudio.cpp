#include "HostAudio.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace velmhost {

using namespace juce;

namespace {

struct Audio {
  int sampleRate = 0;
  int nChannels = 0;
  std::vector<float> samples; // interleaved
};

bool ReadWav(const std::string& path, Audio& audio) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return false;
  audio.sampleRate = info.samplerate;
  audio.nChannels = info.channels;
  audio.samples.resize(static_cast<size_t>(info.frames * info.channels));
  const sf_count_t got = sf_readf_float(file, audio.samples.data(), info.frames);
  sf_close(file);
  return got == info.frames;
}

bool WriteWav(const std::string& path, const Audio& audio) {
  SF_INFO info{};
  info.samplerate = audio.sampleRate;
  info.channels = audio.nChannels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  const sf_count_t frames = static_cast<sf_count_t>(audio.samples.size()) / audio.nChannels;
  const bool ok = sf_writef_float(file, audio.samples.data(), frames) == frames;
  return sf_close(file) == 0 && ok;
}

/** Processes `audio` in place through `instance`, in blocks, with samples of type T. */
template <typename T>
void ProcessAll(AudioPluginInstance& instance, Audio& audio, int blockSize) {
  const int nCh = audio.nChannels;
  const int frames = static_cast<int>(audio.samples.size()) / nCh;
  AudioBuffer<T> buffer(nCh, blockSize);
  MidiBuffer midi;
  for (int start = 0; start < frames; start += blockSize) {
    const int n = std::min(blockSize, frames - start);
    buffer.setSize(nCh, n, false, false, true);
    for (int ch = 0; ch < nCh; ++ch)
      for (int i = 0; i < n; ++i)
        buffer.setSample(ch, i, static_cast<T>(audio.samples[(start + i) * nCh + ch]));
    instance.processBlock(buffer, midi);
    for (int ch = 0; ch < nCh; ++ch)
      for (int i = 0; i < n; ++i)
        audio.samples[(start + i) * nCh + ch] = static_cast<float>(buffer.getSample(ch, i));
  }
}

} // namespace

std::unique_ptr<AudioPluginInstance> LoadInstance(const String& bundle, const String& className,
                                                  double sampleRate, int blockSize) {
  VST3PluginFormat format;
  OwnedArray<PluginDescription> types;
  format.findAllTypesForFile(types, bundle);
  for (const PluginDescription* d : types)
    if (d->name == className) {
      String error;
      auto instance = format.createInstanceFromDescription(*d, sampleRate, blockSize, error);
      if (!instance)
        std::fprintf(stderr, "cannot create %s: %s\n", d->name.toRawUTF8(), error.toRawUTF8());
      return instance;
    }
  std::fprintf(stderr, "no class %s in %s\n", className.toRawUTF8(), bundle.toRawUTF8());
  return nullptr;
}

void SetParameters(AudioPluginInstance& instance, const std::map<int, float>& sets) {
  const auto& params = instance.getParameters();
  for (const auto& [index, value] : sets)
    if (index >= 0 && index < params.size()) params[index]->setValue(value);
}

int Render(const String& bundle, const String& className, const std::string& in,
           const std::string& out, const RenderOptions& options) {
  Audio audio;
  if (!ReadWav(in, audio)) {
    std::fprintf(stderr, "cannot read %s\n", in.c_str());
    return 1;
  }
  const int blockSize = std::max(1, options.blockSize);
  auto instance = LoadInstance(bundle, className, audio.sampleRate, blockSize);
  if (!instance) return 1;
  if (instance->getTotalNumInputChannels() != audio.nChannels) {
    std::fprintf(stderr, "%s has %d channels, the class %d\n", in.c_str(), audio.nChannels,
                 instance->getTotalNumInputChannels());
    return 1;
  }
  if (options.doublePrecision) {
    if (!instance->supportsDoublePrecisionProcessing()) {
      std::fprintf(stderr, "no double precision processing\n");
      return 1;
    }
    instance->setProcessingPrecision(AudioProcessor::doublePrecision);
  }
  instance->prepareToPlay(audio.sampleRate, blockSize);
  SetParameters(*instance, options.sets);
  if (options.bypass && instance->getBypassParameter())
    instance->getBypassParameter()->setValue(1.f);
  // The values reach the processor with the first block, as velm render's do.
  if (options.doublePrecision)
    ProcessAll<double>(*instance, audio, blockSize);
  else
    ProcessAll<float>(*instance, audio, blockSize);
  instance->releaseResources();
  if (!WriteWav(out, audio)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

int StateRoundTrip(const String& bundle, const String& className,
                   const std::map<int, float>& sets) {
  constexpr int kBlock = 512;
  auto first = LoadInstance(bundle, className, kSampleRate, kBlock);
  auto second = LoadInstance(bundle, className, kSampleRate, kBlock);
  if (!first || !second) return 1;
  first->prepareToPlay(kSampleRate, kBlock);
  SetParameters(*first, sets);
  // One block carries the values to the processor, whose state is what is saved.
  Audio silence{
      static_cast<int>(kSampleRate), first->getTotalNumInputChannels(),
      std::vector<float>(static_cast<size_t>(kBlock) * first->getTotalNumInputChannels())};
  ProcessAll<float>(*first, silence, kBlock);
  MemoryBlock saved;
  first->getStateInformation(saved);

  second->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
  MemoryBlock again;
  second->getStateInformation(again);
  std::printf("state|%zu|%s\n", saved.getSize(), saved == again ? "identical" : "different");
  const auto& a = first->getParameters();
  const auto& b = second->getParameters();
  for (int i = 0; i < a.size() && i < b.size(); ++i)
    std::printf("value|%d|%.6f|%.6f\n", i, a[i]->getValue(), b[i]->getValue());
  return 0;
}

} // namespace velmhost
