#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sv/gui/Component.h"

namespace sv {

class TextLabel;

// A push or toggle button on a stretching skin of the theme's "Button" entry, with a centred
// text. A push button is down while touched and clicks on touch-up; a toggle button goes down
// and up on alternate taps and reports only through "buttonDown" and "buttonUp".
class Button : public Component {
  public:
    static constexpr std::string_view STATE_SELECTED = "selected";
    static constexpr std::string_view STATE_OVER = "over";
    static constexpr std::string_view EVENT_CLICK = "click";
    static constexpr std::string_view EVENT_CANCEL = "cancel";
    static constexpr std::string_view EVENT_BUTTON_UP = "buttonUp";
    static constexpr std::string_view EVENT_BUTTON_DOWN = "buttonDown";

    static std::shared_ptr<Button> create(const Params& params = {}) { return make<Button>(params); }

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setToggle(bool value) { toggle_ = value; }
    bool isToggle() const { return toggle_; }
    bool isSelected() const { return selected_; }
    void setSkinResizable(bool value);
    void setOnClick(EventCallback func) { setEventListener(EVENT_CLICK, std::move(func)); }
    void setOnButtonDown(EventCallback func) { setEventListener(EVENT_BUTTON_DOWN, std::move(func)); }
    void setOnButtonUp(EventCallback func) { setEventListener(EVENT_BUTTON_UP, std::move(func)); }

    void doDownButton();
    void doUpButton();

    const std::shared_ptr<DisplayObject>& background() const { return background_; }
    const std::shared_ptr<TextLabel>& label() const { return label_; }

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  protected:
    void initInternal() override;
    void createChildren() override;
    void updateDisplay() override;
    void resizeHandler(Event& e) override;
    void touchDownHandler(Event& e) override;
    void touchUpHandler(Event& e) override;
    void touchMoveHandler(Event& e) override;
    void touchCancelHandler(Event& e) override;
    void enabledChangedHandler(Event& e) override;

  private:
    bool selected_ = false;
    bool touching_ = false;
    int touchIndex_ = 0;
    bool toggle_ = false;
    bool skinResizable_ = true;
    std::string text_;
    std::shared_ptr<DisplayObject> background_;
    std::shared_ptr<TextLabel> label_;
};

}  // namespace sv
