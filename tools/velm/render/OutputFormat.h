#pragma once
// The file format of a rendered output: the container follows the file's extension (.wav,
// .flac, .aiff), the sample format follows --bits (16, 24 or 32f), and a WAV whose data would
// not fit the 32-bit sizes of a RIFF header becomes RF64.

#include <string>

namespace velmtool {

enum class Container { kWav, kRf64, kFlac, kAiff };
enum class SampleBits { k16, k24, k32Float };

struct OutputFormat {
  Container container = Container::kWav;
  SampleBits bits = SampleBits::k32Float;
  bool dither = true; // TPDF dither when reducing to 16 or 24 bits
  // RF64 that becomes a plain WAV when the data fits one: the choice for audio of unknown length.
  bool rf64Downgrade = false;

  /** The libsndfile format word (major format | subtype). */
  int SndfileFormat() const;
  /** Integer sample formats lose resolution and clip; float keeps everything. */
  bool IsInteger() const { return bits != SampleBits::k32Float; }
  /** 16 or 24 for integer formats. */
  int IntegerBits() const { return bits == SampleBits::k16 ? 16 : 24; }
  /** Bytes of one sample in the file. */
  int BytesPerSample() const;
  /** The most audio data the container's header can describe, in bytes. */
  long long MaxDataBytes() const;
};

/** A length that is not known before the audio was read (a pipe, a stream's header). */
inline constexpr long long kUnknownFrames = -1;

/** The containers' extensions, as a user types them (lower case, without the dot). */
inline constexpr const char* kOutputExtensions = "wav, flac, aiff";

/**
 * The container named by `path`'s extension (case-insensitive: wav, flac, aiff or aif); WAV for a
 * name without an extension (a pipe or a device such as /dev/null). False
 * with `error` naming the path when the extension is none of them.
 */
bool ContainerForPath(const std::string& path, Container& container, std::string& error);

/** The container named by an extension without its dot ("wav", "FLAC"). */
bool ContainerForExtension(const std::string& extension, Container& container);

/** The extension written for a container ("wav" for RF64 too). */
const char* ExtensionOf(Container container);

/**
 * Completes a format for `nFrames` frames of `nChannels` channels: `bitsText` ("16", "24",
 * "32f", or empty for the container's default: 24 for FLAC, 32f otherwise) sets the sample
 * format; a WAV too large for RIFF becomes RF64, and one of kUnknownFrames an RF64 that becomes a
 * WAV if the data fits. False with `error` when the combination cannot be written (32-bit float
 * in FLAC, an AIFF over 4 GiB).
 */
bool CompleteOutputFormat(const std::string& bitsText, long long nFrames, int nChannels,
                          OutputFormat& format, std::string& error);

} // namespace velmtool
