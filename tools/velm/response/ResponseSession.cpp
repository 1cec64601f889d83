/*
 * Measures a plug-in at one or more settings: Prepare opens an instance per curve and records the
 * parameter values it stores, and its count of curves sets how many curves the measurements cover.
 * Each measurement runs as tasks on several threads through RunAll, and each task opens its own
 * mono instance. MeasureGains shares the test tones between tasks through a ToneCache. Prepare
 * must run before either measurement, because NCurves is the size of what it fills.
 */
#include "ResponseSession.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "ModuleInstance.h"
#include "NumberText.h"

namespace velmtool {

namespace {

// The test tones of a measurement, one per frequency, each built by the first task that needs it
// and dropped when the last curve at that frequency is done: tasks run frequency by frequency,
// so only a few tones are held at once however many frequencies there are.
class ToneCache {
public:
  // Every slot starts with one user per curve. The frequency list is held by reference and must
  // outlive the cache.
  ToneCache(const std::vector<double>& freqs, double sampleRate, int nUsers)
      : mFreqs(freqs), mSampleRate(sampleRate), mSlots(freqs.size()) {
    for (Slot& slot : mSlots)
      slot.users = nUsers;
  }

  const iplug::ToneSignal& Acquire(size_t i) {
    Slot& slot = mSlots[i];
    // call_once makes sure that, when several threads ask for the same frequency at once, one of
    // them builds the tone and the others wait for it.
    std::call_once(slot.built, [&] {
      slot.tone = std::make_unique<iplug::ToneSignal>(mSampleRate, mFreqs[i]);
    });
    return *slot.tone;
  }

  void Release(size_t i) {
    // The atomic decrement lets exactly one caller see zero and free the tone. It relies on each
    // curve releasing each index exactly once.
    if (--mSlots[i].users == 0) mSlots[i].tone.reset();
  }

private:
  struct Slot {
    std::once_flag built;
    std::unique_ptr<iplug::ToneSignal> tone;
    std::atomic<int> users{0};
  };
  const std::vector<double>& mFreqs;
  double mSampleRate;
  std::vector<Slot> mSlots;
};

} // namespace

struct ResponseSession::Instance {
  std::unique_ptr<hostkit::ModuleInstance> host;
  std::vector<float> in, out;

  // Adapts the float-only host to a double renderer by copying through the in and out buffers,
  // which are reused from call to call on the same instance.
  iplug::MonoRenderer Renderer() {
    return [this](const double* x, double* y, int n) {
      in.assign(x, x + n);
      out.resize(n);
      const float* inPtr = in.data();
      float* outPtr = out.data();
      host->Render(&inPtr, &outPtr, n);
      std::copy(out.begin(), out.end(), y);
    };
  }
};

std::string DescribeParam(int paramIdx, double value) {
  const std::string label = kParamTable[paramIdx].label;
  return std::string(kParamTable[paramIdx].symbol) + " " + FormatNumber(value) +
         (label.empty() ? "" : " " + label);
}

ResponseSession::ResponseSession(const ParamOptions& params, const std::string& modulePath,
                                 double sampleRate, const Sweep& sweep)
    : mParams(params), mModulePath(modulePath), mSampleRate(sampleRate), mSweep(sweep) {}

bool ResponseSession::Open(int curve, bool warn, Instance& instance, std::string& error) const {
  instance.host = std::make_unique<hostkit::ModuleInstance>(mModulePath);
  // One channel: the measurements run on a mono instance.
  if (!instance.host->Open(mSampleRate, 1, error) || !mParams.ApplyTo(*instance.host, warn, error))
    return false;
  // Sweep values are applied as typed, through the plug-in's text entry.
  return mSweep.paramIdx < 0 ||
         instance.host->SetParamFromText(mSweep.paramIdx, mSweep.values[curve], error);
}

bool ResponseSession::Prepare(std::string& error) {
  // Without a sweep there is one curve at the chosen settings.
  const int nCurves = mSweep.paramIdx < 0 ? 1 : static_cast<int>(mSweep.values.size());
  mValues.assign(nCurves, {});
  for (int curve = 0; curve < nCurves; ++curve) {
    Instance instance;
    // Warnings are allowed only for the first curve, so each clamped option is reported once
    // rather than once per curve.
    if (!Open(curve, curve == 0, instance, error)) return false;
    for (int i = 0; i < kNumParams; ++i)
      mValues[curve][i] = instance.host->GetParamValue(i);
  }
  return true;
}

template <typename Task>
bool ResponseSession::RunAll(int nPerCurve, const Task& task, std::string& error) const {
  const int nCurves = NCurves();
  const int nTasks = nCurves * nPerCurve;
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  const auto work = [&] {
    // Tasks are numbered curve-fastest. With 3 curves, task 7 is curve 1, index 2, so every curve
    // of one index is handed out before the next index. After a failure, threads stop taking new
    // tasks.
    for (int t = next++; t < nTasks && !failed; t = next++) {
      std::string taskError;
      if (task(t % nCurves, t / nCurves, taskError)) continue;
      std::lock_guard<std::mutex> lock(errorMutex);
      // exchange lets only the first failure write `error`; later ones are dropped.
      if (!failed.exchange(true)) error = taskError;
    }
  };
  // hardware_concurrency may answer 0, and there may be 0 tasks, so the count is kept at least 1.
  // The calling thread is one of the workers.
  const int nThreads =
      std::max(1, std::min<int>(nTasks, static_cast<int>(std::thread::hardware_concurrency())));
  std::vector<std::thread> threads;
  for (int i = 1; i < nThreads; ++i)
    threads.emplace_back(work);
  work();
  for (std::thread& thread : threads)
    thread.join();
  return !failed;
}

bool ResponseSession::MeasureGains(const std::vector<double>& freqs,
                                   std::vector<std::vector<double>>& gainsDb,
                                   std::string& error) const {
  gainsDb.assign(NCurves(), std::vector<double>(freqs.size()));
  ToneCache tones(freqs, mSampleRate, NCurves());
  return RunAll(
      static_cast<int>(freqs.size()),
      [&](int curve, int i, std::string& taskError) {
        Instance instance;
        const bool opened = Open(curve, false, instance, taskError);
        if (opened)
          gainsDb[curve][i] =
              iplug::GainToDb(iplug::MeasureToneGain(instance.Renderer(), tones.Acquire(i)));
        // The release happens even when Open failed, so the slot's count still reaches zero.
        tones.Release(i);
        return opened;
      },
      error);
}

bool ResponseSession::MeasureHarmonicLevels(double freqHz, double amplitude,
                                            std::vector<HarmonicLevels>& levels,
                                            std::string& error) const {
  levels.assign(NCurves(), {});
  return RunAll(
      1,
      [&](int curve, int, std::string& taskError) {
        Instance instance;
        if (!Open(curve, false, instance, taskError)) return false;
        levels[curve] = MeasureHarmonics(instance.Renderer(), mSampleRate, freqHz, amplitude);
        return true;
      },
      error);
}

} // namespace velmtool
