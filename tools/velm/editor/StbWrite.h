#pragma once
// stb's PNG writer, whose implementation StbWrite.cpp compiles into the program.

#include <stb/stb_image_write.h>
