/*
 * Runs the shared life of a widget: set-up, marking what changed, updating it later, and the
 * bookkeeping of styles, state, focus and events. A setter that affects look or arrangement calls
 * invalidateDisplay or invalidateLayout, which set a mark and register the component with
 * LayoutManager. validateDisplay and validateLayout then run the virtual update for a set mark and
 * clear it. init must run once a shared pointer owns the object, as it takes a weak pointer to
 * itself, and its later steps rely on the earlier ones.
 */
#include "sv/gui/Component.h"

#include <algorithm>

#include "sv/manager/FocusManager.h"
#include "sv/manager/LayoutManager.h"
#include "sv/manager/ThemeManager.h"
#include "sv/util/Executors.h"

namespace sv {

Component::Component() = default;

// The manager was handed plain references by the invalidate calls, so the component is taken out
// before it goes.
Component::~Component() { LayoutManager::forget(*this); }

std::shared_ptr<Component> Component::create(const Params& params) { return make<Component>(params); }

void Component::init(const Params& params) {
    initInternal();
    initEventListeners();
    initComponent(params);
}

void Component::initInternal() {
    graphics_ = Graphics::create();
    // The group's own addChild skips the childAdded event and the layout mark, as the hit surface
    // is no ordinary child.
    Group::addChild(graphics_);
}

void Component::initEventListeners() {
    // Weak, so that the component's own listeners do not keep it alive. The handlers are virtual,
    // so a subclass's overrides are the ones called.
    const std::weak_ptr<Object> self = weakFromThis();
    addEventListener(EVENT_TOUCH_DOWN, &Component::touchDownHandler, self);
    addEventListener(EVENT_TOUCH_MOVE, &Component::touchMoveHandler, self);
    addEventListener(EVENT_TOUCH_CANCEL, &Component::touchCancelHandler, self);
    addEventListener(EVENT_TOUCH_UP, &Component::touchUpHandler, self);
    addEventListener(EVENT_RESIZE, &Component::resizeHandler, self);
    addEventListener(EVENT_STATE_CHANGED, &Component::stateChangedHandler, self);
    addEventListener(EVENT_ENABLED_CHANGED, &Component::enabledChangedHandler, self);
}

void Component::initComponent(const Params& params) {
    if (initialized_) return;
    // Children may read styles while being built and setters may reach the children, so theme and
    // styles come first and the parameters after createChildren.
    initTheme(params);
    initStyles(params);
    createChildren();
    applyParams(params);
    invalidateAll();
    initialized_ = true;
}

void Component::applyParams(const Params& params) { copyParams(params); }

void Component::initTheme(const Params& params) {
    // The name comes as text or as the first item of a list; an unknown theme leaves an empty
    // style table.
    if (const auto* name = params.find("themeName")) {
        if (const auto* text = name->text()) {
            setThemeName(*text);
        } else if (const auto* list = name->list(); list && !list->items.empty() && list->items[0].text()) {
            setThemeName(*list->items[0].text());
        }
    }
    const auto* theme = ThemeManager::instance().getComponentTheme(themeName_);
    theme_ = theme ? *theme : ThemeStyles{};
}

void Component::initStyles(const Params& params) {
    const auto* styles = params.find("styles");
    if (!styles) return;
    const auto* list = styles->list();
    // The table comes bare or as a list's first item; another kind of value fails the assertion.
    const auto* table = list && !list->items.empty() ? list->items[0].as<ThemeStyles>() : styles->as<ThemeStyles>();
    assertThat(table != nullptr);
    setStyles(*table);
}

void Component::invalidateAll() {
    invalidateDisplay();
    invalidateLayout();
}

void Component::invalidateDisplay() {
    invalidDisplayFlag_ = true;
    LayoutManager::invalidateDisplay(*this);
}

void Component::invalidateLayout() {
    // Marks the ancestors first, stopping at the first parent that is not a Component.
    if (const auto parent = std::dynamic_pointer_cast<Component>(getParent())) parent->invalidateLayout();
    invalidLayoutFlag_ = true;
    LayoutManager::invalidateLayout(*this);
}

void Component::validateAll() {
    validateDisplay();
    validateLayout();
}

void Component::validateDisplay(bool updateChildrenFlag) {
    validate(updateChildrenFlag, &Component::validateDisplay, invalidDisplayFlag_, &Component::updateDisplay);
}

void Component::validateLayout(bool updateChildrenFlag) {
    validate(updateChildrenFlag, &Component::validateLayout, invalidLayoutFlag_, &Component::updateLayout);
}

void Component::validate(bool updateChildrenFlag, void (Component::*validateChild)(bool), bool& mark,
                         void (Component::*update)()) {
    if (updateChildrenFlag) {
        // Children are updated before their parent and get false, so this goes one level down. The
        // copy lets an update add or remove children during the walk.
        for (const auto& child : std::vector(getChildren())) {
            if (const auto c = std::dynamic_pointer_cast<Component>(child)) ((*c).*validateChild)(false);
        }
    }
    if (mark) {
        (this->*update)();
        // Cleared after the update, so a mark the update sets on this component itself, as setSize
        // does, causes no repeat.
        mark = false;
    }
}

void Component::updateComponent() {
    updateDisplay();
    updateLayout();
}

void Component::updateLayout() {
    if (layout_) layout_->update(*this);
}

bool Component::addChild(const std::shared_ptr<DisplayObject>& child) {
    if (!Group::addChild(child)) return false;
    child->dispatchEvent(EVENT_ADDED);
    dispatchEvent(EVENT_CHILD_ADDED, child);
    invalidateLayout();
    return true;
}

bool Component::removeChild(const std::shared_ptr<DisplayObject>& child) {
    if (child && child == graphics_) return false;
    if (!Group::removeChild(child)) return false;
    child->dispatchEvent(EVENT_REMOVED);
    dispatchEvent(EVENT_CHILD_REMOVED, child);
    invalidateLayout();
    return true;
}

void Component::setCurrentState(std::string_view state) {
    if (currentState_ == state) return;
    currentState_ = state;
    dispatchEvent(EVENT_STATE_CHANGED, currentState_);
    // Styles are looked up by state, so a new state needs a new display.
    invalidateDisplay();
}

std::shared_ptr<engine::Action> Component::callLater(std::function<void()> func) {
    return Executors::callLater(std::move(func));
}

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Touch needs both flags: with touchFlag_ false, enabling the component leaves it untouchable.
    DisplayObject::setTouchEnabled(touchFlag_ && enabled_);
    dispatchEvent(EVENT_ENABLED_CHANGED);
    setCurrentState(value ? STATE_NORMAL : STATE_DISABLED);
    invalidateDisplay();
}

