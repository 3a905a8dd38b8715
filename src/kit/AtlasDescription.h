#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The description of a texture atlas: the frames of one sheet, as the atlas loader reads
// them from the record text of "<atlas>@2x.lua" or "<atlas>@4x.lua".
namespace kit {

// Whole pixels of the source image, origin at its top left, y down.
struct AtlasPixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct AtlasSize {
    int width = 0;
    int height = 0;
};

// The frame's region in the sheet: fractions, u to the right, v down.
struct AtlasUvRect {
    double u0 = 0;
    double v0 = 0;
    double u1 = 0;
    double v1 = 0;
};

// Texture corners for the frame's top left (x0, y0), top right, bottom right and bottom
// left (x3, y3) as displayed.
struct AtlasUvQuad {
    double x0 = 0, y0 = 0;
    double x1 = 0, y1 = 0;
    double x2 = 0, y2 = 0;
    double x3 = 0, y3 = 0;
};

// The frame's rectangle in pixels around the centre of its source image, y up.
struct AtlasGeomRect {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
};

struct AtlasFrame {
    std::string name;
    AtlasPixelRect spriteColorRect;
    AtlasUvRect uvRect;
    AtlasSize spriteSourceSize;
    bool spriteTrimmed = false;
    bool textureRotated = false;
    // Computed when the description is read.
    AtlasUvQuad uvQuad;
    AtlasGeomRect geomRect;
};

struct AtlasDescription {
    std::string texture;
    // In sheet order: frame i (from 0 here) is deck index i + 1.
    std::vector<AtlasFrame> frames;
};

// More frames than any sheet of ours holds means a broken file.
inline constexpr std::size_t kMaxAtlasFrames = 4096;

struct AtlasDescriptionResult {
    std::optional<AtlasDescription> description;
    std::string error;  // why there is none

    bool ok() const { return description.has_value(); }
};

// Reads a description's record text, checking every field of every frame; any fault
// (bad text, a missing field, a wrong type, a negative or fractional pixel size, a colour
// rectangle outside its source, a uv value outside 0..1 or a reversed region) gives no
// description and an error naming the frame and the field.
AtlasDescriptionResult readAtlasDescription(std::string_view text);

AtlasUvQuad uvQuadFor(const AtlasUvRect& uv, bool textureRotated);
AtlasGeomRect geomRectFor(const AtlasPixelRect& colorRect, const AtlasSize& sourceSize);

}  // namespace kit
