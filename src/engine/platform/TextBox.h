#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Prop.h"

namespace engine {

class Font;

enum class Justify { Start, Center, End };  // left/top, centred, right/bottom

// A run of characters with the colour its markup gives ("<c:rrggbb>" or "<c:rrggbbaa>" ... "</>",
// nestable); anything else stays literal text.
struct StyledChar {
    char32_t ch;
    Color color;
};
std::vector<StyledChar> parseMarkup(const std::string& text);

// Text laid out inside a rectangle (local units, y down), word-wrapped, justified on both axes.
// One local unit is one pixel of the font at size points * dpi / 72.
class TextBox : public Prop {
public:
    void setFont(std::shared_ptr<Font> font);
    const std::shared_ptr<Font>& font() const { return font_; }
    void setTextSize(float points, float dpi = 72);
    float textSize() const { return points_; }
    void setRect(const Rect& r);
    const Rect& rect() const { return rect_; }
    void setAlignment(Justify horizontal, Justify vertical);
    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    // Renders the glyphs of these characters at the current size now.
    void preload(const std::string& utf8);

    // The laid-out characters (markup removed) and bounds of their ink: ink left to right, line
    // top to line bottom. None when nothing visible falls in the range.
    std::size_t characterCount() const;
    std::optional<Rect> textBounds();
    std::optional<Rect> textBounds(std::size_t firstCharacters);

    std::optional<Rect> bounds() const override { return rect_; }
    void draw(Canvas& canvas) const override;

private:
    struct Placed {
        Rect pos;
        Rect uv;
        Rect box;  // ink extent, line height
        Color color;
        bool inked;
        std::size_t source;  // index among the characters without markup
    };
    int pixelSize() const;
    void layout() const;

    std::shared_ptr<Font> font_;
    float points_ = 24;
    float dpi_ = 72;
    Rect rect_;
    Justify horizontal_ = Justify::Start;
    Justify vertical_ = Justify::Start;
    std::string text_;
    mutable bool dirty_ = true;
    mutable std::vector<Placed> placed_;
};

}  // namespace engine
