#pragma once
// Which scroll bars a scrolling control shows: one type for the memos, the
// grid lists and the skinned lists, so that a unit may use all of them.

#include <cstdint>

namespace kc::ui {

enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

}  // namespace kc::ui
