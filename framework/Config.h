#pragma once
// The plug-in's constant identity and capabilities, handed once to the framework base.

#include <cstdint>

namespace iplug {

/** Packs a four-character code; the first character is the most significant byte. */
constexpr uint32_t FourCharCode(const char (&code)[5]) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

enum EIPlugPluginType { kEffect = 0, kInstrument = 1, kMIDIEffect = 2 };

struct Config {
  int nParams;
  int nPresets;
  const char* channelIOStr;
  const char* pluginName;
  const char* productName;
  const char* mfrName;
  int vendorVersion; // major << 16 | minor << 8 | patch
  uint32_t uniqueID;
  uint32_t mfrID;
  int latency; // samples
  bool plugDoesMidiIn;
  bool plugDoesMidiOut;
  bool plugDoesMPE;
  bool plugDoesChunks;
  int plugType; // EIPlugPluginType
  bool plugHasUI;
  int plugWidth;  // editor units at scale 1
  int plugHeight; // editor units at scale 1
  int plugMinWidth;
  int plugMaxWidth;
  int plugMinHeight;
  int plugMaxHeight;
  bool plugHostResize;
  const char* bundleID; // reverse-DNS identifier of the plug-in's bundle
};

/** "v%d.%d.%d" of a packed version. */
void GetVersionStr(int version, char* buf, int bufSize);
/** major * 10000 + minor * 100 + patch. */
int GetDecimalVersion(int version);

} // namespace iplug
