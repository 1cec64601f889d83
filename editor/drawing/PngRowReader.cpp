#include "drawing/PngRowReader.h"

#include <cstring>
#include <png.h>

namespace iplug::igraphics {

namespace {

constexpr int kSignatureBytes = 8;
constexpr int kRGBA = 4;
constexpr int kOutputBitDepth = 8;
constexpr png_uint_32 kOpaqueFiller = 0xFF;

// libpng reports an error by jumping back to the setjmp of the call that failed; the message is
// of no use to the editor, which shows what was decoded.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Each function below holds one setjmp around libpng calls, with no object between them that
// needs destruction, so an error never unwinds through C++ frames.

// Reads the header and sets the transforms to stb-like 8-bit RGBA; false on an error or when the
// output would not be four 8-bit channels.
bool ReadHeader(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const png_byte colorType = png_get_color_type(png, info);
  const png_byte bitDepth = png_get_bit_depth(png, info);
  const bool hasKey = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < kOutputBitDepth)
    png_set_expand_gray_1_2_4_to_8(png);
  if (hasKey) png_set_tRNS_to_alpha(png);
  if (bitDepth > kOutputBitDepth) png_set_strip_16(png);
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasKey)
    png_set_filler(png, kOpaqueFiller, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_bit_depth(png, info) == kOutputBitDepth && png_get_channels(png, info) == kRGBA &&
         png_get_rowbytes(png, info) == static_cast<size_t>(png_get_image_width(png, info)) * kRGBA;
}

bool ReadOneRow(png_structp png, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_row(png, row, nullptr);
  return true;
}

bool ReadAllRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

} // namespace

PngRowReader::~PngRowReader() {
  if (mPng) png_destroy_read_struct(&mPng, mInfo ? &mInfo : nullptr, nullptr);
  if (mFile) std::fclose(mFile);
}

bool PngRowReader::IsPngFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (!file) return false;
  png_byte signature[kSignatureBytes];
  const bool isPng = std::fread(signature, 1, kSignatureBytes, file) == kSignatureBytes &&
                     png_sig_cmp(signature, 0, kSignatureBytes) == 0;
  std::fclose(file);
  return isPng;
}

std::unique_ptr<PngRowReader> PngRowReader::Open(const std::string& path) {
  std::unique_ptr<PngRowReader> reader(new PngRowReader);
  reader->mFile = std::fopen(path.c_str(), "rbe"); // close-on-exec
  if (!reader->mFile) return nullptr;
  reader->mPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!reader->mPng) return nullptr;
  reader->mInfo = png_create_info_struct(reader->mPng);
  if (!reader->mInfo) return nullptr;
  png_init_io(reader->mPng, reader->mFile);
  if (!ReadHeader(reader->mPng, reader->mInfo)) return nullptr;
  reader->mWidth = static_cast<int>(png_get_image_width(reader->mPng, reader->mInfo));
  reader->mHeight = static_cast<int>(png_get_image_height(reader->mPng, reader->mInfo));
  reader->mInterlaced = png_get_interlace_type(reader->mPng, reader->mInfo) != PNG_INTERLACE_NONE;
  if (reader->mWidth <= 0 || reader->mHeight <= 0) return nullptr;
  return reader;
}

bool PngRowReader::ReadRow(unsigned char* rgba) {
  if (mBroken || mInterlaced || mRowsRead >= mHeight) return false;
  if (!ReadOneRow(mPng, rgba)) {
    // A row the error interrupted holds unconverted or partial data.
    std::memset(rgba, 0, static_cast<size_t>(mWidth) * kRGBA);
    mBroken = true;
    return false;
  }
  ++mRowsRead;
  return true;
}

bool PngRowReader::ReadImage(unsigned char** rows) {
  if (mBroken || mRowsRead > 0) return false;
  if (!ReadAllRows(mPng, rows)) {
    mBroken = true;
    return false;
  }
  mRowsRead = mHeight;
  return true;
}

} // namespace iplug::igraphics
