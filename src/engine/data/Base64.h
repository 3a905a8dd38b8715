#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Standard Base64 with optional "=" padding; blanks and line breaks anywhere are skipped. None
// for any other character, a misplaced pad, or output that would pass maxBytes.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text, std::size_t maxBytes);

}  // namespace engine
