/*
 * Reads a BMFont text description and its page images, and serves glyphs, metrics and kerning
 * scaled to a requested pixel size. BitmapFont::load() reads the file,
 * BitmapFontDescription::parse() checks it line by line, and make() compares it with the loaded
 * pages before building the font. In the parser, a Line splits the text, a Reader turns fields
 * into bounded numbers, and DescriptionParser fills the description; the first fault is kept in
 * one shared error string. The finished font works from the description's whole-number units and
 * caches scaled results by pixel size.
 */
#include "engine/text/BitmapFont.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_set>
#include <utility>

#include "engine/graphics/Texture.h"

namespace engine {
namespace {

using Description = BitmapFontDescription;
// The highest Unicode code point.
constexpr long long kMaxCharacter = 0x10FFFF;

// Both parts are views into the text being parsed, so they are usable only while that text lives.
struct Field {
    std::string_view key, value;
};

// Counting '\r' as blank lets files with Windows line ends parse like the others, since lines are
// split at '\n' alone.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One line as its tag and its name=value fields; a value may be a double-quoted string.
struct Line {
    std::string_view tag;
    std::vector<Field> fields;
    std::string error;

    // Splits `char id=65 x=3` into the tag "char" and the fields id and x. Faults go into `error`
    // instead of being thrown, and the fields read before the fault remain. A blank line gives an
    // empty tag and no error.
    explicit Line(std::string_view text) {
        std::size_t i = 0;
        auto skipBlanks = [&] {
            while (i < text.size() && isBlank(text[i])) ++i;
        };
        auto word = [&] {
            const std::size_t start = i;
            while (i < text.size() && !isBlank(text[i]) && text[i] != '=') ++i;
            return text.substr(start, i - start);
        };
        skipBlanks();
        tag = word();
        for (skipBlanks(); i < text.size(); skipBlanks()) {
            const std::string_view key = word();
            // The '=' must follow the name directly: `id =65` is refused.
            if (key.empty() || i >= text.size() || text[i] != '=') {
                error = "expected name=value after \"" + std::string(tag) + "\"";
                return;
            }
            ++i;
            std::string_view value;
            // Quotes let a value hold blanks, as in file="my font.png". There are no escapes, so
            // the value ends at the next quote; the quotes themselves are not part of it.
            if (i < text.size() && text[i] == '"') {
                const std::size_t close = text.find('"', i + 1);
                if (close == std::string_view::npos) {
                    error = "the value of " + std::string(key) + " has no closing quote";
                    return;
                }
                value = text.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const std::size_t start = i;
                while (i < text.size() && !isBlank(text[i])) ++i;
                value = text.substr(start, i - start);
            }
            fields.push_back({key, value});
        }
    }

    // If a name occurs twice on a line, the first one counts. The returned pointer is into
    // `fields`.
    const std::string_view* find(std::string_view key) const {
        for (const Field& f : fields)
            if (f.key == key) return &f.value;
        return nullptr;
    }
};

// Reads the fields of one line into numbers within their bounds; the first fault stays in `error`.
class Reader {
public:
    // Holds references to the line and the error, so it must not outlive either; the parser uses
    // it only within one method.
    Reader(const Line& line, std::string& error) : line_(line), error_(error) {}

