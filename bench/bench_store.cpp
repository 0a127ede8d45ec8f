// Speed of the document store: opening and closing a database of 10,000 items of 5 KB
// against two plain chunked copies of its file (the least that an open and a close can
// cost), and look-up, add and change of one item.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_size.h"
#include "fileio/file_env.h"
#include "store/chunk_buffer.h"
#include "store/qdb.h"
#include "store/temp_files.h"

namespace {

// Neither size shares a factor with 7919, the step used by the look-up and change benchmarks, so
// their walks reach every item before one comes round again.
const int kItems = bench::Sized(10000, 100);
constexpr int kItemSize = 5 * 1024;

std::string Key(int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Category\\Sub_item %05d", i);
    return buf;
}

// A folder with the database, built once per run.
struct StoreFiles {
    std::string folder;
    std::string db;

    StoreFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench_store.XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        db = folder + "/corrim.db";
        store::TQDB q;
        q.SetFileName(db);
        std::string contents(kItemSize, 'x');
        for (int i = 0; i < kItems; ++i) {
            // One letter is changed per item and the earlier changes stay, so the text drifts away
            // from all 'x'. After 5120 items the position wraps: item 5120 writes 'y' over the 'a'
            // that item 0 put at the start.
            contents[i % kItemSize] = static_cast<char>('a' + i % 26);
            q.AddItem(contents, Key(i));
        }
        q.Close();
    }
    // This also removes the copies that the benchmarks put beside the database. The error code
    // keeps a failed removal from throwing out of the destructor.
    ~StoreFiles() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// Built on the first call, which each caller makes before its timing loop, so filling the database
// is not measured. Being static, it lasts until the program exits.
StoreFiles& GetFixture() {
    static StoreFiles fixture;
    return fixture;
}

void OpenClose(benchmark::State& state) {
    StoreFiles& f = GetFixture();
    for (auto _ : state) {
        store::TQDB db;
        db.SetFileName(f.db);
        db.Close();
    }
    // The file size is counted once per iteration, here and in TwoChunkedCopies, though the copies
    // move it twice. The rates therefore compare whole open and close cycles, not raw disk
    // traffic.
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(f.db));
}
// Wall time is used because waiting for the disk, above all in a sync, hardly shows in CPU time.
BENCHMARK(OpenClose)->Unit(benchmark::kMillisecond)->UseRealTime();

// Copies until a read returns 0 and writes just the bytes each read gave, so short reads do no
// harm. The buffer is as large as the file, but at most kMaxChunk.
void CopyChunked(fileio::FileEnv& env, const std::string& from, const std::string& to,
                 bool durable) {
    auto in = env.Open(from, fileio::OpenMode::kRead);
    auto out = env.Open(to, fileio::OpenMode::kCreate);
    const int64_t size = in->Size();
    store::ChunkBuffer buffer =
        store::AllocChunkBuffer(static_cast<int32_t>(std::min<int64_t>(size, store::kMaxChunk)));
    for (;;) {
        const std::size_t n = in->Read(buffer.data.get(), static_cast<std::size_t>(buffer.size));
        if (n == 0) break;
        out->Write(buffer.data.get(), n);
    }
    // The data is synced before the caller renames the file; otherwise a crash could leave the new
    // name on contents that never reached the disk.
    if (durable) out->Sync();
    out->Close();
}

// What an open and a close cannot do without: copy the file out to a working file, then
// copy it back beside the original, sync it and rename it over the original.
void TwoChunkedCopies(benchmark::State& state) {
    // The copies work on their own target, so the rename never replaces the database the other
    // benchmarks use. The packed file lies in the target's folder because a rename cannot cross
    // file systems.
    StoreFiles& f = GetFixture();
    fileio::FileEnv& env = fileio::FileEnv::Default();
    const std::string working = store::PrivateTempFolder(env) + "/bench_working";
    const std::string packed = f.folder + "/bench_packed";
    const std::string target = f.folder + "/copy.db";
    std::filesystem::copy_file(f.db, target, std::filesystem::copy_options::overwrite_existing);
    for (auto _ : state) {
        CopyChunked(env, target, working, false);
        CopyChunked(env, working, packed, true);
        env.Rename(packed, target);
        // Syncing the folder makes the rename itself durable, not just the file's data.
        env.SyncDir(f.folder);
        env.Remove(working);
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(f.db));
}
BENCHMARK(TwoChunkedCopies)->Unit(benchmark::kMillisecond)->UseRealTime();

// One database kept open for the single-item operations.
class OpenDatabase : public benchmark::Fixture {
  public:
    // The library calls this before every run, including the short ones it makes to settle the
    // iteration count. Each run thus starts from a fresh copy, without the items added or changed
    // by the one before.
    void SetUp(const benchmark::State&) override {
        StoreFiles& f = GetFixture();
        copy_ = f.folder + "/items.db";
        std::filesystem::copy_file(f.db, copy_, std::filesystem::copy_options::overwrite_existing);
        db_ = std::make_unique<store::TQDB>();
        db_->SetFileName(copy_);
    }
    void TearDown(const benchmark::State&) override {
        // Set before the object is destroyed: the next SetUp overwrites the copy, so its changes
        // need not be kept.
        db_->SetSaveOnClose(false);
        db_.reset();
    }

  protected:
    std::string copy_;
    std::unique_ptr<store::TQDB> db_;
};

BENCHMARK_F(OpenDatabase, LookUpAndRead)(benchmark::State& state) {
    int i = 0;
    std::string contents;
    for (auto _ : state) {
        // Jumps through the items instead of reading neighbours: with 10,000 items the walk goes
        // 7919, 5838, 3757 and so on.
        i = (i + 7919) % kItems;
        db_->LocateKey(Key(i));
        db_->ReadItem(contents);
        benchmark::DoNotOptimize(contents.data());
    }
}

BENCHMARK_F(OpenDatabase, Add)(benchmark::State& state) {
    const std::string contents(kItemSize, 'n');
    int i = 0;
    // The counter starts at 0 in each run, which is fine only because SetUp brings back a database
    // without "New_" keys. The database grows as the run goes on, so later adds meet a larger one.
    for (auto _ : state) db_->AddItem(contents, "New_" + std::to_string(i++));
}

BENCHMARK_F(OpenDatabase, Change)(benchmark::State& state) {
    std::string contents(kItemSize, 'c');
    int i = 0;
    for (auto _ : state) {
        i = (i + 7919) % kItems;
        db_->LocateKey(Key(i));
        // The first letter varies with the item while the length stays the same: item 7919 gets
        // 'p', the next one, 5838, gets 'o'.
        contents[0] = static_cast<char>('a' + i % 26);
        db_->ChangeItem(contents);
    }
}

// Remembers the real time per iteration of each benchmark so the ratio can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Takes only plain runs, not aggregates such as mean or median; with repetitions the last one
    // stays. The base class must still be called, or nothing would be printed.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double openClose = 0, copies = 0;
    for (const auto& [name, t] : reporter.times) {
        // Matched by prefix because the library adds "/real_time" to the names of benchmarks that
        // use real time.
        if (name.rfind("OpenClose", 0) == 0) openClose = t;
        if (name.rfind("TwoChunkedCopies", 0) == 0) copies = t;
    }
    // A time stays 0 if a filter left its benchmark out, and then no ratio is printed. Both times
    // must be in the same unit: 120 ms against 100 ms gives 1.20.
    if (openClose > 0 && copies > 0) {
        std::printf("open+close / two chunked copies = %.2f (aim: <= 1.5)\n", openClose / copies);
    }
    benchmark::Shutdown();
    return 0;
}
