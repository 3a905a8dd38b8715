// Reading and writing a saved game, against a deep copy of the same record: the copy
// builds the same nodes without any text, so the ratio shows what the text itself costs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/data/RecordText.h"

namespace {

// Measures record text in both directions on a made-up saved game, and parsing alone on a larger
// atlas description. The records are built before the timed loops, so only parsing, writing or
// copying is counted. Parsing and writing also report bytes processed, which gives throughput
// beside the time per call.
engine::Record savedGame() {
    engine::Record save{{"gameOver", false}, {"gameMode", 1}, {"score", 48210},
                        {"moves", 913},      {"level", 17},   {"levelScore", 1330}};
    engine::Record& grid = save.setRecord("gridData");
    for (int row = 0; row < 9; ++row) {
        engine::Record& squares = grid.setRecord(row);
        for (int col = 0; col < 9; ++col) {
            // Values cycle from -3 to 7 across the grid, so the text holds negative, zero and
            // positive numbers. Square (0,0) gives -3 and is one of those with colorValue 4; (0,3)
            // gives 0.
            int value = (row * 9 + col) % 11 - 3;
            squares.setRecord(col,
                              {{"value", value}, {"colorValue", value == -3 ? 4 : 0}, {"timedValue", -1}});
        }
    }
    return save;
}

engine::Record atlasDescription(int frames) {
    engine::Record atlas{{"texture", "game-assets@2x.png"}};
    engine::Record& list = atlas.setRecord("frames");
    for (int i = 0; i < frames; ++i) {
        list.append(engine::Record{
            {"name", "monster-" + std::to_string(i) + ".png"},
            {"spriteColorRect", engine::Record{{"x", 2}, {"y", 3}, {"width", 70}, {"height", 66}}},
            {"uvRect", engine::Record{{"u0", 0.671875}, {"v0", 0.625}, {"u1", 0.990234}, {"v1", 0.65918}}},
            {"spriteSourceSize", engine::Record{{"width", 74}, {"height", 70}}},
            {"spriteTrimmed", true},
            {"textureRotated", i % 3 == 0}});
    }
    return atlas;
}

void parse(benchmark::State& state, const engine::Record& record) {
    // The text comes from the writer itself, once and outside the loop, so the parser reads
    // exactly the form that writeRecordText produces.
    const std::string text = engine::writeRecordText(record).value();
    for (auto _ : state) {
        auto parsed = engine::parseRecordText(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ParseSavedGame(benchmark::State& state) { parse(state, savedGame()); }

void BM_ParseAtlasDescription(benchmark::State& state) { parse(state, atlasDescription(120)); }

void BM_WriteSavedGame(benchmark::State& state) {
    const engine::Record save = savedGame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = engine::writeRecordText(save);
        // Sizes are summed from the real output, as the length isn't known before writing.
        bytes += text.value().size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_CopySavedGameBaseline(benchmark::State& state) {
    const engine::Record save = savedGame();
    for (auto _ : state) {
        // The copy is also destroyed within the iteration, just as the parsed record is in
        // parse(), so both timings include freeing the nodes.
        engine::Record copy = save;
        benchmark::DoNotOptimize(copy);
    }
}

BENCHMARK(BM_ParseSavedGame);
BENCHMARK(BM_ParseAtlasDescription);
BENCHMARK(BM_WriteSavedGame);
BENCHMARK(BM_CopySavedGameBaseline);

}  // namespace
