#pragma once
// Finds and loads the module's editor library: the shared object beside the module named after
// it ("VELM.so": "VELM-editor.so"). Loaded once per process, on the first editor a host opens,
// and never unloaded: its objects' code must outlive every view.

#include <string>

#include "AAXEditorLink.h"

/** The library's create function, or nullptr with `error` set to why it could not be loaded. */
AAXEditorCreateViewProc AAXLoadEditorLibrary(std::string& error);
