/*
 * Implements the test host. AudioThread hands one task at a time to a worker and blocks until it
 * returns; ClapLibrary opens the file, checks and initialises clap_entry and finds the plug-in
 * factory; EventList stores events as copied bytes and exposes them through CLAP's input and
 * output list structs. ClapInstance fills a clap_host whose extension tables record what the
 * plug-in asks for, checking main-thread calls against the thread that constructed it. The process
 * and processing calls build their arguments on the caller's stack and run the plug-in on the
 * audio thread while the caller waits, so those arguments stay valid.
 */
#include "ClapTestHost.h"

#include <cstring>
#include <dlfcn.h>
#include <poll.h>

#include "api/ClapAudioPorts.h"

namespace claphost {

// --- AudioThread ---

AudioThread::AudioThread() {
  // The worker holds mMutex whenever it is not waiting, so the task runs under the lock and Run's
  // caller cannot wake before the worker waits again.
  mThread = std::thread([this] {
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
      // The predicate covers spurious wakeups and a notify sent before the worker started waiting.
      mWake.wait(lock, [this] { return mTask || mQuit; });
      // Quit is checked before the task, so a task still pending at destruction is not run.
      if (mQuit) return;
      (*mTask)();
      // Clearing the pointer is the signal Run waits for; the task object itself belongs to Run's
      // caller.
      mTask = nullptr;
      mDone.notify_all();
    }
  });
}

AudioThread::~AudioThread() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // Set under the lock so the worker cannot miss it between testing its predicate and going to
    // sleep.
    mQuit = true;
  }
  mWake.notify_all();
  mThread.join();
}

// Only a pointer to the caller's task is stored, which works because Run does not return until the
// worker has cleared it.
void AudioThread::Run(const std::function<void()>& task) {
  std::unique_lock<std::mutex> lock(mMutex);
  mTask = &task;
  mWake.notify_all();
  mDone.wait(lock, [this] { return mTask == nullptr; });
}

// --- ClapLibrary ---

ClapLibrary::ClapLibrary(const std::string& path) {
  // The file stays mapped after dlclose, as hosts keep plug-in libraries: what its statics still
  // hold at exit stays reachable, and a real leak is reported with the module's names.
  mHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  // dlerror's text is copied into mError; Ok() stays false because mFactory stays null.
  if (!mHandle) {
    mError = dlerror();
    return;
  }
  mEntry = static_cast<const clap_plugin_entry*>(dlsym(mHandle, "clap_entry"));
  if (!mEntry) {
    mError = "no clap_entry in " + path;
    return;
  }
  // Version check first, then init with the file path; on refusal mEntry is cleared so the
  // destructor does not call deinit on an entry that never initialised.
  if (!clap_version_is_compatible(mEntry->clap_version) || !mEntry->init(path.c_str())) {
    mError = "clap_entry refused to initialise";
    mEntry = nullptr;
    return;
  }
  mFactory = static_cast<const clap_plugin_factory*>(mEntry->get_factory(CLAP_PLUGIN_FACTORY_ID));
  // mEntry stays set here, so deinit still runs in the destructor even though Ok() is false.
  if (!mFactory) mError = "no plug-in factory";
}

ClapLibrary::~ClapLibrary() {
  if (mEntry) mEntry->deinit();
  if (mHandle) dlclose(mHandle);
}

std::vector<const clap_plugin_descriptor*> ClapLibrary::Descriptors() const {
  std::vector<const clap_plugin_descriptor*> list;
  if (!mFactory) return list;
  // Descriptors are kept as returned, so a null one from the factory appears as null in the list.
  const uint32_t n = mFactory->get_plugin_count(mFactory);
  for (uint32_t i = 0; i < n; ++i)
    list.push_back(mFactory->get_plugin_descriptor(mFactory, i));
  return list;
}

// --- EventList ---

void EventList::Push(const clap_event_header& event) {
  // Rounds the byte size up to whole 8-byte words so that At returns a header aligned for any
  // event struct: a 17-byte event takes 3 words, 24 bytes. It copies event.size bytes from the
  // header's address, so the header must begin a complete event of that size.
  std::vector<uint64_t> storage((event.size + sizeof(uint64_t) - 1) / sizeof(uint64_t));
  std::memcpy(storage.data(), &event, event.size);
  mEvents.push_back(std::move(storage));
}

