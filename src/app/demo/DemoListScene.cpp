/*
 * Builds a scene with a title, a back button and a vertically scrolling column of monster buttons.
 * onCreate lays out the fixed parts on one layer, then buildList fills a view whose own layer
 * placeViewLayer has fitted over the panel. Clicking a monster writes its name into the title, and
 * the back button fades to the first demo scene. Measures are given in units of the large world
 * and multiplied by one factor, which is passed down as `a`.
 */
#include "app/demo/DemoListScene.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/demo/DemoScene.h"
#include "kit/Datablocks.h"
#include "kit/KVN.h"
#include "kit/TexturePacker.h"
#include "kit/Utils.h"
#include "sv/core/Application.h"
#include "sv/display/Graphics.h"
#include "sv/display/Layer.h"
#include "sv/display/Scene.h"
#include "sv/display/Sprite.h"
#include "sv/display/TextLabel.h"
#include "sv/factory/SceneFactory.h"
#include "sv/gui/Button2.h"
#include "sv/gui/Scroller.h"
#include "sv/gui/View.h"
#include "sv/layout/VBoxLayout.h"
#include "sv/manager/SceneManager.h"

namespace app {
namespace {

// Each word is both part of an atlas frame name, as in "monster-white-1.png", and the start of the
// label, "white monster", so it must match the atlas.
constexpr std::array<const char*, 7> kColours = {"white", "cyan", "green", "red", "blue", "purple", "orange"};

// The list's window in the large world: centre and size.
constexpr double kListY = 40, kListWidth = 460, kListHeight = 520;

// The fade is asked for through the scene parameters, which are made anew for each change of
// scene.
void openScene(std::string_view name) {
    auto params = std::make_shared<sv::SceneParams>();
    params->animation = std::string("fade");
    sv::SceneManager::instance()->openNextScene(name, params);
}

// Holds the widgets as members because later steps and callbacks need them: the title is rewritten
// on clicks, and the buttons are visited again once the scroller exists.
class ListHandler final : public sv::SceneHandler {
  public:
    void onCreate(sv::SceneParams&) override {
        // The atlas has to be loaded before the first sprite is taken from it, a few lines below.
        kit::loadGameAssets();
        const double a = kit::iPhoneAdjust(1);
        layer_ = sv::Layer::create();
        layer_->setScene(getScene());

        // The panel is 24 units wider and higher than the list, which leaves a rim of 12 units on
        // every side.
        auto panel = sv::Graphics::create({{"size", sv::List{(kListWidth + 24) * a, (kListHeight + 24) * a}},
                                           {"loc", sv::List{0, kListY * a}},
                                           {"layer", layer_}});
        panel->setPenColor(0.22, 0.27, 0.42, 1).fillRoundRect(0, 0, (kListWidth + 24) * a, (kListHeight + 24) * a,
                                                              24 * a, 24 * a);
        title_ = sv::TextLabel::create({{"text", "Pick a monster"}, {"layer", layer_}});
        title_->setTextSize(34 * a);
        title_->fitSize();
        title_->fixScale();
        // 50 units above the list's top edge: 40 - 520 / 2 - 50 = -270. The back button uses the
        // same height, so the two line up.
        title_->setLoc(0, (kListY - kListHeight / 2 - 50) * a);

        auto back = sv::Button2::create({{"layer", layer_},
                                         {"image", kit::newSpriteFromSheet("Bomb.png", kit::getGameAssetsId())},
                                         {"x", -400 * a},
                                         {"y", (kListY - kListHeight / 2 - 50) * a}});
        back->setOnClick([](sv::Event&) { openScene(DEMO_SCENE); });
        back_ = back;

        buildList(a);
    }

