#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

// Undefined behaviour stops the run as any other finding; only the library quirk in ubsan.supp is let
// through. Defined in each harness (this header is included once per program).
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" LUMIVEX_UBSAN_SUPPRESSIONS;
}

namespace fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken property: libFuzzer keeps the input as a crash.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "property broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void Expect(bool holds, const std::string& what) {
    if (!holds) Fail(what);
}

// The readers log what they refuse; millions of such lines would only slow the run down.
inline void QuietLog() {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
}

} // namespace fuzz
