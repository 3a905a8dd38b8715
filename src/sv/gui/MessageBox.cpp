/*
 * Runs a message from pop-in to pop-out. show plays the entry animation with the text unrevealed,
 * and its callback starts the reveal; taps then finish the page, turn to the next one or end the
 * message, which by default calls hide. Both animations drive the scale and colour of the box
 * itself, so show stops the pop-out before it starts the pop-in. The label and the animations are
 * made in createChildren, which must run before the methods that use them.
 */
#include "sv/gui/MessageBox.h"

#include "sv/display/Animation.h"
#include "sv/display/TextLabel.h"
#include "sv/gui/Skin.h"

namespace sv {

MessageBox::~MessageBox() {
    // Either pointer is null if createChildren has not run.
    for (const auto& animation : {popInAnimation_, popOutAnimation_})
        if (animation) animation->stop();
}

void MessageBox::initInternal() {
    Panel::initInternal();
    // Set after Panel::initInternal, which would otherwise leave the name as "Panel".
    setThemeName("MessageBox");
}

void MessageBox::createChildren() {
    const auto self = std::static_pointer_cast<DisplayObject>(shared_from_this());
    const auto part = [&] { return Animation::create(self, POP_SECONDS); };
    auto scaleIn = part(), colorIn = part(), scaleOut = part(), colorOut = part();
    // The pop-in parts get a start as well as a goal, while the pop-out parts get only a goal.
    scaleIn->setScl(0.8, 0.8, 1).seekScl(1, 1, 1);
    colorIn->setColor(0, 0, 0, 0).seekColor(1, 1, 1, 1);
    scaleOut->seekScl(0.8, 0.8, 1);
    colorOut->seekColor(0, 0, 0, 0);
    popInAnimation_ = Animation::create(self);
    popInAnimation_->parallel({scaleIn, colorIn});
    popOutAnimation_ = Animation::create(self);
    popOutAnimation_->parallel({scaleOut, colorOut});
    Panel::createChildren();
    textLabel_ = TextLabel::create();
    textLabel_->textBox().setBreakAnywhere(true);
    addChild(textLabel_);
    // The box stays fully transparent until show fades it in.
    setColor(0, 0, 0, 0);
}

void MessageBox::updateDisplay() {
    Panel::updateDisplay();
    const auto pad = Skin::padding(getStyle("textPadding"));
    // A box 300 wide with 10 of padding on the left and 20 on the right gives a label 270 wide,
    // placed at 10.
    textLabel_->setSize(getWidth() - pad.left - pad.right, getHeight() - pad.top - pad.bottom);
    Skin::placeTopLeft(*textLabel_, pad.left, pad.top);
    Skin::applyColor(*textLabel_, getStyle("textColor"));
    // A style without a size or font leaves the label's present one in place.
    if (const auto size = getStyle("textSize").number()) textLabel_->setTextSize(*size);
    if (const auto font = Skin::text(getStyle("font")); !font.empty()) textLabel_->setFont(font);
}

void MessageBox::setText(const std::string& text) {
    text_ = text;
    textLabel_->setText(text);
}

void MessageBox::setTextColor(double r, double g, double b, double a) {
    // Stored as a style, so the label gets the colour when updateDisplay reads it.
    setStyle(STATE_NORMAL, "textColor", List{r, g, b, a});
}

void MessageBox::setTextSize(double points) { setStyle(STATE_NORMAL, "textSize", points); }

void MessageBox::setCenterPiv() {
    // Pop in and out around the middle of the box instead of its top-left corner, without
    // moving it.
    const double px = getWidth() / 2, py = getHeight() / 2;
    // The old pivot and location are read before either changes. A 200 by 100 box at (10, 20) with
    // pivot (0, 0) gets pivot (100, 50) and location (110, 70). A repeated call at the same size
    // shifts by zero.
    const Point3 piv = getPiv();
    const Point3 loc = getLoc();
    setPiv(px, py, 0);
    setLoc(loc.x + px - piv.x, loc.y + py - piv.y, loc.z);
}

void MessageBox::show() {
    setVisible(true);
    setText(text_);
    textLabel_->textBox().setReveal(0);
    setCenterPiv();
    // The callback holds the box weakly, so it does not keep the box alive and does nothing once
    // it is gone.
    const std::weak_ptr<MessageBox> weak = std::static_pointer_cast<MessageBox>(shared_from_this());
    popOutAnimation_->stop();
    popInAnimation_->play([weak](Animation&, AnimationContext&) {
        const auto self = weak.lock();
        if (!self) return;
        self->spool();
        self->dispatchEvent(EVENT_MESSAGE_SHOW);
    });
}

void MessageBox::hide() {
    // A hide request during the pop-in is dropped, not queued.
    if (popInAnimation_->isRunning()) return;
    const std::weak_ptr<MessageBox> weak = std::static_pointer_cast<MessageBox>(shared_from_this());
    popOutAnimation_->play([weak](Animation&, AnimationContext&) {
        const auto self = weak.lock();
        if (!self) return;
        // Hidden before the event goes out, so listeners find the box already invisible.
        self->setVisible(false);
        self->dispatchEvent(EVENT_MESSAGE_HIDE);
    });
}

bool MessageBox::isPoppingIn() const { return popInAnimation_->isRunning(); }

bool MessageBox::isPoppingOut() const { return popOutAnimation_->isRunning(); }

void MessageBox::spool() { textLabel_->textBox().spool(); }

bool MessageBox::nextPage() { return textLabel_->textBox().nextPage(); }

bool MessageBox::more() const { return textLabel_->textBox().more(); }

bool MessageBox::isBusy() const { return textLabel_->textBox().isBusy(); }

void MessageBox::touchDownHandler(Event&) {
    // A tap during the reveal only completes the current page; it takes another tap to move on.
    if (isBusy()) {
        textLabel_->textBox().revealAll();
    } else if (more()) {
        nextPage();
        spool();
    } else {
        enterMessageEnd();
    }
}

void MessageBox::enterMessageEnd() {
    // The end is reported before hiding starts. With hiding disabled the box stays up, and each
    // further tap on the finished last page reports the end again.
    dispatchEvent(EVENT_MESSAGE_END);
    if (messageHideEnabled_) hide();
}

const PropertyTable& MessageBox::classProperties() {
    using A = const Arguments&;
    static const PropertyTable table = [] {
        PropertyTable t = Component::classProperties();
        t.setter<MessageBox>("setText", [](MessageBox& m, A a) {
            if (const auto* text = a[0].text()) m.setText(*text);
        });
        // An argument that is not a flag counts as true here, whereas setText ignores one that is
        // not text.
        t.setter<MessageBox>("setMessageHideEnabled",
                             [](MessageBox& m, A a) { m.setMessageHideEnabled(a[0].flag().value_or(true)); });
        return t;
    }();
    return table;
}

}  // namespace sv
