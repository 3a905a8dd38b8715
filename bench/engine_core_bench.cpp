// One frame of the action tree with many timers and seeks running, against a plain loop
// doing the same arithmetic over an array (what the tree's bookkeeping costs on top).
#include "engine/animation/Ease.h"
#include "engine/animation/Tween.h"
#include "engine/core/ActionTree.h"
#include "engine/core/Timer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr double kLongSpan = 1e9;  // nothing ends while the benchmark runs

void BM_ActionTreeFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::actionTree().clear();
    std::vector<double> values(static_cast<std::size_t>(count / 2), 0.0);
    for (int i = 0; i < count / 2; ++i) {
        std::make_shared<engine::Timer>(kLongSpan)->start();
        double* v = &values[static_cast<std::size_t>(i)];
        engine::Tween<double>::seek([v] { return *v; }, [v](const double& x) { *v = x; }, 100.0, kLongSpan,
                                    engine::EaseType::Smooth)
            ->start();
    }
    engine::actionTree().step();  // the first frame after a start only registers the actions
    for (auto _ : state) {
        engine::actionTree().step();
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["actions"] = count;
    state.counters["ns_per_action"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    engine::actionTree().clear();
}
BENCHMARK(BM_ActionTreeFrame)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The baseline: the same timers and seeks as plain records in an array.
void BM_PlainArrayFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    struct Timed {
        double elapsed = 0, span = kLongSpan;
    };
    struct Seek {
        double elapsed = 0, duration = kLongSpan, from = 0, to = 100, value = 0;
    };
    std::vector<Timed> timers(static_cast<std::size_t>(count / 2));
    std::vector<Seek> seeks(static_cast<std::size_t>(count / 2));
    for (auto _ : state) {
        for (Timed& t : timers) {
            t.elapsed += engine::kFrameStep;
            benchmark::DoNotOptimize(t.elapsed >= t.span);
        }
        for (Seek& s : seeks) {
            s.elapsed += engine::kFrameStep;
            const double e = engine::ease(engine::EaseType::Smooth, s.elapsed / s.duration);
            s.value = s.from + (s.to - s.from) * e;
        }
        benchmark::DoNotOptimize(seeks.data());
    }
    state.counters["actions"] = count;
    state.counters["ns_per_action"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainArrayFrame)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
