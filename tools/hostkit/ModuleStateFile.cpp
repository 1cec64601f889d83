/*
 * Reads a saved state file into memory with POSIX calls, refusing directories and anything larger
 * than kMaxStateFileBytes.
 */
#include "ModuleStateFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostkit {

namespace {

std::string CannotRead(const std::string& path, const std::string& why) {
  return "cannot read the state file '" + path + "': " + why;
}

} // namespace

bool ReadStateFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = CannotRead(path, std::strerror(errno));
    return false;
  }
  struct stat st {};
  // A failed fstat does not stop the read; only a confirmed directory is refused here.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    error = CannotRead(path, "it is a directory");
    return false;
  }
  // One byte more than allowed tells a file that is too large from one that fits exactly.
  bytes.assign(kMaxStateFileBytes + 1, 0);
  size_t size = 0;
  while (size < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + size, bytes.size() - size);
    // A read interrupted by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = CannotRead(path, std::strerror(errno));
      close(fd);
      return false;
    }
    if (n == 0) break;
    size += static_cast<size_t>(n);
  }
  close(fd);
  // E.g. a 70000-byte file stops after 65537 bytes and is refused, while a file of exactly 65536
  // bytes is kept.
  if (size > kMaxStateFileBytes) {
    error = "'" + path + "' is not a state file (larger than " +
            std::to_string(kMaxStateFileBytes / 1024) + " KiB)";
    return false;
  }
  bytes.resize(size);
  return true;
}

} // namespace hostkit