void Component::setTouchEnabled(bool value) {
    touchFlag_ = value;
    DisplayObject::setTouchEnabled(touchFlag_ && enabled_);
}

void Component::setFocus(bool value) {
    getFocusManager().setFocus(value ? sharedFromThis<Component>() : nullptr);
}

bool Component::isFocus() const {
    const auto manager = FocusManager::current();
    return manager && manager->getFocus().get() == this;
}

FocusManager& Component::getFocusManager() { return FocusManager::instance(); }

void Component::setFocusEnabled(bool value) {
    if (focusEnabled_ == value) return;
    focusEnabled_ = value;
    // isFocus is checked because setFocus(false) passes null to the manager whoever holds the
    // focus.
    if (!value && isFocus()) setFocus(false);
}

void Component::setLayout(std::shared_ptr<BaseLayout> layout) {
    layout_ = std::move(layout);
    invalidateLayout();
}

void Component::setIncludeLayout(bool value) {
    includeLayout_ = value;
    invalidateLayout();
}

void Component::setSize(double width, double height) {
    width = std::max(width, 0.0);
    height = std::max(height, 0.0);
    const double oldWidth = getWidth(), oldHeight = getHeight();
    // Compared after clamping, so -5 on a side that is already 0 changes nothing.
    if (width == oldWidth && height == oldHeight) return;
    Group::setSize(width, height);
    // Dispatched after the group has its new size, so a handler can read getWidth and getHeight.
    dispatchEvent(EVENT_RESIZE, ResizeData{oldWidth, oldHeight, width, height});
    invalidateAll();
    graphics_->setSize(width, height);
}