  private:
    void buildList(double a) {
        // The view gets a layer of its own, apart from layer_, so that the list can have a
        // viewport as small as its window.
        view_ = sv::View::create({{"scene", getScene()}});
        placeViewLayer(a);
        std::vector<sv::Value> items;
        for (const char* colour : kColours) {
            const std::string frame = std::string("monster-") + colour + "-1.png";
            // Two sprites of one frame are needed, because the pressed one is tinted green and the
            // normal one must keep its colours.
            auto image = kit::newSpriteFromSheet(frame, kit::getGameAssetsId());
            auto pressed = kit::newSpriteFromSheet(frame, kit::getGameAssetsId());
            pressed->setColor(0, 1, 0, 1);
            auto button = sv::Button2::create({{"image", image}, {"imagePressed", pressed}});
            const std::string name = std::string(colour) + " monster";
            // The name is captured by value, as the loop's string is gone by the time of the
            // click; title_ is reached through `this`, so the handler must outlive the button's
            // clicks. The title is fitted again because the names differ in length.
            button->setOnClick([this, name](sv::Event&) {
                title_->setText(name);
                title_->fitSize();
            });
            auto label = sv::TextLabel::create({{"text", name}});
            label->setTextSize(26 * a);
            label->fitSize();
            label->fixScale();
            buttons_.push_back(button);
            // Button and label go in as neighbours, so the column reads button, name, button,
            // name: 14 items for 7 colours.
            items.emplace_back(button);
            items.emplace_back(label);
        }
        // The children are a list within a list, matching the single entry of the layout list.
        scroller_ = sv::Scroller::create(
            {{"parent", view_},
             {"layout", sv::List{sv::VBoxLayout::create({{"w", kListWidth * a},
                                                         {"h", kListHeight * a},
                                                         {"align", sv::List{"center", "top"}},
                                                         {"padding", sv::List{0, 12 * a, 0, 12 * a}},
                                                         {"gap", sv::List{0, 8 * a}}})}},
             {"vScrollEnabled", true},
             {"hScrollEnabled", false},
             {"children", sv::List{sv::List(items)}}});
        scroller_->updateComponent();
        // The scroller is made from the buttons, so they can be told their container only after it
        // exists.
        for (const auto& button : buttons_) button->setContainer(scroller_);
    }

    // The view's layer is sized to the list's window (a custom view size, in the units the layout
    // tables use: divided by the global display scale and the kit's scale factors) and placed
    // over the list's place on the screen.
    void placeViewLayer(double a) {
        const auto& app = *sv::Application::instance();
        const double w = kListWidth * a, h = kListHeight * a;
        const double kx = kit::GLOBAL_SCALE_X * kit::KVN::getScaleX();
        const double ky = kit::GLOBAL_SCALE_Y * kit::KVN::getScaleY();
        sv::Layer& layer = *view_->layer();
        // The divided size goes to the layer, while the view further down gets the undivided one.
        // With `a` at 1 the view is 460 by 520, and with kx at 2 the layer would be 230 wide.
        layer.setSize(w / kx, h / ky, true);
        // Taken after setSize so that it has the new width and height; only its origin is changed
        // before it is put back.
        engine::Viewport v = layer.platformLayer().viewport();
        v.x = static_cast<float>((app.screenWidth - v.width) / 2);
        // Centred first, then moved by the list's offset of 40 units, divided by ky like the
        // height, so that the window stays over the panel.
        v.y = static_cast<float>((app.screenHeight - v.height) / 2 + kListY * a / ky);
        layer.platformLayer().setViewport(v);
        view_->setSize(w, h);
    }

    std::shared_ptr<sv::Layer> layer_;
    std::shared_ptr<sv::TextLabel> title_;
    std::shared_ptr<sv::Button2> back_;
    std::shared_ptr<sv::View> view_;
    std::shared_ptr<sv::Scroller> scroller_;
    std::vector<std::shared_ptr<sv::Button2>> buttons_;
};

}  // namespace

// The factory gets a function rather than an object, and each call of it makes a fresh handler
// with empty members.
void registerDemoListScene() {
    sv::SceneFactory::registerHandler(std::string(DEMO_LIST_SCENE), [] { return std::make_shared<ListHandler>(); });
}

}  // namespace app
