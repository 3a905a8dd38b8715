/*
 * Lays marked-up text out into lines and pages inside a rectangle and draws the current page.
 * Setters that affect the layout only set dirty_; the next query or draw runs layout(), which
 * parses the markup, breaks lines, finds where pages start and places the glyphs of one page.
 * Character positions are indexes into the parsed text, tags removed, and they link pageSource_,
 * placed_ and the reveal count. Revealing needs no new layout, since draw() skips the glyphs not
 * yet shown. A Spooler raises the reveal count over time and is stopped before the text, page or
 * count is changed from outside.
 */
#include "engine/text/TextBox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Action.h"
#include "engine/graphics/Canvas.h"
#include "engine/text/Font.h"

namespace engine {
namespace {

int hexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// Reads "<c:" + 6 or 8 hex digits + ">" at i; the length read, or 0.
std::size_t colourTag(const std::u32string& s, std::size_t i, Color& out) {
    if (s.compare(i, 3, U"<c:") != 0) return 0;
    std::size_t j = i + 3;
    int digits[8];
    int n = 0;
    while (j < s.size() && n < 8 && hexDigit(s[j]) >= 0) digits[n++] = hexDigit(s[j++]);
    // Seven digits, or more than eight, make this no tag, and parseMarkup then shows its
    // characters as text.
    if (j >= s.size() || s[j] != '>' || (n != 6 && n != 8)) return 0;
    auto byte = [&](int k) { return static_cast<float>(digits[k] * 16 + digits[k + 1]) / 255.0f; };
    out = {byte(0), byte(2), byte(4), n == 8 ? byte(6) : 1.0f};
    // "<c:ff0000>" gives 3 + 6 + 1 = 10.
    return j + 1 - i;
}

}  // namespace

std::vector<StyledChar> parseMarkup(const std::string& text) {
    const std::u32string s = decodeUtf8(text);
    std::vector<StyledChar> out;
    // The bottom entry is never popped, so back() is valid and a "</>" with no open tag stays
    // text.
    std::vector<Color> stack{Color{}};  // below the first tag: unmarked
    const auto shown = [&](char32_t ch) { out.push_back({ch, stack.back(), stack.size() > 1}); };
    for (std::size_t i = 0; i < s.size();) {
        Color c;
        if (const std::size_t n = colourTag(s, i, c)) {
            stack.push_back(c);
            i += n;
            continue;
        }
        // The pair is consumed whole, so in "<<c:ff0000>" the second "<" can't open a tag;
        // escapeMarkup relies on this.
        if (s.compare(i, 2, U"<<") == 0) {
            shown(U'<');
            i += 2;
            continue;
        }
        if (s.compare(i, 3, U"</>") == 0 && stack.size() > 1) {
            stack.pop_back();
            i += 3;
            continue;
        }
        shown(s[i]);
        ++i;
    }
    return out;
}

std::string escapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is sound in UTF-8, where "<" never occurs inside a longer sequence.
    for (const char c : text) {
        if (c == '<') out += '<';
        out += c;
    }
    return out;
}

// Reveals one more character each 1/speed seconds until the page shows whole.
class TextBox::Spooler final : public Action {
public:
    // The weak pointer keeps a running reveal from holding the box alive.
    Spooler(std::weak_ptr<TextBox> box, float speed) : box_(std::move(box)), speed_(speed > 0 ? speed : 1) {}

private:
    bool advance(double seconds) override {
        const auto box = box_.lock();
        if (!box) return true;
        // The fraction is carried over: at 30 per second, steps of 0.05 s owe 1.5 characters, so
        // one appears, then two.
        owed_ += seconds * speed_;
        const std::size_t whole = static_cast<std::size_t>(owed_);
        owed_ -= static_cast<double>(whole);
        const std::size_t total = box->pageCharacterCount();
        box->reveal_ = std::min(total, box->reveal_ + whole);
        if (box->reveal_ < total) return false;
        box->reveal_ = kRevealAll;
        return true;
    }
    std::weak_ptr<TextBox> box_;
    double speed_;
    double owed_ = 0;
};

