#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/graphics/DrawList.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

namespace engine {

class Canvas;
class Deck;
class Layer;
class Prop;

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

// A clip rectangle in the world units of the layer it is used in, optionally following a prop's
// transform (its bounding box after the transform clips).
struct ScissorRect {
    Rect rect;
    std::weak_ptr<const Prop> follows;
};

// A node of the scene graph: transform, colour, visibility, draw priority and what it draws.
// The parent link passes on transform and colour; it and the layer link are weak. The world
// transform and the inherited colour are kept until the prop or one of its parents changes.
class Prop : public std::enable_shared_from_this<Prop> {
public:
    Prop();
    virtual ~Prop();
    Prop(const Prop&) = delete;
    Prop& operator=(const Prop&) = delete;

    void setLoc(float x, float y, float z = 0);
    Vec3 loc() const { return loc_; }
    void setRot(float x, float y, float z);
    Vec3 rot() const { return rot_; }
    void setScl(float x, float y, float z = 1);
    Vec3 scl() const { return scl_; }
    void setPiv(float x, float y, float z = 0);
    Vec3 piv() const { return piv_; }

    void setColor(const Color& c);
    const Color& color() const { return color_; }
    void setVisible(bool v) { visible_ = v; }
    bool visible() const { return visible_; }
    // Its layer sorts again before it next draws.
    void setPriority(int p);
    int priority() const { return priority_; }

    void setDeck(std::shared_ptr<const Deck> deck) { deck_ = std::move(deck); }
    const std::shared_ptr<const Deck>& deck() const { return deck_; }
    // Deck entries count from 1; 0 or an index past the end draws nothing.
    void setIndex(int i) { index_ = i; }
    int index() const { return index_; }

    // Refuses (returns false) a link that would make a cycle.
    bool setParent(const std::shared_ptr<Prop>& parent);
    std::shared_ptr<Prop> parent() const { return parent_.lock(); }

    void setScissor(std::shared_ptr<const ScissorRect> s) { scissor_ = std::move(s); }
    // The prop's own scissor or, when it has none, the nearest one of its parents.
    std::shared_ptr<const ScissorRect> effectiveScissor() const;
    void setBlendMode(BlendMode m) { blend_ = m; }
    BlendMode blendMode() const { return blend_; }
    void setShader(Shader s) { shader_ = s; }
    Shader shader() const { return shader_; }

    Affine localTransform() const;
    Affine worldTransform() const;
    Color worldColor() const;
    // What the parents pass on, without the prop's own colour.
    Color inheritedColor() const;
    Vec2 worldLoc() const;

    // In the prop's own units, before its transform; none when it draws nothing.
    virtual std::optional<Rect> bounds() const;
    // Whether a point of the layer's world lies within the bounds.
    bool inside(Vec2 worldPoint) const;
    virtual void draw(Canvas& canvas) const;

    std::shared_ptr<Layer> layer() const { return layer_.lock(); }

private:
    friend class Layer;

    // What a value derived from the prop and its parents depends on. `current` changes whenever
    // the value can have changed: the prop's own change (`own`) or a new revision of its parent.
    struct Revision {
        std::uint64_t own = 0;
        std::uint64_t parentSeen = 0;
        std::uint64_t current = 0;
        std::uint64_t checkedAt = 0;
    };
    enum Chain : std::size_t { TransformChain, ColourChain, ChainCount };

    void setTransformPart(Vec3& part, Vec3 value);
    void changed(Chain chain);
    std::uint64_t revision(Chain chain) const;

    Vec3 loc_;
    Vec3 rot_;
    Vec3 scl_{1, 1, 1};
    Vec3 piv_;
    Color color_;
    bool visible_ = true;
    int priority_ = 0;
    std::shared_ptr<const Deck> deck_;
    int index_ = 1;
    std::weak_ptr<Prop> parent_;
    std::shared_ptr<const ScissorRect> scissor_;
    BlendMode blend_ = BlendMode::Normal;
    Shader shader_ = Shader::Textured;
    std::weak_ptr<Layer> layer_;
    std::uint64_t insertion_ = 0;

    mutable Revision revisions_[ChainCount];
    mutable Affine local_;
    mutable bool localStale_ = true;
    mutable Affine world_;
    mutable std::uint64_t worldAt_ = 0;
    mutable Color inherited_;
    mutable std::uint64_t inheritedAt_ = 0;
};

}  // namespace engine
