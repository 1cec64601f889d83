/*
 * Reads the screen scale and the multi-click time from the X resource database text in the root
 * window's RESOURCE_MANAGER property. ReadX11Resources fetches the property and ParseX11Resources
 * loads the text into a temporary Xrm database and looks the resources up. A setting that is
 * missing, malformed or out of range keeps its default.
 */
#include "X11Resources.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xresource.h>

namespace iplug::igraphics {

namespace {

constexpr long kMaxResourceLongs = 1L << 20; // property read limit, in 32-bit units (4 MiB)

/** The value of resource `name`/`cls`, or an empty string. */
std::string Lookup(XrmDatabase db, const char* name, const char* cls) {
  char* type = nullptr;
  XrmValue value{};
  if (!XrmGetResource(db, name, cls, &type, &value) || !value.addr) return {};
  // The value need not end in a NUL within size, so strnlen bounds the copy.
  return std::string(value.addr, strnlen(value.addr, value.size));
}

/** A finite positive number filling the whole text (surrounding blanks allowed), else 0. */
double PositiveNumber(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // Cleared first because strtod sets errno only on error, such as ERANGE; trailing text like
  // "96px" leaves end on "px" and yields 0.
  errno = 0;
  const double value = std::strtod(begin, &end);
  if (end == begin || errno != 0 || !std::isfinite(value) || value <= 0.0) return 0.0;
  while (*end == ' ' || *end == '\t')
    ++end;
  return *end == '\0' ? value : 0.0;
}

} // namespace

X11ResourceSettings ParseX11Resources(const char* resources) {
  X11ResourceSettings settings;
  if (!resources || !*resources) return settings;
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  if (!db) return settings;

  // Xft.dpi becomes a scale relative to kX11DefaultDpi, clamped to the allowed range.
  if (const double dpi = PositiveNumber(Lookup(db, "Xft.dpi", "Xft.Dpi")); dpi > 0.0)
    settings.screenScale = std::clamp(static_cast<float>(dpi) / kX11DefaultDpi, kX11MinScreenScale,
                                      kX11MaxScreenScale);
  const double clickMs = PositiveNumber(Lookup(db, "velm.multiClickTime", "Velm.MultiClickTime"));
  // The upper bound keeps the cast to int defined; 250.7 is cut to 250, and values below 1 keep
  // the default.
  if (clickMs >= 1.0 && clickMs <= static_cast<double>(INT_MAX))
    settings.multiClickMs = static_cast<int>(clickMs);

  XrmDestroyDatabase(db);
  return settings;
}

X11ResourceSettings ReadX11Resources(Display* display, Window root) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  // Reads at most kMaxResourceLongs 32-bit units; a longer property is cut there and only its
  // first part is parsed.
  const int status =
      XGetWindowProperty(display, root, XA_RESOURCE_MANAGER, 0, kMaxResourceLongs, False, XA_STRING,
                         &type, &format, &count, &remaining, &data);
  X11ResourceSettings settings;
  // Only 8-bit string data is parsed; another type or format, or a failed read, leaves the
  // defaults.
  if (status == Success && data && type == XA_STRING && format == 8) {
    // Copying count bytes adds the terminating NUL the parser needs.
    const std::string text(reinterpret_cast<const char*>(data), count);
    settings = ParseX11Resources(text.c_str());
  }
  // Data is freed whenever the call returned some, even when its type was rejected.
  if (data) XFree(data);
  return settings;
}

} // namespace iplug::igraphics
