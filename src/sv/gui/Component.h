#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "sv/display/Graphics.h"
#include "sv/display/Group.h"
#include "sv/gui/Theme.h"
#include "sv/layout/BaseLayout.h"

namespace engine {
class Action;
}

namespace sv {

class FocusManager;

// What a "resize" event carries in its data.
struct ResizeData {
    double oldWidth = 0, oldHeight = 0, newWidth = 0, newHeight = 0;
};

// The base of every widget: a group with an invisible hit surface of its own size (so its
// whole rectangle is touchable), a theme with per-state styles, an enabled flag and a state,
// optional focus and layout, one-listener event slots, and deferred validation: a change marks
// the component and the layout manager's pass updates it once per frame.
//
// Make components with create() (or Component::make for a subclass): the set-up needs the
// component whole and shared.
class Component : public Group {
  public:
    static constexpr std::string_view EVENT_TOUCH_DOWN = "touchDown";
    static constexpr std::string_view EVENT_TOUCH_MOVE = "touchMove";
    static constexpr std::string_view EVENT_TOUCH_CANCEL = "touchCancel";
    static constexpr std::string_view EVENT_TOUCH_UP = "touchUp";
    static constexpr std::string_view EVENT_RESIZE = "resize";
    static constexpr std::string_view EVENT_FOCUS_IN = "focusIn";
    static constexpr std::string_view EVENT_FOCUS_OUT = "focusOut";
    static constexpr std::string_view EVENT_ENABLED_CHANGED = "enabledChanged";
    static constexpr std::string_view EVENT_STATE_CHANGED = "stateChanged";
    static constexpr std::string_view EVENT_ADDED = "added";
    static constexpr std::string_view EVENT_REMOVED = "removed";
    static constexpr std::string_view EVENT_CHILD_ADDED = "childAdded";
    static constexpr std::string_view EVENT_CHILD_REMOVED = "childRemoved";
    static constexpr std::string_view STATE_NORMAL = "normal";
    static constexpr std::string_view STATE_DISABLED = "disabled";

    Component();
    ~Component() override;

    static std::shared_ptr<Component> create(const Params& params = {});
    // make_shared, then init(params).
    template <class T>
    static std::shared_ptr<T> make(const Params& params = {}) {
        auto component = std::make_shared<T>();
        component->init(params);
        return component;
    }

    void invalidateAll();
    void invalidateDisplay();
    void invalidateLayout();
    void validateAll();
    void validateDisplay(bool updateChildrenFlag = false);
    void validateLayout(bool updateChildrenFlag = false);
    // Both updates at once, the marks untouched.
    void updateComponent();
    bool isInvalidDisplay() const { return invalidDisplayFlag_; }
    bool isInvalidLayout() const { return invalidLayoutFlag_; }

    virtual void updateDisplay() {}
    virtual void updateLayout();

    // The group's add and remove, with "added"/"childAdded" or "removed"/"childRemoved" and a
    // layout invalidation on success. The hit surface cannot be removed.
    virtual bool addChild(const std::shared_ptr<DisplayObject>& child);
    virtual bool removeChild(const std::shared_ptr<DisplayObject>& child);

    void setCurrentState(std::string_view state);
    const std::string& getCurrentState() const { return currentState_; }
    std::shared_ptr<engine::Action> callLater(std::function<void()> func);

    virtual void setEnabled(bool value);
    bool isEnabled() const { return enabled_; }
    // The touch flag; a disabled component answers false and so ends the touch bubbling.
    void setTouchEnabled(bool value) override;
    bool isTouchFlagSet() const { return touchFlag_; }

    void setFocus(bool value = true);
    bool isFocus() const;
    static FocusManager& getFocusManager();
    bool isFocusEnabled() const { return focusEnabled_; }
    void setFocusEnabled(bool value);

    void setLayout(std::shared_ptr<BaseLayout> layout);
    const std::shared_ptr<BaseLayout>& getLayout() const { return layout_; }
    void setIncludeLayout(bool value);
    bool isIncludeLayout() const { return includeLayout_; }

    // Negative sides become 0; a change dispatches "resize", invalidates both and resizes the
    // hit surface.
    virtual void setSize(double width, double height);
    const std::shared_ptr<Graphics>& hitSurface() const { return graphics_; }

    const ThemeStyles& getTheme() const { return theme_; }
    // Setting an equal theme or equal styles changes nothing.
    void setTheme(const ThemeStyles& value);
    const std::string& getThemeName() const { return themeName_; }
    void setThemeName(std::string value) { themeName_ = std::move(value); }
    const ThemeStyles& getStyles() const { return styles_; }
    void setStyles(const ThemeStyles& styles);
    // The own style of the state, else the theme's of the state, else the theme's "normal";
    // nothing when none has it. No state: the current one.
    Value getStyle(std::string_view name, std::optional<std::string_view> state = std::nullopt) const;
    void setStyle(std::string_view state, std::string_view name, Value value);

    // At most one listener per event name; the same function again changes nothing.
    void setEventListener(std::string_view eventName, EventCallback func);
    bool isComponent() const { return true; }

    void dispose() override;

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  protected:
    // The set-up in its order: initInternal, initEventListeners, initComponent.
    void init(const Params& params);
    virtual void initInternal();
    virtual void initEventListeners();
    virtual void initComponent(const Params& params);
    virtual void initTheme(const Params& params);
    virtual void initStyles(const Params& params);
    virtual void createChildren() {}

    virtual void touchDownHandler(Event&) {}
    virtual void touchMoveHandler(Event&) {}
    virtual void touchCancelHandler(Event&) {}
    virtual void touchUpHandler(Event&) {}
    virtual void resizeHandler(Event&) {}
    virtual void stateChangedHandler(Event&) {}
    virtual void enabledChangedHandler(Event&) {}

    // Applies a parameter table to this component's setters.
    void applyParams(const Params& params);

    bool initialized_ = false;

  private:
    void validate(bool updateChildrenFlag, void (Component::*validateChild)(bool), bool& mark,
                  void (Component::*update)());

    bool enabled_ = true;
    bool touchFlag_ = true;
    ThemeStyles theme_;
    std::string themeName_ = "Component";
    ThemeStyles styles_;
    std::shared_ptr<BaseLayout> layout_;
    bool includeLayout_ = true;
    bool invalidDisplayFlag_ = false;
    bool invalidLayoutFlag_ = false;
    std::string currentState_{STATE_NORMAL};
    std::shared_ptr<Graphics> graphics_;
    bool focusEnabled_ = false;
    std::map<std::string, EventCallback, std::less<>> eventSlots_;
};

}  // namespace sv
