// How the store's and the organizer's work grows with the database: 1,000, 10,000 and 50,000
// documents of 5 KB (generated once into the build folder and reused; for saving also 200,000).
// The store: listing a category of 100 documents by a prefix walk, reading one document, a
// two-word search over every item, saving one document (change and close) and start-up's
// database work (open, index, close). The organizer, through its windows (on the offscreen
// platform): a click on a category of 100 documents (listed, sorted, the first one opened),
// opening one document, a Power Search of two words, and the showing of the main window at
// start-up (its settings, the tree, the reminders and the last category listed). Each is
// printed against the same run's baselines: reading the whole file once, two copies of it with
// a sync, and one copy inside the kernel (copy_file_range) with a sync. Last, a 2 MB document
// that grows a little at each of 20 saves: the time of each save and the file's size against
// the bytes it stores. CORRIM_BENCH_DATA in the environment puts the generated databases and
// the run's copies in another folder (a file system that shares extents, say).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "bench/document_text.h"
#include "common/date_time.h"
#include "common/document_header.h"
#include "common/document_record.h"
#include "organizer/categories/category_tree_view.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/search/power_search.h"
#include "organizer/search/power_search_form.h"
#include "organizer/search/search_controller.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "store/qdb.h"

namespace {

const std::vector<int> kSizes = bench::Sized<std::vector<int>>({1000, 10000, 50000}, {200, 400});
const std::vector<int> kSaveSizes =
    bench::Sized<std::vector<int>>({1000, 10000, 50000, 200000}, {200, 400});
constexpr int kPerCategory = 100;
constexpr std::size_t kChunk = 512 * 1024;

std::string CategoryName(int c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Category %03d", c);
    return buf;
}

std::string DocumentName(int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Document %05d", i);
    return buf;
}

std::string Key(int i) {
    return CategoryName(i / kPerCategory) + "_" + DocumentName(i);
}

using bench::DocumentText;

// The stored record of document i, as the organizer writes it.
std::string DocumentRecord(int i) {
    common::DocumentHeader header;
    header.name = DocumentName(i);
    header.modified = header.created = 45000 + i % 400;
    header.caretLine = header.caretColumn = header.topLine = 0;
    return common::EncodeDocumentRecord(common::BuildHeaderText(header), DocumentText(i));
}

// The database of n documents in the build folder, made on the first run. It is built under
// another name and renamed, so an interrupted run never leaves a half-made one to reuse.
std::string GeneratedDatabase(const std::string& folder, int n) {
    const std::string path = folder + "/documents-" + std::to_string(n) + ".db";
    if (std::filesystem::exists(path)) return path;
    const std::string building = path + ".building.db";
    std::filesystem::remove(building);
    {
        store::TQDB db;
        db.SetFileName(building);
        for (int i = 0; i < n; ++i) db.AddItem(DocumentRecord(i), Key(i));
        db.Close();
    }
    std::filesystem::rename(building, path);
    return path;
}

// ---- Baselines

void ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    std::vector<char> buffer(kChunk);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
}

void CopyFile(const std::string& from, const std::string& to, bool sync) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0) std::abort();
    std::vector<char> buffer(kChunk);
    for (ssize_t got; (got = ::read(in, buffer.data(), buffer.size())) > 0;) {
        if (::write(out, buffer.data(), static_cast<std::size_t>(got)) != got) std::abort();
    }
    if (sync) ::fsync(out);
    ::close(in);
    ::close(out);
}

// One copy of the file inside the kernel, as few calls as it takes, and a sync: the least an
// atomic replace of the file costs.
void KernelCopyFile(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0) std::abort();
    while (::copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0) > 0) {
    }
    ::fsync(out);
    ::close(in);
    ::close(out);
}

// The index section's bytes, read as start-up must read them at the least.
void ReadIndexSection(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    int32_t dataLength = 0;
    int32_t indexLength = 0;
    if (::pread(fd, &dataLength, 4, 4) != 4) std::abort();
    if (::pread(fd, &indexLength, 4, 8 + int64_t{dataLength} + 4) != 4) std::abort();
    std::vector<char> index(static_cast<std::size_t>(indexLength));
    if (::pread(fd, index.data(), index.size(), 8 + int64_t{dataLength} + 8) != indexLength) {
        std::abort();
    }
    ::close(fd);
}

