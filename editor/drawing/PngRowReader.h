#pragma once
// A PNG file read row by row with libpng, every row as 8-bit RGBA laid out as stb_image gives
// four channels: palette and grey expanded to RGB, transparency keys turned into alpha, 16-bit
// samples cut to their high byte, opaque alpha added where the file has none, gamma ignored.
// libpng's errors never leave this class: a broken stream ends the reading.

#include <cstdio>
#include <memory>
#include <string>

struct png_struct_def;
struct png_info_def;

namespace iplug::igraphics {

class PngRowReader {
public:
  ~PngRowReader();
  PngRowReader(const PngRowReader&) = delete;
  PngRowReader& operator=(const PngRowReader&) = delete;

  /** Whether the file starts with the PNG signature. */
  static bool IsPngFile(const std::string& path);
  /** Opens the file and reads its header; nullptr when it cannot be opened or the header is
   *  not a readable PNG header. */
  static std::unique_ptr<PngRowReader> Open(const std::string& path);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  bool IsInterlaced() const { return mInterlaced; }

  /** Decodes the next row of a non-interlaced image into `rgba` (Width() * 4 bytes). False when
   *  the stream is broken or every row was read; nothing more can be read then. */
  bool ReadRow(unsigned char* rgba);
  /** Decodes the whole image, interlaced or not, into `rows` (Height() row pointers of
   *  Width() * 4 bytes each). False when the stream is broken: the rows hold what was decoded. */
  bool ReadImage(unsigned char** rows);

private:
  PngRowReader() = default;

  std::FILE* mFile = nullptr;
  png_struct_def* mPng = nullptr;
  png_info_def* mInfo = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  bool mInterlaced = false;
  int mRowsRead = 0;
  bool mBroken = false;
};

} // namespace iplug::igraphics
