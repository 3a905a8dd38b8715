/*
 * Lets a caller give a message window its text, show it and follow it through three events: one
 * after the pop-in, one when a tap finds nothing left to read and one after the pop-out. Paging
 * and reveal calls are passed on to the text label, so they need the children to exist.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sv/gui/Panel.h"

namespace sv {

class Animation;
class TextLabel;

// A panel of the theme's "MessageBox" entry that pops in, reveals its text a page at a time
// and a character at a time as the user taps, and pops out after the last page.
class MessageBox : public Panel {
  public:
    static constexpr std::string_view EVENT_MESSAGE_SHOW = "messageShow";
    static constexpr std::string_view EVENT_MESSAGE_END = "messageEnd";
    static constexpr std::string_view EVENT_MESSAGE_HIDE = "messageHide";
    // Length in seconds of each scale and colour part, which run in parallel, so a pop takes this
    // long in total.
    static constexpr double POP_SECONDS = 0.5;

    static std::shared_ptr<MessageBox> create(const Params& params = {}) { return make<MessageBox>(params); }
    ~MessageBox() override;

    void show();
    // The box stays visible until the pop-out finishes.
    void hide();
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setTextColor(double r, double g, double b, double a = 1);
    void setTextSize(double points);
    void setMessageHideEnabled(bool value) { messageHideEnabled_ = value; }

    void spool();
    bool nextPage();
    bool more() const;
    bool isBusy() const;
    void setCenterPiv();

    void setOnMessageShow(EventCallback func) { setEventListener(EVENT_MESSAGE_SHOW, std::move(func)); }
    void setOnMessageHide(EventCallback func) { setEventListener(EVENT_MESSAGE_HIDE, std::move(func)); }
    void setOnMessageEnd(EventCallback func) { setEventListener(EVENT_MESSAGE_END, std::move(func)); }

    const std::shared_ptr<TextLabel>& textLabel() const { return textLabel_; }
    bool isPoppingIn() const;
    bool isPoppingOut() const;

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  protected:
    void initInternal() override;
    void createChildren() override;
    void updateDisplay() override;
    void touchDownHandler(Event& e) override;
    void enterMessageEnd();

  private:
    // When false, the last tap sends messageEnd but leaves closing to the caller.
    bool messageHideEnabled_ = true;
    // Kept beside the label's copy so that show can set it again.
    std::string text_;
    std::shared_ptr<TextLabel> textLabel_;
    std::shared_ptr<Animation> popInAnimation_, popOutAnimation_;
};

}  // namespace sv
