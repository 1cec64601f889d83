#pragma once
// Loading a class of a VST3 bundle through JUCE, rendering files and moving state between
// instances.

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <string>

namespace velmhost {

constexpr double kSampleRate = 48000.0;

/** The class named `className` of the bundle, created by JUCE's VST3 hosting; null with a message.
 */
std::unique_ptr<juce::AudioPluginInstance> LoadInstance(const juce::String& bundle,
                                                        const juce::String& className,
                                                        double sampleRate, int blockSize);

/** Sets host-side parameters (by JUCE's parameter index) to normalized values. */
void SetParameters(juce::AudioPluginInstance& instance, const std::map<int, float>& sets);

struct RenderOptions {
  bool doublePrecision = false;
  bool bypass = false; // the host's bypass parameter on
  int blockSize = 512;
  std::map<int, float> sets;
  std::string presetFile; // a .vstpreset loaded after the sets, when given
};

/** Loads a .vstpreset file into `instance` through JUCE's preset file reader; false with a
 * message when the file cannot be read or the instance refuses it. */
bool LoadPresetFile(juce::AudioPluginInstance& instance, const std::string& path);

/** Loads a .vstpreset file into a new instance and prints "value|INDEX|PLAIN" for each value of
 * the state the component then holds. */
int PresetValues(const juce::String& bundle, const juce::String& className,
                 const std::string& presetFile);

/** Renders IN into a 32-bit float WAV at IN's rate, with the parameters set before the start. */
int Render(const juce::String& bundle, const juce::String& className, const std::string& in,
           const std::string& out, const RenderOptions& options);

/** Saves an instance's state with the parameters set, restores it into a new one and compares. */
int StateRoundTrip(const juce::String& bundle, const juce::String& className,
                   const std::map<int, float>& sets);

} // namespace velmhost
