#pragma once
// stb's image decoder and writer for the tests: an independent PNG decode to compare the editor's
// against, and a quick way to write test images. The implementation is StbImage.cpp.

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
