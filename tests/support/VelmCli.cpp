/*
 * Runs the velm tool built at VELM_TOOL_PATH and reads back what it leaves behind. Its output text
 * is split into lines, files are read and written as raw bytes, a saved state is decoded through
 * hostkit::ChunkValues, and a PNG's width and height are taken from its header bytes.
 */
#include "VelmCli.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "ChunkCodec.h"

namespace velmtest {

ProcessResult Velm(const std::vector<std::string>& args) {
  return RunProcess(VELM_TOOL_PATH, args);
}

// getline splits on '\n' only, so a "\r" before it stays on the line, a last line without a line
// end is still kept, and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as no bytes, since the stream iterator then starts at its
  // end.
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<double> StateValues(const std::string& path) {
  return hostkit::ChunkValues(ReadBytes(path));
}

std::pair<int, int> PngSize(const std::string& path) {
  // The header chunk holds width and height big-endian at bytes 16 to 23.
  constexpr size_t kWidthAt = 16, kHeightAt = 20;
  const std::vector<uint8_t> b = ReadBytes(path);
  // Files shorter than 24 bytes give (0, 0); neither the signature nor the chunk type is checked.
  // Example: width bytes 00 00 02 80 give 2 << 8 | 0x80 = 640.
  if (b.size() < kHeightAt + 4) return {0, 0};
  auto be32 = [&b](size_t i) { return b[i] << 24 | b[i + 1] << 16 | b[i + 2] << 8 | b[i + 3]; };
  return {be32(kWidthAt), be32(kHeightAt)};
}

} // namespace velmtest
