// The one translation unit that compiles stb's implementation (hidden visibility, see Stb.h).

#define STB_TRUETYPE_IMPLEMENTATION

#include "drawing/Stb.h"
