#pragma once

// A harness's check: it must stop the run in every build (assert is off in release builds).

#include <cstdio>
#include <cstdlib>

#define EXIGER(condition)                                                                                              \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition);                     \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)
