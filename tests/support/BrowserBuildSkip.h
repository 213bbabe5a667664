#pragma once
#include <gtest/gtest.h>

// A test that needs what the browser build's runtime lacks (fork, threads,
// the executable's own path) skips there and says which.
#if defined(__EMSCRIPTEN__)
#define ZA_SKIP_IN_BROWSER_BUILD(what) GTEST_SKIP() << "needs " what ", which the browser build's runtime lacks"
#else
#define ZA_SKIP_IN_BROWSER_BUILD(what) static_cast<void>(0)
#endif