// ---- The store's operations

struct Scaling {
    std::string folder;   // the generated databases (kept as cache)
    std::string scratch;  // this run's copies, removed at the end
    std::map<int, std::string> databases;

    explicit Scaling(std::string dataFolder) : folder(std::move(dataFolder)) {
        std::filesystem::create_directories(folder);
        for (int n : kSaveSizes) databases[n] = GeneratedDatabase(folder, n);
        std::string pattern = folder + "/run.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        scratch = pattern;
    }
    ~Scaling() {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
};

using Operation = std::function<void(benchmark::State&, const std::string& database)>;

void ListCategory(benchmark::State& state, const std::string& database) {
    store::TQDB db;
    db.SetFileName(database);
    // A category in the middle of the keys.
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "Category %03d_", db.Count() / kPerCategory / 2);
    std::string contents;
    for (auto _ : state) {
        db.Rewind();
        int listed = 0;
        while (db.LocateNextPrefix(prefix)) {
            db.ReadItem(contents);
            ++listed;
        }
        if (listed != kPerCategory) state.SkipWithError("wrong listing");
    }
}

void ReadOneDocument(benchmark::State& state, const std::string& database) {
    store::TQDB db;
    db.SetFileName(database);
    db.SetCacheSize(0);  // read from the file every time
    std::string contents;
    int i = 0;
    for (auto _ : state) {
        i = (i + 7919) % db.Count();
        if (!db.LocateKey(Key(i))) state.SkipWithError("missing key");
        db.ReadItem(contents);
        benchmark::DoNotOptimize(contents.data());
    }
}

// The words test of the Power Search, on the stored values alone.
void SearchTwoWords(benchmark::State& state, const std::string& database) {
    const WordTest words("remember zebra", SelectMode::kAnd, false);
    for (auto _ : state) {
        store::TQDB db;
        db.SetFileName(database);
        std::string contents;
        int hits = 0;
        const int count = db.Count();
        db.MoveFirst();
        for (int i = 0; i < count; ++i, db.MoveNext()) {
            db.ReadItem(contents);
            hits += words.Passes(contents);
        }
        db.Close();
        if (hits != count / 100) state.SkipWithError("wrong hits");
    }
}

// The store's share of a search: every item read, nothing looked for.
void ReadEveryItem(benchmark::State& state, const std::string& database) {
    for (auto _ : state) {
        store::TQDB db;
        db.SetFileName(database);
        std::string contents;
        const int count = db.Count();
        db.MoveFirst();
        for (int i = 0; i < count; ++i, db.MoveNext()) {
            db.ReadItem(contents);
            benchmark::DoNotOptimize(contents.data());
        }
        db.Close();
    }
}

