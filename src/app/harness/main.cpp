// lines-harness: runs the program headless on the manual 1/60 s clock and drives it from a
// script, printing what the script asks to see.
//
//   lines-harness [--device WxH] [--brand NAME] [--maker NAME] [--docs DIR] [--seed N] [--window] [--whole-frames] SCRIPT|-
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "app/harness/HarnessDump.h"
#include "app/harness/HarnessScript.h"
#include "engine/core/Log.h"
#include "engine/core/SystemClock.h"
#include "engine/data/DocumentsFolder.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "game/GameGlobals.h"
#include "game/rules/LinesConstants.h"
#include "game/rules/LinesEngine.h"
#include "services/Services.h"
#include "sv/core/Application.h"
#include "sv/manager/InputManager.h"
#include "sv/manager/SceneManager.h"
#include "sv/util/Failure.h"

namespace {

struct Options {
    engine::DeviceFacts device{1024, 768, "Desktop", ""};
    std::string docs;
    std::optional<std::uint32_t> seed;
    std::string script;
    std::string error;
    bool window = false;       // a real window on the display, instead of offscreen
    bool wholeFrames = false;  // a frame that changed in part is drawn whole all the same
};

// Cuts the text at its first x and wants stoi to use up each half. "800x600" has its x at 3, so
// the halves must use 3 and 7 - 3 - 1 = 3 characters; "800x600px" is refused because only 3 of the
// last 5 are digits. w and h may already be changed when the answer is false.
bool parseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    // stoi throws when a half is empty or has no number, as in "x600", and when the number does
    // not fit an int; both count as a bad size.
    try {
        std::size_t used = 0;
        w = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        h = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1) return false;
    } catch (const std::exception&) {
        return false;
    }
    return w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--device" && hasValue) {
            if (!parseSize(argv[++i], o.device.screenWidth, o.device.screenHeight)) o.error = "bad --device";
        } else if (a == "--brand" && hasValue) {
            o.device.brand = argv[++i];
        } else if (a == "--maker" && hasValue) {
            o.device.manufacturer = argv[++i];
        } else if (a == "--docs" && hasValue) {
            o.docs = argv[++i];
        } else if (a == "--seed" && hasValue) {
            char* end = nullptr;
            const unsigned long long v = std::strtoull(argv[++i], &end, 10);
            if (*end != '\0' || v > 0xffffffffULL) o.error = "bad --seed";
            o.seed = static_cast<std::uint32_t>(v);
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--whole-frames") {
            o.wholeFrames = true;
        } else if (o.script.empty() && (a == "-" || a.rfind("--", 0) != 0)) {
            o.script = a;
        } else {
            o.error = "unknown option " + a;
        }
    }
    if (o.error.empty() && o.script.empty()) o.error = "no script";
    return o;
}

// Needs installed services: run calls it only from the command loop, after startProgram has come
// back without an error.
services::Services& services() { return *services::installedServices(); }

// The signal that asked the run to stop, 0 while none has; the frames loop looks at it.
volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int signal) { stopSignal = signal; }

// SIGTERM and SIGINT end the run between frames. Taken before SDL starts, which would otherwise
// turn them into a quit event that nothing here reads; a signal that was waiting comes now.
void takeStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

// A file of the documents folder for `docs`: only a regular file, opened without following a
// link (which could lead out of the folder) and without waiting (a FIFO would block the run).
// Its text, or why there is none.
struct DocsFile {
    bool found = false;
    std::string text, problem;
};

DocsFile readDocsFile(const std::filesystem::path& path) {
    constexpr std::size_t kMaxShown = 16u * 1024 * 1024;
    DocsFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file.problem = errno == ENOENT ? "none" : errno == ELOOP ? "not a regular file" : std::strerror(errno);
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        file.problem = "not a regular file";
        return file;
    }
    char chunk[16384];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 || file.text.size() + static_cast<std::size_t>(got) > kMaxShown) {
            file.problem = got < 0 ? std::strerror(errno) : "larger than 16 MiB";
            file.text.clear();
            ::close(fd);
            return file;
        }
        file.text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    file.found = true;
    return file;
}

// Drives the started program: frames on the manual clock, input as the platform gives it.
class Driver {
  public:
    // The clock has to be the very object given to engine::setSystemClock, since setting it here
    // is how time passes for the program.
    explicit Driver(std::shared_ptr<engine::ManualSystemClock> clock) : clock_(std::move(clock)) {}

    void frames(int n) {
        auto& application = *sv::Application::instance();
        for (int i = 0; i < n && stopSignal == 0; ++i) {
            application.run(1);
            ++frame_;
            // Whole clock seconds follow the frames, so double taps count as they would live.
            clock_->set(static_cast<std::int64_t>(frame_ / 60));
        }
    }

