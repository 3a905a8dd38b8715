// The desktop program.
// --screenshot FILE --frames N saves frame N as a PNG and quits.
#include <cstdlib>
#include <string>

#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "sv/core/Application.h"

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

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    if (!options.ok) {
        engine::platformLog("usage: bramsel-lines [--screenshot FILE] [--frames N]");
        return 2;
    }
    if (const std::string error = app::startProgram({}); !error.empty()) return 1;
    auto& application = *sv::Application::instance();
    int status = 0;
    application.run(options.frames, [&](int frame) {
        if (frame != options.frames || options.screenshot.empty()) return;
        const std::string err = application.window()->saveScreenshot(options.screenshot);
        if (!err.empty()) {
            engine::platformLog(err);
            status = 1;
        }
    });
    app::shutDownProgram();
    application.close();
    return status;
}
