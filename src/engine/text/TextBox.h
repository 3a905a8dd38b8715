#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Prop.h"

#include <cstdint>

namespace engine {

class Font;
class Texture;

enum class Justify { Start, Center, End };  // left/top, centred, right/bottom

// A run of characters with the colour its markup gives ("<c:rrggbb>" or "<c:rrggbbaa>" ... "</>",
// nestable); "<<" is one literal "<"; anything else stays literal text. A marked run's colour
// replaces the box's colour; its opacity, and the colour its parents pass on, still apply.
struct StyledChar {
    char32_t ch;
    Color color;          // white outside markup
    bool marked = false;  // inside a colour tag
};
std::vector<StyledChar> parseMarkup(const std::string& text);
// Text from outside (a setting, a name) made safe to insert into markup: it shows as written.
std::string escapeMarkup(std::string_view text);

// Text laid out inside a rectangle (local units, y down), word-wrapped, justified on both axes.
// One local unit is one pixel of the font at size points * dpi / 72.
class TextBox : public Prop {
public:
    ~TextBox() override;
    void setFont(std::shared_ptr<Font> font);
    const std::shared_ptr<Font>& font() const { return font_; }
    void setTextSize(float points, float dpi = 72);
    float textSize() const { return points_; }
    void setRect(const Rect& r);
    const Rect& rect() const { return rect_; }
    void setAlignment(Justify horizontal, Justify vertical);
    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    // Lines break at any character instead of at the last blank.
    void setBreakAnywhere(bool value);
    bool breaksAnywhere() const { return breakAnywhere_; }

    // Paging: a page is as many whole lines as the rectangle holds (at least one). The box
    // shows the current page; a new string starts again at the first page, all revealed.
    bool more() const;
    // Goes to the following page, with nothing revealed yet; false on the last page.
    bool nextPage();
    int page() const { return page_; }
    // Revealing a character at a time: how many characters of the page are shown
    // (kRevealAll shows them all). spool() reveals the rest of the page at `charactersPerSecond`
    // on the running action tree; revealing is busy until the page shows whole.
    static constexpr std::size_t kRevealAll = SIZE_MAX;
    void setReveal(std::size_t characters);
    std::size_t revealed() const { return reveal_; }
    void revealAll();
    void spool(float charactersPerSecond = kDefaultSpoolSpeed);
    bool isBusy() const;
    // The characters on the current page.
    std::size_t pageCharacterCount() const;
    static constexpr float kDefaultSpoolSpeed = 30;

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
        std::shared_ptr<const Texture> texture;
        Rect box;  // ink extent, line height
        std::optional<Color> markup;
        bool inked;
        std::size_t source;  // index among the characters without markup
    };
    class Spooler;
    int pixelSize() const;
    void layout() const;
    void stopSpool();

    std::shared_ptr<Font> font_;
    float points_ = 24;
    float dpi_ = 72;
    Rect rect_;
    Justify horizontal_ = Justify::Start;
    Justify vertical_ = Justify::Start;
    std::string text_;
    bool breakAnywhere_ = false;
    int page_ = 0;
    std::size_t reveal_ = kRevealAll;
    std::shared_ptr<Spooler> spooler_;
    mutable bool dirty_ = true;
    mutable std::vector<Placed> placed_;
    // Per page, the index of its first character without markup; one entry past the last page.
    mutable std::vector<std::size_t> pageSource_;
};

}  // namespace engine
