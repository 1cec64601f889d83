/*
 * Plans a batch and then renders it on a pool of threads. PlanBatch decides for each input, before
 * anything renders, either its output path or the reason it is refused. RenderBatch then hands the
 * planned files out one at a time through a shared atomic index, so each thread takes the next
 * file as soon as it finishes one. Failures and clipping are reported through the ProgressMeter,
 * whose Message keeps them apart from the progress line, and the number of failures is returned.
 */
#include "BatchRender.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include <sys/stat.h>

#include "OutputFile.h"
#include "ProgressMeter.h"

namespace velmtool {

namespace {

using FileId = std::pair<dev_t, ino_t>;

// Device and inode together identify a file, so two names for one file, such as hard links,
// compare equal; false when stat fails, as for a path that does not exist yet.
bool IdOf(const std::string& path, FileId& id) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  id = {st.st_dev, st.st_ino};
  return true;
}

} // namespace

std::vector<BatchFile> PlanBatch(const std::vector<std::string>& inputs,
                                 const BatchSettings& batch) {
  // The inputs, found once: an output is compared with them by identity (hard links too), and by
  // name where there is no file.
  std::set<FileId> inputIds;
  std::set<std::filesystem::path> inputNames;
  for (const std::string& in : inputs) {
    // The standard input has no file or name that an output could clash with.
    if (in == kStdioPath) continue;
    std::error_code ec;
    if (FileId id; IdOf(in, id)) inputIds.insert(id);
    inputNames.insert(std::filesystem::weakly_canonical(in, ec));
  }
  std::vector<BatchFile> files;
  std::map<std::string, std::string> firstInputOf; // output path -> input
  for (const std::string& in : inputs) {
    BatchFile file{in, BatchOutputPath(in, batch), {}};
    std::error_code ec;
    // emplace keeps the first input for each output path; a later input with the same output finds
    // isNew false and is refused, naming the first.
    const auto [found, isNew] = firstInputOf.emplace(file.outPath, in);
    std::string sameAsInput;
    // An output that exists is matched with the inputs by identity, one that does not by its
    // canonical name; CheckOutputsDistinct then supplies the refusal text in sameAsInput, and
    // symlink_status counts a dangling symlink as existing.
    if (!isNew)
      file.refusal = "'" + in + "': its output '" + file.outPath + "' is also the output of '" +
                     found->second + "'; not rendered";
    else if (FileId id;
             (IdOf(file.outPath, id)
                  ? inputIds.count(id) > 0
                  : inputNames.count(std::filesystem::weakly_canonical(file.outPath, ec)) > 0) &&
             !CheckOutputsDistinct(inputs, {file.outPath}, sameAsInput))
      file.refusal = sameAsInput;
    else if (!batch.force &&
             std::filesystem::exists(std::filesystem::symlink_status(file.outPath, ec)))
      file.refusal = "'" + file.outPath + "' exists; not replaced (--force replaces it)";
    // Refused files stay in the plan so that RenderBatch reports each of them as a failure.
    files.push_back(file);
  }
  return files;
}

std::string BatchOutputPath(const std::string& inPath, const BatchSettings& batch) {
  // Example: "music/take.1.wav" with outDir "out" and FLAC gives "out/take.1.flac", because
  // replace_extension drops only the last extension.
  const std::filesystem::path name = std::filesystem::path(inPath).filename().replace_extension();
  return (std::filesystem::path(batch.outDir) / name).string() + "." + ExtensionOf(batch.container);
}

int RenderBatch(const RenderSettings& settings, const BatchSettings& batch,
                const std::vector<std::string>& inputs, ProgressMeter& progress,
                std::vector<uint8_t>& state) {
  const std::vector<BatchFile> files = PlanBatch(inputs, batch);
  RenderSettings fileSettings = settings;
  fileSettings.existing = batch.force ? Existing::kReplace : Existing::kKeep;
  std::atomic<size_t> next{0};
  std::atomic<int> nFailed{0};
  std::atomic_flag warned = ATOMIC_FLAG_INIT;
  std::mutex stateMutex;
  bool haveState = false;

  const auto work = [&] {
    // Each fetch-increment hands an index to exactly one thread, and a thread stops once its index
    // passes the end.
    for (size_t i = next++; i < files.size(); i = next++) {
      const BatchFile& file = files[i];
      std::string error = file.refusal;
      // A refused file fails at once, and the && keeps it from using up the single warning that
      // test_and_set grants to the first file actually rendered.
      RenderResult result;
      // The parameter options warn once for the whole batch, not once per file.
      const bool ok =
          error.empty() && RenderFile(fileSettings, file.inPath, file.outPath, batch.container,
                                      !warned.test_and_set(), &progress, result, error);
      if (!ok) {
        ++nFailed;
        progress.Message(error);
      } else if (result.nClipped > 0) {
        progress.Message("'" + file.outPath + "': " + std::to_string(result.nClipped) +
                         " samples above full scale were clipped");
      }
      if (ok && settings.keepState) {
        // The state comes from whichever successful file takes the lock first, which with several
        // threads need not be the first input.
        std::lock_guard<std::mutex> lock(stateMutex);
        if (!haveState) state = result.state;
        haveState = true;
      }
      // Failed and refused files count as done too, so the meter's file count reaches the total.
      progress.FileDone();
    }
  };
  // Example: eight jobs with 3 files give 3 threads, the calling thread being one of them; no
  // inputs still give one thread, whose loop ends at once.
  const int nThreads = std::max(1, std::min<int>(batch.nJobs, static_cast<int>(files.size())));
  std::vector<std::thread> threads;
  for (int t = 1; t < nThreads; ++t)
    threads.emplace_back(work);
  work();
  for (std::thread& thread : threads)
    thread.join();
  return nFailed.load();
}

} // namespace velmtool