void SaveOneDocument(benchmark::State& state, const std::string& copy) {
    int round = 0;
    for (auto _ : state) {
        store::TQDB db;
        db.SetFileName(copy);
        if (!db.LocateKey(Key(db.Count() / 2))) state.SkipWithError("missing key");
        std::string text = DocumentText(db.Count() / 2);
        text[0] = static_cast<char>('a' + round++ % 26);
        const auto start = std::chrono::steady_clock::now();
        db.ChangeItem(text);
        db.Close();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void StartUp(benchmark::State& state, const std::string& database) {
    for (auto _ : state) {
        store::TQDB db;
        db.SetFileName(database);
        benchmark::DoNotOptimize(db.Count());
        db.Close();
    }
}

// ---- The organizer's operations, through its windows

// A program folder in the run's scratch folder whose corrim.db is the generated database
// (linked, not copied: nothing here changes it), with a tree file of its categories and
// settings that name a category in the middle as the one used last.
class OrganizerFolder {
  public:
    OrganizerFolder(const std::string& scratch, const std::string& database, int n)
        : folder_(scratch + "/organizer-" + std::to_string(n) + "/"),
          middle_(CategoryName(n / kPerCategory / 2)) {
        std::filesystem::create_directories(folder_ + "data");
        std::filesystem::create_directories(folder_ + "config");
        std::error_code ec;
        std::filesystem::create_hard_link(database, folder_ + "data/corrim.db", ec);
        if (ec) CopyFile(database, folder_ + "data/corrim.db", false);
        std::string tree;
        for (int c = 0; c < n / kPerCategory; ++c) tree += CategoryName(c) + "\r\n";
        WriteText(folder_ + "data/corrim.tre", tree);
        WriteText(folder_ + "config/CV.INI", "[Defaults]\r\nLastCategoryName=" + middle_ + "\r\n");
    }

    // A main window over the folder, not yet shown.
    std::unique_ptr<TForm1> MakeWindow() {
        OrganizerContext context;
        context.programDir = folder_;
        context.dataFolder = folder_ + "data/";
        context.settingsFile = folder_ + "config/CV.INI";
        context.clock = &clock_;
        context.fileEnv = &fileio::FileEnv::Default();
        context.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        return std::make_unique<TForm1>(std::move(context));
    }
    const std::string& MiddleCategory() const { return middle_; }

  private:
    static void WriteText(const std::string& path, const std::string& text) {
        FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
            std::abort();
        }
        std::fclose(out);
    }

    std::string folder_;
    std::string middle_;
    platform::SystemClock clock_;
};

// One shown main window and its Power Search window, kept for the rows that use them.
struct OrganizerWindows {
    explicit OrganizerWindows(OrganizerFolder& folder) : main(folder.MakeWindow()) {
        main->show();  // lists the category used last, in the middle
        search =
            std::make_unique<TESearchForm>(main->Documents(), main->SearchArea(), main->Context());
        main->SearchArea().SetSearchForm(search.get());
        main->SearchArea().s1Click();
        search->findChild<QLineEdit*>("FindText")->setText("remember zebra");
        search->findChild<QComboBox*>("SearchCategory")->setEditText("*ALL*");
        search->findChild<QRadioButton*>("SelectModeItem1")->setChecked(true);  // "And"
    }
    ~OrganizerWindows() {
        search.reset();
        main->close();
        main.reset();
    }
    QTreeView& List() { return *main->findChild<QTreeView*>("PZListView"); }

    std::unique_ptr<TForm1> main;
    std::unique_ptr<TESearchForm> search;
};

void OrganizerListCategory(benchmark::State& state, OrganizerWindows& windows,
                           const std::string& category) {
    auto& tree = *windows.main->findChild<QTreeWidget*>("TreeView1");
    SelectCategoryItem(tree, LookupCategory(tree, category));
    for (auto _ : state) windows.main->DocumentsArea().TreeView1aClick();
    if (windows.List().model()->rowCount() != kPerCategory) state.SkipWithError("wrong list");
}

void OrganizerOpenDocument(benchmark::State& state, OrganizerWindows& windows) {
    QTreeView& list = windows.List();
    if (list.model()->rowCount() < 38) state.SkipWithError("nothing listed");
    list.setCurrentIndex(list.model()->index(37, 0));
    for (auto _ : state) windows.main->DocumentsArea().LoadDocumentFromList();
}

void OrganizerPowerSearch(benchmark::State& state, OrganizerWindows& windows, int n) {
    auto* hits = windows.search->findChild<QTreeWidget*>("PZListView1");
    for (auto _ : state) windows.search->FindBtnClick();
    if (hits->topLevelItemCount() != n / 100) state.SkipWithError("wrong hits");
}

// The main window's first showing; making the window before and closing it after are not
// counted.
void OrganizerStartUp(benchmark::State& state, OrganizerFolder& folder) {
    for (auto _ : state) {
        std::unique_ptr<TForm1> window = folder.MakeWindow();
        const auto start = std::chrono::steady_clock::now();
        window->show();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        window->close();
    }
}

// Remembers each benchmark's real time per iteration, in milliseconds, for the table: with
// --benchmark_repetitions, the median of the repetitions.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            if (median || !medians.count(name)) ms[name] = run.GetAdjustedRealTime();
            if (median) medians.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms;
    std::set<std::string> medians;
};

std::string Name(const char* operation, int n) {
    return std::string(operation) + "/" + std::to_string(n);
}

