/*
 * Declares the C layouts a host and plug-in exchange for the editor, the timers and the fd
 * watches. The plug-in fills each clap_plugin_* table with function pointers, and each clap_host_*
 * table comes from the host. The static_asserts at the end fix every size and offset for a build
 * with 8-byte pointers and an 8-byte unsigned long, so a layout mismatch stops the build instead
 * of corrupting calls.
 */
#pragma once
// The CLAP extension "clap.gui" for X11, and the host's timers and file-descriptor watches that
// drive a plug-in's editor on the main thread ("clap.timer-support", "clap.posix-fd-support").

#include "ClapCore.h"

extern "C" {

inline constexpr char CLAP_EXT_GUI[] = "clap.gui";
inline constexpr char CLAP_WINDOW_API_X11[] = "x11";

// The api string tells which union member holds the window; for "x11" that is the integer window
// id.
struct clap_window {
  const char* api;
  union {
    void* cocoa;
    // unsigned long matches the width of an X11 Window id.
    unsigned long x11; // X window id
    void* win32;
    void* ptr;
  };
};

// The aspect-ratio fields matter only when preserve_aspect_ratio is set.
struct clap_gui_resize_hints {
  bool can_resize_horizontally;
  bool can_resize_vertically;
  bool preserve_aspect_ratio;
  uint32_t aspect_ratio_width;
  uint32_t aspect_ratio_height;
};

/** Main thread. Sizes are in pixels for the x11 api. */
struct clap_plugin_gui {
  bool (*is_api_supported)(const clap_plugin* plugin, const char* api, bool is_floating);
  bool (*get_preferred_api)(const clap_plugin* plugin, const char** api, bool* is_floating);
  bool (*create)(const clap_plugin* plugin, const char* api, bool is_floating);
  void (*destroy)(const clap_plugin* plugin);
  bool (*set_scale)(const clap_plugin* plugin, double scale);
  // The plug-in writes the current size through the two out pointers.
  bool (*get_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
  bool (*can_resize)(const clap_plugin* plugin);
  bool (*get_resize_hints)(const clap_plugin* plugin, clap_gui_resize_hints* hints);
  // The plug-in rewrites the proposed width and height in place to the nearest size it accepts.
  bool (*adjust_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
  bool (*set_size)(const clap_plugin* plugin, uint32_t width, uint32_t height);
  // set_parent embeds the editor into a host window, and set_transient ties a floating window to
  // one.
  bool (*set_parent)(const clap_plugin* plugin, const clap_window* window);
  bool (*set_transient)(const clap_plugin* plugin, const clap_window* window);
  void (*suggest_title)(const clap_plugin* plugin, const char* title);
  bool (*show)(const clap_plugin* plugin);
  bool (*hide)(const clap_plugin* plugin);
};

struct clap_host_gui {
  void (*resize_hints_changed)(const clap_host* host);
  bool (*request_resize)(const clap_host* host, uint32_t width, uint32_t height);
  bool (*request_show)(const clap_host* host);
  bool (*request_hide)(const clap_host* host);
  // was_destroyed tells the host whether the plug-in's editor was torn down or only hidden.
  void (*closed)(const clap_host* host, bool was_destroyed);
};

inline constexpr char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";

struct clap_plugin_timer_support {
  void (*on_timer)(const clap_plugin* plugin, clap_id timer_id); // main thread
};

struct clap_host_timer_support {
  // The new id is written through timer_id, and the host passes the same id to on_timer and
  // expects it back in unregister_timer.
  bool (*register_timer)(const clap_host* host, uint32_t period_ms, clap_id* timer_id);
  bool (*unregister_timer)(const clap_host* host, clap_id timer_id);
};

inline constexpr char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";

// The flags are bits and combine, so READ together with ERROR is 5.
enum : uint32_t {
  CLAP_POSIX_FD_READ = 1u << 0,
  CLAP_POSIX_FD_WRITE = 1u << 1,
  CLAP_POSIX_FD_ERROR = 1u << 2,
};

struct clap_plugin_posix_fd_support {
  void (*on_fd)(const clap_plugin* plugin, int fd, uint32_t flags); // main thread
};

struct clap_host_posix_fd_support {
  bool (*register_fd)(const clap_host* host, int fd, uint32_t flags);
  // modify_fd replaces the flags of an fd that is already registered.
  bool (*modify_fd)(const clap_host* host, int fd, uint32_t flags);
  bool (*unregister_fd)(const clap_host* host, int fd);
};

} // extern "C"

static_assert(sizeof(clap_window) == 16);
static_assert(offsetof(clap_window, x11) == 8);
// Three bools fill offsets 0 to 2, and padding aligns the first uint32_t to 4, giving 4 + 4 + 4 =
// 12.
static_assert(sizeof(clap_gui_resize_hints) == 12);
static_assert(offsetof(clap_gui_resize_hints, preserve_aspect_ratio) == 2);
static_assert(offsetof(clap_gui_resize_hints, aspect_ratio_width) == 4);
static_assert(offsetof(clap_gui_resize_hints, aspect_ratio_height) == 8);
// Fifteen 8-byte function pointers give 120, and set_scale is the fifth, at offset 32.
static_assert(sizeof(clap_plugin_gui) == 120);
static_assert(offsetof(clap_plugin_gui, set_scale) == 32);
static_assert(offsetof(clap_plugin_gui, set_size) == 72);
static_assert(offsetof(clap_plugin_gui, set_parent) == 80);
static_assert(offsetof(clap_plugin_gui, hide) == 112);
static_assert(sizeof(clap_host_gui) == 40);
static_assert(offsetof(clap_host_gui, request_resize) == 8);
static_assert(offsetof(clap_host_gui, closed) == 32);
static_assert(sizeof(clap_plugin_timer_support) == 8);
static_assert(sizeof(clap_host_timer_support) == 16);
static_assert(sizeof(clap_plugin_posix_fd_support) == 8);
static_assert(sizeof(clap_host_posix_fd_support) == 24);
