// The sizes a benchmark works on: in full when run to measure, and cut down for the smoke run
// that the tests make of every benchmark (CORRIM_BENCH_SMOKE set to anything but "0"), which
// shows that each one runs to its end and asserts no time.
#pragma once

#include <cstdlib>
#include <string_view>
#include <vector>

namespace bench {

inline bool SmokeRun() {
    const char* smoke = std::getenv("CORRIM_BENCH_SMOKE");
    return smoke != nullptr && *smoke != '\0' && std::string_view(smoke) != "0";
}

template <class T>
T Sized(T full, T smoke) {
    return SmokeRun() ? smoke : full;
}

}  // namespace bench
