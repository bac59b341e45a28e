#pragma once
// File names that come from a server are reduced to a safe name before they reach the file
// system: the last path segment only, no control characters, no "..", at most kMaxLength bytes
// (the extension is kept). An empty result means "do not store".
#include <string>
#include <string_view>

namespace cc {

inline constexpr size_t kMaxSafeFileNameLength = 120;
std::string safeFileName(std::string_view name);

}  // namespace cc