TextBox::~TextBox() { stopSpool(); }

void TextBox::stopSpool() {
    if (spooler_) spooler_->stop();
    spooler_.reset();
}

void TextBox::setBreakAnywhere(bool value) {
    breakAnywhere_ = value;
    dirty_ = true;
}

bool TextBox::more() const {
    layout();
    // pageSource_ has one entry more than there are pages. Three pages give four entries, so page
    // 1 has a successor (3 < 4) and page 2 has none.
    return static_cast<std::size_t>(page_) + 2 < pageSource_.size();
}

bool TextBox::nextPage() {
    if (!more()) return false;
    // A spooler left running would go on revealing the new page.
    stopSpool();
    ++page_;
    reveal_ = 0;
    dirty_ = true;
    return true;
}

std::size_t TextBox::pageCharacterCount() const {
    layout();
    const auto p = static_cast<std::size_t>(page_);
    // Without a font or metrics pageSource_ holds just one entry, and the page counts as empty.
    if (p + 1 >= pageSource_.size()) return 0;
    return pageSource_[p + 1] - pageSource_[p];
}

void TextBox::setReveal(std::size_t characters) {
    stopSpool();
    reveal_ = characters;
}

void TextBox::revealAll() { setReveal(kRevealAll); }

void TextBox::spool(float charactersPerSecond) {
    stopSpool();
    // A box set to show everything has nothing to spool, so after setString() call setReveal(0)
    // first. Otherwise spooling goes on from the current count.
    if (reveal_ == kRevealAll || reveal_ >= pageCharacterCount()) {
        reveal_ = kRevealAll;
        return;
    }
    // shared_from_this() needs the box to be owned by a shared_ptr.
    spooler_ = std::make_shared<Spooler>(std::static_pointer_cast<TextBox>(shared_from_this()), charactersPerSecond);
    spooler_->start();
}

bool TextBox::isBusy() const { return spooler_ && spooler_->isBusy(); }

void TextBox::setFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    dirty_ = true;
}

void TextBox::setTextSize(float points, float dpi) {
    points_ = points;
    dpi_ = dpi > 0 ? dpi : 72;
    dirty_ = true;
}

void TextBox::setRect(const Rect& r) {
    rect_ = r;
    dirty_ = true;
}

void TextBox::setAlignment(Justify horizontal, Justify vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
    dirty_ = true;
}

void TextBox::setString(const std::string& text) {
    stopSpool();
    text_ = text;
    page_ = 0;
    reveal_ = kRevealAll;
    dirty_ = true;
}

void TextBox::preload(const std::string& utf8) {
    // The string is not parsed as markup, so the characters of a tag are made ready too.
    if (font_) font_->preload(utf8, pixelSize());
}

int TextBox::pixelSize() const {
    // 24 points at 96 dpi give 32 pixels.
    const int px = static_cast<int>(std::lround(points_ * dpi_ / 72.0f));
    return px < 1 ? 1 : px;
}