void EventList::AddParamValue(uint32_t time, clap_id id, double value) {
  clap_event_param_value event{};
  // The header's size covers the whole event struct, so Push copies param_id and value along with
  // it; the last field, 0, is the flags.
  event.header = {sizeof event, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
  event.param_id = id;
  event.note_id = -1;
  // -1 in these fields is CLAP's wildcard: the value applies to every note, port, channel and key.
  event.port_index = event.channel = event.key = -1;
  event.value = value;
  Push(event.header);
}

void EventList::AddGesture(uint16_t type, uint32_t time, clap_id id) {
  clap_event_param_gesture event{};
  event.header = {sizeof event, time, CLAP_CORE_EVENT_SPACE_ID, type, 0};
  event.param_id = id;
  Push(event.header);
}

// The callbacks find the list through ctx, so the returned pointer is valid only while this
// EventList lives at the same address.
const clap_input_events* EventList::Input() {
  mIn.ctx = this;
  mIn.size = [](const clap_input_events* list) {
    return static_cast<uint32_t>(static_cast<EventList*>(list->ctx)->Size());
  };
  mIn.get = [](const clap_input_events* list, uint32_t i) -> const clap_event_header* {
    const auto* self = static_cast<EventList*>(list->ctx);
    return i < self->Size() ? &self->At(i) : nullptr;
  };
  return &mIn;
}

const clap_output_events* EventList::Output() {
  mOut.ctx = this;
  mOut.try_push = [](const clap_output_events* list, const clap_event_header* event) {
    // Anything smaller than a header is refused, since Push reads the header's size to know how
    // much to copy.
    if (!event || event->size < sizeof(clap_event_header)) return false;
    static_cast<EventList*>(list->ctx)->Push(*event);
    return true;
  };
  return &mOut;
}

// --- ClapInstance ---

ClapInstance& ClapInstance::Self(const clap_host* host) {
  // host_data was set to this instance in the constructor, so every host callback gets back to it.
  return *static_cast<ClapInstance*>(host->host_data);
}

void ClapInstance::Violation(const std::string& what) {
  std::lock_guard<std::mutex> lock(mViolationMutex);
  mViolations.push_back(what);
}

// The main thread is the one that constructed the instance; a call from elsewhere is recorded, not
// stopped.
void ClapInstance::ExpectMain(const char* call) {
  if (std::this_thread::get_id() != mMainThread)
    Violation(std::string(call) + " called off the main thread");
}

std::vector<std::string> ClapInstance::Violations() const {
  std::lock_guard<std::mutex> lock(mViolationMutex);
  return mViolations;
}

const void* ClapInstance::GetExtension(const clap_host* host, const char* id) {
  ClapInstance& self = Self(host);
  if (!id) return nullptr;
  // Only these extensions are offered; the tables are members, so their addresses stay valid for
  // the instance's lifetime.
  if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &self.mHostParams;
  if (std::strcmp(id, CLAP_EXT_GUI) == 0) return &self.mHostGui;
  if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0) return &self.mHostTimer;
  if (std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT) == 0) return &self.mHostFd;
  if (std::strcmp(id, CLAP_EXT_STATE) == 0) return &self.mHostState;
  if (std::strcmp(id, CLAP_EXT_LATENCY) == 0) return &self.mHostLatency;
  if (std::strcmp(id, CLAP_EXT_PRESET_LOAD) == 0) return &self.mHostPresetLoad;
  return nullptr;
}

