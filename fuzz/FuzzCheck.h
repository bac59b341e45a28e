/*
 * Gives the fuzz targets a check that does not depend on NDEBUG, as assert does: it prints the
 * failed condition and aborts.
 */
#pragma once
// A broken invariant is a crash the fuzzer reports.
#include <cstdio>
#include <cstdlib>

// The do-while makes the macro a single statement, so it can follow an unbraced for or if.
#define FUZZ_CHECK(cond)                                                    \
    do {                                                                    \
        if (!(cond)) {                                                      \
            std::fprintf(stderr, "invariant failed: %s\n", #cond);          \
            std::abort();                                                   \
        }                                                                   \
    } while (0)
