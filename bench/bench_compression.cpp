// Speed of compressing and expanding item contents: document-sized text items and a large
// buffer of mixed content.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "store/compression.h"

namespace {

// Document-like text: words, line ends, repeats and a little noise.
std::string SampleText(std::size_t size, unsigned seed) {
    // Nine entries, matching the picks 0 to 8 in the loop below; adding or removing a word means
    // changing the 10 and the 9 there too.
    static const char* const kWords[] = {"meeting ", "notes ",   "the ",
                                         "project ", "\r\n",     "call ",
                                         "review ",  "2024-05 ", "http://www.example.org/ "};
    // A fixed seed gives the same text on every run, so timings of different builds compare like
    // with like.
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) {
        // Nine picks in ten append a word; a 9 appends one random capital letter, which breaks up
        // the repeats.
        const unsigned pick = random() % 10;
        if (pick < 9)
            text += kWords[pick];
        else
            text.push_back(static_cast<char>('A' + random() % 26));
    }
    // The last word can overshoot: the 24-character link added at size - 1 ends 23 past the
    // target, which is cut off here.
    text.resize(size);
    return text;
}

void BM_CompressTextItem(benchmark::State& state) {
    const std::string item = SampleText(5 * 1024, 1);
    for (auto _ : state) benchmark::DoNotOptimize(store::CompressStream(item));
    // Counts uncompressed input bytes, so the rate can be set beside that of expanding.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * item.size()));
}
BENCHMARK(BM_CompressTextItem);

void BM_ExpandTextItem(benchmark::State& state) {
    // Compressed once before the loop, so only expanding is timed.
    const std::string stored = store::CompressStream(SampleText(5 * 1024, 1));
    std::size_t produced = 0;
    for (auto _ : state) {
        const std::string contents = store::ExpandStream(stored);
        produced += contents.size();
        benchmark::DoNotOptimize(contents);
    }
    // Already summed over all rounds, so it isn't multiplied by the iterations.
    state.SetBytesProcessed(static_cast<int64_t>(produced));
}
BENCHMARK(BM_ExpandTextItem);

void BM_CompressMegabyte(benchmark::State& state) {
    const std::string buffer = SampleText(1 << 20, 2);
    for (auto _ : state) benchmark::DoNotOptimize(store::CompressStream(buffer));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}
BENCHMARK(BM_CompressMegabyte);

void BM_ExpandMegabyte(benchmark::State& state) {
    // Same size and seed as in BM_CompressMegabyte, so both work on the same text.
    const std::string stored = store::CompressStream(SampleText(1 << 20, 2));
    std::size_t produced = 0;
    for (auto _ : state) {
        const std::string contents = store::ExpandStream(stored);
        produced += contents.size();
        benchmark::DoNotOptimize(contents);
    }
    state.SetBytesProcessed(static_cast<int64_t>(produced));
}
BENCHMARK(BM_ExpandMegabyte);

}  // namespace

BENCHMARK_MAIN();
