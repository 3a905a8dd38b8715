/*
 * Turns the record text of a texture atlas into checked frames with ready-made drawing geometry.
 * `readAtlasDescription` parses the text, checks the top level and hands each entry to
 * `readFrame`, which pulls the fields through a `FrameReader`. The reader keeps the first fault,
 * so fields can be read in a row and the outcome tested afterwards. Only a frame that passes gets
 * its texture corners and rectangle computed, and one bad frame rejects the whole description.
 */
#include "kit/AtlasDescription.h"

#include <climits>

#include "engine/data/RecordText.h"

namespace kit {
namespace {

// Keeps the first fault; every later read returns a harmless value and is ignored.
class FrameReader {
  public:
    explicit FrameReader(std::string where) : where_(std::move(where)) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Later faults are dropped, so the message names the earliest problem in reading order.
    void fail(const std::string& field, const std::string& why) {
        if (error_.empty()) error_ = where_ + ": " + field + " " + why;
    }

    // Null means the fault is already noted. `pixels` and `fraction` accept that null and return
    // 0, so a missing record is reported once and not again for each of its fields.
    const engine::Record* record(const engine::Record& parent, const char* field) {
        const engine::RecordValue* value = parent.find(field);
        if (!value) return fail(field, "is missing"), nullptr;
        if (!value->isRecord()) return fail(field, "is not a record"), nullptr;
        return value->asRecord();
    }

    std::string text(const engine::Record& parent, const char* field) {
        const engine::RecordValue* value = parent.find(field);
        if (!value) return fail(field, "is missing"), std::string();
        if (!value->isString()) return fail(field, "is not a text"), std::string();
        return *value->asString();
    }

    bool flag(const engine::Record& parent, const char* field) {
        const engine::RecordValue* value = parent.find(field);
        if (!value) return fail(field, "is missing"), false;
        if (!value->isBool()) return fail(field, "is not true or false"), false;
        return *value->asBool();
    }

    // `record` serves only to build the field name in messages, such as "spriteColorRect.x"; the
    // value is looked up in `parent`.
    int pixels(const engine::Record* parent, const char* record, const char* field) {
        if (!parent) return 0;
        std::string name = std::string(record) + "." + field;
        const engine::RecordValue* value = parent->find(field);
        if (!value) return fail(name, "is missing"), 0;
        if (!value->isNumber()) return fail(name, "is not a number"), 0;
        auto whole = value->asInteger();
        if (!whole) return fail(name, "is not a whole number"), 0;
        if (*whole < 0) return fail(name, "is negative"), 0;
        // Halving the limit lets two accepted values be added without overflow, as the bounds
        // check in `readFrame` does with `x + width`: twice 1073741823 is 2147483646, which still
        // fits an int.
        if (*whole > INT_MAX / 2) return fail(name, "is too large"), 0;
        return static_cast<int>(*whole);
    }

    double fraction(const engine::Record* parent, const char* field) {
        if (!parent) return 0;
        std::string name = std::string("uvRect.") + field;
        const engine::RecordValue* value = parent->find(field);
        if (!value) return fail(name, "is missing"), 0;
        if (!value->isNumber()) return fail(name, "is not a number"), 0;
        double number = *value->asNumber();
        // Written as a negated range test so that NaN, which fails every comparison, is rejected
        // as well.
        if (!(number >= 0 && number <= 1)) return fail(name, "is outside 0 to 1"), 0;
        return number;
    }

