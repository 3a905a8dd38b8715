// Whatever the record text reader accepts, the writer must write and the reader must
// read back to an equal record, and writing that again must give the same text.
//   build/fuzz/bin/record_text_fuzz fuzz/corpus-work/record -dict=fuzz/record.dict
// with fuzz/corpus-work/record a working copy of fuzz/corpus/record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/data/RecordText.h"

namespace {

[[noreturn]] void fault(const char* what, std::string_view detail) {
    std::fprintf(stderr, "record_text_fuzz: %s\n%.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// Line L exists, and column C lies on it or just past its last byte (where the text ends).
bool placeIsInside(std::string_view text, std::size_t line, std::size_t column) {
    if (line == 0 || column == 0) return false;
    std::size_t start = 0;
    for (std::size_t l = 1; l < line; ++l) {
        const std::size_t lineBreak = text.find('\n', start);
        if (lineBreak == std::string_view::npos) return false;
        start = lineBreak + 1;
    }
    const std::size_t end = std::min(text.find('\n', start), text.size());
    return column - 1 <= end - start;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = engine::parseRecordText(text);
    if (!parsed) {
        const auto& error = parsed.error();
        const std::string place = "line " + std::to_string(error.line) + ", column " + std::to_string(error.column) + ": ";
        if (error.message.rfind(place, 0) != 0) fault("parse error message does not begin with its place", error.message);
        if (!placeIsInside(text, error.line, error.column)) fault("parse error placed outside the text", error.message);
        return 0;
    }
    auto written = engine::writeRecordText(parsed.value());
    if (!written) fault("a parsed record cannot be written", written.error().message);
    auto reparsed = engine::parseRecordText(written.value());
    if (!reparsed) fault("written text does not parse", reparsed.error().message);
    if (!(reparsed.value() == parsed.value())) fault("record changed through the text", written.value());
    auto rewritten = engine::writeRecordText(reparsed.value());
    if (!rewritten || rewritten.value() != written.value())
        fault("text changed when written again", written.value());
    return 0;
}