    // Like a real mouse, the pointer reports a move only when it goes somewhere new: a move to
    // where it already is would read as a finger that stopped (and end a list's glide).
    void pointer(engine::InputEvent::Type type, double x, double y) {
        // Whatever the type asked for, the event starts as a move, so a touch at a new place is
        // preceded by the pointer going there.
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::PointerMove;
        e.x = static_cast<float>(x);
        e.y = static_cast<float>(y);
        // Compares the event's floats with stored floats; the script's doubles could differ from
        // them by rounding alone. pointerKnown_ lets the first report through even at 0, 0, where
        // the stored position begins.
        if (!pointerKnown_ || e.x != pointerX_ || e.y != pointerY_) {
            sv::InputManager::instance()->onPlatformInput(e);
            pointerKnown_ = true;
            pointerX_ = e.x;
            pointerY_ = e.y;
        }
        // A plain move is finished here. A touch goes on with the same event, so its position is
        // exactly the one just reported.
        if (type == engine::InputEvent::Type::PointerMove) return;
        e.type = type;
        e.idx = sv::InputManager::MOUSE_TOUCH;
        // Stays 1 in a double tap too, which is sent as two single taps.
        e.tapCount = 1;
        e.fromMouse = true;
        sv::InputManager::instance()->onPlatformInput(e);
    }

    // One notch of the wheel at (x, y): towards the player (down a list) or away from them.
    void wheel(double x, double y, bool down) {
        pointer(engine::InputEvent::Type::PointerMove, x, y);
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Wheel;
        e.x = static_cast<float>(x);
        e.y = static_cast<float>(y);
        e.fromMouse = true;
        e.wheelY = down ? -engine::Input::kWheelStep : engine::Input::kWheelStep;
        sv::InputManager::instance()->onPlatformInput(e);
    }

    // Down and up go out with no frame between them. A first tap at 100, 200 sends move, down and
    // up; a second one there sends only down and up.
    void tap(double x, double y) {
        pointer(engine::InputEvent::Type::TouchDown, x, y);
        pointer(engine::InputEvent::Type::TouchUp, x, y);
    }

  private:
    std::shared_ptr<engine::ManualSystemClock> clock_;
    std::uint64_t frame_ = 0;
    bool pointerKnown_ = false;
    float pointerX_ = 0, pointerY_ = 0;
};

