// <immintrin.h> for the files compiled with AVX-512. GCC 12's AVX-512
// intrinsics start some results from a deliberately undefined vector and
// then warn, wherever they are inlined, that it is uninitialised; the
// warnings are silenced for the lines of those headers only.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif
