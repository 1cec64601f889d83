// velm's threaded paths under ThreadSanitizer (label threads): the temporary-file watch list fed
// from many threads at once, and a whole batch render whose jobs replace existing outputs, each
// through a temporary name of its own.

#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include "AudioFiles.h"
#include "Signals.h"
#include "Subprocess.h"

namespace {

// Eight threads each watch and unwatch a path of their own 200 times at once, so under
// ThreadSanitizer any unsynchronized access to the watch list is reported.
TEST(VelmThreads, TempFilesAreWatchedFromManyThreads) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      const std::string path = "/nonexistent/velm-" + std::to_string(t);
      for (int i = 0; i < kRounds; ++i)
        velmtool::UnwatchTempFile(velmtool::WatchTempFile(path.c_str()));
    });
  for (std::thread& thread : threads)
    thread.join();
  struct sigaction action {};
  // A null new action makes sigaction only read SIGTERM's current disposition, leaving it
  // unchanged.
  sigaction(SIGTERM, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL); // everything given back
}

// Every output name already exists as a one-sample mono file, so with --force each of the six
// files replaces one, with up to four jobs at a time.
TEST(VelmThreads, BatchReplacingOutputsFromSeveralJobs) {
  constexpr int kFiles = 6;
  velmtest::TempDir dir;
  const std::string outDir = dir / "out";
  std::filesystem::create_directory(outDir);
  std::vector<std::string> args{"render", "--out-dir", outDir,     "--force",
                                "--jobs", "4",         "--amount", "5"};
  for (int f = 0; f < kFiles; ++f) {
    velmtest::AudioData data{44100, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, {}};
    for (int i = 0; i < 4000 * (f + 1); ++i)
      data.samples.insert(data.samples.end(), 2, static_cast<float>(0.3 * std::sin(0.01 * i)));
    const std::string name = "in" + std::to_string(f);
    ASSERT_TRUE(velmtest::WriteAudio(dir / (name + ".wav"), data));
    velmtest::AudioData old{44100, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, {0.0f}};
    ASSERT_TRUE(velmtest::WriteAudio(outDir + "/" + name + ".wav", old));
    args.push_back(dir / (name + ".wav"));
  }
  const velmtest::ProcessResult run = velmtest::RunProcess(VELM_TOOL_PATH, args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // ThreadSanitizer reports races on stderr, which is read here.
  EXPECT_THAT(run.err, testing::Not(testing::HasSubstr("ThreadSanitizer"))) << run.err;
  for (int f = 0; f < kFiles; ++f) {
    velmtest::AudioData out;
    ASSERT_TRUE(velmtest::ReadAudio(outDir + "/in" + std::to_string(f) + ".wav", out));
    // Two channels times 4000*(f+1) frames, for example 48000 samples for f=5; an old one-sample
    // output left in place fails this.
    EXPECT_EQ(out.samples.size(), static_cast<size_t>(2 * 4000 * (f + 1)));
  }
}

} // namespace
