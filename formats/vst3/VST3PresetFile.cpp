/*
 * Builds the bytes of a .vstpreset file in memory: a header with format version, class id text and
 * the offset of a chunk list, then the chunks' data, then the list giving each chunk's id, offset
 * and size. Two chunks are written: the component's state and an XML meta-info text from
 * PresetMetaInfo. Writer gets the exact total size up front and fills it in order, so every size
 * computed before writing must match what is then written. PresetFileName turns a preset name into
 * a file name.
 */
#include "VST3PresetFile.h"

#include <cstring>

#include "VST3ClassText.h"

namespace velmvst3 {

namespace {

constexpr int32_t kFormatVersion = 1;
constexpr char kHeaderID[] = "VST3";
constexpr char kListID[] = "List";
constexpr int kIDBytes = 4;

/** Writes into a buffer sized in advance, front to back. */
class Writer {
public:
  // Sized once here; each write lands at mAt, which only moves forward.
  explicit Writer(size_t size) : mBytes(size) {}
  void Bytes(const void* data, size_t n) {
    // An empty span may have null data, so memcpy is skipped for zero bytes.
    if (n) std::memcpy(mBytes.data() + mAt, data, n);
    mAt += n;
  }
  void ID(const char* id) { Bytes(id, kIDBytes); }
  template <class T>
  void LittleEndian(T value) {
    // Low byte first whatever the machine's order: int32_t 1 gives 01 00 00 00.
    const auto bits = static_cast<uint64_t>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
      mBytes[mAt++] = static_cast<uint8_t>(bits >> (8 * i));
  }
  std::vector<uint8_t> Take() { return std::move(mBytes); }

private:
  std::vector<uint8_t> mBytes;
  size_t mAt = 0;
};

std::string EscapeXML(const char* text) {
  std::string out;
  for (const char* c = text; *c; ++c)
    switch (*c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += *c;
    }
  return out;
}

std::string Attribute(const char* id, const char* value) {
  return std::string("\t<Attr id=\"") + id + "\" value=\"" + EscapeXML(value) +
         "\" type=\"string\" flags=\"writeProtected\"/>\n";
}

} // namespace

std::string PresetMetaInfo(const plugid::Variant& variant, const plugid::FactoryPreset& preset) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MetaInfo>\n" +
         Attribute("MediaType", "VstPreset") + Attribute("PlugInName", variant.name) +
         Attribute("PlugInCategory", plugid::kVST3SubCategories) + Attribute("Name", preset.name) +
         "</MetaInfo>\n";
}

std::vector<uint8_t> PresetFileBytes(const plugid::ClassID& classID,
                                     std::span<const uint8_t> componentState,
                                     const std::string& metaInfo) {
  struct Chunk {
    const char* id;
    std::span<const uint8_t> bytes;
  };
  const Chunk chunks[] = {
      {kPresetComponentChunk, componentState},
      {kPresetMetaInfoChunk, {reinterpret_cast<const uint8_t*>(metaInfo.data()), metaInfo.size()}},
  };
  // The list follows the header and all chunk data, so its offset is the header size plus each
  // chunk's size.
  int64_t listOffset = kPresetHeaderBytes;
  for (const Chunk& chunk : chunks)
    listOffset += static_cast<int64_t>(chunk.bytes.size());
  // The list's own header: its ID and an int32 count.
  constexpr size_t kListHeaderBytes = kIDBytes + sizeof(int32_t);
  Writer out(static_cast<size_t>(listOffset) + kListHeaderBytes +
             std::size(chunks) * kPresetListEntryBytes);

  out.ID(kHeaderID);
  out.LittleEndian<int32_t>(kFormatVersion);
  const std::string classText = ClassIDText(classID);
  out.Bytes(classText.data(), classText.size());
  out.LittleEndian<int64_t>(listOffset);
  for (const Chunk& chunk : chunks)
    out.Bytes(chunk.bytes.data(), chunk.bytes.size());

  out.ID(kListID);
  out.LittleEndian<int32_t>(static_cast<int32_t>(std::size(chunks)));
  // Offsets must follow the same order and sizes as the data written above.
  int64_t offset = kPresetHeaderBytes;
  for (const Chunk& chunk : chunks) {
    out.ID(chunk.id);
    out.LittleEndian<int64_t>(offset);
    out.LittleEndian<int64_t>(static_cast<int64_t>(chunk.bytes.size()));
    offset += static_cast<int64_t>(chunk.bytes.size());
  }
  return out.Take();
}

std::string PresetFileName(const plugid::FactoryPreset& preset) {
  std::string name = preset.name;
  for (char& c : name)
    if (std::strchr("/\\:*?\"<>|", c)) c = '_';
  return name + ".vstpreset";
}

} // namespace velmvst3
