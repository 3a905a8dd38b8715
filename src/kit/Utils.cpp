/*
 * Converts lengths and touch points to the current screen profile, moves, scales and releases
 * display objects, and sets the engine's action tree aside and back. A single test for the halved
 * views decides the length conversions and runs again on each call, so they follow a change of
 * profile. moveTo builds on them, turning a distance into a duration that the local round cuts to
 * hundredths.
 */
#include "kit/Utils.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ActionTree.h"
#include "engine/scene/Layer.h"
#include "kit/KVN.h"
#include "sv/display/Animation.h"
#include "sv/display/DisplayObject.h"
#include "sv/display/Layer.h"
#include "sv/util/Executors.h"

namespace kit {
namespace {

bool isHalvedView() { return isGfxiPhoneRetina() || isGfx_3_2_320(); }

}  // namespace

double iPhoneAdjust(double val) { return isHalvedView() ? val / 2 : val; }

// On a halved view 10 stays 10 and elsewhere it becomes 20, where iPhoneAdjust gives 5 and 10.
double adjust(double val) { return isHalvedView() ? val : val * 2; }

double setAttrLinkAdjust(double val) { return iPhoneAdjust(val) / GLOBAL_SCALE_X; }

double convertTouchPosX(double x, const sv::Layer* layer) {
    const double layerScale = layer ? layer->getScl().x : 1;
    return (x - KVN::getScreenWidth() / 2.0) * KVN::getScaleX() / layerScale;
}

double convertTouchPosY(double y, const sv::Layer* layer) {
    const double layerScale = layer ? layer->getScl().y : 1;
    return (y - KVN::getScreenHeight() / 2.0) * KVN::getScaleY() / layerScale;
}

void safeDestroy(const std::shared_ptr<sv::DisplayObject>& prop) {
    if (prop) prop->dispose();
}

void safeDestroy(const std::shared_ptr<engine::Prop>& prop) {
    if (!prop) return;
    // A prop that is on no layer is left as it is.
    if (const auto layer = prop->layer()) layer->removeProp(prop);
}

std::shared_ptr<sv::Animation> moveTo(const std::shared_ptr<sv::DisplayObject>& obj, double desX, double desY,
                                      double speed, double delay, std::function<void()> onCompleteFunc,
                                      std::optional<engine::EaseType> easyType) {
    if (!obj) return nullptr;
    const sv::Point3 from = obj->getLoc();
    const double distance = calcDistance(from.x, from.y, desX, desY);
    // 300 units at speed 2 take 1.5 s on a full-size view and 3 s on a halved one. Very short
    // moves round to 0: 1 unit at speed 1 is 0.0025 s.
    const double seconds = round(distance / iPhoneAdjust(400) * speed, 2);
    auto animation = sv::Animation::create(obj, seconds, easyType);
    animation->autoRelease();
    if (delay > 0) animation->wait(delay);
    // The offset is fixed from the location read at the call, before any delay has run.
    animation->moveLoc(desX - from.x, desY - from.y, 0);
    animation->play([onCompleteFunc = std::move(onCompleteFunc)](sv::Animation&, sv::AnimationContext&) {
        // An empty std::function throws when called, and the parameter defaults to one.
        if (onCompleteFunc) onCompleteFunc();
    });
    return animation;
}

void scaleBackgroundToViewSize(sv::DisplayObject& background) {
    const sv::Point3 scale = background.getScl();
    const auto bounds = background.getBounds();
    if (!bounds) return;
    const double w = std::fabs(bounds->xMax - bounds->xMin), h = std::fabs(bounds->yMax - bounds->yMin);
    // All four values are divisors below.
    if (w <= 0 || h <= 0 || scale.x == 0 || scale.y == 0) return;
    const double fx = KVN::getViewWidth() * GLOBAL_SCALE_X / (w * scale.x);
    const double fy = KVN::getViewHeight() * GLOBAL_SCALE_Y / (h * scale.y);
    // The larger factor covers both axes: with 1.5 and 1.2 the image fits the width at 1.5 and
    // overflows in height.
    const double f = std::max(fx, fy);
    background.setScale(f, f);
}

void pauseEngine() { engine::actionTree().setAside(); }

void resumeEngine() { engine::actionTree().restore(); }

std::shared_ptr<engine::Action> newThreadWhenPauseEngine(std::function<void()> func) {
    return sv::Executors::callLater(std::move(func));
}

double round(double val, int decimal) {
    const double factor = std::pow(10.0, decimal);
    // Negative halves go up too: -2.5 gives -2, where std::round gives -3.
    return std::floor(val * factor + 0.5) / factor;
}

double calcDistance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

}  // namespace kit