// The process's CPU time, every thread's (the rasteriser's too), in seconds.
double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int run(int argc, char** argv) {
    takeStopSignals();
    const Options options = parseOptions(argc, argv);
    // Headless, sound played into nothing as fast as it comes; in a window, video and sound are
    // whatever the environment picks, as for the program.
    if (!options.window) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    }

    if (!options.error.empty()) {
        std::cerr << "lines-harness: " << options.error << "\n"
                  << "usage: lines-harness [--device WxH] [--brand NAME] [--maker NAME] [--docs DIR] [--seed N] "
                     "[--window] [--whole-frames] SCRIPT|-\n";
        return 2;
    }
    const app::HarnessScript script = app::readHarnessScriptFile(options.script);
    if (!script.error.empty()) {
        std::cerr << "lines-harness: " << options.script << ": " << script.error << "\n";
        return 2;
    }

    std::filesystem::path docs = options.docs;
    bool ownDocs = false;
    if (docs.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "lines-harness-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::cerr << "lines-harness: cannot make a documents folder\n";
            return 1;
        }
        docs = pattern;
        ownDocs = true;
    }

    const engine::DocumentsFolder documents = engine::claimDocumentsFolder(docs);
    if (!documents.ok()) {
        std::cerr << "lines-harness: " << documents.error << "\n";
        return 1;
    }

    std::vector<std::string> logLines;
    engine::setLogSink([&](std::string_view line) { logLines.emplace_back(line); });
    auto clock = std::make_shared<engine::ManualSystemClock>(0);
    engine::setSystemClock(clock);

    app::StartupOptions startup;
    startup.device = options.device;
    startup.documentsFolder = docs.string();
    startup.rulesSeed = options.seed;
    // The disk driver that the harness plays into announces itself as a critical message when the
    // sound system opens; that is no fault, so it stays off the error output.
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
    const std::string startError = app::startProgram(startup);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_LOG_PRIORITY_CRITICAL);
    if (!startError.empty()) {
        std::cerr << "lines-harness: " << startError << "\n";
        return 1;
    }

    if (options.wholeFrames)
        sv::Application::instance()->window()->setRenderPasses(engine::kAllPasses & ~engine::kPartialRedraw);
    Driver driver(clock);
    std::size_t logShown = 0;
    int status = 0;
    using Kind = app::HarnessCommand::Kind;
    for (const auto& c : script.commands) {
        bool stop = false;
        switch (c.kind) {
            case Kind::Wait:
            case Kind::Frames: driver.frames(c.frames); break;
            case Kind::Tap: driver.tap(c.x, c.y); break;
            case Kind::Down: driver.pointer(engine::InputEvent::Type::TouchDown, c.x, c.y); break;
            case Kind::Move: driver.pointer(engine::InputEvent::Type::PointerMove, c.x, c.y); break;
            case Kind::Up: driver.pointer(engine::InputEvent::Type::TouchUp, c.x, c.y); break;
            case Kind::WheelDown: driver.wheel(c.x, c.y, true); break;
            case Kind::WheelUp: driver.wheel(c.x, c.y, false); break;
            case Kind::DoubleTap:
                driver.tap(c.x, c.y);
                driver.tap(c.x, c.y);
                break;
            case Kind::Key:
                sv::InputManager::instance()->onKeyboard(c.key, true);
                sv::InputManager::instance()->onKeyboard(c.key, false);
                break;
            // Only the phone brands have a life cycle, and only Android a back key.
            case Kind::Back: {
                const std::optional<bool> handled = services().pressBackKey();
                std::cout << "back: " << (handled.value_or(false) ? "handled" : "not handled") << "\n";
                break;
            }
            case Kind::Background:
                std::cout << "background: " << (services().goToBackground() ? "sent" : "nothing listens") << "\n";
                break;
            case Kind::Foreground:
                std::cout << "foreground: " << (services().comeToForeground() ? "sent" : "nothing listens") << "\n";
                break;
            case Kind::Services:
                for (const std::string& call : services().takeCalls()) std::cout << "service: " << call << "\n";
                break;
            case Kind::Quit: stop = true; break;
            case Kind::Dump: std::cout << app::dumpScreen(); break;
            case Kind::Scenes: {
                const std::string screen = app::dumpScreen();
                std::cout << screen.substr(0, screen.find('\n') + 1);
                break;
            }
            case Kind::Board:
                if (game::globals().gameScenes.game.expired()) {
                    std::cout << "board: no game is running\n";
                } else {
                    std::cout << game::linesEngine().dumpState();
                }
                break;
            case Kind::Log:
                for (; logShown < logLines.size(); ++logShown) std::cout << "log: " << logLines[logShown] << "\n";
                break;
            case Kind::Docs: {
                const DocsFile file = readDocsFile(docs / c.text);
                if (!file.found) {
                    std::cout << "docs " << c.text << ": " << file.problem << "\n";
                    break;
                }
                std::cout << "docs " << c.text << ":\n" << file.text;
                std::cout << "docs " << c.text << ": end\n";
                break;
            }
            case Kind::Idle: {
                // The program's own loop, live as in its window, and the CPU it takes meanwhile.
                const auto wall0 = std::chrono::steady_clock::now();
                const double cpu0 = processSeconds();
                const int drawn = sv::Application::instance()->runFor(c.frames / 60.0);
                const double cpu = processSeconds() - cpu0;
                const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
                std::printf("idle: %.1f %% of one core over %.1f s, %d frames drawn\n", 100 * cpu / wall, wall, drawn);
                std::fflush(stdout);
                break;
            }
            case Kind::Shot: {
                engine::Window* window = sv::Application::instance()->window();
                window->render();
                if (const std::string error = window->saveScreenshot(c.text); !error.empty()) {
                    std::cerr << "lines-harness: " << options.script << ": line " << c.line << ": " << error << "\n";
                    status = 1;
                    stop = true;
                    break;
                }
                std::cout << "shot " << c.text << "\n";
                break;
            }
        }
        if (stop || stopSignal != 0) break;
    }
    if (stopSignal != 0) {
        std::cerr << "lines-harness: stopped by " << (stopSignal == SIGTERM ? "SIGTERM" : "SIGINT") << "\n";
        status = 128 + stopSignal;
    }
    std::cout.flush();
    app::shutDownProgram(*sv::SceneManager::instance());
    sv::Application::instance()->close();
    engine::setLogSink({});
    if (ownDocs) {
        std::error_code ignored;
        std::filesystem::remove_all(docs, ignored);
    }
    return status;
}

}  // namespace

// What nothing on the way caught (a resource that is not there) ends the run with its reason.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const sv::RaisedError& e) {
        // run's locals were destroyed on the way here, logLines among them, so the sink that
        // refers to it is taken away before anything else can log.
        engine::setLogSink({});
        std::cerr << "lines-harness: stopped: " << e.describe() << "\n";
    } catch (const std::exception& e) {
        engine::setLogSink({});
        std::cerr << "lines-harness: stopped: " << e.what() << "\n";
    }
    return 1;
}
