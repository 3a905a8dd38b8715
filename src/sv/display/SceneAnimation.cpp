/*
 * Looks up scene transitions by name and builds each one as an Animation over the leaving and the
 * entering scene. find hands out a function, and calling it with both scenes and the params
 * assembles the steps. Steps chained on one animation follow one another, so effects that must
 * overlap are separate animations joined by parallel. When the params give no duration, the shared
 * default is read at the moment of building.
 */
#include "sv/display/SceneAnimation.h"

#include <map>
#include <string>

#include "sv/display/Animation.h"
#include "sv/display/Scene.h"

namespace sv::SceneAnimation {
namespace {

double& second() {
    static double value = 0.4;
    return value;
}

double secondsOf(const SceneParams& params) { return params.sec.value_or(second()); }

// A null scene gives an empty target list, so the transitions can be built without a current or a
// next scene.
std::shared_ptr<Animation> over(const std::shared_ptr<Scene>& scene, double sec = 0) {
    Animation::Targets targets;
    if (scene) targets.push_back(scene);
    return Animation::create(std::move(targets), sec);
}

// Brings a scene to its resting state at the origin.
Animation& showStep(Animation& a) {
    // Undoes what an earlier exit left behind: popOut ends hidden, colourless and at half scale,
    // and a slide ends off the origin.
    return a.setColor(1, 1, 1, 1).setVisible(true).setLeft(0).setTop(0).setScl(1, 1, 1).setRot(0, 0, 0);
}

std::shared_ptr<Animation> changeNow(const std::shared_ptr<Scene>& current, const std::shared_ptr<Scene>& next,
                                     SceneParams&) {
    auto hide = over(current);
    hide->setVisible(false);
    auto a = over(next);
    // The next scene's steps come before the hiding, so it is shown before the current one goes.
    showStep(*a).parallel({hide});
    return a;
}

std::shared_ptr<Animation> popIn(const std::shared_ptr<Scene>& /*current*/, const std::shared_ptr<Scene>& next,
                                 SceneParams& params) {
    const double d = secondsOf(params);
    auto colour = over(next, d);
    colour->seekColor(1, 1, 1, 1);
    auto scale = over(next, d);
    scale->seekScl(1, 1, 1);
    auto a = over(next);
    // The later setColor and setScl override the resting values from showStep, giving the start of
    // the seeks. The current scene is not touched and stays as it is.
    showStep(*a).setColor(0, 0, 0, 0).setScl(0.5, 0.5, 1).parallel({colour, scale});
    return a;
}

std::shared_ptr<Animation> popOut(const std::shared_ptr<Scene>& current, const std::shared_ptr<Scene>& /*next*/,
                                  SceneParams& params) {
    const double d = secondsOf(params);
    auto colour = over(current, d);
    // Hiding is chained after the seek, so the scene disappears only when it has faded out.
    colour->seekColor(0, 0, 0, 0).setVisible(false);
    auto scale = over(current, d);
    scale->seekScl(0.5, 0.5, 1);
    auto a = over(current);
    a->parallel({colour, scale});
    return a;
}

std::shared_ptr<Animation> fadeOutOf(const std::shared_ptr<Scene>& scene, double d) {
    auto a = over(scene, d);
    a->setVisible(true).setColor(1, 1, 1, 1).seekColor(0, 0, 0, 0).setVisible(false);
    return a;
}

std::shared_ptr<Animation> fadeInOf(const std::shared_ptr<Scene>& scene, double d) {
    auto a = over(scene, d);
    showStep(*a).setColor(0, 0, 0, 0).seekColor(1, 1, 1, 1);
    return a;
}

std::shared_ptr<Animation> fade(const std::shared_ptr<Scene>& current, const std::shared_ptr<Scene>& next,
                                SceneParams& params) {
    const double d = secondsOf(params);
    auto a = over(next);
    // The next scene is made colourless at once, since its own fade-in starts only after the
    // fade-out; otherwise it could show through meanwhile. The two run in turn, so 0.4 seconds
    // each make 0.8 in all, where crossFade takes 0.4.
    a->setColor(0, 0, 0, 0).sequence({fadeOutOf(current, d), fadeInOf(next, d)});
    return a;
}

std::shared_ptr<Animation> crossFade(const std::shared_ptr<Scene>& current, const std::shared_ptr<Scene>& next,
                                     SceneParams& params) {
    const double d = secondsOf(params);
    auto a = Animation::create();
    a->parallel({fadeOutOf(current, d), fadeInOf(next, d)});
    return a;
}

// The current scene leaves by (dx, dy) while the next one comes in from the opposite side.
SceneTransition slide(double directionX, double directionY) {
    return [directionX, directionY](const std::shared_ptr<Scene>& current, const std::shared_ptr<Scene>& next,
                                    SceneParams& params) {
        const double d = secondsOf(params);
        // The distance is the current scene's size. Without a current scene it is 0, and the next
        // one appears at the origin without moving.
        const double dx = current ? directionX * current->getWidth() : 0;
        const double dy = current ? directionY * current->getHeight() : 0;
        auto out = over(current, d);
        out->moveLoc(dx, dy, 0).setVisible(false);
        auto in = over(next, d);
        // For slideToLeft and a width of 320, dx is -320: the next scene starts at left 320 and
        // moves by -320 to 0. The closing setLeft and setTop make it land exactly on the origin,
        // whatever rounding the movement gathered.
        showStep(*in).setLeft(-dx).setTop(-dy).moveLoc(dx, dy, 0).setLeft(0).setTop(0);
        auto a = Animation::create();
        a->parallel({out, in});
        return a;
    };
}

const std::map<std::string, SceneTransition, std::less<>>& transitions() {
    // The transparent std::less<> lets find search with a string_view without building a string.
    static const std::map<std::string, SceneTransition, std::less<>> table = {
        {"changeNow", changeNow},        {"popIn", popIn},
        {"popOut", popOut},              {"fade", fade},
        {"crossFade", crossFade},        {"slideToLeft", slide(-1, 0)},
        {"slideToRight", slide(1, 0)},   {"slideToTop", slide(0, -1)},
        {"slideToBottom", slide(0, 1)},
    };
    return table;
}

}  // namespace

std::optional<SceneTransition> find(std::string_view name) {
    const auto& table = transitions();
    const auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

void setDefaultSecond(double sec) { second() = sec; }
double defaultSecond() { return second(); }

void removeDimmedLayer(const std::shared_ptr<Scene>& scene) {
    if (!scene) return;
    // The layer stays among the scene's children; only its colour and alpha go to 0.
    if (const auto dimmed = scene->getChildByName(DIMMED_LAYER_NAME)) dimmed->setColor(0, 0, 0, 0);
}

}  // namespace sv::SceneAnimation
