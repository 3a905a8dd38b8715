// Whatever the record text reader accepts, the writer must write and the reader must
// read back to an equal record, and writing that again must give the same text.
//   build/fuzz/bin/record_text_fuzz fuzz/corpus-work/record -dict=fuzz/record.dict
// with fuzz/corpus-work/record a working copy of fuzz/corpus/record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/data/RecordText.h"

namespace {

[[noreturn]] void fault(const char* what, std::string_view detail) {
    std::fprintf(stderr, "record_text_fuzz: %s\n%.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = engine::parseRecordText(text);
    if (!parsed) {
        const auto& error = parsed.error();
        if (error.line == 0 || error.column == 0 || error.message.rfind("line ", 0) != 0) {
            fault("parse error without a place", error.message);
        }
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
