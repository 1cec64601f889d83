// velm's stop-signal handlers: a signal ignored by whoever started the program stays ignored
// (nohup), the others get the handler, and everything is put back afterwards.

#include <csignal>

#include <gtest/gtest.h>

#include "Signals.h"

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

TEST(VelmSignals, TempFilesAreWatchedInSlotsAndHandlersGoWithTheLast) {
  const sighandler_t termBefore = std::signal(SIGTERM, SIG_DFL);
  const int a = velmtool::WatchTempFile("/nonexistent/a");
  const int b = velmtool::WatchTempFile("/nonexistent/b");
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_NE(Current(SIGTERM), SIG_DFL);
  velmtool::UnwatchTempFile(a);
  EXPECT_NE(Current(SIGTERM), SIG_DFL);
  velmtool::UnwatchTempFile(b);
  EXPECT_EQ(Current(SIGTERM), SIG_DFL);
  std::signal(SIGTERM, termBefore);
}

} // namespace