void TextBox::layout() const {
    if (!dirty_) return;
    dirty_ = false;
    placed_.clear();
    pageSource_.assign(1, 0);
    if (!font_) return;
    const int px = pixelSize();
    const Font::Metrics* m = font_->metrics(px);
    if (m == nullptr) return;
    const auto chars = parseMarkup(text_);
    const float width = rect_.maxX() - rect_.minX();

    // Break into lines: [begin, end) ranges of chars with pen positions.
    struct Line {
        std::size_t begin, end;
        float inkRight;
    };
    std::vector<Line> lines;
    std::vector<float> penX(chars.size(), 0);
    // These pointers are used until the end of the layout, so a font must keep handed-out glyphs
    // in place while others are fetched.
    std::vector<const Font::Glyph*> glyphs(chars.size(), nullptr);
    for (std::size_t i = 0; i < chars.size(); ++i) glyphs[i] = chars[i].ch == '\n' ? nullptr : font_->glyph(chars[i].ch, px);

    std::size_t begin = 0;
    // The "<=" gives empty text one empty line, and text ending in a newline an empty last line.
    while (begin <= chars.size()) {
        float pen = 0;
        std::size_t lastSpace = SIZE_MAX;
        std::size_t i = begin;
        std::size_t end = chars.size();
        // One past the size means that no line follows.
        std::size_t next = chars.size() + 1;
        for (; i < chars.size(); ++i) {
            if (chars[i].ch == '\n') {
                end = i;
                next = i + 1;
                break;
            }
            const Font::Glyph* g = glyphs[i];
            // A character the font lacks takes no width but keeps its index.
            if (g == nullptr) {
                penX[i] = pen;
                continue;
            }
            if (i > begin && glyphs[i - 1] != nullptr) pen += font_->kerning(chars[i - 1].ch, chars[i].ch, px);
            const bool blank = chars[i].ch == ' ' || chars[i].ch == '\t';
            // The ink edge decides, not the advance, and blanks may hang over the edge. Requiring
            // i > begin puts at least one character on a line, so a glyph wider than the box can't
            // stall the loop.
            if (!blank && i > begin && pen + g->maxX > width + 0.01f) {
                if (lastSpace != SIZE_MAX && !breakAnywhere_) {
                    // In "one two", when "two" doesn't fit, the line is [0, 3) and the next begins
                    // at 4, dropping the blank.
                    end = lastSpace;
                    next = lastSpace + 1;
                } else {
                    end = i;
                    next = i;
                }
                break;
            }
            if (blank) lastSpace = i;
            penX[i] = pen;
            pen += g->advance;
        }
        if (i >= chars.size() && next == chars.size() + 1) end = chars.size();
        // Blanks are left out, so trailing ones don't shift centred or right-aligned lines.
        float inkRight = 0;
        for (std::size_t k = begin; k < end; ++k)
            if (glyphs[k] != nullptr && chars[k].ch != ' ' && chars[k].ch != '\t')
                inkRight = std::fmax(inkRight, penX[k] + glyphs[k]->maxX);
        lines.push_back({begin, end, inkRight});
        if (next > chars.size()) break;
        begin = next;
    }

    const float lineHeight = m->ascent + m->descent;
    const float height = rect_.maxY() - rect_.minY();
    const float skip = m->lineSkip > 0 ? m->lineSkip : 1;
    // The last line needs its own height but no skip after it: height 100, line height 20 and skip
    // 25 give floor(80 / 25) + 1 = 4 lines.
    const std::size_t perPage =
        height >= lineHeight ? static_cast<std::size_t>(std::floor((height - lineHeight) / skip)) + 1 : 1;
    // Rounds up: 9 lines at 4 per page make 3 pages.
    const std::size_t pages = lines.empty() ? 1 : (lines.size() + perPage - 1) / perPage;
    const std::size_t shown = static_cast<std::size_t>(page_) < pages ? static_cast<std::size_t>(page_) : pages - 1;
    for (std::size_t p = 1; p <= pages; ++p) {
        const std::size_t nextLine = p * perPage;
        // A page runs up to the first character of the next one, so a blank or newline dropped at
        // the break counts towards the page before.
        pageSource_.push_back(nextLine < lines.size() ? lines[nextLine].begin : chars.size());
    }
    const std::size_t firstLine = shown * perPage;
    const std::size_t lastLine = std::min(lines.size(), firstLine + perPage);
    const std::size_t lineCount = lastLine > firstLine ? lastLine - firstLine : 0;
    const float total = lineCount == 0 ? 0 : static_cast<float>(lineCount - 1) * m->lineSkip + lineHeight;
    float top = rect_.minY();
    // A block taller than the rectangle makes this negative and sticks out equally above and
    // below.
    if (vertical_ == Justify::Center) top += (height - total) * 0.5f;
    if (vertical_ == Justify::End) top += height - total;

    for (std::size_t li = 0; li < lineCount; ++li) {
        const Line& line = lines[firstLine + li];
        float left = rect_.minX();
        if (horizontal_ == Justify::Center) left += (width - line.inkRight) * 0.5f;
        if (horizontal_ == Justify::End) left += width - line.inkRight;
        left = std::floor(left + 0.5f);
        // Rounds each line from the unrounded top, so a fractional skip doesn't add up its
        // rounding errors.
        const float lineTop = std::floor(top + static_cast<float>(li) * m->lineSkip + 0.5f);
        for (std::size_t k = line.begin; k < line.end; ++k) {
            const Font::Glyph* g = glyphs[k];
            if (g == nullptr) continue;
            const float x = left + penX[k];
            Placed p{};
            if (chars[k].marked) p.markup = chars[k].color;
            p.source = k;
            p.inked = chars[k].ch != ' ' && chars[k].ch != '\t' && g->maxX > g->minX;
            p.box = {x + g->minX, lineTop, x + g->maxX, lineTop + lineHeight};
            if (g->hasImage) {
                p.pos = {x + g->image.x0, lineTop + g->image.y0, x + g->image.x1, lineTop + g->image.y1};
                p.uv = g->uv;
                p.texture = g->texture;
            }
            // A glyph with ink but no image still counts for textBounds(), though draw() skips it
            // for its empty uv.
            p.inked = p.inked || g->hasImage;
            if (!g->hasImage) p.uv = {};
            placed_.push_back(p);
        }
    }
}