ClapInstance::ClapInstance(const ClapLibrary& library, const char* pluginId)
    : mMainThread(std::this_thread::get_id()) {
  mHost.clap_version = CLAP_VERSION_DECLARED;
  mHost.host_data = this;
  mHost.name = "velm-test-host";
  mHost.vendor = "VELM tests";
  mHost.url = "";
  mHost.version = "1";
  mHost.get_extension = GetExtension;
  // Restart, process and callback requests are accepted and ignored.
  mHost.request_restart = [](const clap_host*) {};
  mHost.request_process = [](const clap_host*) {};
  mHost.request_callback = [](const clap_host*) {};

  mHostParams.rescan = [](const clap_host* h, uint32_t flags) {
    Self(h).ExpectMain("params.rescan");
    // Only rescans that include the values flag are counted; every rescan is checked for its
    // thread.
    if (flags & CLAP_PARAM_RESCAN_VALUES) ++Self(h).mValueRescans;
  };
  mHostParams.clear = [](const clap_host* h, clap_id, uint32_t) {
    Self(h).ExpectMain("params.clear");
  };
  // No thread check here; the counter is atomic, so calls from any thread are counted without the
  // violation mutex.
  mHostParams.request_flush = [](const clap_host* h) { ++Self(h).mFlushRequests; };
  mHostGui.resize_hints_changed = [](const clap_host* h) {
    Self(h).ExpectMain("gui.resize_hints_changed");
  };
  mHostGui.request_resize = [](const clap_host* h, uint32_t w, uint32_t hh) {
    Self(h).ExpectMain("gui.request_resize");
    Self(h).mResizes.emplace_back(w, hh);
    return true;
  };
  mHostGui.request_show = [](const clap_host*) { return true; };
  mHostGui.request_hide = [](const clap_host*) { return true; };
  mHostGui.closed = [](const clap_host* h, bool) {
    Self(h).ExpectMain("gui.closed");
    ++Self(h).mClosed;
  };
  mHostTimer.register_timer = [](const clap_host* h, uint32_t, clap_id* id) {
    ClapInstance& self = Self(h);
    self.ExpectMain("timer.register_timer");
    if (!id) return false;
    *id = self.mNextTimer++;
    self.mTimers.push_back(*id);
    return true;
  };
  mHostTimer.unregister_timer = [](const clap_host* h, clap_id id) {
    ClapInstance& self = Self(h);
    self.ExpectMain("timer.unregister_timer");
    // Removes every entry with that id; an unknown id still reports success.
    std::erase(self.mTimers, id);
    return true;
  };
  mHostFd.register_fd = [](const clap_host* h, int fd, uint32_t) {
    Self(h).ExpectMain("posix-fd.register_fd");
    Self(h).mFds.push_back(fd);
    return true;
  };
  mHostFd.modify_fd = [](const clap_host* h, int, uint32_t) {
    Self(h).ExpectMain("posix-fd.modify_fd");
    return true;
  };
  mHostFd.unregister_fd = [](const clap_host* h, int fd) {
    Self(h).ExpectMain("posix-fd.unregister_fd");
    std::erase(Self(h).mFds, fd);
    return true;
  };
  mHostState.mark_dirty = [](const clap_host* h) { Self(h).ExpectMain("state.mark_dirty"); };
  mHostLatency.changed = [](const clap_host* h) { Self(h).ExpectMain("latency.changed"); };
  mHostPresetLoad.on_error = [](const clap_host* h, uint32_t, const char*, const char* key, int32_t,
                                const char* message) {
    Self(h).ExpectMain("preset-load.on_error");
    Self(h).mPresetReports.push_back(std::string("error|") + (key ? key : "") + "|" +
                                     (message ? message : ""));
  };
  mHostPresetLoad.loaded = [](const clap_host* h, uint32_t, const char*, const char* key) {
    Self(h).ExpectMain("preset-load.loaded");
    Self(h).mPresetReports.push_back(std::string("loaded|") + (key ? key : ""));
  };

  // Requires a library whose factory was found; if init fails the plug-in is destroyed at once and
  // Ok() stays false.
  const clap_plugin* plugin = library.Factory()->create_plugin(library.Factory(), &mHost, pluginId);
  if (plugin && plugin->init(plugin))
    mPlugin = plugin;
  else if (plugin)
    plugin->destroy(plugin);
}

ClapInstance::~ClapInstance() {
  if (mPlugin) mPlugin->destroy(mPlugin);
}

// Calls straight through on the calling thread, which is taken to be the main thread; nothing is
// checked here.
bool ClapInstance::Activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
  return mPlugin->activate(mPlugin, sampleRate, minFrames, maxFrames);
}

void ClapInstance::Deactivate() {
  mPlugin->deactivate(mPlugin);
}

// Running directly when already on the audio thread avoids Run waiting on a worker that is itself
// the caller, which would never finish.
void ClapInstance::RunOnAudioThread(const std::function<void()>& task) {
  if (mAudio.IsCurrent())
    task();
  else
    mAudio.Run(task);
}

bool ClapInstance::StartProcessing() {
  bool started = false;
  // `started` is captured by reference, which works because RunOnAudioThread blocks until the task
  // has run.
  RunOnAudioThread([&] { started = mPlugin->start_processing(mPlugin); });
  return started;
}

void ClapInstance::StopProcessing() {
  RunOnAudioThread([&] { mPlugin->stop_processing(mPlugin); });
}

int32_t ClapInstance::Process(const float* const* in, float* const* out, uint32_t nChannels,
                              uint32_t nFrames, EventList* events, EventList* outEvents) {
  // One bus each way with nChannels channels, latency 0 and constant mask 0; the const_cast only
  // fits the C struct's pointer types.
  clap_audio_buffer input{const_cast<float**>(in), nullptr, nChannels, 0, 0};
  clap_audio_buffer output{const_cast<float**>(out), nullptr, nChannels, 0, 0};
  // When no lists are given, empty locals stand in so the plug-in always gets valid input and
  // output lists; events pushed into `sink` are dropped on return.
  EventList none, sink;
  // steady_time -1 marks it unknown, and the transport is null.
  clap_process process{-1,
                       nFrames,
                       nullptr,
                       &input,
                       &output,
                       1,
                       1,
                       (events ? events : &none)->Input(),
                       (outEvents ? outEvents : &sink)->Output()};
  int32_t status = CLAP_PROCESS_ERROR;
  // The template avoids building a std::function per call; process and its buffers live on this
  // stack, which stays valid because the call blocks.
  OnAudioThread([&] { status = mPlugin->process(mPlugin, &process); });
  return status;
}

