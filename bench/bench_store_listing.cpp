// Speed of walking a database of 10,000 keys: listing all keys (with and without a key
// filter) and a prefix walk, each against copying the same key bytes out of memory; and
// reading every item of a compressed database against reading the same items stored plain.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "store/qdb.h"

namespace {

// Builds three temporary databases once, times reads over them, and ends by printing ratios
// instead of bare times. The benchmarks get their file paths and the in-memory key list from one
// shared Files object, created on first use and removed at program exit. The key benchmarks open
// the database through a fixture, while the two reading benchmarks share one routine and differ in
// the file passed. A console reporter keeps the measured times by benchmark name, and main divides
// them once the runs are over.
const int kKeys = bench::Sized(10000, 100);
const int kReadItems = bench::Sized(2000, 20);
constexpr int kItemSize = 5 * 1024;

// Zero padding keeps keys the same length and in numeric order when sorted as text: 42 gives
// "Category\Sub_item 00042".
std::string Key(int i) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "Category\\Sub_item %05d", i);
    return buf;
}

// Document-like text: compresses, but not to nothing.
std::string Contents(int i) {
    std::string text;
    for (int line = 0; text.size() < kItemSize; ++line) {
        text += "Entry " + std::to_string((i * 31 + line * 7919) % 100000) +
                ": remember to call about the order, line " + std::to_string(line) + "\r\n";
    }
    // The loop stops after passing the limit, usually in mid-line, so the cut makes every item
    // exactly 5120 bytes.
    text.resize(kItemSize);
    return text;
}

struct Files {
    std::string folder;
    std::string keys;        // 10,000 keys, small contents
    std::string plain;       // items stored as they are
    std::string compressed;  // the same items stored compressed
    std::vector<std::string> keyList;

