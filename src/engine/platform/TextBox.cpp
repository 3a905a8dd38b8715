/*
 * Turns a marked-up string into positioned, coloured glyph quads inside a rectangle and draws them
 * from the shared glyph atlas. The setters only store values and set dirty_; the next textBounds()
 * or draw() runs layout(), which parses the markup, breaks and justifies the lines and fills
 * placed_. Later calls reuse placed_ until a setter marks it stale. Character indices count the
 * text after markup is removed, newlines included.
 */
#include "engine/platform/TextBox.h"

#include <cmath>

#include "engine/platform/Canvas.h"
#include "engine/platform/Font.h"
#include "engine/platform/GlyphAtlas.h"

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
    if (j >= s.size() || s[j] != '>' || (n != 6 && n != 8)) return 0;
    auto byte = [&](int k) { return static_cast<float>(digits[k] * 16 + digits[k + 1]) / 255.0f; };
    // Written only once the whole tag has matched. Digits ff000080 give red at alpha 128/255 and a
    // length of 12: three opening characters, eight digits and the closing bracket.
    out = {byte(0), byte(2), byte(4), n == 8 ? byte(6) : 1.0f};
    return j + 1 - i;
}

}  // namespace

std::vector<StyledChar> parseMarkup(const std::string& text) {
    const std::u32string s = decodeUtf8(text);
    std::vector<StyledChar> out;
    // The bottom entry is the default colour and is never popped, so back() is always valid. A
    // closing tag with nothing open stays as text, and a tag left open colours the rest of the
    // string.
    std::vector<Color> stack{Color{}};
    for (std::size_t i = 0; i < s.size();) {
        Color c;
        if (const std::size_t n = colourTag(s, i, c)) {
            stack.push_back(c);
            i += n;
            continue;
        }
        if (s.compare(i, 3, U"</>") == 0 && stack.size() > 1) {
            stack.pop_back();
            i += 3;
            continue;
        }
        out.push_back({s[i], stack.back()});
        ++i;
    }
    return out;
}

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
    text_ = text;
    dirty_ = true;
}

// Uses the size in force now, so set the font and text size first; without a font it does nothing.
void TextBox::preload(const std::string& utf8) {
    if (font_) font_->preload(utf8, pixelSize());
}

int TextBox::pixelSize() const {
    // 24 points at 96 dpi give 32 pixels; sizes that round below 1 become 1.
    const int px = static_cast<int>(std::lround(points_ * dpi_ / 72.0f));
    return px < 1 ? 1 : px;
}

