/*
 * Implements OutputFile with POSIX and Linux calls. Open classifies the path with stat and lstat
 * and picks a Kind. OpenTemp or OpenDevice then supplies mFd, and WriteAll writes to it. Commit
 * copies staged bytes through (WriteThrough), leaves bytes already written in place (Device), or
 * links or renames the temporary to mTarget. Discard runs after every Commit and in the
 * destructor, closing the descriptor and removing any named temporary. Named temporaries are
 * registered with WatchTempFile so that a stop signal removes them.
 */
#include "OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Signals.h"

namespace velmtool {

namespace {

constexpr mode_t kNewFileMode = 0666; // less the umask, as for any new file
// Every mode bit a replaced file passes on: set-user-ID, set-group-ID, sticky, and
// read/write/execute for all three classes.
constexpr mode_t kPermissionBits = 07777;
// Set-user-ID and set-group-ID stay with the owner they were given for.
constexpr mode_t kPermissionBitsWithoutSpecial = 01777;
// How many random names CommitInPlace tries before it reports EEXIST.
constexpr int kMaxNameAttempts = 100;
constexpr size_t kCopyBytes = 1 << 16;
// Short, so that the temporary name fits wherever the output's own name does.
constexpr const char* kTempPrefix = ".velm-";

// Works on the text alone: "out.wav" gives ".", "/x" gives "/", "a/b/c" gives "a/b".
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string TempDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

// Eight hex digits from one 32-bit draw, e.g. "dir/.velm-0a1b2c3d"; when a name is taken, the
// caller sees EEXIST and draws again.
std::string RandomTempName(const std::string& dir) {
  // One engine per thread: batch renders name their temporaries from several threads.
  thread_local std::mt19937 generator{std::random_device{}()};
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(generator()));
  return dir + "/" + kTempPrefix + suffix;
}

// Loops because write may accept fewer bytes than asked; EINTR retries, while an error or a zero
// return stops with false.
bool WriteFully(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

} // namespace

OutputFile::~OutputFile() {
  Discard();
}

// With what "the state file" and path "a.wav" this gives "cannot write the state file 'a.wav': ";
// mWhat already ends in a space.
std::string OutputFile::CannotWrite() const {
  return "cannot write " + mWhat + (mToStdout ? "to the standard output" : "'" + mPath + "'") +
         ": ";
}

std::string OutputFile::Reason(int error) const {
  return CannotWrite() + std::strerror(error);
}

bool OutputFile::Open(const std::string& path, std::string& error, const std::string& what,
                      Existing existing) {
  // Discard first, so reopening a used object drops its earlier temporary; the fields are set
  // before any check so that every error message can name the path.
  Discard();
  mPath = path;
  mWhat = what.empty() ? "" : what + " ";
  mExisting = existing;
  mToStdout = path == kStdioPath;
  if (path.empty()) {
    error = "no output file name";
    return false;
  }
  // Stdout skips stat, so a file named "-" is never looked at; the bytes are staged in the
  // temporary folder and copied out on Commit.
  if (mToStdout) {
    mKind = Kind::WriteThrough;
    mTarget = path;
    return OpenTemp(TempDirectory(), error);
  }
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file is judged by its target.
  if (stat(path.c_str(), &st) == 0) {
    if (existing == Existing::kKeep) {
      error = "'" + path + "' exists; not replaced (--force replaces it)";
      return false;
    }
    if (S_ISDIR(st.st_mode)) {
      error = CannotWrite() + "it is a directory";
      return false;
    }
    if (S_ISSOCK(st.st_mode)) {
      error = CannotWrite() + "it is a socket";
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      // A device that can seek takes the file directly; a FIFO or a terminal gets the complete
      // file on Commit.
      mKind = Kind::WriteThrough;
      mTarget = path;
      std::string deviceError;
      // Only a character or block device is tried directly. When OpenDevice fails without an error
      // text (it cannot seek), or the target is a FIFO, the output falls back to staging.
      if ((S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) && OpenDevice(deviceError)) return true;
      if (!deviceError.empty()) {
        error = deviceError;
        return false;
      }
      return OpenTemp(TempDirectory(), error);
    }
    char resolved[PATH_MAX];
    // realpath resolves links, so the rename replaces the link's target and leaves the link.
    // Putting the temporary in the target's own directory keeps the rename on one file system.
    if (!realpath(path.c_str(), resolved)) {
      error = Reason(errno);
      return false;
    }
    mKind = Kind::Replace;
    mTarget = resolved;
    mKeepMode = true;
    mMode = st.st_mode & kPermissionBits;
    mUid = st.st_uid;
    mGid = st.st_gid;
    return OpenTemp(DirectoryOf(mTarget), error);
  }
  // Any stat failure other than a missing entry (such as EACCES on a parent folder) stops here.
  if (errno != ENOENT) {
    error = Reason(errno);
    return false;
  }
  struct stat link {};
  // stat found nothing but lstat finds a link: the link points to a missing file.
  if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    error = existing == Existing::kKeep
                ? "'" + path + "' exists; not replaced (--force replaces it)"
                : CannotWrite() + "it is a symbolic link to a missing file";
    return false;
  }
  mKind = Kind::Create;
  mTarget = path;
  return OpenTemp(DirectoryOf(path), error);
}

