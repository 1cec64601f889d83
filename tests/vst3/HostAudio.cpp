/*
 * Hosts one class of a VST3 bundle through JUCE for the tests. LoadInstance finds the class by
 * name and creates it, and Render, PresetValues and StateRoundTrip each start from it. Render
 * reads a WAV with libsndfile into interleaved floats and prepares the instance. It then applies
 * parameter sets, an optional preset and bypass, runs the audio through processBlock in blocks
 * with ProcessAll, and writes a float WAV. PresetValues captures the component's saved state in a
 * ByteSink on the stack and prints it as doubles. StateRoundTrip saves one instance's state after
 * one silent block, then restores that state into a second instance and compares them.
 */
#include "HostAudio.h"

#include <sndfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <vector>

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstcomponent.h"

namespace velmhost {

using namespace juce;

namespace {

/** A stream that collects what is written to it; lives on the stack. */
class ByteSink final : public Steinberg::IBStream {
public:
  // Every interface query is refused, so the component can only use the stream through the methods
  // below.
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override {
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }
  // The counts are fixed at 1 and nothing is ever freed, which fits an object that lives on the
  // stack.
  Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
  Steinberg::uint32 PLUGIN_API release() override { return 1; }
  // The sink cannot be read: it reports 0 bytes and kResultFalse.
  Steinberg::tresult PLUGIN_API read(void*, Steinberg::int32, Steinberg::int32* got) override {
    if (got) *got = 0;
    return Steinberg::kResultFalse;
  }
  Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 n,
                                      Steinberg::int32* wrote) override {
    const auto* p = static_cast<const uint8_t*>(buffer);
    // A negative length is treated as 0, so it appends nothing and reports 0 bytes written.
    bytes.insert(bytes.end(), p, p + std::max(n, 0));
    if (wrote) *wrote = std::max(n, 0);
    return Steinberg::kResultOk;
  }
  Steinberg::tresult PLUGIN_API seek(Steinberg::int64, Steinberg::int32,
                                     Steinberg::int64*) override {
    // Seeking is refused, so getState can only append. tell then reports how many bytes have been
    // collected.
    return Steinberg::kNotImplemented;
  }
  Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override {
    if (pos) *pos = static_cast<Steinberg::int64>(bytes.size());
    return Steinberg::kResultOk;
  }
  std::vector<uint8_t> bytes;
};

struct Audio {
  int sampleRate = 0;
  int nChannels = 0;
  std::vector<float> samples; // interleaved
};

// The buffer holds frames × channels floats; for example, 4800 stereo frames need 9600 floats. The
// function succeeds only when every frame was read.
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
  // The result of sf_close is checked as well, so a failure at close makes the write fail even
  // after every frame was written.
  return sf_close(file) == 0 && ok;
}

/** Processes `audio` in place through `instance`, in blocks, with samples of type T. */
template <typename T>
void ProcessAll(AudioPluginInstance& instance, Audio& audio, int blockSize) {
  const int nCh = audio.nChannels;
  // The last block is shorter: 1000 frames in 512-frame blocks become blocks of 512 and 488.
  // setSize keeps the buffer's memory rather than reallocating.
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
  // The first description whose name matches is returned, including when its creation fails. In
  // that case the result is null and a message is printed.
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

bool LoadPresetFile(AudioPluginInstance& instance, const std::string& path) {
  MemoryBlock bytes;
  if (!File(path).loadFileAsData(bytes)) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  // JUCE's preset file reader, reached through the instance's VST3 extensions.
  struct PresetLoader final : ExtensionsVisitor {
    explicit PresetLoader(const MemoryBlock& file) : file(file) {}
    // If the instance offers no VST3 client, this is never called. loaded then stays false and the
    // preset is reported as refused.
    void visitVST3Client(const VST3Client& client) override { loaded = client.setPreset(file); }
    const MemoryBlock& file;
    bool loaded = false;
  } loader(bytes);
  instance.getExtensions(loader);
  if (!loader.loaded) {
    std::fprintf(stderr, "the instance refused the preset file %s\n", path.c_str());
    return false;
  }
  return true;
}

int PresetValues(const String& bundle, const String& className, const std::string& presetFile) {
  constexpr int kBlock = 512;
  auto instance = LoadInstance(bundle, className, kSampleRate, kBlock);
  if (!instance) return 1;
  instance->prepareToPlay(kSampleRate, kBlock);
  if (!LoadPresetFile(*instance, presetFile)) return 1;
  // JUCE does not refresh its parameter objects after a preset file, so the values come from the
  // component itself: the state it now saves, one little-endian double per parameter.
  struct StateReader final : ExtensionsVisitor {
    void visitVST3Client(const VST3Client& client) override {
      auto* component = static_cast<Steinberg::Vst::IComponent*>(client.getIComponentPtr());
      ByteSink sink;
      if (component && component->getState(&sink) == Steinberg::kResultOk) bytes = sink.bytes;
    }
    std::vector<uint8_t> bytes;
  } reader;
  instance->getExtensions(reader);
  constexpr size_t kValueBytes = 8;
  // The state must be a whole number of 8-byte values; 24 bytes give three values. Empty state, or
  // state with a partial value, fails.
  if (reader.bytes.empty() || reader.bytes.size() % kValueBytes != 0) {
    std::fprintf(stderr, "no state from the component after the preset\n");
    return 1;
  }
  for (size_t i = 0; i < reader.bytes.size() / kValueBytes; ++i) {
    uint64_t bits = 0;
    for (size_t b = 0; b < kValueBytes; ++b)
      bits |= static_cast<uint64_t>(reader.bytes[i * kValueBytes + b]) << (8 * b);
    std::printf("value|%zu|%.17g\n", i, std::bit_cast<double>(bits));
  }
  return 0;
}

int Render(const String& bundle, const String& className, const std::string& in,
           const std::string& out, const RenderOptions& options) {
  Audio audio;
  if (!ReadWav(in, audio)) {
    std::fprintf(stderr, "cannot read %s\n", in.c_str());
    return 1;
  }
  // Any block size below 1 becomes 1.
  const int blockSize = std::max(1, options.blockSize);
  auto instance = LoadInstance(bundle, className, audio.sampleRate, blockSize);
  if (!instance) return 1;
  // The file's channel count must equal the instance's input channel count, because ProcessAll
  // uses one count for both.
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
    // The precision is chosen before prepareToPlay, so the instance is prepared at that precision.
    instance->setProcessingPrecision(AudioProcessor::doublePrecision);
  }
  instance->prepareToPlay(audio.sampleRate, blockSize);
  SetParameters(*instance, options.sets);
  // The preset is loaded after the sets, so its values win where both set the same parameter.
  if (!options.presetFile.empty() && !LoadPresetFile(*instance, options.presetFile)) return 1;
  // Bypass is applied only when the instance has a bypass parameter. Otherwise the audio is
  // processed normally.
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
  // Two separate instances are created, so the second can only get the first's values through the
  // saved state.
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

  // The second instance receives the state without prepareToPlay and without processing a block.
  second->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
  MemoryBlock again;
  second->getStateInformation(again);
  // The restored state is saved again and compared byte for byte with the first save.
  std::printf("state|%zu|%s\n", saved.getSize(), saved == again ? "identical" : "different");
  const auto& a = first->getParameters();
  const auto& b = second->getParameters();
  // Only indices present in both instances are printed, each with both normalized values.
  for (int i = 0; i < a.size() && i < b.size(); ++i)
    std::printf("value|%d|%.6f|%.6f\n", i, a[i]->getValue(), b[i]->getValue());
  return 0;
}

} // namespace velmhost
