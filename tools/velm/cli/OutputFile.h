#pragma once
// An output file that appears complete or not at all, and never damages what is at its path
// until it is complete:
// - a regular file (also one reached through a symbolic link: the link stays, its target is
//   replaced) is written to an unnamed file in the same directory (O_TMPFILE) that gets its name
//   only on Commit, so a run killed at any point leaves nothing behind; where the file system has
//   no unnamed files, a hidden temporary name is used and removed on failure or a signal;
// - an existing file keeps its permission bits (and its owner where the system allows);
// - a FIFO or a device that cannot seek is written through, never replaced: the complete file is
//   staged in the temporary folder and copied to it on Commit; a device that can seek (/dev/null)
//   is written directly;
// - "-" is the standard output, written through like a FIFO: no file named "-" is ever created;
// - a directory, a socket or a symbolic link to nothing is refused.
// With Existing::kKeep the file is only ever created: one that exists when it is opened, or that
// appears at its path before Commit, is kept and the output fails.
// Open every output of a run before writing any and commit them last, so that a bad path stops
// the run before anything was replaced.

#include <string>
#include <vector>

namespace velmtool {

/** What an output does with a file that is at its path already. */
enum class Existing { kReplace, kKeep };

/** The path that names the standard output, for inputs the standard input. */
inline constexpr const char* kStdioPath = "-";

class OutputFile {
public:
  OutputFile() = default;
  /** Discards the file unless Commit succeeded: the path keeps what it held. */
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /**
   * Checks `path` and opens the place the bytes go. False with `error` naming the file, as
   * `what` when given ("the state file").
   */
  bool Open(const std::string& path, std::string& error, const std::string& what = "",
            Existing existing = Existing::kReplace);
  /** Where to write (seekable; read and write unless a device); -1 before Open. Never close it. */
  int Fd() const { return mFd; }
  const std::string& Path() const { return mPath; }
  /** Writes all of `bytes` at the current position. */
  bool WriteAll(const void* bytes, size_t size, std::string& error);
  /** Gives the file its name, or copies it through to the FIFO or device. */
  bool Commit(std::string& error);
  /** Drops what was written; the path keeps what it held. */
  void Discard();

private:
  enum class Kind { None, Create, Replace, WriteThrough, Device };

  std::string CannotWrite() const; // "cannot write <what> '<path>': "
  std::string Reason(int error) const;
  bool OpenTemp(const std::string& dir, std::string& error);
  bool OpenDevice(std::string& error);
  bool CommitNew(std::string& error);
  bool LinkUnnamed(const std::string& name);
  bool CommitInPlace(std::string& error);
  bool CopyThrough(std::string& error);

  std::string mPath;   // as given, for messages
  std::string mWhat;   // "the state file ", or empty
  std::string mTarget; // the file that is created or replaced (symbolic links resolved)
  Kind mKind = Kind::None;
  Existing mExisting = Existing::kReplace;
  bool mToStdout = false;
  int mFd = -1;
  std::string mTempName; // a named temporary (no unnamed files here), empty otherwise
  int mTempSlot = -1;    // its slot for removal on a stop signal
  bool mKeepMode = false;
  unsigned mMode = 0; // permission bits of the file replaced
  unsigned mUid = 0, mGid = 0;
};

/**
 * Refuses a run whose outputs would overwrite one of its inputs (the same file, also through
 * another name or a hard link) or each other. Empty paths are ignored, and so is "-" but for two
 * outputs both given as "-". Call before opening.
 */
bool CheckOutputsDistinct(const std::vector<std::string>& inputs,
                          const std::vector<std::string>& outputs, std::string& error);

} // namespace velmtool