std::size_t TextBox::characterCount() const { return parseMarkup(text_).size(); }

std::optional<Rect> TextBox::textBounds() { return textBounds(SIZE_MAX); }

// The limit counts from the start of the whole text, but only the laid-out page is measured: on a
// page starting at 40, a limit of 45 covers its first five characters.
std::optional<Rect> TextBox::textBounds(std::size_t firstCharacters) {
    layout();
    std::optional<Rect> b;
    for (const Placed& p : placed_) {
        if (!p.inked || p.source >= firstCharacters) continue;
        if (!b) {
            b = p.box;
        } else {
            b = Rect{std::fmin(b->x0, p.box.x0), std::fmin(b->y0, p.box.y0), std::fmax(b->x1, p.box.x1),
                     std::fmax(b->y1, p.box.y1)};
        }
    }
    return b;
}

void TextBox::draw(Canvas& canvas) const {
    layout();
    const std::uint32_t plain = canvas.vertexColor(canvas.color());
    const float opacity = color().a;
    const std::size_t first = static_cast<std::size_t>(page_) < pageSource_.size() ? pageSource_[static_cast<std::size_t>(page_)] : 0;
    for (const Placed& p : placed_) {
        if (p.uv.x1 <= p.uv.x0) continue;
        // kRevealAll is tested first because adding it to first could wrap around. With first = 40
        // and reveal_ = 5, characters 40 to 44 are drawn.
        if (reveal_ != kRevealAll && p.source >= first + reveal_) continue;
        const Vec2 pos[4] = {{p.pos.x0, p.pos.y0}, {p.pos.x1, p.pos.y0}, {p.pos.x1, p.pos.y1}, {p.pos.x0, p.pos.y1}};
        const Vec2 uv[4] = {{p.uv.x0, p.uv.y0}, {p.uv.x1, p.uv.y0}, {p.uv.x1, p.uv.y1}, {p.uv.x0, p.uv.y1}};
        const std::uint32_t rgba =
            p.markup ? canvas.vertexColor(Color{p.markup->r, p.markup->g, p.markup->b, p.markup->a * opacity} *
                                          canvas.inheritedColor())
                     : plain;
        canvas.quad(p.texture, pos, uv, rgba);
    }
}

}  // namespace engine
