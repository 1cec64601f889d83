#pragma once
// How the host program drives one plug-in instance: open it at a rate and channel count, set
// parameters as a host does (from text in the parameter's units), render float blocks, and save
// or restore its state.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmtool {

/** Command-line names of the five parameters, in parameter index order. */
inline constexpr const char* kParamOptionNames[] = {"amount", "area", "mix", "volume", "bypass"};
inline constexpr int kNumParamOptions = 5;

class PluginHost {
public:
  virtual ~PluginHost() = default;

  /** Creates and initialises the instance at `sampleRate` Hz for 1 (mono) or 2 channels. */
  virtual bool Open(double sampleRate, int nChannels, std::string& error) = 0;

  /**
   * Sets parameter `paramIdx` (0..4) from text in its own units, the way a host sends a value
   * typed by the user. Returns false with `error` set when the instance refuses it.
   */
  virtual bool SetParamFromText(int paramIdx, const std::string& text, std::string& error) = 0;

  /** The parameter's current plain value. */
  virtual double GetParamValue(int paramIdx) = 0;

  /** The parameter's range in its own units, so a caller can say how it clamped a value. */
  virtual void GetParamRange(int paramIdx, double& minValue, double& maxValue) = 0;

  /** Renders nFrames frames; `in` and `out` hold one pointer per channel given to Open. */
  virtual void Render(const float* const* in, float* const* out, int nFrames) = 0;

  /** The saved state's data bytes. */
  virtual bool GetState(std::vector<uint8_t>& bytes, std::string& error) = 0;
  /** Restores saved state data bytes. */
  virtual bool SetState(const std::vector<uint8_t>& bytes, std::string& error) = 0;
};

/** The host the commands use (the built plug-in, or the module given with --module). */
std::unique_ptr<PluginHost> MakePluginHost(const std::string& modulePath);

} // namespace velmtool
