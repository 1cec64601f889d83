/*
 * Lists the names a 64-bit ELF file exports. It reads the whole file into memory and walks the
 * section headers. Read copies a fixed-size record only when all of it lies inside the buffer, so
 * every header, symbol and string offset taken from the file is bounds-checked before use. For
 * each dynamic symbol table, the section named by its sh_link supplies the names of its defined
 * global and weak symbols. The names are returned sorted.
 */
#include "ModuleSymbols.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace hostkit {

namespace {

template <typename T>
bool Read(const std::vector<char>& file, size_t offset, T& out) {
  // The first test stops `file.size() - offset` from wrapping below zero, so the size comparison
  // holds even for a huge offset read from the file.
  if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
  std::memcpy(&out, file.data() + offset, sizeof(T));
  return true;
}

} // namespace

std::vector<std::string> ExportedSymbols(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  // A missing or unreadable file gives an empty buffer, which fails the header read and so reports
  // the file as not a 64-bit ELF file.
  const std::vector<char> file{std::istreambuf_iterator<char>(in), {}};
  Elf64_Ehdr header{};
  if (!Read(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64) {
    error = "not a 64-bit ELF file: " + path;
    return {};
  }

  std::vector<std::string> names;
  for (int i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr section{};
    if (!Read(file, header.e_shoff + static_cast<size_t>(i) * header.e_shentsize, section) ||
        section.sh_type != SHT_DYNSYM || section.sh_entsize == 0)
      continue;
    Elf64_Shdr strings{};
    if (!Read(file, header.e_shoff + static_cast<size_t>(section.sh_link) * header.e_shentsize,
              strings))
      continue;
    // Symbols are stepped at the file's own sh_entsize. A table that runs past the end of the file
    // stops at the first record that cannot be read whole.
    for (size_t s = 0; s < section.sh_size / section.sh_entsize; ++s) {
      Elf64_Sym symbol{};
      if (!Read(file, section.sh_offset + s * section.sh_entsize, symbol)) break;
      const int binding = ELF64_ST_BIND(symbol.st_info);
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      const size_t nameOffset = strings.sh_offset + symbol.st_name;
      // strnlen stops at the end of the buffer when the string table has no terminating zero byte.
      if (nameOffset < file.size())
        names.emplace_back(file.data() + nameOffset,
                           strnlen(file.data() + nameOffset, file.size() - nameOffset));
    }
  }
  // Sorting does not remove duplicates, so a name from two dynamic symbol tables appears twice.
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace hostkit
