// What velm loads to start: the commands that draw nothing (the version, a render) load neither
// the drawing library nor Cairo and X11 through it; the commands that draw load it when they run,
// and say in one line when it is missing or broken, while the others go on without it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include "AudioFiles.h"
#include "Subprocess.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using velmtest::ProcessResult;
using velmtest::TempDir;

constexpr int kRate = 48000;
constexpr int kTenthSecond = kRate / 10;

// The libraries the dynamic loader initialised while `program` ran (LD_DEBUG=libs), dlopened
// ones included, and the run itself.
struct TracedRun {
  ProcessResult result;
  std::vector<std::string> libraries;

  bool Loaded(const std::string& name) const {
    for (const std::string& path : libraries)
      if (std::filesystem::path(path).filename().string().starts_with(name)) return true;
    return false;
  }
};

TracedRun RunTraced(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> envArgs{"LD_DEBUG=libs", program};
  envArgs.insert(envArgs.end(), args.begin(), args.end());
  TracedRun run{velmtest::RunProcess("/usr/bin/env", envArgs), {}};
  static const std::string kInit = "calling init: ";
  std::istringstream err(run.result.err);
  for (std::string line; std::getline(err, line);)
    if (const size_t at = line.find(kInit); at != std::string::npos)
      run.libraries.push_back(line.substr(at + kInit.size()));
  return run;
}

// The lines of stderr that are velm's own (LD_DEBUG lines start with a process id).
std::vector<std::string> VelmLines(const std::string& err) {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("velm")) lines.push_back(line);
  return lines;
}

class VelmStartup : public testing::Test {
protected:
  std::string ShortFile() {
    const std::string path = dir / "in.wav";
    velmtest::AudioData data{kRate, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                             std::vector<float>(2 * kTenthSecond, 0.25f)};
    EXPECT_TRUE(velmtest::WriteAudio(path, data));
    return path;
  }

  TempDir dir;
};

TEST_F(VelmStartup, CommandsThatDrawNothingLoadNoDrawingCode) {
  const std::string in = ShortFile();
  // describe and validate make view objects and ask their size: that opens no editor either.
  const std::vector<std::string> cases[] = {
      {"--version"},
      {"render", in, dir / "out.wav"},
      {"describe"},
      {"validate"},
  };
  for (const std::vector<std::string>& args : cases) {
    const TracedRun run = RunTraced(VELM_TOOL_PATH, args);
    const std::string what = args[0];
    EXPECT_EQ(run.result.exitCode, 0) << what << ": " << run.result.err.substr(0, 2000);
    ASSERT_FALSE(run.libraries.empty()) << what << ": no loader trace";
    for (const char* library : {"velm-drawing.so", "VELM-editor.so", "libcairo.so", "libX11.so"})
      EXPECT_FALSE(run.Loaded(library)) << what << " loaded " << library;
  }
}

TEST_F(VelmStartup, CommandsThatDrawLoadTheDrawingLibrary) {
  const TracedRun run = RunTraced(VELM_TOOL_PATH, {"editor", "--snapshot", dir / "editor.png"});
  EXPECT_EQ(run.result.exitCode, 0) << VelmLines(run.result.err).size();
  EXPECT_TRUE(run.Loaded("velm-drawing.so"));
  EXPECT_TRUE(run.Loaded("VELM-editor.so"));
  EXPECT_TRUE(std::filesystem::file_size(dir / "editor.png") > 0);
}

// velm copied into a folder of its own, without the library beside it, or with a broken one.
TEST_F(VelmStartup, MissingOrBrokenDrawingLibraryFailsOnlyTheCommandsThatDraw) {
  const std::string in = ShortFile();
  const std::filesystem::path bin = std::filesystem::path(dir.Path()) / "bin";
  std::filesystem::create_directories(bin);
  std::filesystem::copy_file(VELM_TOOL_PATH, bin / "velm");
  const std::string velm = bin / "velm";
  const std::filesystem::path library = std::filesystem::path(dir.Path()) / "lib/velm";

  for (const bool broken : {false, true}) {
    if (broken) {
      std::filesystem::create_directories(library);
      std::ofstream(library / "velm-drawing.so") << "not a library\n";
    }
    const std::string which = broken ? "broken" : "missing";
    struct Case {
      std::vector<std::string> args;
      const char* prefix; // of the one line; empty: the command succeeds
      std::string output; // not written by a failing command
    };
    const Case cases[] = {
        {{"response", "--plot", dir / "plot.png"},
         "velm: cannot load the drawing library",
         dir / "plot.png"},
        {{"editor", "--snapshot", dir / "editor.png"},
         "velm: editor: cannot load the drawing library",
         dir / "editor.png"},
        {{"render", in, dir / "out.wav"}, "", dir / "out.wav"},
        {{"describe"}, "", ""},
    };
    for (const Case& c : cases) {
      std::vector<std::string> args = c.args;
      args.insert(args.end(), {"--module", VELM_MODULE_PATH});
      const ProcessResult run = velmtest::RunProcess(velm, args);
      const std::string what = which + " " + c.args[0];
      if (*c.prefix) {
        EXPECT_EQ(run.exitCode, 1) << what;
        EXPECT_EQ(VelmLines(run.err).size(), 1u) << what << ": " << run.err;
        EXPECT_THAT(run.err, StartsWith(c.prefix)) << what;
        EXPECT_THAT(run.err, HasSubstr("velm-drawing.so")) << what;
        EXPECT_FALSE(std::filesystem::exists(c.output)) << what;
      } else {
        EXPECT_EQ(run.exitCode, 0) << what << ": " << run.err;
        EXPECT_TRUE(c.output.empty() || std::filesystem::exists(c.output)) << what;
      }
    }
  }
}

} // namespace
