// velm render --out-dir: many files with the same settings, each output the same as a single
// render; failures reported per file while the others complete; existing outputs kept unless
// --force. And the progress line, shown only on a terminal.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include "AudioFiles.h"
#include "Subprocess.h"
#include "TerminalProcess.h"

namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using velmtest::AudioData;
using velmtest::ProcessResult;

ProcessResult Velm(const std::vector<std::string>& args) {
  return velmtest::RunProcess(VELM_TOOL_PATH, args);
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> ListDir(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

AudioData Tone(int rate, int nChannels, int nFrames, double freq) {
  AudioData data{rate, nChannels, SF_FORMAT_WAV | SF_FORMAT_PCM_16, {}};
  for (int i = 0; i < nFrames; ++i)
    for (int ch = 0; ch < nChannels; ++ch)
      data.samples.push_back(static_cast<float>(0.5 * std::sin(freq * (ch + 1) * i / rate)));
  return data;
}

class VelmBatch : public testing::Test {
protected:
  velmtest::TempDir dir;
  std::vector<std::string> inputs;

  void SetUp() override {
    // Different rates, channel counts and lengths, and an input format other than the output's.
    const AudioData files[] = {Tone(44100, 1, 9000, 2000), Tone(48000, 2, 20000, 900),
                               Tone(96000, 2, 5000, 300)};
    const char* names[] = {"one.wav", "two.wav", "three.wav"};
    for (int i = 0; i < 3; ++i) {
      inputs.push_back(dir / names[i]);
      EXPECT_TRUE(velmtest::WriteAudio(inputs.back(), files[i]));
    }
  }

  ProcessResult Batch(const std::string& outDir, const std::vector<std::string>& extra) {
    std::vector<std::string> args{"render", "--out-dir", outDir, "--amount", "6", "--area", "30"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), inputs.begin(), inputs.end());
    return Velm(args);
  }
};

TEST_F(VelmBatch, EachOutputIsTheSameAsASingleRender) {
  for (const char* format : {"wav", "flac"}) {
    SCOPED_TRACE(format);
    const std::string outDir = dir / (std::string("out-") + format);
    std::filesystem::create_directory(outDir);
    const ProcessResult run = Batch(outDir, {"--jobs", "3", "--format", format, "--bits", "24"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const char* name : {"one", "two", "three"}) {
      const std::string single = dir / (std::string("single-") + name + "." + format);
      const ProcessResult one = Velm({"render", dir / (std::string(name) + ".wav"), single,
                                      "--amount", "6", "--area", "30", "--bits", "24"});
      ASSERT_EQ(one.exitCode, 0) << one.err;
      EXPECT_EQ(Bytes(outDir + "/" + name + "." + format), Bytes(single)) << name;
    }
  }
}

TEST_F(VelmBatch, AFailedFileIsReportedAndTheOthersStillRendered) {
  inputs.insert(inputs.begin() + 1, dir / "missing.wav");
  {
    std::ofstream text(dir / "text.wav");
    text << "not audio\n";
  }
  inputs.push_back(dir / "text.wav");
  const std::string outDir = dir / "out";
  std::filesystem::create_directory(outDir);
  const ProcessResult run = Batch(outDir, {"--jobs", "2"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("missing.wav"));
  EXPECT_THAT(run.err, HasSubstr("text.wav"));
  EXPECT_THAT(run.err, HasSubstr("velm: 2 of 5 files failed\n"));
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 3) << run.err;
  EXPECT_EQ(ListDir(outDir), (std::vector<std::string>{"one.wav", "three.wav", "two.wav"}));
}

TEST_F(VelmBatch, ExistingOutputsAreKeptUnlessForced) {
  const std::string outDir = dir / "out";
  std::filesystem::create_directory(outDir);
  { std::ofstream(outDir + "/two.wav") << "keep me"; }
  const ProcessResult kept = Batch(outDir, {});
  EXPECT_EQ(kept.exitCode, 1);
  EXPECT_THAT(kept.err, HasSubstr("two.wav' exists; not replaced (--force replaces it)"));
  EXPECT_EQ(Bytes(outDir + "/two.wav"), "keep me");
  EXPECT_GT(Bytes(outDir + "/one.wav").size(), 9000u); // the others are done

  const ProcessResult forced = Batch(outDir, {"--force"});
  ASSERT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_NE(Bytes(outDir + "/two.wav"), "keep me");
}

// An output that appears while its file renders (another batch into the same folder, a user's
// copy) is kept, and that file fails; --force replaces it. The input is a FIFO, so the render
// waits for its audio while the output is created.
TEST_F(VelmBatch, AnOutputThatAppearsDuringTheRenderIsKept) {
  const std::string outDir = dir / "out";
  std::filesystem::create_directory(outDir);
  const std::string fifo = dir / "live.wav";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "--force" : "without --force");
    std::filesystem::remove(outDir + "/live.wav");
    const std::string script = "'" + std::string(VELM_TOOL_PATH) + "' render --out-dir '" + outDir +
                               "' " + (force ? "--force " : "") + "'" + fifo + "' & exec 3>'" +
                               fifo + "'; printf 'keep me' > '" + outDir + "/live.wav'; cat '" +
                               inputs[0] + "' >&3; exec 3>&-; wait $!";
    const ProcessResult run = velmtest::RunProcess("/bin/sh", {"-c", script});
    if (force) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_GT(Bytes(outDir + "/live.wav").size(), 9000u);
    } else {
      EXPECT_EQ(run.exitCode, 1);
      // Found when the output is opened, or when it is committed: either way it is kept.
      EXPECT_THAT(run.err, ContainsRegex("live.wav' (exists; not replaced|was created by someone "
                                         "else while it was being written; kept it) \\(--force "
                                         "replaces it\\)"));
      EXPECT_EQ(Bytes(outDir + "/live.wav"), "keep me");
    }
    EXPECT_EQ(ListDir(outDir), std::vector<std::string>{"live.wav"}); // no temporary left
  }
}

