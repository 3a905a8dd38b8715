// The desktop program. Until the screens exist it shows a test card drawn by the engine layer.
// --screenshot FILE --frames N saves frame N as a PNG and quits.
#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ActionTree.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/platform/Canvas.h"
#include "engine/platform/Deck.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Font.h"
#include "engine/platform/Input.h"
#include "engine/platform/Layer.h"
#include "engine/platform/RunLoop.h"
#include "engine/platform/TextBox.h"
#include "engine/platform/Texture.h"
#include "engine/platform/Window.h"

namespace {

struct Options {
    std::string screenshot;
    int frames = 0;
    bool ok = true;
};

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--screenshot" && i + 1 < argc) {
            o.screenshot = argv[++i];
        } else if (a == "--frames" && i + 1 < argc) {
            o.frames = std::atoi(argv[++i]);
            if (o.frames < 1) o.ok = false;
        } else {
            o.ok = false;
        }
    }
    if (!o.screenshot.empty() && o.frames == 0) o.frames = 1;
    return o;
}

std::shared_ptr<engine::Texture> solidTexture(engine::Color c) {
    return engine::Texture::fromStraightPixels(1, 1, {engine::toByte(c.r), engine::toByte(c.g), engine::toByte(c.b), 255});
}

std::shared_ptr<engine::Prop> quadProp(const std::shared_ptr<engine::Texture>& tex, float w, float h) {
    auto deck = std::make_shared<engine::Quad>();
    deck->setTexture(tex);
    deck->setRect({-w / 2, -h / 2, w / 2, h / 2});
    auto p = std::make_shared<engine::Prop>();
    p->setDeck(deck);
    return p;
}

std::shared_ptr<engine::Font> cardFont() {
    const engine::ResourceFiles res(engine::ResourceFiles::defaultRoot());
    std::vector<std::string> candidates;
    if (res.exists("fonts/arial-rounded.ttf")) candidates.push_back(res.resolve("fonts/arial-rounded.ttf").string());
    candidates.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    for (const auto& path : candidates) {
        auto f = engine::Font::load(path);
        if (f) return f.value;
        engine::platformLog(f.error);
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    if (!options.ok) {
        engine::platformLog("usage: bramsel-lines [--screenshot FILE] [--frames N]");
        return 2;
    }
    auto opened = engine::Window::open({"Bramsel Lines", 1024, 768, true});
    if (!opened) {
        engine::platformLog(opened.error);
        return 1;
    }
    engine::Window& window = *opened.value;
    engine::setHostWindowSize(window.width(), window.height());
    window.setClearColor({0.13f, 0.16f, 0.24f, 1});

    auto layer = std::make_shared<engine::Layer>();
    layer->setViewport({0, 0, 1024, 768, 1024, -768, 0, 0});
    auto list = std::make_shared<engine::RenderList>();
    list->add(layer);
    window.setRenderList(list);

    const engine::Color colours[] = {{0.95f, 0.3f, 0.3f, 1}, {0.98f, 0.75f, 0.2f, 1}, {0.35f, 0.8f, 0.4f, 1},
                                     {0.3f, 0.6f, 0.95f, 1}, {0.7f, 0.45f, 0.9f, 1}, {0.95f, 0.55f, 0.8f, 1},
                                     {0.4f, 0.85f, 0.85f, 1}};
    std::vector<std::shared_ptr<engine::Prop>> pieces;
    for (int i = 0; i < 7; ++i) {
        auto p = quadProp(solidTexture(colours[i]), 80, 80);
        p->setLoc(-390.0f + static_cast<float>(i) * 130.0f, 60);
        layer->insertProp(p);
        pieces.push_back(p);
    }
    auto rings = std::make_shared<engine::ScriptDeck>();
    rings->setRect({-300, -40, 300, 40});
    rings->setDrawFunction([](int, engine::Canvas& c) {
        c.setPenColor({1, 1, 1, 0.8f});
        c.setPenWidth(3);
        c.drawRect({-300, -40, 300, 40});
        for (int i = 0; i < 5; ++i) c.fillCircle({-200.0f + static_cast<float>(i) * 100.0f, 0}, 12, 24);
    });
    auto ringProp = std::make_shared<engine::Prop>();
    ringProp->setDeck(rings);
    ringProp->setLoc(0, 220);
    layer->insertProp(ringProp);

    if (auto font = cardFont()) {
        auto title = std::make_shared<engine::TextBox>();
        title->setFont(font);
        title->setTextSize(56);
        title->setRect({-500, -60, 500, 60});
        title->setAlignment(engine::Justify::Center, engine::Justify::Center);
        title->setString("<c:ffd24a>Bramsel</> Lines");
        title->setLoc(0, -200);
        layer->insertProp(title);
    }

    int step = 0;
    engine::FrameClock clock([&] {
        engine::actionTree().step();
        ++step;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            pieces[i]->setRot(0, 0, static_cast<float>(step) * (i % 2 ? 1.5f : -1.5f));
    });
    engine::Input input(window.width(), window.height());
    engine::RunLoop loop(window, input, clock);
    input.setHandler([&](const engine::InputEvent& e) {
        if (e.type == engine::InputEvent::Type::TouchDown) {
            const auto world = layer->windowToWorld({e.x, e.y});
            if (world)
                if (auto hit = layer->propAt(*world)) hit->setScl(hit->scl().x * 1.1f, hit->scl().y * 1.1f);
        }
    });
    int status = 0;
    if (options.frames > 0) {
        loop.setFrameLimit(options.frames);
        loop.setAfterRender([&](int frame) {
            if (frame != options.frames || options.screenshot.empty()) return;
            const std::string err = window.saveScreenshot(options.screenshot);
            if (!err.empty()) {
                engine::platformLog(err);
                status = 1;
            }
        });
    }
    loop.run();
    return status;
}
