// The one translation unit that compiles stb's PNG writer (third-party code: built without our
// warning flags).

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "StbWrite.h"
