// A command-line VST3 host on JUCE's hosting code, for tests: loads a bundle's classes through
// JUCE and reports what that host sees and does.
//   describe BUNDLE                       classes and parameters
//   render BUNDLE CLASS IN OUT [--double] [--block N] [--bypass] [--set INDEX=NORMALIZED]...
//                                          [--preset FILE.vstpreset]
//   preset BUNDLE CLASS FILE.vstpreset    the parameters after loading a preset file
//   midblock BUNDLE CLASS PARAM VALUE OFFSET   a change inside one block against a split block
//   state BUNDLE CLASS [--set INDEX=NORMALIZED]...   a state into a new instance
//   editor BUNDLE CLASS                   the editor in a window, then a drag of its grip
//   bench BUNDLE CLASS PEER_BUNDLE PEER_CLASS SECONDS   processing time against a peer's

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "HostAudio.h"
#include "HostBench.h"
#include "HostEditor.h"
#include "HostProcess.h"

using namespace juce;

namespace {

int Usage() {
  std::fprintf(
      stderr,
      "usage: velm_vst3_host describe|render|midblock|state|preset|editor|bench BUNDLE ...\n");
  return 2;
}

/** --set INDEX=NORMALIZED pairs from the arguments. */
std::map<int, float> ParseSets(const std::vector<std::string>& args) {
  std::map<int, float> sets;
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--set") {
      const std::string& pair = args[i + 1];
      const size_t eq = pair.find('=');
      if (eq != std::string::npos)
        sets[std::atoi(pair.substr(0, eq).c_str())] = std::strtof(pair.c_str() + eq + 1, nullptr);
    }
  return sets;
}

bool HasFlag(const std::vector<std::string>& args, const char* flag) {
  for (const std::string& a : args)
    if (a == flag) return true;
  return false;
}

std::string Option(const std::vector<std::string>& args, const char* name, const char* fallback) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return fallback;
}

int Describe(const String& bundle) {
  VST3PluginFormat format;
  OwnedArray<PluginDescription> types;
  format.findAllTypesForFile(types, bundle);
  if (types.isEmpty()) {
    std::fprintf(stderr, "no classes in %s\n", bundle.toRawUTF8());
    return 1;
  }
  for (const PluginDescription* d : types) {
    std::printf("class|%s|%s|%s|%d|%d\n", d->name.toRawUTF8(), d->manufacturerName.toRawUTF8(),
                d->category.toRawUTF8(), d->numInputChannels, d->numOutputChannels);
    String error;
    auto instance = format.createInstanceFromDescription(*d, 48000.0, 512, error);
    if (!instance) {
      std::fprintf(stderr, "cannot create %s: %s\n", d->name.toRawUTF8(), error.toRawUTF8());
      return 1;
    }
    const AudioProcessorParameter* bypass = instance->getBypassParameter();
    for (AudioProcessorParameter* p : instance->getParameters()) {
      std::printf("param|%s|%d|%s|%s|%d|%.6f|%s|%s|%s|%s\n", d->name.toRawUTF8(),
                  p->getParameterIndex(), p->getName(64).toRawUTF8(), p->getLabel().toRawUTF8(),
                  p->getNumSteps(), p->getDefaultValue(), p->getText(0.f, 64).toRawUTF8(),
                  p->getText(1.f, 64).toRawUTF8(), p->getText(p->getDefaultValue(), 64).toRawUTF8(),
                  p == bypass ? "bypass" : "-");
    }
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  const String bundle = File::getCurrentWorkingDirectory().getChildFile(argv[2]).getFullPathName();
  const std::vector<std::string> args(argv + 3, argv + argc);
  ScopedJuceInitialiser_GUI juce;

  if (command == "describe") return Describe(bundle);
  if (args.empty()) return Usage();
  const String className = args[0];
  if (command == "render" && args.size() >= 3) {
    velmhost::RenderOptions options;
    options.doublePrecision = HasFlag(args, "--double");
    options.bypass = HasFlag(args, "--bypass");
    options.blockSize = std::atoi(Option(args, "--block", "512").c_str());
    options.sets = ParseSets(args);
    options.presetFile = Option(args, "--preset", "");
    return velmhost::Render(bundle, className, args[1], args[2], options);
  }
  if (command == "midblock" && args.size() >= 4)
    return velmhost::MidBlock(bundle, className, std::atoi(args[1].c_str()),
                              std::strtod(args[2].c_str(), nullptr), std::atoi(args[3].c_str()));
  if (command == "preset" && args.size() >= 2)
    return velmhost::PresetValues(bundle, className, args[1]);
  if (command == "state") return velmhost::StateRoundTrip(bundle, className, ParseSets(args));
  if (command == "editor") return velmhost::EditorInWindow(bundle, className);
  constexpr int kBenchRuns = 3;
  if (command == "bench" && args.size() >= 4)
    return velmhost::CompareSpeed(
        bundle, className,
        File::getCurrentWorkingDirectory().getChildFile(args[1]).getFullPathName(), args[2],
        std::max(1, std::atoi(args[3].c_str())), kBenchRuns);
  return Usage();
}
