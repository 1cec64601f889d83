#include "DrawingLoader.h"

#include <dlfcn.h>

#include <mutex>

#include "ProgramPath.h"

namespace velmtool {

namespace {

// From the program's folder to the library: the build lays it out at <build>/lib/velm, an install
// at the path the build system gives.
constexpr const char* kLibraryFromBin[] = {"../lib/velm/velm-drawing.so",
                                           VELM_INSTALLED_DRAWING_FROM_BIN};

const DrawingInterface* Load(std::string& error) {
  const std::string path = hostkit::FindBesideProgram({kLibraryFromBin[0], kLibraryFromBin[1]});
  // Never unloaded: Cairo and its font libraries keep global state.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    // dlerror names the file first; the message names it once.
    std::string reason = dlerror();
    if (reason.starts_with(path + ": ")) reason.erase(0, path.size() + 2);
    error = "cannot load the drawing library '" + path + "': " + reason;
    return nullptr;
  }
  const auto entry = reinterpret_cast<DrawingEntryProc>(dlsym(handle, kDrawingEntryName));
  const DrawingInterface* drawing = entry ? entry(kDrawingInterfaceVersion) : nullptr;
  if (!drawing)
    error = "the drawing library '" + path + "' does not belong to this velm (reinstall velm)";
  return drawing;
}

} // namespace

const DrawingInterface* LoadDrawing(std::string& error) {
  static std::once_flag once;
  static const DrawingInterface* drawing = nullptr;
  static std::string loadError;
  std::call_once(once, [] { drawing = Load(loadError); });
  if (!drawing) error = loadError;
  return drawing;
}

} // namespace velmtool
