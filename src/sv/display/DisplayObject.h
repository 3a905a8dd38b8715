#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/math/Color.h"
#include "engine/scene/Deck.h"
#include "engine/scene/Prop.h"
#include "sv/event/EventDispatcher.h"
#include "sv/util/PropUtil.h"
#include "sv/util/PropertyUtil.h"

namespace sv {

class Layer;

// The base of everything the framework draws: one platform scene-graph object (a prop, or
// the kind a subclass gives) with events, a name, a parent, a layer, a touch flag, parameter
// tables, hit tests and a multiplying scale.
//
// Display objects are shared: make them with create(), which applies the parameter table
// once the object is whole. Back links (parent, layer) are weak; a group holds its children
// and a layer the objects it draws.
class DisplayObject : public EventDispatcher, public PropUtil<DisplayObject>, public HasProperties {
  public:
    // Parameter keys applied before all others.
    static constexpr std::array<std::string_view, 1> PRIORITY_PROPERTIES = {"texture"};

    explicit DisplayObject(std::shared_ptr<engine::Prop> platformObject = std::make_shared<engine::Prop>());
    ~DisplayObject() override;

    static std::shared_ptr<DisplayObject> create(const Params& params = {});

    // The platform object.
    engine::Prop& prop() const { return *prop_; }
    const std::shared_ptr<engine::Prop>& platformObject() const { return prop_; }

    // The platform object's own operations.
    void setLoc(double x, double y, double z = 0);
    Point3 getLoc() const;
    void setRot(double x, double y, double z);
    Point3 getRot() const;
    // Absolute; setScale multiplies.
    void setScl(double x, double y, double z = 1);
    Point3 getScl() const;
    void setPiv(double x, double y, double z = 0);
    Point3 getPiv() const;
    void setColor(double r, double g, double b, double a = 1);
    engine::Color getColor() const { return prop_->color(); }
    virtual void setVisible(bool visible);
    bool getVisible() const { return prop_->visible(); }
    virtual void setPriority(int priority);
    virtual int getPriority() const { return prop_->priority(); }
    void setDeck(std::shared_ptr<const engine::Deck> deck);
    const std::shared_ptr<const engine::Deck>& getDeck() const { return prop_->deck(); }
    void setIndex(int index) { prop_->setIndex(index); }
    int getIndex() const { return prop_->index(); }
    Point3 getWorldLoc() const;
    // None when the object draws nothing.
    virtual std::optional<Bounds> getBounds() const;
    // Whether a world point lies within the bounds, after the object's transform.
    bool inside(double worldX, double worldY) const;

    // The platform object's attributes one number at a time, for animations of a single
    // component. Visibility reads 1 or 0 and is on for any value but 0; priority and deck
    // index take the nearest whole number. These act on the platform object alone, beside
    // any class's own setters (a group's priority, a scene's visibility).
    // clang-format off
    enum class Attribute {
        LocX, LocY, LocZ,
        RotX, RotY, RotZ,
        SclX, SclY, SclZ,
        PivX, PivY, PivZ,
        Red, Green, Blue, Alpha,
        Visible, Priority, Index,
    };
    // clang-format on
    // Whether the attribute holds whole numbers only (visibility, priority, deck index).
    static bool isWholeAttribute(Attribute attribute);
    double getAttr(Attribute attribute) const;
    void setAttr(Attribute attribute, double value);

    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }

    std::shared_ptr<DisplayObject> getParent() const { return parent_.lock(); }
    // Moves the object under a new parent; null detaches it. Either side (setParent or a
    // group's addChild/removeChild) may start the move.
    void setParent(const std::shared_ptr<DisplayObject>& parent);

    // Applies a parameter table: the priority keys first, then the rest in the table's order.
    void copyParams(const Params& params);

    // Takes the object out of its old layer's draw list and into the new one's.
    virtual void setLayer(const std::shared_ptr<Layer>& layer);
    virtual std::shared_ptr<Layer> getLayer() const { return layer_.lock(); }

    int getNestLevel() const;

    // The physics body the object follows, when one was made to fit it; held weakly, as the
    // body holds the object.
    void setBody(std::weak_ptr<Object> body) { body_ = std::move(body); }
    std::shared_ptr<Object> getBody() const { return body_.lock(); }

    virtual void setTouchEnabled(bool value) { touchEnabled_ = value; }
    bool isTouchEnabled() const { return touchEnabled_; }

    // Leaves the parent group and the layer. The object stays usable; it is kept alive to the
    // end of the frame, so a dispatch or a walk that reaches it meanwhile is safe.
    virtual void dispose();

    virtual bool hitTestScreen(double screenX, double screenY, double screenZ = 0);
    virtual bool hitTestWorld(double worldX, double worldY, double worldZ = 0);
    bool hitTestObject(const DisplayObject& other) const;

    // Multiplies the current scale.
    void setScale(double x, double y);
    void flipHorizontal();
    void flipVertical();

    virtual bool isGroup() const { return false; }
    // Whether the object can be put in a layer (a group cannot: its children are).
    virtual bool takesLayer() const { return true; }

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  protected:
    // make_shared and then the parameter table, for create() of every class.
    template <class T, class... A>
    static std::shared_ptr<T> construct(const Params& params, A&&... arguments) {
        static_assert(std::is_base_of_v<DisplayObject, T>);
        auto object = std::make_shared<T>(std::forward<A>(arguments)...);
        object->copyParams(params);
        return object;
    }
    // Records the layer without touching any draw list.
    void recordLayer(const std::shared_ptr<Layer>& layer) { layer_ = layer; }
    void keepToFrameEnd();

  private:
    std::shared_ptr<engine::Prop> prop_;
    std::string name_;
    std::weak_ptr<DisplayObject> parent_;
    std::weak_ptr<Layer> layer_;
    std::weak_ptr<Object> body_;
    bool touchEnabled_ = true;
};

}  // namespace sv
