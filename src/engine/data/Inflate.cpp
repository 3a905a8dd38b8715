/*
 * Unpacks a compressed stream held in memory, running zlib over it in 16 KiB steps and appending
 * each step to the result. The caller gets either the whole output or an error with no bytes.
 */
#include "engine/data/Inflate.h"

#include <zlib.h>

#include <array>
#include <limits>

namespace engine {

Inflated inflateStream(std::span<const std::uint8_t> input, std::size_t maxBytes) {
    Inflated result;
    // avail_in is a uInt, so a longer input would be cut off by the cast below.
    if (input.size() > std::numeric_limits<uInt>::max()) {
        result.error = "compressed data too large";
        return result;
    }
    z_stream stream{};
    // 15 bits of window, plus 32 to detect a zlib or a gzip header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        result.error = "cannot start inflating";
        return result;
    }
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    std::array<std::uint8_t, 16384> chunk{};
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = chunk.size() - stream.avail_out;
        if (status != Z_OK && status != Z_STREAM_END) break;
        // With maxBytes 20000, a first step of 16384 bytes is stored; a second of 4000 would make
        // 20384 and stops the loop.
        if (result.bytes.size() + produced > maxBytes) {
            result.error = "inflated data larger than expected";
            break;
        }
        result.bytes.insert(result.bytes.end(), chunk.begin(),
                            chunk.begin() + static_cast<std::ptrdiff_t>(produced));
        // No input left and no progress: the stream is cut short.
        if (status == Z_OK && produced == 0 && stream.avail_in == 0) status = Z_BUF_ERROR;
    }
    // An error already set by the size limit is kept. stream.msg is read before inflateEnd
    // releases the stream's state.
    if (result.error.empty() && status != Z_STREAM_END)
        result.error = std::string("compressed data does not inflate") +
                       (stream.msg ? std::string(": ") + stream.msg : "");
    inflateEnd(&stream);
    if (!result.error.empty()) result.bytes.clear();
    return result;
}

}  // namespace engine