int32_t ClapInstance::Process64(const double* const* in, double* const* out, uint32_t nChannels,
                                uint32_t nFrames, EventList* events) {
  clap_audio_buffer input{nullptr, const_cast<double**>(in), nChannels, 0, 0};
  clap_audio_buffer output{nullptr, const_cast<double**>(out), nChannels, 0, 0};
  EventList none, sink;
  clap_process process{-1,           nFrames, nullptr, &input,
                       &output,      1,       1,       (events ? events : &none)->Input(),
                       sink.Output()};
  int32_t status = CLAP_PROCESS_ERROR;
  OnAudioThread([&] { status = mPlugin->process(mPlugin, &process); });
  return status;
}

// bytesPerWrite caps how much each write accepts, so a plug-in must cope with short writes: with a
// step of 4, a 10-byte write stores 4 bytes and returns 4.
std::vector<uint8_t> ClapInstance::SaveState(uint64_t bytesPerWrite) {
  struct Sink {
    std::vector<uint8_t> bytes;
    uint64_t step;
  } sink{{}, bytesPerWrite};
  clap_ostream stream{&sink, [](const clap_ostream* s, const void* data, uint64_t size) -> int64_t {
                        auto* self = static_cast<Sink*>(s->ctx);
                        const uint64_t n = std::min(size, self->step);
                        const auto* bytes = static_cast<const uint8_t*>(data);
                        self->bytes.insert(self->bytes.end(), bytes, bytes + n);
                        return static_cast<int64_t>(n);
                      }};
  const auto* state = Extension<clap_plugin_state>(CLAP_EXT_STATE);
  // A missing extension or a failed save gives an empty vector, the same as an empty state.
  if (!state || !state->save(mPlugin, &stream)) return {};
  return sink.bytes;
}

bool ClapInstance::LoadState(const std::vector<uint8_t>& bytes, uint64_t bytesPerRead) {
  struct Source {
    const std::vector<uint8_t>& bytes;
    size_t pos;
    uint64_t step;
  } source{bytes, 0, bytesPerRead};
  clap_istream stream{
      &source, [](const clap_istream* s, void* data, uint64_t size) -> int64_t {
        auto* self = static_cast<Source*>(s->ctx);
        // Takes the smallest of the request, the step and what remains; once everything is read n
        // is 0, the stream's end.
        const uint64_t n = std::min({size, self->step, uint64_t(self->bytes.size() - self->pos)});
        if (n) std::memcpy(data, self->bytes.data() + self->pos, n); // an empty state has no data
        self->pos += n;
        return static_cast<int64_t>(n);
      }};
  const auto* state = Extension<clap_plugin_state>(CLAP_EXT_STATE);
  return state && state->load(mPlugin, &stream);
}

double ClapInstance::ParamValue(clap_id id) {
  // Stays -1e300 when the plug-in has no params extension or get_value does not write it.
  double value = -1e300;
  const auto* params = Extension<clap_plugin_params>(CLAP_EXT_PARAMS);
  if (params) params->get_value(mPlugin, id, &value);
  return value;
}

bool ClapInstance::LoadPreset(uint32_t locationKind, const char* location, const char* loadKey) {
  const auto* presetLoad = Extension<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD);
  return presetLoad && presetLoad->from_location(mPlugin, locationKind, location, loadKey);
}

void ClapInstance::Flush(EventList& in, EventList& out) {
  const auto* params = Extension<clap_plugin_params>(CLAP_EXT_PARAMS);
  // Requires the params extension; the lists point into `in` and `out`, which outlive the call.
  params->flush(mPlugin, in.Input(), out.Output());
}

void ClapInstance::RunHostLoopOnce() {
  ExpectMain("host loop");
  const auto* timer = Extension<clap_plugin_timer_support>(CLAP_EXT_TIMER_SUPPORT);
  const auto* fd = Extension<clap_plugin_posix_fd_support>(CLAP_EXT_POSIX_FD_SUPPORT);
  // Iterates over copies, so a callback that registers or unregisters timers or descriptors does
  // not disturb the loop.
  for (const clap_id id : std::vector<clap_id>(mTimers))
    if (timer) timer->on_timer(mPlugin, id);
  for (const int watched : std::vector<int>(mFds)) {
    // Zero timeout: only descriptors already readable fire, and the loop never blocks.
    pollfd p{watched, POLLIN, 0};
    if (fd && ::poll(&p, 1, 0) > 0) fd->on_fd(mPlugin, watched, CLAP_POSIX_FD_READ);
  }
}

} // namespace claphost
