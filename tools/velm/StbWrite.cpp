// The one translation unit that compiles stb's PNG writer (third-party code: built without our
// warning flags, see picture.cmake).

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "StbWrite.h"
