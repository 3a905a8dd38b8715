// Launch to the first frame: each iteration starts lines-harness afresh (exec, linking, video and
// GL start-up, the program's start-up, its first frame drawn and shown) with a script that runs
// one frame and prints one line. The harness flushes its output as soon as the script ends,
// before it shuts down, so the time to the first byte on its output is the launch to the first
// frame; the shutting down that follows is not counted. Prints the median at exit.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<double> launches;
// The harness's processor time, every thread, its shutting down included: what the launch costs
// on an idle machine, where the wall time above also counts waiting for a busy one.
std::vector<double> cpu;

struct Median {
    ~Median() {
        if (launches.empty()) return;
        std::vector<double> v = launches;
        std::sort(v.begin(), v.end());
        std::vector<double> c = cpu;
        std::sort(c.begin(), c.end());
        std::printf("startup_bench: launch to the first frame %.1f ms median (%zu launches, %.1f to %.1f ms); "
                    "processor time of a whole run %.1f ms median\n",
                    v[v.size() / 2], v.size(), v.front(), v.back(), c[c.size() / 2]);
    }
} median;

void BM_LaunchToFirstFrame(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "8", 0);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("lines-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string script = (folder / "first-frame.txt").string();
    std::ofstream(script) << "frames 1\nback\nquit\n";
    const std::string harness = LINES_HARNESS;
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        std::vector<std::string> args = {harness, script};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const auto t0 = Clock::now();
        const int spawned = posix_spawn(&pid, harness.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            state.SkipWithError("cannot start lines-harness");
            break;
        }
        char byte = 0;
        const bool read1 = read(out[0], &byte, 1) == 1;
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        // The rest of its output, then its end, outside the time.
        char rest[256];
        while (read(out[0], rest, sizeof rest) > 0) {
        }
        close(out[0]);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_usec) / 1000; };
        if (!read1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("lines-harness failed");
            break;
        }
        state.SetIterationTime(seconds);
        launches.push_back(seconds * 1000);
        cpu.push_back(ms(usage.ru_utime) + ms(usage.ru_stime));
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
