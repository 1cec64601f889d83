#pragma once
// The CLAP extensions "clap.state" (saving and loading through byte streams that may move fewer
// bytes than asked) and "clap.latency".

#include "ClapCore.h"

extern "C" {

inline constexpr char CLAP_EXT_STATE[] = "clap.state";
inline constexpr char CLAP_EXT_LATENCY[] = "clap.latency";

struct clap_ostream {
  void* ctx;
  /** Bytes written (possibly fewer than `size`), or -1 on error. */
  int64_t (*write)(const clap_ostream* stream, const void* buffer, uint64_t size);
};

struct clap_istream {
  void* ctx;
  /** Bytes read (possibly fewer than `size`), 0 at the end, -1 on error. */
  int64_t (*read)(const clap_istream* stream, void* buffer, uint64_t size);
};

/** Main thread. */
struct clap_plugin_state {
  bool (*save)(const clap_plugin* plugin, const clap_ostream* stream);
  bool (*load)(const clap_plugin* plugin, const clap_istream* stream);
};

struct clap_host_state {
  void (*mark_dirty)(const clap_host* host);
};

/** Main thread, while active. */
struct clap_plugin_latency {
  uint32_t (*get)(const clap_plugin* plugin); // frames
};

struct clap_host_latency {
  void (*changed)(const clap_host* host);
};

} // extern "C"

static_assert(sizeof(clap_ostream) == 16);
static_assert(offsetof(clap_ostream, write) == 8);
static_assert(sizeof(clap_istream) == 16);
static_assert(offsetof(clap_istream, read) == 8);
static_assert(sizeof(clap_plugin_state) == 16);
static_assert(sizeof(clap_host_state) == 8);
static_assert(sizeof(clap_plugin_latency) == 8);
static_assert(sizeof(clap_host_latency) == 8);
