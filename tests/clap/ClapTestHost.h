#pragma once
// A small CLAP host for tests and benchmarks: loads a .clap file with dlopen, lists its
// descriptors, and drives plug-in instances the way the interface prescribes, with main-thread
// calls on the thread that made the host and audio-thread calls on a thread of its own. Every
// call that lands on the wrong thread, in either direction, is recorded as a violation.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "api/ClapCore.h"
#include "api/ClapGui.h"
#include "api/ClapParams.h"
#include "api/ClapPresets.h"
#include "api/ClapProcess.h"
#include "api/ClapState.h"

namespace claphost {

/** One worker thread that runs tasks one at a time and waits for each. */
class AudioThread {
public:
  AudioThread();
  ~AudioThread();
  void Run(const std::function<void()>& task);
  bool IsCurrent() const { return std::this_thread::get_id() == mThread.get_id(); }

private:
  std::mutex mMutex;
  std::condition_variable mWake, mDone;
  const std::function<void()>* mTask = nullptr;
  bool mQuit = false;
  std::thread mThread;
};

/** A loaded .clap file: its entry initialised, its factory found. */
class ClapLibrary {
public:
  /** Loads `path`; see Error() when it fails. */
  explicit ClapLibrary(const std::string& path);
  ~ClapLibrary();
  ClapLibrary(const ClapLibrary&) = delete;
  ClapLibrary& operator=(const ClapLibrary&) = delete;

  bool Ok() const { return mFactory != nullptr; }
  const std::string& Error() const { return mError; }
  const clap_plugin_entry* Entry() const { return mEntry; }
  const clap_plugin_factory* Factory() const { return mFactory; }
  std::vector<const clap_plugin_descriptor*> Descriptors() const;

private:
  void* mHandle = nullptr;
  const clap_plugin_entry* mEntry = nullptr;
  const clap_plugin_factory* mFactory = nullptr;
  std::string mError;
};

/** What an event list holds: whole events copied as bytes. */
class EventList {
public:
  void AddParamValue(uint32_t time, clap_id id, double value);
  void AddGesture(uint16_t type, uint32_t time, clap_id id);
  void Clear() { mEvents.clear(); }
  size_t Size() const { return mEvents.size(); }
  const clap_event_header& At(size_t i) const {
    return *reinterpret_cast<const clap_event_header*>(mEvents[i].data());
  }
  const clap_input_events* Input();
  const clap_output_events* Output();

private:
  void Push(const clap_event_header& event);
  std::vector<std::vector<uint64_t>> mEvents; // 8-byte aligned storage per event
  clap_input_events mIn{};
  clap_output_events mOut{};
};

/** One plug-in instance with its host side. */
class ClapInstance {
public:
  ClapInstance(const ClapLibrary& library, const char* pluginId);
  ~ClapInstance();
  ClapInstance(const ClapInstance&) = delete;
  ClapInstance& operator=(const ClapInstance&) = delete;

  bool Ok() const { return mPlugin != nullptr; }
  const clap_plugin* Plugin() const { return mPlugin; }
  template <typename T>
  const T* Extension(const char* id) const {
    return static_cast<const T*>(mPlugin->get_extension(mPlugin, id));
  }

  // Main thread.
  bool Activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
  void Deactivate();
  std::vector<uint8_t> SaveState(uint64_t bytesPerWrite = UINT64_MAX);
  bool LoadState(const std::vector<uint8_t>& bytes, uint64_t bytesPerRead = UINT64_MAX);
  double ParamValue(clap_id id);
  /** clap.preset-load's from_location; false also when the plug-in has no such extension. */
  bool LoadPreset(uint32_t locationKind, const char* location, const char* loadKey);
  /** flush() with `in`, collecting the plug-in's events into `out`. */
  void Flush(EventList& in, EventList& out);

  /** Runs `task` on the audio thread (at once when already there): a benchmark loop runs there
   * whole, so that each process call is not a thread hand-over. */
  void RunOnAudioThread(const std::function<void()>& task);
  /** The same without a std::function when already there: the host allocates nothing either. */
  template <typename F>
  void OnAudioThread(F&& task) {
    if (mAudio.IsCurrent())
      task();
    else
      mAudio.Run(task);
  }

  // Audio thread (run by this object on its audio thread).
  bool StartProcessing();
  void StopProcessing();
  /**
   * One process call: `in`/`out` hold one pointer per channel, 32-bit; `events` in time order.
   * The plug-in's output events land in `outEvents` when given.
   */
  int32_t Process(const float* const* in, float* const* out, uint32_t nChannels, uint32_t nFrames,
                  EventList* events, EventList* outEvents = nullptr);
  int32_t Process64(const double* const* in, double* const* out, uint32_t nChannels,
                    uint32_t nFrames, EventList* events);

  // What the plug-in asked of the host.
  int FlushRequests() const { return mFlushRequests.load(); }
  const std::vector<std::pair<uint32_t, uint32_t>>& ResizeRequests() const { return mResizes; }
  const std::vector<clap_id>& Timers() const { return mTimers; }
  const std::vector<int>& Fds() const { return mFds; }
  int ClosedCalls() const { return mClosed; }
  /** The plug-in's reports through the host's clap.preset-load: "loaded|KEY" or
   * "error|KEY|MESSAGE"; and how often it asked the host to rescan parameter values. */
  const std::vector<std::string>& PresetReports() const { return mPresetReports; }
  int ValueRescans() const { return mValueRescans; }
  /** Calls that arrived on the wrong thread, one line each. */
  std::vector<std::string> Violations() const;

  /** Fires every registered timer once and every watched descriptor, as a host's loop does. */
  void RunHostLoopOnce();

private:
  static const void* GetExtension(const clap_host* host, const char* id);
  static ClapInstance& Self(const clap_host* host);
  void Violation(const std::string& what);
  void ExpectMain(const char* call);

  clap_host mHost{};
  const clap_plugin* mPlugin = nullptr;
  std::thread::id mMainThread;
  AudioThread mAudio;
  std::atomic<int> mFlushRequests{0};
  std::vector<std::pair<uint32_t, uint32_t>> mResizes;
  std::vector<clap_id> mTimers;
  std::vector<int> mFds;
  int mClosed = 0;
  std::vector<std::string> mPresetReports;
  int mValueRescans = 0;
  clap_id mNextTimer = 1;
  mutable std::mutex mViolationMutex;
  std::vector<std::string> mViolations;

  clap_host_params mHostParams{};
  clap_host_gui mHostGui{};
  clap_host_timer_support mHostTimer{};
  clap_host_posix_fd_support mHostFd{};
  clap_host_state mHostState{};
  clap_host_latency mHostLatency{};
  clap_host_preset_load mHostPresetLoad{};
};

} // namespace claphost
