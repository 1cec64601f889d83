#include "ModuleStateFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace hostkit {

namespace {
// A state is a few dozen bytes; anything this large is not one.
constexpr std::streamoff kMaxStateBytes = 1 << 20;
} // namespace

bool ReadStateFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot read the state file '" + path + "': " + std::strerror(errno);
    return false;
  }
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxStateBytes) {
    error = "'" + path + "' is not a state file (" + std::to_string(size) + " bytes)";
    return false;
  }
  in.seekg(0);
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    error = "cannot read the state file '" + path + "'";
    return false;
  }
  return true;
}

bool WriteStateFile(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string& error) {
  const std::string temp = path + ".tmp-" + std::to_string(getpid());
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    error = "cannot write the state file '" + path + "': " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot write the state file '" + path + "': " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

} // namespace hostkit
