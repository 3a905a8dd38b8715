// Whatever the bitmap-font description loader accepts must make a font the text box lays out
// and draws: a size, page paths inside the font's folder, glyph rectangles on their page and
// characters within Unicode. Whatever it refuses, it refuses with a reason naming the file.
//   build/fuzz/bin/bitmap_font_fuzz fuzz/corpus-work/fnt -dict=fuzz/fnt.dict
// with fuzz/corpus-work/fnt a working copy of fuzz/corpus/fnt.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/graphics/Canvas.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/Texture.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextBox.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "bitmap_font_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using Description = engine::BitmapFontDescription;
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const auto parsed = Description::parse(text, "fuzz.fnt", "fonts");
    if (!parsed) {
        if (parsed.error.rfind("fuzz.fnt: ", 0) != 0) fault("an error that does not name the file");
        return 0;
    }
    const Description& d = *parsed.value;
    if (d.size < 1 || d.size > Description::kMaxMetric || d.lineHeight < 1) fault("sizes");
    if (d.pages.empty() || d.pages.size() > static_cast<std::size_t>(Description::kMaxPages))
        fault("page count");
    if (static_cast<long long>(d.pageWidth) * d.pageHeight * static_cast<long long>(d.pages.size()) >
        Description::kMaxPagePixels)
        fault("pages beyond their cap");
    for (const auto& page : d.pages)
        if (page.rfind("fonts/", 0) != 0 || page.find("/../") != std::string::npos || page.ends_with("/.."))
            fault("a page outside the folder");
    if (d.glyphs.size() > static_cast<std::size_t>(Description::kMaxGlyphs)) fault("glyph count");
    for (const auto& g : d.glyphs) {
        if (g.id > 0x10FFFF || g.page < 0 || static_cast<std::size_t>(g.page) >= d.pages.size())
            fault("glyph id or page");
        if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0 || g.x + g.width > d.pageWidth ||
            g.y + g.height > d.pageHeight)
            fault("a glyph off its page");
    }
    // Small pages are made and the font lays out and draws its own characters.
    if (static_cast<long long>(d.pageWidth) * d.pageHeight * static_cast<long long>(d.pages.size()) > 1 << 16)
        return 0;
    std::vector<std::shared_ptr<const engine::Texture>> pages;
    for (std::size_t i = 0; i < d.pages.size(); ++i)
        pages.push_back(std::make_shared<engine::Texture>(
            d.pageWidth, d.pageHeight,
            std::vector<std::uint8_t>(static_cast<std::size_t>(d.pageWidth) * d.pageHeight * 4, 255)));
    const auto font = engine::BitmapFont::make(d, std::move(pages), "fuzz.fnt");
    if (!font) fault("a parsed description the font refuses");
    std::string sample;
    for (std::size_t i = 0; i < d.glyphs.size() && i < 64; ++i)
        if (d.glyphs[i].id < 0x80) sample.push_back(static_cast<char>(d.glyphs[i].id));
    auto box = std::make_shared<engine::TextBox>();
    box->setFont(font.value);
    box->setTextSize(static_cast<float>(d.size % 97 + 1));
    box->setRect({0, 0, 200, 100});
    box->setString(sample + "\n" + sample);
    engine::DrawList list;
    engine::Canvas canvas(list, engine::Affine{}, {}, {}, engine::Material{});
    box->draw(canvas);
    (void)box->textBounds();
    return 0;
}
