// Loading a tile map whose one object group holds many objects, at two sizes ten times apart,
// against parsing the same text as XML alone. With insertion in constant time the loader's time
// per object stays the same at both sizes: the ratio printed at exit shows it (about 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>

#include "engine/data/XmlTree.h"
#include "sv/tmx/TMXMapLoader.h"

namespace {

std::string mapOfObjects(int count) {
    std::string text = "<map width=\"4\" height=\"4\" tilewidth=\"32\" tileheight=\"32\"><objectgroup name=\"g\">";
    for (int i = 0; i < count; ++i)
        text += "<object name=\"o" + std::to_string(i) + "\" x=\"" + std::to_string(i % 640) + "\" y=\"8\"/>";
    return text + "</objectgroup></map>";
}

// Microseconds per object, by object count.
struct PerObject {
    std::map<int, double> loader, xml;
    ~PerObject() {
        if (loader.size() < 2 || xml.size() < 2) return;
        const auto small = loader.begin(), large = std::prev(loader.end());
        std::printf(
            "tmx_objects_bench: loader %.3f us/object at %d objects, %.3f at %d (large / small = %.2fx); "
            "XML alone %.3f and %.3f\n",
            small->second, small->first, large->second, large->first, large->second / small->second,
            xml.begin()->second, std::prev(xml.end())->second);
    }
} gPerObject;

template <class Load>
void timePerObject(benchmark::State& state, std::map<int, double>& into, Load load) {
    const int count = static_cast<int>(state.range(0));
    const std::string text = mapOfObjects(count);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) load(state, text);
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    into[count] = spent.count() / static_cast<double>(state.iterations() * count);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_LoaderObjects(benchmark::State& state) {
    timePerObject(state, gPerObject.loader, [](benchmark::State& s, const std::string& text) {
        sv::TMXMapLoader loader;
        auto loaded = loader.loadString(text);
        if (!loaded.value) s.SkipWithError(loaded.error.c_str());
        benchmark::DoNotOptimize(loaded.value);
    });
}

void BM_XmlObjects(benchmark::State& state) {
    timePerObject(state, gPerObject.xml, [](benchmark::State&, const std::string& text) {
        auto document = engine::parseXml(text);
        benchmark::DoNotOptimize(document.root);
    });
}

}  // namespace

BENCHMARK(BM_LoaderObjects)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlObjects)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
