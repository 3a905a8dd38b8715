#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/Color.h"
#include "engine/text/TextBox.h"
#include "sv/display/DisplayObject.h"

namespace sv {

struct Font;

// A box of text centred on its location: the platform text box with the framework's font,
// size, alignment and fitting. Fitting lays the text out unconstrained and sizes the box to it
// with a margin, rounding every side up to an even length so that the centre stays on a pixel.
class TextLabel : public DisplayObject {
  public:
    static constexpr std::string_view DEFAULT_FONT = "fonts/arial-rounded.ttf";
    static constexpr std::string_view DEFAULT_CHARCODES =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;!?()&/-";
    static constexpr double DEFAULT_TEXT_SIZE = 24;
    static constexpr engine::Color DEFAULT_COLOR{1, 1, 1, 1};
    struct AlignWord {
        std::string_view word;
        engine::Justify justify;
    };
    static constexpr std::array<AlignWord, 3> HORIZOTAL_ALIGNS{
        {{"left", engine::Justify::Start}, {"center", engine::Justify::Center}, {"right", engine::Justify::End}}};
    static constexpr std::array<AlignWord, 3> VERTICAL_ALIGNS{
        {{"top", engine::Justify::Start}, {"center", engine::Justify::Center}, {"bottom", engine::Justify::End}}};
    static constexpr double MAX_FIT_WIDTH = 10000000;
    static constexpr double MAX_FIT_HEIGHT = 10000000;
    static constexpr std::size_t DEFAULT_FIT_LENGTH = 1000000;

    TextLabel();
    static std::shared_ptr<TextLabel> create(const Params& params = {});
    // The same as {text = text}.
    static std::shared_ptr<TextLabel> create(std::string text);

    engine::TextBox& textBox() const;

    // A missing side keeps the current one; the location does not change.
    void setSize(std::optional<double> width, std::optional<double> height);
    void setTextSize(double points, std::optional<double> dpi = std::nullopt);
    std::pair<std::optional<double>, std::optional<double>> getTextSize() const { return {points_, dpi_}; }
    void setText(const std::string& text);
    const std::string& getText() const;
    // A name or path, requested at the remembered size and dpi. A bitmap font (".fnt") draws its
    // page images' own colours times the label's; an outline font's glyphs take the label's colour.
    void setFont(std::string_view font);
    void setFont(const std::shared_ptr<Font>& font);
    const std::shared_ptr<Font>& getFont() const { return font_; }
    // By HORIZOTAL_ALIGNS and VERTICAL_ALIGNS; another word leaves its axis at the platform's
    // default.
    void setAlign(std::string_view horizontal, std::string_view vertical);

    // The height of the first `length` characters as laid out now; the width stays.
    void crop(std::size_t length);
    void fitSize(std::size_t length = DEFAULT_FIT_LENGTH);
    void fitHeight(std::size_t length = DEFAULT_FIT_LENGTH);
    // On the half-scale profiles: laid out and drawn at twice the size and shown at half, so
    // that a glyph pixel covers a screen pixel.
    void fixScale();
    // A fitted side: the extent plus a margin of 2, plus 1 when that is not even.
    static double fittedLength(double extent);

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  private:
    std::optional<engine::Rect> boundsOf(std::size_t length) const;

    std::shared_ptr<Font> font_;
    std::optional<double> points_;
    std::optional<double> dpi_;
};

}  // namespace sv