void TextBox::layout() const {
    if (!dirty_) return;
    // Cleared before the early returns, so a box without a font stays empty, and is not laid out
    // again, until a setter runs.
    dirty_ = false;
    placed_.clear();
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
    // These pointers are held while further glyphs are fetched, so they must stay valid until
    // layout ends. Null marks a newline or a character without a glyph, which takes no width.
    std::vector<const Font::Glyph*> glyphs(chars.size(), nullptr);
    for (std::size_t i = 0; i < chars.size(); ++i) glyphs[i] = chars[i].ch == '\n' ? nullptr : font_->glyph(chars[i].ch, px);

    std::size_t begin = 0;
    // The test is <= so that empty text, or text ending in a newline, still yields a last empty
    // line.
    while (begin <= chars.size()) {
        float pen = 0;
        std::size_t lastSpace = SIZE_MAX;
        std::size_t i = begin;
        std::size_t end = chars.size();
        // One past any valid start, meaning that no further line follows; a newline or a wrap
        // replaces it.
        std::size_t next = chars.size() + 1;
        for (; i < chars.size(); ++i) {
            if (chars[i].ch == '\n') {
                end = i;
                next = i + 1;
                break;
            }
            const Font::Glyph* g = glyphs[i];
            if (g == nullptr) {
                penX[i] = pen;
                continue;
            }
            if (i > begin && glyphs[i - 1] != nullptr) pen += font_->kerning(chars[i - 1].ch, chars[i].ch, px);
            const bool blank = chars[i].ch == ' ' || chars[i].ch == '\t';
            // The 0.01 lets text that fits exactly survive float rounding. Blanks never cause a
            // wrap, and i > begin keeps at least one character on each line, so a box narrower
            // than a glyph cannot loop forever.
            if (!blank && i > begin && pen + g->maxX > width + 0.01f) {
                if (lastSpace != SIZE_MAX) {
                    // The space at the break belongs to neither line. With width 35 and glyphs 10
                    // wide, "ab cd" overflows at d (40 > 35), so the lines are [0, 2) and [3, 5).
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
        float inkRight = 0;
        for (std::size_t k = begin; k < end; ++k)
            if (glyphs[k] != nullptr && chars[k].ch != ' ' && chars[k].ch != '\t')
                inkRight = std::fmax(inkRight, penX[k] + glyphs[k]->maxX);
        lines.push_back({begin, end, inkRight});
        if (next > chars.size()) break;
        // Characters already measured past the break are scanned again, which overwrites their
        // penX with positions from the new line's start.
        begin = next;
    }

    const float lineHeight = m->ascent + m->descent;
    // Three lines with lineSkip 30 and lineHeight 25 total 85; in a height of 100, Center moves
    // the top down 7.5 and End 15. Text taller than the box makes the shift negative and starts
    // above it.
    const float total = lines.empty() ? 0 : static_cast<float>(lines.size() - 1) * m->lineSkip + lineHeight;
    const float height = rect_.maxY() - rect_.minY();
    float top = rect_.minY();
    if (vertical_ == Justify::Center) top += (height - total) * 0.5f;
    if (vertical_ == Justify::End) top += height - total;

    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float left = rect_.minX();
        if (horizontal_ == Justify::Center) left += (width - line.inkRight) * 0.5f;
        if (horizontal_ == Justify::End) left += width - line.inkRight;
        left = std::floor(left + 0.5f);
        // Computed from the unrounded top for each line, so rounding errors do not add up down the
        // text.
        const float lineTop = std::floor(top + static_cast<float>(li) * m->lineSkip + 0.5f);
        for (std::size_t k = line.begin; k < line.end; ++k) {
            const Font::Glyph* g = glyphs[k];
            if (g == nullptr) continue;
            const float x = left + penX[k];
            Placed p{};
            p.color = chars[k].color;
            p.source = k;
            p.inked = chars[k].ch != ' ' && chars[k].ch != '\t' && g->maxX > g->minX;
            p.box = {x + g->minX, lineTop, x + g->maxX, lineTop + lineHeight};
            if (g->hasImage) {
                p.pos = {x + g->image.x0, lineTop + g->image.y0, x + g->image.x1, lineTop + g->image.y1};
                p.uv = g->uv;
            }
            p.inked = p.inked || g->hasImage;
            if (!g->hasImage) p.uv = {};
            placed_.push_back(p);
        }
    }
}

std::size_t TextBox::characterCount() const { return parseMarkup(text_).size(); }

std::optional<Rect> TextBox::textBounds() { return textBounds(SIZE_MAX); }

// Compares source indices, so newlines and blanks use up part of the count without adding to the
// bounds; 0 gives none.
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
    const auto& atlas = glyphAtlas().texture();
    for (const Placed& p : placed_) {
        // Glyphs without an image were given an empty uv by layout() and are skipped here.
        if (p.uv.x1 <= p.uv.x0) continue;
        const Vec2 pos[4] = {{p.pos.x0, p.pos.y0}, {p.pos.x1, p.pos.y0}, {p.pos.x1, p.pos.y1}, {p.pos.x0, p.pos.y1}};
        const Vec2 uv[4] = {{p.uv.x0, p.uv.y0}, {p.uv.x1, p.uv.y0}, {p.uv.x1, p.uv.y1}, {p.uv.x0, p.uv.y1}};
        canvas.quad(atlas, pos, uv, p.color);
    }
}

}  // namespace engine
