#pragma once
// The activation level of a named trace (core/stream/Traces.h), as its
// creator reads it: the Integer value named after the trace under the
// per-user key "Software\Norvel\Traces"; 0 (off) when absent or unreadable.

#include <cstdint>
#include <string_view>

namespace kc {

inline constexpr std::string_view kCleNiveauxTraces = "Software\\Norvel\\Traces";

int32_t LireNiveauTrace(std::string_view nomTrace);

}  // namespace kc