void PrintTable(const std::map<std::string, double>& ms) {
    auto get = [&ms](const char* op, int n) {
        const auto it = ms.find(Name(op, n));
        return it == ms.end() ? 0.0 : it->second;
    };
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("\n%-10s %-34s %10s %10s  %s\n", "documents", "operation", "ms", "ratio",
                "ratio to");
    for (int n : kSizes) {
        if (!ms.count(Name("ReadFile", n))) continue;  // left out by a filter
        const double read = get("ReadFile", n);
        const double index = get("ReadIndex", n);
        std::printf("%-10d %-34s %10.3f\n", n, "baseline: read the file", read);
        std::printf("%-10d %-34s %10.3f\n", n, "baseline: read the index section", index);
        std::printf("%-10d %-34s %10.3f %10.2f  the same at 1,000 (aim <= 1.5, <= 20 ms)\n", n,
                    "list a category (100 documents)", get("ListCategory", n),
                    ratio(get("ListCategory", n), get("ListCategory", kSizes[0])));
        std::printf("%-10d %-34s %10.3f %10.2f  the same at 1,000 (aim <= 1.5, <= 20 ms)\n", n,
                    "read one document", get("ReadOneDocument", n),
                    ratio(get("ReadOneDocument", n), get("ReadOneDocument", kSizes[0])));
        std::printf("%-10d %-34s %10.3f %10.2f  reading the file\n", n, "read every item",
                    get("ReadEveryItem", n), ratio(get("ReadEveryItem", n), read));
        std::printf("%-10d %-34s %10.3f %10.2f  reading the file (aim <= 1.5)\n", n,
                    "search two words in every item", get("SearchTwoWords", n),
                    ratio(get("SearchTwoWords", n), read));
        std::printf("%-10d %-34s %10.3f %10.3f  ms beyond reading the index (aim <= 50)\n", n,
                    "start-up (open, index, close)", get("StartUp", n), get("StartUp", n) - index);
        std::printf(
            "%-10d %-34s %10.3f %10.2f  the same at 1,000 (aim <= 1.5, <= 20 ms)\n", n,
            "organizer: click a category (100)", get("OrganizerListCategory", n),
            ratio(get("OrganizerListCategory", n), get("OrganizerListCategory", kSizes[0])));
        std::printf(
            "%-10d %-34s %10.3f %10.2f  the same at 1,000 (aim <= 1.5, <= 20 ms)\n", n,
            "organizer: open one document", get("OrganizerOpenDocument", n),
            ratio(get("OrganizerOpenDocument", n), get("OrganizerOpenDocument", kSizes[0])));
        std::printf("%-10d %-34s %10.3f %10.2f  reading the file (aim <= 1.5)\n", n,
                    "organizer: Power Search two words", get("OrganizerPowerSearch", n),
                    ratio(get("OrganizerPowerSearch", n), read));
        std::printf("%-10d %-34s %10.3f %10.3f  ms beyond reading the index (aim <= 50)\n", n,
                    "organizer: start-up's showing", get("OrganizerStartUp", n),
                    get("OrganizerStartUp", n) - index);
    }
    for (int n : kSaveSizes) {
        if (!ms.count(Name("SaveOneDocument", n))) continue;
        const double save = get("SaveOneDocument", n);
        std::printf("%-10d %-34s %10.3f\n", n, "baseline: two copies and a sync",
                    get("TwoCopiesAndSync", n));
        std::printf("%-10d %-34s %10.3f\n", n, "baseline: one kernel copy and a sync",
                    get("KernelCopyAndSync", n));
        std::printf("%-10d %-34s %10.3f %10.2f  two copies and a sync (aim <= 1.2)\n", n,
                    "save one document (change+close)", save,
                    ratio(save, get("TwoCopiesAndSync", n)));
        std::printf("%-10d %-34s %10.3f %10.2f  one kernel copy and a sync (aim <= 1.2)\n", n,
                    "save one change (change+close)", save,
                    ratio(save, get("KernelCopyAndSync", n)));
    }
}

