// The factory preset files as a host's preset reader sees their bytes: the header with the class
// identifier of the folder's class, the chunk list at the offset the header gives, a component
// chunk that is the state chunk of the preset table's values, and meta information naming the
// preset. One folder per class, one file per preset, nothing else.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChunkCodec.h"
#include "PlugIdentity.h"

namespace {

namespace fs = std::filesystem;

// Root of the preset tree; files lie under maker, class folder name, then preset name plus
// ".vstpreset".
const fs::path kPresets = VELM_VST3_PRESETS;

// A missing or unreadable file gives an empty vector, so the size assertion below fails rather
// than any read running past the end.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/** Little-endian integers and ids at byte offsets, bounds-checked. */
class Bytes {
public:
  explicit Bytes(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}
  size_t Size() const { return mBytes.size(); }
  // Written as n <= size - at rather than at + n <= size, so a huge offset or length read from the
  // file cannot wrap around; in a 10-byte file, at 8 with n 4 fails because 4 > 2.
  bool Has(uint64_t at, uint64_t n) const { return at <= mBytes.size() && n <= mBytes.size() - at; }
  std::string Text(uint64_t at, uint64_t n) const {
    // An out-of-range read gives an empty string, which then fails its comparison with the
    // expected text.
    return Has(at, n) ? std::string(mBytes.begin() + at, mBytes.begin() + at + n) : "";
  }
  std::vector<uint8_t> Slice(uint64_t at, uint64_t n) const {
    return Has(at, n) ? std::vector<uint8_t>(mBytes.begin() + at, mBytes.begin() + at + n)
                      : std::vector<uint8_t>{};
  }
  // Assembles width bytes lowest first, and gives 0 when the range is out of bounds. Width 4 is
  // sign-extended through int32_t, so bytes FF FF FF FF read as -1; width 8 is reinterpreted as
  // int64_t.
  int64_t Int(uint64_t at, int width) const {
    uint64_t value = 0;
    for (int i = 0; i < width && Has(at, width); ++i)
      value |= static_cast<uint64_t>(mBytes[at + i]) << (8 * i);
    return width == 4 ? static_cast<int32_t>(value) : static_cast<int64_t>(value);
  }

private:
  std::vector<uint8_t> mBytes;
};

// A chunk's place as the list gives it: the byte offset from the file's start, and the length.
struct Entry {
  int64_t offset, size;
};

// Formats four 32-bit words as 8 upper-case hex digits each, 32 characters in all, which is how
// the header stores the id at bytes 8 to 39; the 33rd byte holds the terminator.
std::string ClassHex(const plugid::ClassID& id) {
  char text[33];
  std::snprintf(text, sizeof text, "%08X%08X%08X%08X", id[0], id[1], id[2], id[3]);
  return text;
}

// Comparing sets ignores order but catches any extra or missing entry, stray files included.
TEST(Vst3PresetFiles, OneFolderPerClassWithOneFilePerPreset) {
  std::set<std::string> folders;
  for (const auto& entry : fs::directory_iterator(kPresets / plugid::kMaker))
    folders.insert(entry.path().filename().string());
  EXPECT_EQ(folders, (std::set<std::string>{"VELM Mono", "VELM Stereo"}));
  for (const plugid::Variant& variant : plugid::kVariants) {
    std::set<std::string> files, expected;
    for (const auto& entry : fs::directory_iterator(kPresets / plugid::kMaker / variant.name))
      files.insert(entry.path().filename().string());
    // Every class folder must hold the same set of files: one per factory preset, named after it.
    for (const plugid::FactoryPreset& preset : plugid::kFactoryPresets)
      expected.insert(std::string(preset.name) + ".vstpreset");
    EXPECT_EQ(files, expected) << variant.name;
  }
}

TEST(Vst3PresetFiles, EachFileHoldsItsClassAndTheTablesStateChunk) {
  // The header is "VST3" (4 bytes), version (4), class id (32) and list offset (8), so 4 + 4 + 32
  // + 8 = 48. A list entry is id (4), offset (8) and size (8), so 20.
  constexpr int kHeaderBytes = 48, kEntryBytes = 20;
  for (const plugid::Variant& variant : plugid::kVariants)
    for (const plugid::FactoryPreset& preset : plugid::kFactoryPresets) {
      SCOPED_TRACE(std::string(variant.name) + ": " + preset.name);
      const Bytes file(ReadFile(kPresets / plugid::kMaker / variant.name /
                                (std::string(preset.name) + ".vstpreset")));
      // Puts every fixed header field read below in range.
      ASSERT_GE(file.Size(), static_cast<size_t>(kHeaderBytes));
      EXPECT_EQ(file.Text(0, 4), "VST3");
      EXPECT_EQ(file.Int(4, 4), 1);
      EXPECT_EQ(file.Text(8, 32), ClassHex(variant.vst3Component));

      const int64_t list = file.Int(40, 8);
      // Leaves room for the "List" tag and the 4-byte count.
      ASSERT_TRUE(file.Has(static_cast<uint64_t>(list), 8));
      EXPECT_EQ(file.Text(list, 4), "List");
      const int64_t count = file.Int(list + 4, 4);
      // With a count of 2 the list takes 8 + 2 * 20 = 48 bytes, so the file must end exactly at
      // list + 48.
      ASSERT_GE(count, 1);
      // The list ends the file.
      EXPECT_EQ(static_cast<size_t>(list + 8 + count * kEntryBytes), file.Size());
      std::map<std::string, Entry> entries;
      for (int64_t i = 0; i < count; ++i) {
        const int64_t at = list + 8 + i * kEntryBytes;
        const Entry entry{file.Int(at + 4, 8), file.Int(at + 12, 8)};
        // Each chunk must lie between the 48 header bytes and the start of the list.
        EXPECT_GE(entry.offset, kHeaderBytes);
        EXPECT_LE(entry.offset + entry.size, list) << "chunk overlaps the list";
        // Keyed by the 4-character id, so a repeated id keeps only its last entry.
        entries[file.Text(at, 4)] = entry;
      }
      ASSERT_TRUE(entries.contains("Comp"));
      const Entry comp = entries["Comp"];
      // The table's values are widened to double, the type ChunkBytes takes, and the stored chunk
      // must match its output byte for byte.
      const std::vector<double> values(preset.values.begin(), preset.values.end());
      EXPECT_EQ(file.Slice(comp.offset, comp.size), hostkit::ChunkBytes(values));

      ASSERT_TRUE(entries.contains("Info"));
      // The meta information is only searched as text, so its layout and attribute order are free;
      // it must carry both the preset name and the class folder name as values.
      const std::string info = file.Text(entries["Info"].offset, entries["Info"].size);
      EXPECT_NE(info.find("<MetaInfo>"), std::string::npos) << info;
      EXPECT_NE(info.find("value=\"" + std::string(preset.name) + "\""), std::string::npos) << info;
      EXPECT_NE(info.find("value=\"" + std::string(variant.name) + "\""), std::string::npos)
          << info;
    }
}

} // namespace