    // A missing optional field keeps `out`.
    Reader& number(std::string_view key, long long low, long long high, int& out, bool required = true) {
        // Once an error is set, the remaining calls of a chain do nothing. This lets callers chain
        // reads and check once at the end, and keeps the first message.
        if (!error_.empty()) return *this;
        const std::string_view* value = line_.find(key);
        if (value == nullptr) {
            if (required) error_ = std::string(line_.tag) + " has no " + std::string(key);
            return *this;
        }
        long long n = 0;
        const char* end = value->data() + value->size();
        const auto [stop, fault] = std::from_chars(value->data(), end, n);
        // from_chars stops at the first character that doesn't fit, so the end is compared too:
        // "12px" is refused, as are an empty value and "+5". A number too large for long long also
        // ends here.
        if (fault != std::errc() || stop != end) {
            error_ = std::string(key) + " = \"" + std::string(*value) + "\" is not a whole number";
        } else if (n < low || n > high) {
            error_ = std::string(key) + " = " + std::to_string(n) + " is outside " + std::to_string(low) +
                     " to " + std::to_string(high);
        } else {
            // The cast keeps the value as long as the caller's bounds fit an int.
            out = static_cast<int>(n);
        }
        return *this;
    }

private:
    const Line& line_;
    std::string& error_;
};

// A page path that stays inside the description's folder: relative, with no ".." part.
bool staysInFolder(std::string_view file) {
    // A leading slash or backslash would make the path absolute, and a colon could introduce a
    // drive such as "C:".
    if (file.empty() || file.front() == '/' || file.front() == '\\' ||
        file.find('\0') != std::string_view::npos || file.find(':') != std::string_view::npos)
        return false;
    // Checks whole parts between separators of either kind: "a/../b" is refused, while "a..b"
    // passes. The loop runs up to and including size() so that an empty part after a trailing
    // slash is handled, and start then moves past the end.
    std::size_t start = 0;
    while (start <= file.size()) {
        std::size_t end = file.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = file.size();
        if (file.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// Puts left in the upper 32 bits and right in the lower, so the order matters: "AV" and "VA" have
// different keys.
std::uint64_t pairKey(char32_t left, char32_t right) {
    return static_cast<std::uint64_t>(left) << 32 | static_cast<std::uint64_t>(right);
}

// Reads the description a line at a time into `d`; the first fault stops it and stays in `error`.
class DescriptionParser {
public:
    // Keeps a reference to `d` and a view of `folder`; both must outlive the parser.
    DescriptionParser(Description& d, std::string_view folder) : d_(d), folder_(folder) {}

    // Tags not named here are skipped, though their fields must still be well formed. The common
    // line must come before page, char and kerning lines, because their bounds depend on its page
    // size and page count.
    void line(const Line& line) {
        if (!line.error.empty()) {
            error = line.error;
        } else if (line.tag == "info") {
            info(line);
        } else if (line.tag == "common") {
            common(line);
        } else if (!common_ && (line.tag == "page" || line.tag == "char" || line.tag == "kerning")) {
            error = "a " + std::string(line.tag) + " line before the common line";
        } else if (line.tag == "page") {
            page(line);
        } else if (line.tag == "char") {
            glyph(line);
        } else if (line.tag == "kerning") {
            kerning(line);
        } else if (line.tag == "chars" || line.tag == "kernings") {
            // The count is only checked for its range and then dropped; the glyphs and pairs are
            // counted as they are added.
            int count = 0;
            Reader(line, error)
                .number("count", 0, line.tag == "chars" ? kMaxGlyphs : kMaxKernings, count, false);
        }
    }

    // The faults only the whole description shows.
    void finish() {
        if (!info_)
            error = "no info line: not a BMFont description in text form";
        else if (!common_)
            error = "no common line";
        // An empty path marks a page that no line has filled, as common() creates the slots empty.
        // With pages=2 and a line for id 0 only, page 1 is reported.
        for (std::size_t id = 0; id < d_.pages.size() && error.empty(); ++id)
            if (d_.pages[id].empty()) error = "page " + std::to_string(id) + " has no page line";
    }

    std::string error;

private:
    static constexpr int kMaxGlyphs = Description::kMaxGlyphs;
    static constexpr int kMaxKernings = Description::kMaxKernings;
    static constexpr int kMaxMetric = Description::kMaxMetric;

    void info(const Line& line) {
        // exchange sets the flag and returns its old value, so the test is true from the second
        // info line on.
        if (std::exchange(info_, true)) {
            error = "a second info line";
            return;
        }
        // Negative when the tool matched the characters' height instead of the cell's.
        Reader(line, error).number("size", -kMaxMetric, kMaxMetric, d_.size);
        // The scale divides by this size, so the sign is removed here and 0 is refused below.
        d_.size = std::abs(d_.size);
        if (error.empty() && d_.size == 0) error = "size = 0";
    }

    void common(const Line& line) {
        if (std::exchange(common_, true)) {
            error = "a second common line";
            return;
        }
        int packed = 0;
        Reader(line, error)
            .number("lineHeight", 1, kMaxMetric, d_.lineHeight)
            .number("base", 0, kMaxMetric, d_.base)
            .number("scaleW", 1, Description::kMaxPageSide, d_.pageWidth)
            .number("scaleH", 1, Description::kMaxPageSide, d_.pageHeight)
            .number("pages", 1, Description::kMaxPages, pageCount_)
            .number("packed", 0, 1, packed, false);
        // Widened to long long before multiplying, since the product of three ints could overflow.
        // Two pages of 1024x1024 count as 2097152 pixels.
        const long long pixels = static_cast<long long>(d_.pageWidth) * d_.pageHeight * pageCount_;
        if (error.empty() && pixels > Description::kMaxPagePixels)
            error = std::to_string(pageCount_) + " pages of " + std::to_string(d_.pageWidth) + "x" +
                    std::to_string(d_.pageHeight) + " are beyond the " +
                    std::to_string(Description::kMaxPagePixels) + " pixels a font's pages may have";
        if (error.empty() && packed != 0) error = "glyphs packed into colour channels are not supported";
        // Makes one empty path for each page, which page() fills by id, so page lines may come in
        // any order.
        d_.pages.resize(static_cast<std::size_t>(pageCount_));
    }

    void page(const Line& line) {
        int id = 0;
        Reader(line, error).number("id", 0, pageCount_ - 1, id);
        const std::string_view* path = line.find("file");
        // The slot may be taken only after this check: a failed read would leave id at 0 and point
        // at the wrong page.
        if (!error.empty()) return;
        std::string& slot = d_.pages[static_cast<std::size_t>(id)];
        if (path == nullptr) {
            error = "page has no file";
        } else if (!staysInFolder(*path)) {
            error = "the page file \"" + std::string(*path) + "\" is not a path inside the font's folder";
        } else if (!slot.empty()) {
            error = "page " + std::to_string(id) + " twice";
        } else {
            // Paths in the description are relative to its folder; with an empty folder they are
            // used as they stand.
            slot = folder_.empty() ? std::string(*path) : std::string(folder_) + "/" + std::string(*path);
        }
    }

    void glyph(const Line& line) {
        Description::Glyph g;
        int id = 0;
        Reader read(line, error);
        read.number("id", -1, kMaxCharacter, id)
            .number("x", 0, d_.pageWidth, g.x)
            .number("y", 0, d_.pageHeight, g.y);
        // The rectangle lies on the page.
        read.number("width", 0, d_.pageWidth - g.x, g.width)
            .number("height", 0, d_.pageHeight - g.y, g.height)
            .number("xoffset", -kMaxMetric, kMaxMetric, g.xoffset)
            .number("yoffset", -kMaxMetric, kMaxMetric, g.yoffset)
            .number("xadvance", 0, kMaxMetric, g.xadvance)
            .number("page", 0, pageCount_ - 1, g.page);
        // id -1 is the drawing tool's stand-in glyph: characters the font lacks draw nothing instead.
        if (!error.empty() || id == -1) return;
        g.id = static_cast<char32_t>(id);
        if (d_.glyphs.size() >= static_cast<std::size_t>(kMaxGlyphs)) {
            error = "more than " + std::to_string(kMaxGlyphs) + " characters";
        } else if (!seen_.insert(g.id).second) {
            error = "char id " + std::to_string(id) + " twice";
        } else {
            d_.glyphs.push_back(g);
        }
    }

    void kerning(const Line& line) {
        int first = 0, second = 0, amount = 0;
        Reader(line, error)
            .number("first", 0, kMaxCharacter, first)
            .number("second", 0, kMaxCharacter, second)
            .number("amount", -kMaxMetric, kMaxMetric, amount);
        if (!error.empty()) return;
        // Repeated pairs are not refused here; the BitmapFont constructor lets the last one win.
        if (d_.kernings.size() >= static_cast<std::size_t>(kMaxKernings))
            error = "more than " + std::to_string(kMaxKernings) + " kerning pairs";
        else
            d_.kernings.push_back({static_cast<char32_t>(first), static_cast<char32_t>(second), amount});
    }

    Description& d_;
    std::string_view folder_;
    bool info_ = false, common_ = false;
    int pageCount_ = 0;
    // The character ids already added to d_.glyphs.
    std::unordered_set<char32_t> seen_;
};

}  // namespace

// Returns either a description or a message that starts with `name`. The text is limited in size
// before anything is parsed.
Loaded<BitmapFontDescription> BitmapFontDescription::parse(std::string_view text, std::string_view name,
                                                           std::string_view folder) {
    const std::string file(name);
    if (text.size() > kMaxTextBytes)
        return {nullptr, file + ": " + std::to_string(text.size()) + " bytes is beyond the " +
                             std::to_string(kMaxTextBytes) + " a font description may have"};
    auto d = std::make_shared<Description>();
    DescriptionParser parser(*d, folder);
    int lineNumber = 0;
    // The counter goes up after each line, the failing one included, so on leaving the loop it is
    // that line's number counted from 1. A final newline doesn't start another line.
    for (std::size_t at = 0; at < text.size() && parser.error.empty(); ++lineNumber) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        parser.line(Line(text.substr(at, end - at)));
        at = end + 1;
    }
    if (!parser.error.empty())
        return {nullptr, file + ": line " + std::to_string(lineNumber) + ": " + parser.error};
    // Faults found here belong to the whole text, so their message has no line number.
    parser.finish();
    if (!parser.error.empty()) return {nullptr, file + ": " + parser.error};
    return {std::move(d), {}};
}

Loaded<Font> BitmapFont::load(const std::string& path) {
    // Binary mode keeps the length measured below equal to the bytes read, with no line end
    // conversion.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, "cannot read bitmap font \"" + path + "\""};
    in.seekg(0, std::ios::end);
    // tellg() gives -1 when the stream can't report a position; the negative length is refused
    // along with one that is too large.
    const auto length = static_cast<std::streamoff>(in.tellg());
    if (length < 0 || static_cast<std::uint64_t>(length) > Description::kMaxTextBytes)
        return {nullptr, path + ": " + std::to_string(length) + " bytes is beyond the " +
                             std::to_string(Description::kMaxTextBytes) + " a font description may have"};
    in.seekg(0);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto description =
        Description::parse(text, path, std::filesystem::path(path).parent_path().string());
    if (!description) return {nullptr, description.error};
    std::vector<std::shared_ptr<const Texture>> pages;
    for (std::size_t id = 0; id < description.value->pages.size(); ++id) {
        // Loaded in id order, so the index in `pages` is the page number the glyphs use. One page
        // that fails to load fails the font.
        auto page = Texture::load(description.value->pages[id]);
        if (!page)
            return {nullptr, path + ": cannot load its page " + std::to_string(id) + ": " + page.error};
        pages.push_back(std::move(page.value));
    }
    return make(*description.value, std::move(pages), path);
}

// Repeats the checks that the font's later arithmetic and indexing rely on, because a description
// given here need not come from parse(). Afterwards the size is at least 1, and the glyphs' page
// numbers are valid indexes of non-null textures.
Loaded<Font> BitmapFont::make(const BitmapFontDescription& description,
                              std::vector<std::shared_ptr<const Texture>> pages, const std::string& path) {
    if (description.size < 1) return {nullptr, path + ": a bitmap font drawn at no size"};
    for (const auto& g : description.glyphs)
        if (g.page < 0 || static_cast<std::size_t>(g.page) >= pages.size())
            return {nullptr, path + ": char id " + std::to_string(static_cast<unsigned>(g.id)) +
                                 " is on page " + std::to_string(g.page) + ", which it does not have"};
    if (pages.size() != description.pages.size())
        return {nullptr, path + ": " + std::to_string(pages.size()) + " page images for " +
                             std::to_string(description.pages.size()) + " pages"};
    for (std::size_t id = 0; id < pages.size(); ++id) {
        const auto& page = pages[id];
        // Glyph rectangles are in pixels of the described page size, so an image of another size
        // would show the wrong parts of the page.
        if (page == nullptr || page->width() != description.pageWidth ||
            page->height() != description.pageHeight)
            return {nullptr, path + ": its page " + std::to_string(id) + " \"" + description.pages[id] +
                                 "\" is " +
                                 (page ? std::to_string(page->width()) + "x" + std::to_string(page->height())
                                       : "missing") +
                                 ", not the " + std::to_string(description.pageWidth) + "x" +
                                 std::to_string(description.pageHeight) + " the description gives"};
    }
    return {std::shared_ptr<Font>(new BitmapFont(description, std::move(pages), path)), {}};
}

BitmapFont::BitmapFont(const BitmapFontDescription& description,
                       std::vector<std::shared_ptr<const Texture>> pages, const std::string& path)
    : Font(path), size_(description.size), pages_(std::move(pages)) {
    const auto lineHeight = static_cast<float>(description.lineHeight);
    const auto base = static_cast<float>(description.base);
    // The base is the distance from the line's top to the baseline: a line height of 32 with base
    // 26 gives ascent 26 and descent 6. A base below the line's bottom gives descent 0 instead of
    // a negative one.
    native_ = {base, std::max(0.0f, lineHeight - base), lineHeight};
    // For a repeated id emplace keeps the first glyph, whereas the assignment below keeps the last
    // amount of a repeated pair.
    for (const auto& g : description.glyphs) glyphs_.emplace(g.id, g);
    for (const auto& k : description.kernings) kernings_[pairKey(k.first, k.second)] = k.amount;
}

// The factor from the description's units to the requested size: a font of size 32 drawn at 16
// gives 0.5. Sizes below 1 count as 1, the same limit scaled() puts on its cache key.
float BitmapFont::scale(int pixelSize) const {
    return static_cast<float>(std::max(1, pixelSize)) / static_cast<float>(size_);
}

// Finds the cache entry for a size, or makes one with its metrics filled in and no glyphs yet;
// glyph() adds those as they are asked for.
BitmapFont::Scaled& BitmapFont::scaled(int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    auto it = sizes_.find(pixelSize);
    if (it != sizes_.end()) return it->second;
    const float s = scale(pixelSize);
    Scaled& made = sizes_[pixelSize];
    made.metrics = {native_.ascent * s, native_.descent * s, native_.lineSkip * s};
    return made;
}

const Font::Metrics* BitmapFont::metrics(int pixelSize) { return &scaled(pixelSize).metrics; }

// Returns null for a character the font lacks, without caching that answer. Otherwise the result
// points into the cache entry for this size, and is built on the first request only.
const Font::Glyph* BitmapFont::glyph(char32_t ch, int pixelSize) {
    Scaled& at = scaled(pixelSize);
    if (const auto it = at.glyphs.find(ch); it != at.glyphs.end()) return &it->second;
    const auto source = glyphs_.find(ch);
    if (source == glyphs_.end()) return nullptr;
    const auto& d = source->second;
    const float s = scale(pixelSize);
    Glyph g;
    g.advance = static_cast<float>(d.xadvance) * s;
    g.minX = static_cast<float>(d.xoffset) * s;
    // Offset and width are added before scaling: xoffset 2 and width 10 at factor 0.5 give minX 1
    // and maxX 6.
    g.maxX = static_cast<float>(d.xoffset + d.width) * s;
    // A glyph without area, such as a space, still has its advance, but no texture or image.
    if (d.width > 0 && d.height > 0) {
        const auto& page = pages_[static_cast<std::size_t>(d.page)];
        const auto w = static_cast<float>(page->width()), h = static_cast<float>(page->height());
        g.image = {g.minX, static_cast<float>(d.yoffset) * s, g.maxX,
                   static_cast<float>(d.yoffset + d.height) * s};
        // Texture coordinates are fractions of the page and don't depend on the pixel size: x = 64
        // on a page 256 wide gives 0.25.
        g.uv = {static_cast<float>(d.x) / w, static_cast<float>(d.y) / h,
                static_cast<float>(d.x + d.width) / w, static_cast<float>(d.y + d.height) / h};
        g.texture = page;
        g.hasImage = true;
    }
    return &at.glyphs.emplace(ch, g).first->second;
}

// Pairs without an entry need no adjustment. An amount of -2 in a font of size 32 drawn at 48
// gives -3.
float BitmapFont::kerning(char32_t left, char32_t right, int pixelSize) {
    const auto it = kernings_.find(pairKey(left, right));
    return it == kernings_.end() ? 0.0f : static_cast<float>(it->second) * scale(pixelSize);
}

}  // namespace engine
