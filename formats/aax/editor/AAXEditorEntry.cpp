// The editor library's one exported function: an editor for an instance of the module that
// loaded it. Compiled into the library itself so that this is its only visible symbol.

#include <cstring>
#include <new>
#include <type_traits>

#include "AAXEditorLink.h"
#include "AAXEditorView.h"

extern "C" __attribute__((visibility("default"))) iplug::IAAXEditorView*
AAXEditorCreateView(int32_t linkVersion, const char* moduleVersion,
                    iplug::IAAXEditorInstance* instance, const AAXEditorModuleServices* services) {
  // Objects cross the boundary by layout: a library from another build must make none.
  if (linkVersion != kAAXEditorLinkVersion || !moduleVersion ||
      std::strcmp(moduleVersion, PLUGID_VERSION) != 0 || !instance || !services)
    return nullptr;
  try {
    return new iplug::AAXEditorView(*instance, *services);
  } catch (...) {
    return nullptr; // nothing may escape into the module
  }
}

static_assert(std::is_same_v<decltype(&AAXEditorCreateView), AAXEditorCreateViewProc>);
