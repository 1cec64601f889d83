/*
 * Turns a path's extension and the --bits text into a complete OutputFormat, and translates that
 * into libsndfile's format word. Callers pick the container with ContainerForPath or
 * ContainerForExtension; CompleteOutputFormat then fills in the sample format and chooses between
 * WAV and RF64 from the expected length. It refuses combinations the containers cannot hold. The
 * 32-bit size limit behind that choice is the same one MaxDataBytes reports.
 */
#include "OutputFormat.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <sndfile.h>

namespace velmtool {

namespace {

// RIFF and AIFF store the file's size in 32 bits. Keep this much room for the header chunks.
constexpr long long kMax32BitFileBytes = 0xFFFFFFFFLL;
// 4294967295 minus 4096 leaves 4294963199 bytes of data for WAV and AIFF.
constexpr long long kHeaderRoomBytes = 4096;

std::string Lower(std::string text) {
  // tolower is given unsigned char values, since a negative char is outside its domain.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

} // namespace

int OutputFormat::BytesPerSample() const {
  switch (bits) {
  case SampleBits::k16:
    return 2;
  case SampleBits::k24:
    return 3;
  case SampleBits::k32Float:
    // The float case, and any value outside the enum, fall through to 4 bytes.
    break;
  }
  return 4;
}

long long OutputFormat::MaxDataBytes() const {
  const bool has32BitSizes = container == Container::kWav || container == Container::kAiff;
  return has32BitSizes ? kMax32BitFileBytes - kHeaderRoomBytes : LLONG_MAX;
}

int OutputFormat::SndfileFormat() const {
  // WAV and 32-bit float are the defaults. Example: FLAC with 24 bits gives SF_FORMAT_FLAC |
  // SF_FORMAT_PCM_24; RF64 keeps its own major format even though its extension is "wav".
  int major = SF_FORMAT_WAV;
  if (container == Container::kRf64) major = SF_FORMAT_RF64;
  if (container == Container::kFlac) major = SF_FORMAT_FLAC;
  if (container == Container::kAiff) major = SF_FORMAT_AIFF;
  int subtype = SF_FORMAT_FLOAT;
  if (bits == SampleBits::k16) subtype = SF_FORMAT_PCM_16;
  if (bits == SampleBits::k24) subtype = SF_FORMAT_PCM_24;
  return major | subtype;
}

bool ContainerForExtension(const std::string& extension, Container& container) {
  const std::string ext = Lower(extension);
  if (ext == "wav")
    container = Container::kWav;
  else if (ext == "flac")
    container = Container::kFlac;
  else if (ext == "aiff" || ext == "aif")
    container = Container::kAiff;
  else
    return false;
  return true;
}

bool ContainerForPath(const std::string& path, Container& container, std::string& error) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot counts only after the last slash: "out.d/take" has no extension, while "out.d/take.flac"
  // has "flac".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  // A name without an extension (a pipe, a device such as /dev/null, a plain name) gets WAV.
  if (!hasExtension) {
    container = Container::kWav;
    return true;
  }
  if (ContainerForExtension(path.substr(dot + 1), container)) return true;
  error =
      "'" + path + "': the output's extension chooses its format; use one of " + kOutputExtensions;
  return false;
}

const char* ExtensionOf(Container container) {
  switch (container) {
  case Container::kFlac:
    return "flac";
  case Container::kAiff:
    return "aiff";
  case Container::kWav:
  case Container::kRf64:
    break;
  }
  return "wav";
}

bool CompleteOutputFormat(const std::string& bitsText, long long nFrames, int nChannels,
                          OutputFormat& format, std::string& error) {
  if (bitsText.empty())
    format.bits = format.container == Container::kFlac ? SampleBits::k24 : SampleBits::k32Float;
  else if (bitsText == "16")
    format.bits = SampleBits::k16;
  else if (bitsText == "24")
    format.bits = SampleBits::k24;
  else if (bitsText == "32f")
    format.bits = SampleBits::k32Float;
  else {
    error = "--bits: '" + bitsText + "' is not one of 16, 24, 32f";
    return false;
  }
  if (format.container == Container::kFlac && format.bits == SampleBits::k32Float) {
    error = "--bits 32f: FLAC holds integer samples only; use 16 or 24";
    return false;
  }
  // An unknown length is judged by what is written: the encoder refuses an AIFF that outgrows
  // its header, and an RF64 that stayed small becomes a WAV.
  const bool known = nFrames != kUnknownFrames;
  const long long frameBytes = static_cast<long long>(nChannels) * format.BytesPerSample();
  // Example: a stereo 24-bit frame takes 6 bytes, so 4294963199 / 6 = 715827199 frames fit, about
  // 4.1 hours at 48 kHz; max(1, ...) keeps zero channels from dividing by zero.
  const bool fits32Bit =
      known && nFrames <= (kMax32BitFileBytes - kHeaderRoomBytes) / std::max(1LL, frameBytes);
  // The flag is reset so that FLAC, AIFF and known-length WAV never keep a value from an earlier
  // call.
  format.rf64Downgrade = false;
  if (format.container == Container::kWav || format.container == Container::kRf64) {
    // A known length picks WAV or RF64 outright; an unknown one fails fits32Bit and becomes RF64
    // with rf64Downgrade set.
    format.container = fits32Bit ? Container::kWav : Container::kRf64;
    format.rf64Downgrade = !known;
  }
  if (format.container == Container::kAiff && known && !fits32Bit) {
    error = "the output would hold " + std::to_string(nFrames) + " frames of " +
            std::to_string(frameBytes) +
            " bytes, more than AIFF can (4 GiB); write .wav (RF64) or .flac";
    return false;
  }
  return true;
}

} // namespace velmtool