bool OutputFile::OpenTemp(const std::string& dir, std::string& error) {
  // O_TMPFILE makes a file with no name in dir. The three errors tested are the ones an
  // unsupported O_TMPFILE produces; any other error is reported below.
  mFd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, kNewFileMode);
  if (mFd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // No unnamed files on this file system: a hidden name, removed on failure or a signal.
    std::string name = dir + "/" + kTempPrefix + "XXXXXX";
    mFd = mkstemp(name.data());
    if (mFd >= 0) {
      mTempName = name;
      mTempSlot = WatchTempFile(name.c_str());
      // umask can only be read by setting it, so it is restored at once. mkstemp creates the file
      // with mode 0600; with umask 022 the fchmod gives 0644, as for any new file.
      const mode_t mask = umask(0);
      umask(mask);
      fchmod(mFd, kNewFileMode & ~mask);
    }
  }
  if (mFd < 0) {
    const int why = errno;
    // ENOENT here means the folder, not the file, is missing.
    error = why == ENOENT ? CannotWrite() + "its folder does not exist" : Reason(why);
    mKind = Kind::None;
    return false;
  }
  if (mKeepMode && mKind == Kind::Replace) {
    // Root may give the new file the old one's owner; anyone else keeps their own. The mode is
    // set after the owner, which may clear set-user-ID bits.
    const bool sameOwner = fchown(mFd, mUid, mGid) == 0;
    fchmod(mFd, sameOwner ? mMode : mMode & kPermissionBitsWithoutSpecial);
  }
  return true;
}

bool OutputFile::OpenDevice(std::string& error) {
  const int fd = open(mTarget.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason(errno);
    return false;
  }
  if (lseek(fd, 0, SEEK_CUR) < 0) { // a terminal: staged like a FIFO
    close(fd);
    return false;
  }
  mFd = fd;
  mKind = Kind::Device;
  return true;
}

bool OutputFile::WriteAll(const void* bytes, size_t size, std::string& error) {
  // Before Open, mFd is -1, which is reported as EBADF.
  if (mFd < 0 || !WriteFully(mFd, static_cast<const char*>(bytes), size)) {
    error = Reason(mFd < 0 ? EBADF : errno);
    return false;
  }
  return true;
}

bool OutputFile::LinkUnnamed(const std::string& name) {
  // Links the unnamed file through its /proc entry. Only when that fails with ENOENT and
  // /proc/self/fd itself is absent does it fall back to AT_EMPTY_PATH.
  const std::string self = "/proc/self/fd/" + std::to_string(mFd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT || access("/proc/self/fd", F_OK) == 0) return false;
  return linkat(mFd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0; // no /proc
}

// Gives the file its name only where nothing is: a file that appeared there since Open is kept.
bool OutputFile::CommitNew(std::string& error) {
  bool linked = false;
  if (mTempName.empty()) {
    linked = LinkUnnamed(mTarget);
  } else {
    // RENAME_NOREPLACE fails with EEXIST if a file appeared at the target since Open.
    linked =
        renameat2(AT_FDCWD, mTempName.c_str(), AT_FDCWD, mTarget.c_str(), RENAME_NOREPLACE) == 0;
    if (!linked && errno == EINVAL) { // no such rename here: a second name, then the first goes
      // link also fails with EEXIST on an existing target, so the fallback keeps the rule that
      // nothing is replaced.
      linked = link(mTempName.c_str(), mTarget.c_str()) == 0;
      if (linked) unlink(mTempName.c_str());
    }
    if (linked) {
      UnwatchTempFile(mTempSlot);
      mTempSlot = -1;
      mTempName.clear();
    }
  }
  if (linked) return true;
  // errno still holds the failing link or rename's error here.
  error = errno == EEXIST ? "'" + mPath +
                                "' was created by someone else while it was being written; kept "
                                "it (--force replaces it)"
                          : Reason(errno);
  return false;
}

bool OutputFile::CommitInPlace(std::string& error) {
  // The data is flushed to disk before the file gets its name.
  if (fsync(mFd) != 0) {
    error = Reason(errno);
    return false;
  }
  // With kKeep the file never replaces anything, even though Open saw nothing at the path.
  if (mExisting == Existing::kKeep) return CommitNew(error);
  if (!mTempName.empty()) {
    // rename replaces the old file in one step; both names are in one directory.
    if (rename(mTempName.c_str(), mTarget.c_str()) != 0) {
      error = Reason(errno);
      return false;
    }
    UnwatchTempFile(mTempSlot);
    mTempSlot = -1;
    mTempName.clear();
    return true;
  }
  // A new file takes its name directly: no moment with a temporary name.
  if (mKind == Kind::Create) {
    // On EEXIST a file appeared at the path since Open; since replacing is allowed, the loop below
    // replaces it.
    if (LinkUnnamed(mTarget)) return true;
    if (errno != EEXIST) {
      error = Reason(errno);
      return false;
    }
  }
  // Replacing: a name of its own first, then renamed over the old file in one step.
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::string temp = RandomTempName(DirectoryOf(mTarget));
    if (!LinkUnnamed(temp)) {
      if (errno == EEXIST) continue;
      error = Reason(errno);
      return false;
    }
    // Watched so that a stop signal between the link and the rename removes the extra name.
    const int slot = WatchTempFile(temp.c_str());
    const bool renamed = rename(temp.c_str(), mTarget.c_str()) == 0;
    // errno is saved before unlink and UnwatchTempFile can change it.
    const int why = errno;
    if (!renamed) unlink(temp.c_str());
    UnwatchTempFile(slot);
    if (!renamed) error = Reason(why);
    return renamed;
  }
  error = Reason(EEXIST);
  return false;
}

