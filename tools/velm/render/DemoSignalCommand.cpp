// velm demo-signal OUT: writes the demo material (a few bars of bass, chords and percussion)
// as a stereo 32-bit float WAV.

#include <memory>
#include <string>
#include <vector>

#include "AudioFile.h"
#include "Commands.h"
#include "DemoSignal.h"

namespace velmtool {

namespace {

constexpr int kDemoSampleRate = 48000; // Hz

bool WriteDemo(const std::string& path, std::string& error) {
  const std::vector<float> samples = MakeDemoSignal(kDemoSampleRate);
  AudioFileWriter writer;
  return writer.Open(path, kDemoSampleRate, kDemoChannels, OutputFormat{}, Existing::kReplace,
                     error) &&
         writer.Write(samples.data(), static_cast<int>(samples.size() / kDemoChannels), error) &&
         writer.Commit(error);
}

} // namespace

void SetUpDemoSignal(CLI::App& app) {
  auto outPath = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand("demo-signal", "Write the demo material as a stereo WAV");
  cmd->add_option("OUT", *outPath, "output file, 32-bit float WAV at 48 kHz")->required();
  cmd->callback([outPath] {
    std::string error;
    if (!WriteDemo(*outPath, error)) Fail(error);
  });
}

} // namespace velmtool
