#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/animation/Ease.h"

namespace engine {
class Action;
class Prop;
}  // namespace engine

namespace sv {
class Animation;
class DisplayObject;
class Layer;
}  // namespace sv

// The kit's global helpers: profile-dependent lengths, board touch conversion, the common
// release call, straight moves at a speed, the engine pause, and small numeric helpers. They
// read the screen profile when called.
namespace kit {

// Half on the iPhone views (960 x 640, 1136 x 640, 480 x 320), else unchanged.
double iPhoneAdjust(double val);
// Twice iPhoneAdjust.
double adjust(double val);
// iPhoneAdjust divided by the sprite scale.
double setAttrLinkAdjust(double val);

// A touch in screen pixels to view pixels from the centre of the screen, divided by the
// layer's own scale (1 without a layer).
double convertTouchPosX(double x, const sv::Layer* layer = nullptr);
double convertTouchPosY(double y, const sv::Layer* layer = nullptr);

// Disposes the object; nothing for a missing one.
void safeDestroy(const std::shared_ptr<sv::DisplayObject>& prop);
// A bare platform object cannot be disposed: it is taken off its layer.
void safeDestroy(const std::shared_ptr<engine::Prop>& prop);

// Moves obj in a straight line to (desX, desY): `speed` seconds for every 400 world units of the
// large worlds (iPhoneAdjust(400)), after `delay` seconds, then calls onComplete. Nothing for a
// missing object; otherwise the playing, self-releasing animation.
std::shared_ptr<sv::Animation> moveTo(const std::shared_ptr<sv::DisplayObject>& obj, double desX, double desY,
                                      double speed, double delay = 0, std::function<void()> onCompleteFunc = {},
                                      std::optional<engine::EaseType> easyType = std::nullopt);

// Scales an image uniformly so that it covers the whole world, cropped at the edges.
void scaleBackgroundToViewSize(sv::DisplayObject& background);

// Sets the running action tree aside: everything running freezes with its progress kept, and
// whatever starts afterwards runs on a fresh tree. Pausing again keeps the first tree.
void pauseEngine();
// Puts the set-aside tree back and drops the fresh one with everything on it; nothing when no
// tree is set aside.
void resumeEngine();
// Runs func as a coroutine of its own, on the fresh tree while the engine is paused.
std::shared_ptr<engine::Action> newThreadWhenPauseEngine(std::function<void()> func);

// floor(val x 10^decimal + 0.5) / 10^decimal: halves go up.
double round(double val, int decimal = 0);
double calcDistance(double x1, double y1, double x2, double y2);

}  // namespace kit
