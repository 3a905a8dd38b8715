// The desktop program.
// --screenshot FILE --frames N saves frame N as a PNG and quits.
#include <cstdlib>
#include <exception>
#include <string>

#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/data/DocumentsFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Window.h"
#include "sv/core/Application.h"
#include "sv/manager/SceneManager.h"
#include "sv/util/Failure.h"

namespace {

struct Options {
    std::string screenshot;
    // Stays 0 when --frames is not given; a given count below 1 is refused.
    int frames = 0;
    bool ok = true;
};

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A flag that comes last, without its value, fails this test and ends in the refusing
        // branch.
        if (a == "--screenshot" && i + 1 < argc) {
            o.screenshot = argv[++i];
        } else if (a == "--frames" && i + 1 < argc) {
            o.frames = std::atoi(argv[++i]);
            // atoi gives 0 for a word that is no number, so this refuses it too.
            if (o.frames < 1) o.ok = false;
        } else {
            o.ok = false;
        }
    }
    // A screenshot without a frame count is taken on frame 1.
    if (!o.screenshot.empty() && o.frames == 0) o.frames = 1;
    return o;
}

int run(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    if (!options.ok) {
        engine::platformLog("usage: bramsel-lines [--screenshot FILE] [--frames N]");
        return 2;
    }
    // Claimed before the program starts, so a refused claim ends the run with status 1 before any
    // start-up work. The result is a local of run and lasts until run returns.
    const engine::DocumentsFolder documents = engine::claimDocumentsFolder(engine::documentsFolder());
    if (!documents.ok()) {
        engine::platformLog("bramsel-lines: " + documents.error);
        return 1;
    }
    if (const std::string error = app::startProgram({}); !error.empty()) return 1;
    auto& application = *sv::Application::instance();
    int status = 0;
    // The callback acts only on frame N, and only when a screenshot was asked for. A failed save
    // is logged and sets the status, while the shutdown below still runs.
    application.run(options.frames, [&](int frame) {
        if (frame != options.frames || options.screenshot.empty()) return;
        const std::string err = application.window()->saveScreenshot(options.screenshot);
        if (!err.empty()) {
            engine::platformLog(err);
            status = 1;
        }
    });
    app::shutDownProgram(*sv::SceneManager::instance());
    application.close();
    return status;
}

}  // namespace

// What nothing on the way caught (a resource that is not there) ends the program with its reason.
int main(int argc, char** argv) {
    // Both handlers log the reason and fall through to the final return, so a caught failure exits
    // with 1, while bad options exit with 2.
    try {
        return run(argc, argv);
    } catch (const sv::RaisedError& e) {
        engine::platformLog("bramsel-lines: stopped: " + e.describe());
    } catch (const std::exception& e) {
        engine::platformLog(std::string("bramsel-lines: stopped: ") + e.what());
    }
    return 1;
}
