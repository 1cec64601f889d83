#pragma once
// The URIs under which hosts know VELM's LV2 plug-ins, its editor and its saved state. Sessions
// store them: they never change.

namespace velmlv2 {

inline constexpr const char kPluginURIBase[] = "http://orvalen.example/plugins/velm";
inline constexpr const char kMonoURI[] = "http://orvalen.example/plugins/velm#mono";
inline constexpr const char kStereoURI[] = "http://orvalen.example/plugins/velm#stereo";
inline constexpr const char kUIURI[] = "http://orvalen.example/plugins/velm#ui";
/** Key of the state chunk (an atom:Chunk of five little-endian doubles). */
inline constexpr const char kStateChunkURI[] = "http://orvalen.example/plugins/velm#chunk";

/** File names inside the bundle. */
inline constexpr const char kDSPBinary[] = "VELM.so";
inline constexpr const char kUIBinary[] = "VELM_ui.so";
inline constexpr const char kPluginTtl[] = "VELM.ttl";

} // namespace velmlv2