// A 2 MB document typed into and saved 20 times, a kilobyte more each time: the time of each
// save (open, change, close) and the file's size against the bytes it stores.
void GrowingDocument(const std::string& scratch) {
    const std::string path = scratch + "/growing.db";
    std::string text = DocumentText(7);
    while (text.size() < bench::Sized<std::size_t>(2 * 1024 * 1024, 64 * 1024))
        text += DocumentText(static_cast<int>(text.size()));
    std::printf("\n%-6s %10s %14s %14s %8s  %s\n", "save", "ms", "file bytes", "live bytes",
                "ratio", "(aim: file <= 2 x live bytes at every save)");
    bool met = true;
    for (int save = 1; save <= bench::Sized(20, 3); ++save) {
        text += DocumentText(save).substr(0, 1024);
        const auto start = std::chrono::steady_clock::now();
        {
            store::TQDB db;
            db.SetFileName(path);
            if (db.LocateKey("Growing_document")) {
                db.ChangeItem(text);
            } else {
                db.AddItem(text, "Growing_document");
            }
            db.Close();
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const auto size = static_cast<double>(std::filesystem::file_size(path));
        const auto live = static_cast<double>(text.size());
        met = met && size <= 2 * live;
        std::printf("%-6d %10.3f %14.0f %14.0f %8.3f\n", save, ms, size, live, size / live);
    }
    std::printf("growing document: %s\n",
                met ? "file <= 2 x live bytes at every save" : "FILE PASSED 2 x LIVE BYTES");
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The windows and the scratch folder belong to this scope, so they are gone before the
    // application object ends.
    const char* dataFolder = std::getenv("CORRIM_BENCH_DATA");
    Scaling scaling(dataFolder != nullptr && *dataFolder ? dataFolder : CORRIM_BENCH_DATA);
    std::vector<std::unique_ptr<OrganizerFolder>> folders;
    std::vector<std::unique_ptr<OrganizerWindows>> windows;
    for (int n : kSaveSizes) {
        const std::string& database = scaling.databases[n];
        const std::string copy = scaling.scratch + "/copy-" + std::to_string(n) + ".db";
        const std::string other = scaling.scratch + "/other-" + std::to_string(n) + ".db";
        CopyFile(database, copy, false);  // the saving benchmark changes its own copy
        benchmark::RegisterBenchmark(Name("TwoCopiesAndSync", n).c_str(),
                                     [database, other](benchmark::State& state) {
                                         for (auto _ : state) {
                                             CopyFile(database, other + ".1", false);
                                             CopyFile(database, other + ".2", true);
                                         }
                                     })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("KernelCopyAndSync", n).c_str(),
                                     [database, other](benchmark::State& state) {
                                         for (auto _ : state) KernelCopyFile(database, other);
                                     })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            Name("SaveOneDocument", n).c_str(),
            [copy](benchmark::State& state) { SaveOneDocument(state, copy); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    for (int n : kSizes) {
        const std::string& database = scaling.databases[n];
        benchmark::RegisterBenchmark(Name("ReadFile", n).c_str(), [database](
                                                                      benchmark::State& state) {
            for (auto _ : state) ReadWholeFile(database);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("ReadIndex", n).c_str(), [database](
                                                                       benchmark::State& state) {
            for (auto _ : state) ReadIndexSection(database);
        })->Unit(benchmark::kMillisecond);
        const std::vector<std::pair<const char*, Operation>> operations = {
            {"ListCategory", ListCategory},
            {"ReadOneDocument", ReadOneDocument},
            {"ReadEveryItem", ReadEveryItem},
            {"SearchTwoWords", SearchTwoWords},
            {"StartUp", StartUp},
        };
        for (const auto& [op, run] : operations) {
            benchmark::RegisterBenchmark(Name(op, n).c_str(), [run = run,
                                                               database](benchmark::State& state) {
                run(state, database);
            })->Unit(benchmark::kMillisecond);
        }

        OrganizerFolder& folder =
            *folders.emplace_back(std::make_unique<OrganizerFolder>(scaling.scratch, database, n));
        OrganizerWindows& shown = *windows.emplace_back(std::make_unique<OrganizerWindows>(folder));
        benchmark::RegisterBenchmark(Name("OrganizerListCategory", n).c_str(),
                                     [&shown, &folder](benchmark::State& state) {
                                         OrganizerListCategory(state, shown,
                                                               folder.MiddleCategory());
                                     })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            Name("OrganizerOpenDocument", n).c_str(),
            [&shown](benchmark::State& state) { OrganizerOpenDocument(state, shown); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            Name("OrganizerPowerSearch", n).c_str(),
            [&shown, n](benchmark::State& state) { OrganizerPowerSearch(state, shown, n); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            Name("OrganizerStartUp", n).c_str(),
            [&folder](benchmark::State& state) { OrganizerStartUp(state, folder); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter.ms);
    GrowingDocument(scaling.scratch);
    benchmark::Shutdown();
    windows.clear();
    folders.clear();
    return 0;
}