// A state file that would take a rendered file's place is refused before anything renders, as
// is an output that is its own input (no --force could allow that).
TEST_F(VelmBatch, OutputsThatAreOtherFilesOfTheRunAreRefused) {
  const std::string outDir = dir / "out";
  std::filesystem::create_directory(outDir);
  const ProcessResult state = Batch(outDir, {"--save-state", outDir + "/two.wav"});
  EXPECT_EQ(state.exitCode, 1);
  EXPECT_THAT(state.err, HasSubstr("--save-state '" + outDir + "/two.wav' is the output of '" +
                                   inputs[1] + "': choose another state file"));
  EXPECT_THAT(ListDir(outDir), testing::IsEmpty());

  const ProcessResult itself = Velm({"render", "--out-dir", dir.Path(), "--force", inputs[0]});
  EXPECT_EQ(itself.exitCode, 1);
  EXPECT_THAT(itself.err, HasSubstr("is an input: choose another output file"));
  EXPECT_THAT(itself.err, testing::Not(HasSubstr("--force")));
  const ProcessResult unforced = Velm({"render", "--out-dir", dir.Path(), inputs[0]});
  EXPECT_THAT(unforced.err, testing::Not(HasSubstr("--force")));
}

TEST_F(VelmBatch, InputsThatWouldShareAnOutputAreRefused) {
  const std::string sub = dir / "sub";
  std::filesystem::create_directory(sub);
  std::filesystem::copy_file(inputs[0], sub + "/one.wav");
  inputs.push_back(sub + "/one.wav");
  const std::string outDir = dir / "out";
  std::filesystem::create_directory(outDir);
  const ProcessResult run = Batch(outDir, {"--jobs", "1"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("is also the output of"));
  EXPECT_EQ(ListDir(outDir), (std::vector<std::string>{"one.wav", "three.wav", "two.wav"}));
}

TEST_F(VelmBatch, ProgressLineOnlyOnATerminal) {
  const std::string out = dir / "out.wav";
  // A terminal: a line rewritten in place, then the total.
  const ProcessResult shown =
      velmtest::RunWithTerminalStderr(VELM_TOOL_PATH, {"render", inputs[1], out});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_THAT(shown.err, ContainsRegex("\r *[0-9]+%  0:0[0-9]\\.[0-9] elapsed"));
  EXPECT_THAT(shown.err, ContainsRegex("\rrendered 0:00\\.4 of audio in [0-9.]+ s "
                                       "\\([0-9.]+x real time\\)\r\n$"));
  // Several files: the count of files done is part of the line.
  const std::string outDir = dir / "out";
  std::filesystem::create_directory(outDir);
  std::vector<std::string> batch{"render", "--out-dir", outDir};
  batch.insert(batch.end(), inputs.begin(), inputs.end());
  const ProcessResult many = velmtest::RunWithTerminalStderr(VELM_TOOL_PATH, batch);
  ASSERT_EQ(many.exitCode, 0) << many.err;
  EXPECT_THAT(many.err, ContainsRegex("(%|done)  [0-3]/3 files  "));
  EXPECT_THAT(many.err, ContainsRegex("\rrendered 3 files, 0:00\\.[0-9] of audio in"));

  // A warning ends the progress line first: it starts a line of its own.
  velmtest::AudioData loud = Tone(48000, 1, 48000, 900);
  for (float& sample : loud.samples)
    sample *= 2.0f;
  loud.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  ASSERT_TRUE(velmtest::WriteAudio(dir / "loud.wav", loud));
  const ProcessResult warned = velmtest::RunWithTerminalStderr(
      VELM_TOOL_PATH, {"render", "--out-dir", outDir, "--force", "--bits", "16", inputs[0],
                       dir / "loud.wav", "--volume", "30"});
  ASSERT_EQ(warned.exitCode, 0) << warned.err;
  for (const std::string& line : {std::string("velm: --volume 30 is outside"),
                                  std::string("velm: '" + outDir + "/loud.wav': ")}) {
    const size_t at = warned.err.find(line);
    ASSERT_NE(at, std::string::npos) << warned.err;
    EXPECT_TRUE(at == 0 || warned.err[at - 1] == '\n' || warned.err[at - 1] == '\r') << warned.err;
  }

  // --quiet on a terminal, and no terminal at all: nothing.
  const ProcessResult quiet =
      velmtest::RunWithTerminalStderr(VELM_TOOL_PATH, {"render", inputs[1], out, "--quiet"});
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.err, "");
  const ProcessResult piped = Velm({"render", inputs[1], out});
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_EQ(piped.err, "");
}

} // namespace
