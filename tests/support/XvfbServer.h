#pragma once
// A private X server for window tests: Xvfb on a free display number, stopped when the object
// goes. Parallel test processes each find their own.

#include <string>
#include <sys/types.h>
#include <vector>

namespace velmtest {

/** Full path of `program` found on PATH, or empty. */
std::string FindOnPath(const std::string& program);

class XvfbServer {
public:
  static constexpr const char* kScreen = "1280x1024x24";
  static constexpr int kStartTimeoutMs = 10000;
  static constexpr int kFirstDisplay = 100; // display numbers tried: 100 to 1099
  static constexpr int kDisplaySpan = 1000;
  static constexpr int kAttempts = 20;

  /**
   * Starts the server with one screen of `screen` ("WxHxDEPTH") and waits until it accepts
   * connections; see Running() and Error().
   */
  explicit XvfbServer(const char* screen = kScreen);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Running() const { return mError.empty(); }
  const std::string& Error() const { return mError; }
  /** ":N", for XOpenDisplay and $DISPLAY. */
  const std::string& DisplayName() const { return mDisplayName; }

  /**
   * Runs xdotool with `args` against this server and waits for it; on failure answers false
   * and sets `error`. xdotool closes its connection before exiting, which waits until the
   * server has handled every request, so the events it caused have been sent when this returns.
   */
  bool Xdotool(const std::vector<std::string>& args, std::string& error) const;

private:
  /** Starts Xvfb on display `number`; on success sets mDisplayName, else mError. */
  void Start(const std::string& program, int number, const char* screen);
  void Stop();

  pid_t mPid = -1;
  std::string mDisplayName;
  std::string mError;
};

} // namespace velmtest
