/*
 * Declares the C ABI tables that a host and a plug-in exchange for parameters: the info record
 * filled per index, the plug-in's function table, the host's rescan, clear and flush-request
 * callbacks, and their flag bits. The static asserts at the end pin every size and offset for
 * 8-byte pointers, so a layout change fails to compile instead of misreading memory the host
 * shares.
 */
#pragma once
// The CLAP extension "clap.params": parameters with plain values, their texts, and the flush
// through which a host passes parameter events while the plug-in is not processing.

#include "ClapAudioPorts.h"
#include "ClapProcess.h"

extern "C" {

inline constexpr char CLAP_EXT_PARAMS[] = "clap.params";
inline constexpr uint32_t CLAP_PATH_SIZE = 1024;

// The host reads these bit positions as written, and bits 6 to 9 and 11 to 14 are left unused
// here, so each value must stay exactly as it is.
enum : uint32_t {
  CLAP_PARAM_IS_STEPPED = 1u << 0,
  CLAP_PARAM_IS_PERIODIC = 1u << 1,
  CLAP_PARAM_IS_HIDDEN = 1u << 2,
  CLAP_PARAM_IS_READONLY = 1u << 3,
  CLAP_PARAM_IS_BYPASS = 1u << 4,
  CLAP_PARAM_IS_AUTOMATABLE = 1u << 5,
  CLAP_PARAM_IS_MODULATABLE = 1u << 10,
  CLAP_PARAM_REQUIRES_PROCESS = 1u << 15,
  CLAP_PARAM_IS_ENUM = 1u << 16,
};

struct clap_param_info {
  clap_id id;
  uint32_t flags;
  void* cookie;
  char name[CLAP_NAME_SIZE];
  char module[CLAP_PATH_SIZE];
  double min_value; // plain values
  double max_value;
  double default_value;
};

/** Main thread, except flush (either thread, never at the same time as process). */
struct clap_plugin_params {
  uint32_t (*count)(const clap_plugin* plugin);
  // get_info is addressed by index, from 0 to count minus 1, while every other call takes the
  // stable clap_id that get_info reports in info.id.
  bool (*get_info)(const clap_plugin* plugin, uint32_t param_index, clap_param_info* info);
  bool (*get_value)(const clap_plugin* plugin, clap_id param_id, double* value);
  bool (*value_to_text)(const clap_plugin* plugin, clap_id param_id, double value, char* display,
                        uint32_t size);
  bool (*text_to_value)(const clap_plugin* plugin, clap_id param_id, const char* display,
                        double* value);
  void (*flush)(const clap_plugin* plugin, const clap_input_events* in,
                const clap_output_events* out);
};

enum : uint32_t {
  CLAP_PARAM_RESCAN_VALUES = 1u << 0,
  CLAP_PARAM_RESCAN_TEXT = 1u << 1,
  CLAP_PARAM_RESCAN_INFO = 1u << 2,
  CLAP_PARAM_RESCAN_ALL = 1u << 3,
};

struct clap_host_params {
  void (*rescan)(const clap_host* host, uint32_t flags); // main thread
  void (*clear)(const clap_host* host, clap_id param_id, uint32_t flags);
  void (*request_flush)(const clap_host* host); // any thread
};

} // extern "C"

// 1320 = 4 (id) + 4 (flags) + 8 (cookie) + 256 (name, so CLAP_NAME_SIZE is 256) + 1024 (module) +
// 3 × 8 for the doubles.
static_assert(sizeof(clap_param_info) == 1320);
static_assert(offsetof(clap_param_info, flags) == 4);
static_assert(offsetof(clap_param_info, cookie) == 8);
static_assert(offsetof(clap_param_info, name) == 16);
static_assert(offsetof(clap_param_info, module) == 272);
static_assert(offsetof(clap_param_info, min_value) == 1296);
static_assert(offsetof(clap_param_info, max_value) == 1304);
static_assert(offsetof(clap_param_info, default_value) == 1312);
// Six function pointers of 8 bytes each, with flush, the sixth, at offset 40.
static_assert(sizeof(clap_plugin_params) == 48);
static_assert(offsetof(clap_plugin_params, flush) == 40);
static_assert(sizeof(clap_host_params) == 24);
