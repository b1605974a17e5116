// The one LAPACK routine the program calls, as the compiled library
// exports it (character arguments carry hidden lengths at the end).
#pragma once

#include <cstddef>

extern "C" {

void dsyev_(const char* jobz, const char* uplo, const int* n, double* a,
            const int* lda, double* w, double* work, const int* lwork,
            int* info, std::size_t jobz_length, std::size_t uplo_length);

// The library's handler for illegal arguments; the program provides its own.
void xerbla_(const char* routine, const int* argument,
             std::size_t routine_length);
}
