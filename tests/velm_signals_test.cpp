// velm's stop-signal handlers: a signal ignored by whoever started the program stays ignored
// (nohup), the others get the handler, and everything is put back afterwards.

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Signals.h"
#include "Subprocess.h"

namespace {

void Handler(int) {}

sighandler_t Current(int signal) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

TEST(VelmSignals, IgnoredSignalsStayIgnoredAndAllArePutBack) {
  const sighandler_t hupBefore = std::signal(SIGHUP, SIG_IGN);
  const sighandler_t intBefore = std::signal(SIGINT, SIG_DFL);
  {
    const velmtool::ScopedStopHandlers handlers(&Handler);
    EXPECT_EQ(Current(SIGHUP), SIG_IGN);
    EXPECT_EQ(Current(SIGINT), &Handler);
    EXPECT_EQ(Current(SIGTERM), &Handler);
  }
  EXPECT_EQ(Current(SIGHUP), SIG_IGN);
  EXPECT_EQ(Current(SIGINT), SIG_DFL);
  std::signal(SIGHUP, hupBefore);
  std::signal(SIGINT, intBefore);
}

TEST(VelmSignals, HandlersStayWhileAnyTempFileIsWatched) {
  const sighandler_t termBefore = std::signal(SIGTERM, SIG_DFL);
  const int a = velmtool::WatchTempFile("/nonexistent/a");
  const int b = velmtool::WatchTempFile("/nonexistent/b");
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_NE(Current(SIGTERM), SIG_DFL);
  velmtool::UnwatchTempFile(a);
  velmtool::UnwatchTempFile(a); // twice is once
  EXPECT_NE(Current(SIGTERM), SIG_DFL);
  velmtool::UnwatchTempFile(b);
  EXPECT_EQ(Current(SIGTERM), SIG_DFL);
  std::signal(SIGTERM, termBefore);
}

// However many temporaries are watched (a batch of many jobs on a file system without unnamed
// files), a stop signal removes every one still watched and none that was given back.
TEST(VelmSignals, AStopSignalRemovesEveryWatchedFile) {
  constexpr int kFiles = 40;
  velmtest::TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) {
    paths.push_back(dir / (".velm-" + std::to_string(i)));
    std::ofstream(paths.back()) << "partial";
  }
  EXPECT_EXIT(
      {
        for (int i = 0; i < kFiles; ++i) {
          const int slot = velmtool::WatchTempFile(paths[i].c_str());
          if (i == 0) velmtool::UnwatchTempFile(slot); // committed: no longer temporary
        }
        std::raise(SIGTERM);
      },
      testing::ExitedWithCode(128 + SIGTERM), "");
  EXPECT_EQ(dir.List(), std::vector<std::string>{".velm-0"});
}

} // namespace
