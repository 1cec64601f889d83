// The one translation unit of a test program that compiles stb's image decoder and writer.

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION

#include "StbImage.h"