void Component::setTheme(const ThemeStyles& value) {
    if (Theme::sameStyles(theme_, value)) return;
    theme_ = value;
    invalidateDisplay();
}

void Component::setStyles(const ThemeStyles& styles) {
    if (Theme::sameStyles(styles_, styles)) return;
    styles_ = styles;
    invalidateDisplay();
}

Value Component::getStyle(std::string_view name, std::optional<std::string_view> state) const {
    const std::string_view s = state.value_or(currentState_);
    const auto lookup = [name](const ThemeStyles& styles, std::string_view st) -> const Value* {
        const auto table = styles.find(st);
        if (table == styles.end()) return nullptr;
        const auto value = table->second.find(name);
        return value == table->second.end() || value->second.isNothing() ? nullptr : &value->second;
    };
    // A value of nothing counts as missing and the search goes on. In the selected state the order
    // is own selected, theme selected, theme normal; the component's own normal styles are not
    // consulted.
    for (const auto* found : {lookup(styles_, s), lookup(theme_, s), lookup(theme_, STATE_NORMAL)}) {
        if (found) return *found;
    }
    return {};
}

void Component::setStyle(std::string_view state, std::string_view name, Value value) {
    styles_[std::string(state)][std::string(name)] = std::move(value);
    invalidateDisplay();
}

void Component::setEventListener(std::string_view eventName, EventCallback func) {
    auto slot = eventSlots_.find(eventName);
    if (slot != eventSlots_.end()) {
        if (func && slot->second == func) return;
        // A different or empty function first removes the old listener; an empty one leaves the
        // slot free.
        removeEventListener(eventName, slot->second);
        eventSlots_.erase(slot);
    }
    if (!func) return;
    addEventListener(eventName, func);
    eventSlots_.emplace(std::string(eventName), std::move(func));
}

void Component::dispose() {
    LayoutManager::forget(*this);
    // isFocus has already found a current manager, so the pointer is not null here.
    if (isFocus()) FocusManager::current()->setFocus(nullptr);
    Group::dispose();
}

const PropertyTable& Component::classProperties() {
    using A = const Arguments&;
    using C = Component;
    static const PropertyTable table = [] {
        // Starts from a copy of the group's table, built once on first use. A missing number
        // counts as 0 and a missing flag as false, while setWidth and setHeight keep the other
        // side.
        PropertyTable t = Group::classProperties();
        t.setter<C>("setSize", [](C& c, A a) { c.setSize(a.number(0, 0), a.number(1, 0)); });
        t.setter<C>("setWidth", [](C& c, A a) { c.setSize(a.number(0, 0), c.getHeight()); });
        t.setter<C>("setHeight", [](C& c, A a) { c.setSize(c.getWidth(), a.number(0, 0)); });
        t.setter<C>("setEnabled", [](C& c, A a) { c.setEnabled(a[0].flag().value_or(false)); });
        t.setter<C>("setFocusEnabled", [](C& c, A a) { c.setFocusEnabled(a[0].flag().value_or(false)); });
        t.setter<C>("setIncludeLayout", [](C& c, A a) { c.setIncludeLayout(a[0].flag().value_or(false)); });
        t.setter<C>("setLayout", [](C& c, A a) { c.setLayout(a[0].object<BaseLayout>()); });
        t.setter<C>("setThemeName", [](C& c, A a) {
            if (const auto* text = a[0].text()) c.setThemeName(*text);
        });
        // Read by the set-up itself.
        t.setter<C>("setStyles", [](C&, A) {});
        return t;
    }();
    return table;
}

}  // namespace sv
