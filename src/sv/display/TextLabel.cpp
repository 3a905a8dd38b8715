/*
 * Wraps the platform text box, which is the display object's own prop, and keeps the font, point
 * size and dpi beside it for later font requests. The box is a rectangle centred on the origin,
 * and its size is independent of the text until a crop or fit measures the laid-out text and sets
 * the sides from it. Measuring depends on the current rectangle, so the fits first widen it and
 * then set the final one.
 */
#include "sv/display/TextLabel.h"

#include <cmath>

#include "sv/display/Sprite.h"
#include "sv/manager/FontManager.h"

namespace sv {
namespace {

float f(double v) { return static_cast<float>(v); }

engine::Justify justifyOf(std::string_view word, const std::array<TextLabel::AlignWord, 3>& aligns) {
    for (const auto& align : aligns) {
        if (align.word == word) return align.justify;
    }
    return engine::Justify::Start;  // the text box's own default
}

}  // namespace

TextLabel::TextLabel() : DisplayObject(std::make_shared<engine::TextBox>()) {
    font_ = FontManager::request(DEFAULT_FONT, DEFAULT_TEXT_SIZE, std::string(DEFAULT_CHARCODES));
    textBox().setFont(font_ ? font_->font : nullptr);
    setTextSize(DEFAULT_TEXT_SIZE);
    setColor(DEFAULT_COLOR.r, DEFAULT_COLOR.g, DEFAULT_COLOR.b, DEFAULT_COLOR.a);
}

std::shared_ptr<TextLabel> TextLabel::create(const Params& params) { return construct<TextLabel>(params); }

std::shared_ptr<TextLabel> TextLabel::create(std::string text) { return create({{"text", std::move(text)}}); }

// The cast holds because the constructor hands a TextBox to DisplayObject as its prop.
engine::TextBox& TextLabel::textBox() const { return static_cast<engine::TextBox&>(prop()); }

void TextLabel::setSize(std::optional<double> width, std::optional<double> height) {
    const double w = width.value_or(getWidth());
    const double h = height.value_or(getHeight());
    textBox().setRect({f(-w / 2), f(-h / 2), f(w / 2), f(h / 2)});
}

// Leaving out dpi also forgets an earlier one: later font requests then carry none.
void TextLabel::setTextSize(double points, std::optional<double> dpi) {
    points_ = points;
    dpi_ = dpi;
    textBox().setTextSize(f(points), f(dpi.value_or(FontManager::DEFAULT_DPI)));
}

void TextLabel::setText(const std::string& text) { textBox().setString(text); }

const std::string& TextLabel::getText() const { return textBox().string(); }

void TextLabel::setFont(std::string_view font) {
    setFont(FontManager::request(font, points_.value_or(DEFAULT_TEXT_SIZE), std::string(DEFAULT_CHARCODES), dpi_));
}

void TextLabel::setFont(const std::shared_ptr<Font>& font) {
    font_ = font;
    textBox().setFont(font ? font->font : nullptr);
}

void TextLabel::setAlign(std::string_view horizontal, std::string_view vertical) {
    textBox().setAlignment(justifyOf(horizontal, HORIZOTAL_ALIGNS), justifyOf(vertical, VERTICAL_ALIGNS));
}

std::optional<engine::Rect> TextLabel::boundsOf(std::size_t length) const { return textBox().textBounds(length); }

// An extent of 30 gives 32; 31 gives 33 and then 34. Empty text, with extent 0, gives 2.
double TextLabel::fittedLength(double extent) {
    const double length = extent + 2;
    return std::fmod(length, 2.0) == 0 ? length : length + 1;
}

void TextLabel::crop(std::size_t length) {
    const auto b = boundsOf(length);
    setSize(std::nullopt, b ? b->y1 - b->y0 : 0.0);
}

// The huge box keeps lines from wrapping while they are measured. Both sides must then be set, as
// a missing one would keep the huge value. Text of 101 by 30 ends in a box of 104 by 32, from -52
// to 52 and from -16 to 16.
void TextLabel::fitSize(std::size_t length) {
    textBox().setRect({0, 0, f(MAX_FIT_WIDTH), f(MAX_FIT_HEIGHT)});
    const auto b = boundsOf(length);
    setSize(fittedLength(b ? b->x1 - b->x0 : 0.0), fittedLength(b ? b->y1 - b->y0 : 0.0));
}

void TextLabel::fitHeight(std::size_t length) {
    // The width is kept as it is, without margin or rounding, so lines break in the final box as
    // they did when measured.
    const double width = getWidth();
    textBox().setRect({0, 0, f(width), f(MAX_FIT_HEIGHT)});
    const auto b = boundsOf(length);
    setSize(width, fittedLength(b ? b->y1 - b->y0 : 0.0));
}

// At a default scale of 0.5, 24 points become 48 and a box 200 wide becomes 400, shown at 200
// again. Each call divides the current values, so a second one would give 96 points.
void TextLabel::fixScale() {
    const double sx = Sprite::defaultScaleX(), sy = Sprite::defaultScaleY();
    if (sx == 1) return;
    setTextSize(points_.value_or(DEFAULT_TEXT_SIZE) / sx);
    setSize(getWidth() / sx, getHeight() / sy);
    setScale(sx, sy);
}

const PropertyTable& TextLabel::classProperties() {
    using A = const Arguments&;
    using T = TextLabel;
    static const PropertyTable table = [] {
        PropertyTable t = DisplayObject::classProperties();
        t.setter<T>("setSize", [](T& o, A a) { o.setSize(a.number(0), a.number(1)); });
        t.setter<T>("setWidth", [](T& o, A a) { o.setSize(a.number(0), std::nullopt); });
        t.setter<T>("setHeight", [](T& o, A a) { o.setSize(std::nullopt, a.number(0)); });
        t.setter<T>("setText", [](T& o, A a) {
            if (const auto* text = a[0].text()) o.setText(*text);
        });
        t.setter<T>("setTextSize", [](T& o, A a) { o.setTextSize(a.number(0, DEFAULT_TEXT_SIZE), a.number(1)); });
        t.setter<T>("setFont", [](T& o, A a) {
            if (const auto* name = a[0].text()) {
                o.setFont(*name);
            } else if (const auto* font = a[0].as<std::shared_ptr<Font>>()) {
                o.setFont(*font);
            }
        });
        // A missing or non-text word becomes an empty one, which matches no entry. Giving the
        // horizontal word alone therefore sets the vertical axis back to Start.
        t.setter<T>("setAlign", [](T& o, A a) {
            const auto* h = a[0].text();
            const auto* v = a[1].text();
            o.setAlign(h ? *h : "", v ? *v : "");
        });
        t.getter<T>("getText", [](T& o) { return o.getText(); });
        return t;
    }();
    return table;
}

}  // namespace sv