bool OutputFile::CopyThrough(std::string& error) {
  std::fflush(stdout); // whatever the program printed comes first
  // The target is opened without creating or truncating it. Stdout is duplicated so that closing
  // `out` leaves descriptor 1 open.
  const int out = mToStdout ? dup(STDOUT_FILENO) : open(mTarget.c_str(), O_WRONLY | O_CLOEXEC);
  if (out < 0) {
    error = Reason(errno);
    return false;
  }
  // Writing left the offset at the end of the staged bytes; the copy starts from byte 0.
  bool ok = lseek(mFd, 0, SEEK_SET) == 0;
  std::vector<char> buffer(kCopyBytes);
  while (ok) {
    const ssize_t n = read(mFd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = WriteFully(out, buffer.data(), static_cast<size_t>(n));
  }
  // why is read before close. A copy that fails only at close reports why, or EIO when why is 0.
  const int why = errno;
  if (close(out) != 0 && ok) ok = false;
  if (!ok) error = Reason(why ? why : EIO);
  return ok;
}

bool OutputFile::Commit(std::string& error) {
  // Commit without a successful Open.
  if (mFd < 0) {
    error = "cannot write " + mWhat + "'" + mPath + "'";
    return false;
  }
  bool ok = true;
  // A Device already holds its bytes, so there is nothing more to do.
  if (mKind == Kind::WriteThrough)
    ok = CopyThrough(error);
  else if (mKind != Kind::Device)
    ok = CommitInPlace(error);
  // Runs after success and failure alike. It closes mFd and, after a failure, removes a named
  // temporary that is still there.
  Discard();
  return ok;
}

void OutputFile::Discard() {
  if (!mTempName.empty()) {
    unlink(mTempName.c_str());
    UnwatchTempFile(mTempSlot);
    mTempSlot = -1;
    mTempName.clear();
  }
  if (mFd >= 0) close(mFd);
  mFd = -1;
  mKind = Kind::None;
  mKeepMode = false;
}

bool CheckOutputsDistinct(const std::vector<std::string>& inputs,
                          const std::vector<std::string>& outputs, std::string& error) {
  struct Named {
    const std::string* path;
    bool isInput;
  };
  std::vector<Named> files;
  // Each output is compared with every earlier entry. Inputs come first, so every output meets
  // every input, and each pair of outputs is compared once; inputs are never compared with each
  // other.
  for (const std::string& p : inputs)
    if (!p.empty() && p != kStdioPath) files.push_back({&p, true});
  for (const std::string& p : outputs)
    if (!p.empty()) files.push_back({&p, false});
  auto same = [](const std::string& a, const std::string& b) {
    // "-" equals only "-": two outputs to stdout collide, while an input "-" was already left out.
    if (a == kStdioPath || b == kStdioPath) return a == b;
    struct stat sa {
    }, sb{};
    // When both files exist, a hard link or another name resolves to the same device and inode.
    // Otherwise weakly canonical paths are compared, so "out.wav" and "./out.wav" match before the
    // file exists.
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0)
      return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ec;
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
  };
  for (size_t j = 0; j < files.size(); ++j) {
    if (files[j].isInput) continue;
    for (size_t i = 0; i < j; ++i) {
      if (!same(*files[i].path, *files[j].path)) continue;
      // Writing through to a device (/dev/null twice) harms nothing.
      struct stat st {};
      // A non-regular target such as /dev/null may be named twice.
      if (stat(files[j].path->c_str(), &st) == 0 && !S_ISREG(st.st_mode)) continue;
      const std::string& output = *files[j].path;
      const std::string& other = *files[i].path;
      if (files[i].isInput)
        error = output == other ? "'" + output + "' is an input: choose another output file"
                                : "'" + output + "' is the same file as the input '" + other +
                                      "': choose another output file";
      else
        error = output == other ? "'" + output + "' is given for two outputs"
                                : "'" + output + "' is the same file as the output '" + other + "'";
      return false;
    }
  }
  return true;
}

} // namespace velmtool
