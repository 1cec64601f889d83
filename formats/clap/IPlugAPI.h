#pragma once
// The plug-in's base class in the CLAP build. The plug-in defines the functions of PlugSeam.h.

#include "IPlugCLAP.h"

namespace iplug {
using IPlugAPI = IPlugCLAP;
} // namespace iplug
