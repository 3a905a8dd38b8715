#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Inflated {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty on success
};

// Inflates one zlib or gzip stream, told apart by its header. Output beyond maxBytes is an
// error, found before it is stored, so a small stream cannot unpack into a huge buffer.
Inflated inflateStream(std::span<const std::uint8_t> input, std::size_t maxBytes);

}  // namespace engine
