// The editor in a real X11 window, as a user meets it: `velm editor` started on a private X server
// whose Xft.dpi asks for screen scale 1, 2 or 3. For each scale:
//   first paint: from the moment the server reports the window mapped until a strip across it
//                shows the skin (many colours, not the flat background), polled every 0.5 ms;
//   idle CPU:    the CPU time the editor runs over a few seconds with nothing to draw, in
//                percent of one core.
// Medians over several runs.
//   velm_editor_window_bench VELM [RUNS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "Subprocess.h"
#include "XvfbServer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kScreen = "2400x2400x24"; // room for the editor at screen scale 3
constexpr int kDefaultDpi = 96;
constexpr int kPaintedColours = 16;   // the flat background is one colour; the skin has hundreds
constexpr double kMapTimeoutS = 20.0; // a loaded machine starts the program slowly
constexpr double kPaintTimeoutS = 10.0;
constexpr double kSettleS = 3.0; // past the editor's frames after its last input (2 s)
constexpr double kIdleS = 4.0;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

/** CPU seconds process `pid`'s main thread has run so far (the scheduler's count, in ns: the
 *  clock-tick counts of /proc/PID/stat are too coarse for an idle process). */
double CpuSeconds(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  double runNs = 0.0;
  schedstat >> runNs;
  return runNs * 1e-9;
}

void SetDpi(Display* display, int dpi) {
  const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
  XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  XSync(display, False);
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

/** Waits for a top-level window to be mapped; answers it, or None. */
Window WaitForMap(Display* display) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(kMapTimeoutS);
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display))
        return event.xmap.window;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return None;
}

/** Distinct colours in a horizontal strip across the middle of `window`. */
int StripColours(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return 0;
  const int y = attributes.height / 3; // through the upper knobs
  XImage* image = XGetImage(display, window, 0, y, static_cast<unsigned>(attributes.width), 4,
                            AllPlanes, ZPixmap);
  if (!image) return 0;
  std::set<unsigned long> colours;
  for (int row = 0; row < 4; ++row)
    for (int x = 0; x < attributes.width; ++x)
      colours.insert(XGetPixel(image, x, row));
  XDestroyImage(image);
  return static_cast<int>(colours.size());
}

struct Run {
  double firstPaintMs = -1.0;
  double idlePercent = -1.0;
};

Run MeasureOnce(Display* display, const std::string& velm) {
  Run run;
  const pid_t pid = velmtest::StartProcess(velm, {"editor"}, false);
  if (pid <= 0) return run;
  const Window window = WaitForMap(display);
  const auto mapped = Clock::now();
  if (window != None) {
    const auto deadline = mapped + std::chrono::duration<double>(kPaintTimeoutS);
    while (Clock::now() < deadline) {
      if (StripColours(display, window) >= kPaintedColours) {
        run.firstPaintMs = 1000.0 * Seconds(Clock::now() - mapped);
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleS));
    const double cpuBefore = CpuSeconds(pid);
    const auto idleStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kIdleS));
    run.idlePercent = 100.0 * (CpuSeconds(pid) - cpuBefore) / Seconds(Clock::now() - idleStart);
  }
  Stop(pid);
  return run;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s VELM [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string velm = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  velmtest::XvfbServer server(kScreen);
  if (!server.Running()) {
    std::printf("editor window: %s: skipped\n", server.Error().c_str());
    return 0;
  }
  setenv("DISPLAY", server.DisplayName().c_str(), 1);
  Display* display = XOpenDisplay(server.DisplayName().c_str());
  if (!display) return 1;
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

  std::printf("== The editor in a real X11 window (velm editor on Xvfb), median of %d runs\n",
              runs);
  std::printf("%-14s %18s %16s\n", "screen scale", "first paint (ms)", "idle CPU (%)");
  for (int scale = 1; scale <= 3; ++scale) {
    SetDpi(display, kDefaultDpi * scale);
    std::vector<double> paint, idle;
    for (int i = 0; i < runs; ++i) {
      const Run run = MeasureOnce(display, velm);
      if (run.firstPaintMs < 0.0) {
        std::printf("editor window: no painted window at scale %d\n", scale);
        return 1;
      }
      paint.push_back(run.firstPaintMs);
      idle.push_back(run.idlePercent);
    }
    std::printf("%-14d %18.1f %16.2f\n", scale, Median(paint), Median(idle));
  }
  XCloseDisplay(display);
  return 0;
}
