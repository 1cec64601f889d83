#pragma once
// stb's font rasteriser, declared with hidden visibility: their implementation is
// compiled into this library (StbImplementation.cpp) and never exported, so another module in
// the same process may carry its own copy.

// The C library headers stb uses come first, so they keep their default visibility.
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#pragma GCC visibility push(hidden)
#include <stb/stb_truetype.h>
#pragma GCC visibility pop
