// The host program on the module boundary, run as a subprocess: validate (passing, and failing
// cleanly for missing or broken modules), describe, and render with saved state.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "AudioFiles.h"
#include "ModuleInstance.h"
#include "Subprocess.h"

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using velmtest::ProcessResult;
using velmtest::RunProcess;
using velmtest::TempDir;

namespace {

// Splits the tool's output at newlines with getline, so text ending in a newline gives no empty
// last entry and back() is the last printed line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Runs the tool built at VELM_TOOL_PATH as a child process with these arguments, capturing its
// exit code, stdout and stderr.
ProcessResult Velm(const std::vector<std::string>& args) {
  return RunProcess(VELM_TOOL_PATH, args);
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector rather
// than an error.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The ofstream is a temporary, so it is closed and flushed at the end of this statement, before
// any later command reads the file.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Builds interleaved 48 kHz float WAV data of 6000 frames (0.125 s). i / nChannels is the frame
// index, so every channel of a frame holds the same sample: with 2 channels, i = 0 and 1 both get
// sin(0), and i = 2 and 3 get 0.5 sin(0.05).
velmtest::AudioData Tone(int nChannels) {
  velmtest::AudioData data{48000, nChannels, SF_FORMAT_WAV | SF_FORMAT_FLOAT, {}};
  for (int i = 0; i < 6000 * nChannels; ++i)
    data.samples.push_back(0.5f * std::sin(0.05f * static_cast<float>(i / nChannels)));
  return data;
}

} // namespace

// Without --module the default module is checked. Every line but the last must start with "ok   ",
// and the summary must count exactly those lines: 41 output lines means "40 passed, 0 failed".
TEST(HostCli, ValidatePassesEveryCheck) {
  const ProcessResult r = Velm({"validate"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_GT(lines.size(), 40u);
  EXPECT_THAT(lines.back(), AllOf(HasSubstr(" passed, 0 failed"),
                                  StartsWith(std::to_string(lines.size() - 1) + " passed")));
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    EXPECT_THAT(lines[i], StartsWith("ok   "));
}

// A module that cannot load stops validation after its first check: one FAIL line naming the path,
// then the summary, and exit code 1.
TEST(HostCli, ValidateFailsCleanlyWithoutAModule) {
  const ProcessResult r = Velm({"validate", "--module", "/nonexistent"});
  EXPECT_EQ(r.exitCode, 1);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_THAT(lines[0], AllOf(StartsWith("FAIL module loads"), HasSubstr("/nonexistent")));
  EXPECT_EQ(lines[1], "0 passed, 1 failed");
}

// Each broken module must fail its specific check, exit with 1 rather than a crash status, and
// also fail the later instance check.
TEST(HostCli, ValidateReportsBrokenModulesAsFailedChecks) {
  struct Case {
    const char* path;
    const char* failure;
  } cases[] = {
      {BROKEN_MODULE_PATH, "FAIL exports the seven entry points: missing ACFRegisterPlugin"},
      {FAILING_MODULE_PATH, "FAIL ACFRegisterPlugin describes the module: answered -20004"}};
  for (const Case& c : cases) {
    const ProcessResult r = Velm({"validate", "--module", c.path});
    EXPECT_EQ(r.exitCode, 1) << c.path; // a failure, not a crash
    EXPECT_THAT(r.out, HasSubstr(c.failure));
    EXPECT_THAT(Lines(r.out).back(), HasSubstr(" failed"));
    EXPECT_THAT(r.out, HasSubstr("FAIL module can make instances"));
  }
}

// The text form lists the registration and each parameter row; --json must start with the module
// object; a missing module goes to stderr with the "velm: " prefix.
TEST(HostCli, DescribeTellsWhatAHostLearns) {
  const ProcessResult text = Velm({"describe"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  for (const char* part :
       {"effect " VELM_BUNDLE_ID, "category: 0x40", "manufacturer: Orvalen", "version: 1.0.0",
        "create procedure 0: instance", "23  private data, 8 bytes", "AudioSuite type code: IEA2",
        "\"\"  Master Bypass  bool  0  0  2  discrete  automatable  \"bypass\"",
        "\"4\"  Volume  double  0  0.5  128  continuous  automatable  \"0.00dB\""})
    EXPECT_THAT(text.out, HasSubstr(part));

  const ProcessResult json = Velm({"describe", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  EXPECT_THAT(json.out, StartsWith("{\"module\": "));
  EXPECT_THAT(json.out, HasSubstr("\"id\": \"" VELM_BUNDLE_ID "\""));
  EXPECT_THAT(json.out, HasSubstr("{\"identifier\": \"5\", \"name\": \"Bypass\", \"kind\": "
                                  "\"int\", \"default\": 1"));

  const ProcessResult missing = Velm({"describe", "--module", "/nonexistent"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_THAT(missing.err, AllOf(StartsWith("velm: "), HasSubstr("/nonexistent")));
}

// Chunk values are in the order Amount, Area, Mix, Volume, Bypass. The restored state is applied
// first and --mix 50 then replaces only the third value, so {10, 80, 100, -6, 1} is saved as {10,
// 80, 50, -6, 1}.
TEST(HostCli, RenderRestoresStateAppliesOptionsAfterItAndSavesIt) {
  TempDir dir;
  ASSERT_TRUE(velmtest::WriteAudio(dir / "in.wav", Tone(2)));
  WriteBytes(dir / "state", ChunkBytes({10, 80, 100, -6, 1}));

  // The state, then --mix 50 over it.
  const ProcessResult withState =
      Velm({"render", dir / "in.wav", dir / "a.wav", "--state", dir / "state", "--mix", "50",
            "--save-state", dir / "saved"});
  ASSERT_EQ(withState.exitCode, 0) << withState.err;
  EXPECT_EQ(ReadBytes(dir / "saved"), ChunkBytes({10, 80, 50, -6, 1}));

  // The same settings from the command line alone sound the same.
  const ProcessResult withOptions = Velm({"render", dir / "in.wav", dir / "b.wav", "--amount", "10",
                                          "--area", "80", "--mix", "50", "--volume", "-6"});
  ASSERT_EQ(withOptions.exitCode, 0) << withOptions.err;
  velmtest::AudioData a, b;
  ASSERT_TRUE(velmtest::ReadAudio(dir / "a.wav", a));
  ASSERT_TRUE(velmtest::ReadAudio(dir / "b.wav", b));
  EXPECT_EQ(a.samples, b.samples);

  // Nothing but the files asked for: no temporary names left behind.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"a.wav", "b.wav", "in.wav", "saved", "state"}));
}

// A missing --state file must fail before any output is written, so the directory still holds only
// the input.
TEST(HostCli, RenderRefusesAMissingStateFile) {
  TempDir dir;
  ASSERT_TRUE(velmtest::WriteAudio(dir / "in.wav", Tone(1)));
  const ProcessResult r =
      Velm({"render", dir / "in.wav", dir / "out.wav", "--state", dir / "missing"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_THAT(r.err, AllOf(StartsWith("velm: "), HasSubstr("missing")));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.wav"}));
}