  private:
    std::string where_;
    std::string error_;
};

AtlasDescriptionResult failure(std::string error) { return {std::nullopt, std::move(error)}; }

// On a fault, returns nothing and fills `error`; on success `error` is left alone.
std::optional<AtlasFrame> readFrame(const engine::RecordValue& value, std::size_t index, std::string& error) {
    std::string where = "frame " + std::to_string(index);
    if (!value.isRecord()) {
        error = where + " is not a record";
        return std::nullopt;
    }
    const engine::Record& record = *value.asRecord();
    // The name is added to the message prefix before any field is checked, so later faults show
    // both index and name. A missing name is not reported here but by the `text` call below.
    if (const std::string* name = record.getString("name")) where += " (\"" + *name + "\")";
    FrameReader read(where);
    AtlasFrame frame;
    frame.name = read.text(record, "name");
    if (!read.failed() && frame.name.empty()) read.fail("name", "is empty");
    const engine::Record* color = read.record(record, "spriteColorRect");
    // Braced initializers are evaluated left to right, so `x` is checked first and the reported
    // fault is predictable.
    frame.spriteColorRect = {
        read.pixels(color, "spriteColorRect", "x"), read.pixels(color, "spriteColorRect", "y"),
        read.pixels(color, "spriteColorRect", "width"), read.pixels(color, "spriteColorRect", "height")};
    const engine::Record* uv = read.record(record, "uvRect");
    frame.uvRect = {read.fraction(uv, "u0"), read.fraction(uv, "v0"), read.fraction(uv, "u1"),
                    read.fraction(uv, "v1")};
    const engine::Record* source = read.record(record, "spriteSourceSize");
    frame.spriteSourceSize = {read.pixels(source, "spriteSourceSize", "width"),
                              read.pixels(source, "spriteSourceSize", "height")};
    frame.spriteTrimmed = read.flag(record, "spriteTrimmed");
    frame.textureRotated = read.flag(record, "textureRotated");
    // These checks compare fields with each other, so they wait until all are valid; the zeros
    // returned for bad fields would mean nothing here. Touching the source's edge is allowed, for
    // instance x 10 with width 90 in a source 100 wide, and so is a uv region of zero size.
    if (!read.failed()) {
        const AtlasPixelRect& c = frame.spriteColorRect;
        if (c.x + c.width > frame.spriteSourceSize.width || c.y + c.height > frame.spriteSourceSize.height)
            read.fail("spriteColorRect", "reaches outside spriteSourceSize");
        if (frame.uvRect.u1 < frame.uvRect.u0 || frame.uvRect.v1 < frame.uvRect.v0)
            read.fail("uvRect", "is reversed");
    }
    if (read.failed()) {
        error = read.error();
        return std::nullopt;
    }
    frame.uvQuad = uvQuadFor(frame.uvRect, frame.textureRotated);
    frame.geomRect = geomRectFor(frame.spriteColorRect, frame.spriteSourceSize);
    return frame;
}

}  // namespace

// A rotated frame lies in the sheet turned a quarter clockwise, so its displayed top edge runs
// down the region's right side. With u 0.1 to 0.3 and v 0.2 to 0.6, the top left corner takes
// (0.3, 0.2) and the top right (0.3, 0.6). The corner order must match the one `AtlasUvQuad`
// declares.
AtlasUvQuad uvQuadFor(const AtlasUvRect& uv, bool textureRotated) {
    if (textureRotated) return {uv.u1, uv.v0, uv.u1, uv.v1, uv.u0, uv.v1, uv.u0, uv.v0};
    return {uv.u0, uv.v0, uv.u1, uv.v0, uv.u1, uv.v1, uv.u0, uv.v1};
}

// Moves the origin to the source's centre and flips y, so the rectangle's bottom edge becomes
// `y0`. In a 100 by 80 source, x 10, y 20, width 30, height 40 gives (-40, -20) to (-10, 20).
// Dividing by 2.0 keeps the half pixel of odd sizes.
AtlasGeomRect geomRectFor(const AtlasPixelRect& c, const AtlasSize& source) {
    double halfW = source.width / 2.0, halfH = source.height / 2.0;
    return {c.x - halfW, halfH - (c.y + c.height), c.x + c.width - halfW, halfH - c.y};
}

AtlasDescriptionResult readAtlasDescription(std::string_view text) {
    auto parsed = engine::parseRecordText(text);
    if (!parsed) return failure("atlas description: " + parsed.error().message);
    const engine::Record& top = parsed.value();
    AtlasDescription description;
    const engine::RecordValue* texture = top.find("texture");
    if (!texture || !texture->isString())
        return failure("atlas description: texture is missing or not a text");
    description.texture = *texture->asString();
    const engine::Record* frames = top.getRecord("frames");
    if (!frames) return failure("atlas description: frames is missing or not a record");
    std::size_t count = frames->listSize();
    // Any entry beyond the list part makes the two counts differ. The loop below depends on this,
    // as it dereferences the lookup of every index from 1 to `count` without a null check.
    if (count != frames->size()) return failure("atlas description: frames is not a plain list");
    // Checked before `reserve`, so an oversized list is turned away before memory is set aside for
    // it; exactly the maximum is still accepted.
    if (count > kMaxAtlasFrames)
        return failure("atlas description: more than " + std::to_string(kMaxAtlasFrames) + " frames");
    description.frames.reserve(count);
    // Record lists count from 1, while the vector fills from 0. An empty list skips the loop and
    // gives a valid description without frames.
    for (std::size_t i = 1; i <= count; ++i) {
        std::string error;
        auto frame = readFrame(*frames->find(static_cast<std::int64_t>(i)), i, error);
        if (!frame) return failure("atlas description: " + error);
        description.frames.push_back(std::move(*frame));
    }
    return {std::move(description), {}};
}

}  // namespace kit
