#pragma once
// The inline display extension of LV2 hosts that draw small pictures of plug-ins in their mixer
// strips, declared from its public description: the plug-in's extension data is an interface
// whose render function answers an ARGB32 image (premultiplied alpha, native byte order) of at
// most the size asked for; a host feature lets the plug-in ask for a new picture.

#include <cstdint>

#include <lv2/core/lv2.h>

namespace velmlv2 {

inline constexpr const char kInlineDisplayURI[] = "http://harrisonconsoles.com/lv2/inlinedisplay";
/** Extension data: LV2InlineDisplayInterface. */
inline constexpr const char kInlineDisplayInterfaceURI[] =
    "http://harrisonconsoles.com/lv2/inlinedisplay#interface";
/** Host feature: LV2InlineDisplayQueue. */
inline constexpr const char kInlineDisplayQueueDrawURI[] =
    "http://harrisonconsoles.com/lv2/inlinedisplay#queue_draw";

extern "C" {

/** An image the plug-in owns until the next render call or its cleanup. */
struct LV2InlineDisplayImage {
  unsigned char* data; // ARGB32, premultiplied, 32-bit words in native byte order
  int width;
  int height;
  int stride; // bytes per row
};

struct LV2InlineDisplayInterface {
  /** The current picture, at most maxWidth x maxHeight; null when there is none. */
  LV2InlineDisplayImage* (*render)(LV2_Handle instance, uint32_t maxWidth, uint32_t maxHeight);
};

/** The host's feature: queue_draw asks for a render call soon; callable from any thread. */
struct LV2InlineDisplayQueue {
  void* handle;
  void (*queue_draw)(void* handle);
};

} // extern "C"

} // namespace velmlv2
