#pragma once
// Every user of RapidJSON includes this header instead of the rapidjson headers themselves, so that the
// library's assertions can never abort the process. Inside ParseJson and WriteJson a failed assertion
// unwinds to the wrapper, which reports failure; anywhere else it is logged and execution carries on
// (check a value's type before reading it, as RapidJSON expects).

#if defined(RAPIDJSON_VERSION_STRING) && !defined(LUMIVEX_RAPIDJSON_ASSERT)
#error "include engine/platform/RapidJson.h before any rapidjson header"
#endif

namespace engine::detail {
void RapidJsonAssertFailed(const char* expression, const char* file, int line);
} // namespace engine::detail

#define LUMIVEX_RAPIDJSON_ASSERT 1
#define RAPIDJSON_ASSERT(x) \
    ((x) ? static_cast<void>(0) : ::engine::detail::RapidJsonAssertFailed(#x, __FILE__, __LINE__))
#define RAPIDJSON_HAS_STDSTRING 1

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