    Files() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench_listing.XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so the folder is taken from
        // pattern afterwards.
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        keys = folder + "/keys.db";
        plain = folder + "/plain.db";
        compressed = folder + "/compressed.db";
        {
            store::TQDB db;
            db.SetFileName(keys);
            for (int i = 0; i < kKeys; ++i) db.AddItem("x", Key(i));
            // The list comes from the database itself, so the memory baseline copies the very
            // strings that ListKeys returns.
            db.ListKeys(keyList);
        }
        for (bool compression : {false, true}) {
            store::TQDB db;
            db.SetCompression(compression);
            db.SetFileName(compression ? compressed : plain);
            for (int i = 0; i < kReadItems; ++i) db.AddItem(Contents(i), Key(i));
        }
    }
    ~Files() {
        // With an error code, a failed removal is ignored instead of throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// The first call does all the building, so benchmarks call this before their timing loop. Later
// calls return the same object.
Files& GetFiles() {
    static Files files;
    return files;
}

// The least a listing can cost: copying the same key bytes out of memory.
void CopyKeysFromMemory(benchmark::State& state) {
    const std::vector<std::string>& source = GetFiles().keyList;
    for (auto _ : state) {
        std::vector<std::string> copy;
        copy.reserve(source.size());
        for (const std::string& k : source) copy.push_back(k);
        // Keeps the compiler from dropping a copy that nobody reads.
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(CopyKeysFromMemory)->Unit(benchmark::kMicrosecond);

class OpenKeys : public benchmark::Fixture {
  public:
    // Every run gets a fresh database object, so a filter set by one benchmark does not carry over
    // to the next.
    void SetUp(const benchmark::State&) override {
        db_ = std::make_unique<store::TQDB>();
        db_->SetFileName(GetFiles().keys);
    }
    void TearDown(const benchmark::State&) override {
        // Must come before the reset, which destroys the object and with it the setting.
        db_->SetSaveOnClose(false);
        db_.reset();
    }

  protected:
    std::unique_ptr<store::TQDB> db_;
};

BENCHMARK_DEFINE_F(OpenKeys, ListKeys)(benchmark::State& state) {
    std::vector<std::string> list;
    for (auto _ : state) {
        db_->ListKeys(list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK_REGISTER_F(OpenKeys, ListKeys)->Unit(benchmark::kMicrosecond);

// Every key is offered to the wildcard filter; one in ten passes.
BENCHMARK_DEFINE_F(OpenKeys, ListKeysFiltered)(benchmark::State& state) {
    db_->SetFilter("<0>");
    std::vector<std::string> list;
    for (auto _ : state) {
        db_->ListKeys(list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK_REGISTER_F(OpenKeys, ListKeysFiltered)->Unit(benchmark::kMicrosecond);

// Rewind, then LocateNextPrefix until it fails: all 10,000 keys share the prefix.
BENCHMARK_DEFINE_F(OpenKeys, PrefixWalk)(benchmark::State& state) {
    int found = 0;
    for (auto _ : state) {
        db_->Rewind();
        // Reset in every pass, so the check after the loop sees the count of the last pass and not
        // a running sum.
        found = 0;
        while (db_->LocateNextPrefix("category\\sub_")) ++found;
    }
    if (found != kKeys) state.SkipWithError("prefix walk missed keys");
}
BENCHMARK_REGISTER_F(OpenKeys, PrefixWalk)->Unit(benchmark::kMicrosecond);

// Every item read from the working data file (no cache), MoveFirst then MoveNext.
void ReadAll(benchmark::State& state, const std::string& file) {
    store::TQDB db;
    db.SetCacheSize(0);
    db.SetFileName(file);
    std::string contents;
    int64_t bytes = 0;
    for (auto _ : state) {
        // Without this, a second pass would start where the first one ended.
        db.MoveFirst();
        for (int32_t i = 0; i < db.Count(); ++i) {
            db.ReadItem(contents);
            bytes += static_cast<int64_t>(contents.size());
            db.MoveNext();
        }
    }
    // Takes the total over all passes; the library divides it by the elapsed time.
    state.SetBytesProcessed(bytes);
    db.SetSaveOnClose(false);
}

void ReadAllPlain(benchmark::State& state) {
    ReadAll(state, GetFiles().plain);
}
BENCHMARK(ReadAllPlain)->Unit(benchmark::kMillisecond);

void ReadAllCompressed(benchmark::State& state) {
    ReadAll(state, GetFiles().compressed);
}
BENCHMARK(ReadAllCompressed)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Skips aggregates such as mean and median, which are not measured runs.
            if (run.run_type == Run::RT_Iteration) {
                // The time is in the benchmark's own unit, microseconds or milliseconds, so a
                // ratio is valid only between benchmarks registered with the same unit.
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Returns 0 for a benchmark that did not run, for example one left out by a filter.
    double Time(const std::string& name) const {
        const auto it = times.find(name);
        return it == times.end() ? 0 : it->second;
    }
    std::map<std::string, double> times;
};

// Prints nothing if either time is 0, which also avoids dividing by zero. Times of 300 and 120
// print as 2.50.
void PrintRatio(const char* what, double a, double b) {
    if (a > 0 && b > 0) std::printf("%s = %.2f\n", what, a / b);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double copy = reporter.Time("CopyKeysFromMemory");
    PrintRatio("ListKeys / copying the keys from memory", reporter.Time("OpenKeys/ListKeys"), copy);
    PrintRatio("ListKeys with a wildcard filter / copying the keys from memory",
               reporter.Time("OpenKeys/ListKeysFiltered"), copy);
    PrintRatio("prefix walk / copying the keys from memory", reporter.Time("OpenKeys/PrefixWalk"),
               copy);
    PrintRatio("reading all items compressed / plain", reporter.Time("ReadAllCompressed"),
               reporter.Time("ReadAllPlain"));
    // The files still exist here, as the static object is destroyed after main returns. If a
    // filter left out every benchmark, this call builds them.
    const Files& f = GetFiles();
    std::printf("file size compressed / plain = %.2f\n",
                static_cast<double>(std::filesystem::file_size(f.compressed)) /
                    static_cast<double>(std::filesystem::file_size(f.plain)));
    benchmark::Shutdown();
    return 0;
}
