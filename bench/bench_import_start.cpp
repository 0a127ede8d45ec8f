// Importing a file and starting the window, each beside a baseline of the same run:
// - the import of a 1, 5 and 50 MiB file as a new document (read, stored, and shown in the
//   editor, as a dropped file is), against reading the file; the 50 MiB import also against
//   QPlainTextEdit::setPlainText of the same text, and the store alone (without the editor);
// - a start of the main window (made, shown, its first queued steps run) with a link
//   database of 240,000 web links, against a start without one;
// - the first and a later opening of the tray's "URL List" menu with 240,000 links, against
//   reading the link database and against the same opening with 2,400 links (times 100).
// CORRIM_BENCH_SMOKE=1 runs each case once at a tiny size and checks no time, for the test
// run that only shows the benchmark still works.
#include <stdlib.h>

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_size.h"
#include "common/document_header.h"
#include "common/document_record.h"
#include "common/imported_file.h"
#include "common/link_repository.h"
#include "common/link_store.h"
#include "fileio/file_env.h"
#include "fileio/replace_file.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/importer/importer_controller.h"
#include "organizer/window/main_form.h"
#include "organizer_window.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "store/qdb.h"

namespace {

using Clock = std::chrono::steady_clock;

bool Smoke() {
    return bench::SmokeRun();
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The least of `runs` timings of step, each after prepare (not timed).
double Best(int runs, const std::function<void()>& prepare, const std::function<void()>& step) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto start = Clock::now();
        step();
        best = std::min(best, Seconds(Clock::now() - start));
    }
    return best;
}

// CORRIM_BENCH_RUNS: the best of how many runs (3 unless set; 1 in the smoke run).
int Runs(bool smoke) {
    const char* runsText = std::getenv("CORRIM_BENCH_RUNS");
    return smoke ? 1 : std::max(1, runsText != nullptr ? std::atoi(runsText) : 3);
}

void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A text file of about `bytes` bytes: lines of notes-like text of 40 to 100 characters, LF
// ended.
void WriteTextFile(const std::string& path, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 128);
    for (int line = 0; text.size() < bytes; ++line) {
        text += "Line " + std::to_string(line) + ": call about the order of " +
                std::to_string((line * 7919) % 100000) + " pieces";
        text.append(static_cast<std::size_t>(line % 60), '.');
        text += '\n';
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A folder the window starts in: the category Work with one small document, listed.
struct Folder {
    std::string path;

    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench_import_start.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        std::filesystem::create_directories(Data());
        ResetDatabase();
        std::ofstream(Data() + "corrim.tre", std::ios::binary) << "Work\r\n";
        // CORRIM_BENCH_GUTTER=0: the editor without its line numbers (shown by default).
        const char* gutter = std::getenv("CORRIM_BENCH_GUTTER");
        std::ofstream(path + "/CV.INI", std::ios::binary)
            << "[Defaults]\r\nLastCategoryName=Work\r\n"
            << (gutter != nullptr && std::string(gutter) == "0" ? "Gutter=0\r\n" : "");
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string Data() const { return path + "/data/"; }
    void ResetDatabase() const {
        std::filesystem::remove(Data() + "corrim.db");
        store::TQDB db;
        db.SetFileName(Data() + "corrim.db");
        common::DocumentHeader header;
        header.name = "Open";
        header.caretLine = header.caretColumn = header.topLine = 0;
        db.AddItem(common::EncodeDocumentRecord(common::BuildHeaderText(header), "small\r\n"),
                   "Work_Open");
        db.Close();
    }
};

std::unique_ptr<TForm1> StartWindow(const Folder& folder, platform::Clock& clock) {
    std::unique_ptr<TForm1> form = bench::OrganizerWindow(folder.path, clock);
    form->resize(900, 650);
    form->show();
    Settle();
    return form;
}

struct Row {
    std::string what;
    double seconds;
    std::string baseline;
    double ratio;
};

// Prints a row as soon as it is measured, so that a long run shows how far it got.
struct Rows {
    Rows() { std::printf("%-52s %10s  %-34s %8s\n", "case", "seconds", "baseline", "ratio"); }
    void push_back(const Row& row) {
        std::printf("%-52s %10.3f  %-34s %8.2f\n", row.what.c_str(), row.seconds,
                    row.baseline.c_str(), row.ratio);
        std::fflush(stdout);
    }
};

void ImportRows(Rows& rows, bool smoke) {
    const std::vector<std::size_t> sizes =
        smoke ? std::vector<std::size_t>{4096}
              : std::vector<std::size_t>{1u << 20, 5u << 20, 50u << 20};
    const int runs = Runs(smoke);
    Folder folder;
    platform::SystemClock clock;
    std::unique_ptr<TForm1> form = StartWindow(folder, clock);
    double firstImport = 0;
    double firstStore = 0;
    std::size_t firstSize = 0;
    for (std::size_t size : sizes) {
        const std::string file = folder.path + "/import_" + std::to_string(size) + ".txt";
        WriteTextFile(file, size);
        const double mib = static_cast<double>(size) / (1 << 20);
        char label[64];
        std::snprintf(label, sizeof label, "%.3g MiB", mib);

        const double read = Best(
            runs, [] {},
            [&] {
                if (!fileio::ReadWholeFile(fileio::FileEnv::Default(), file, 64u << 20))
                    std::abort();
            });
        // The database as it was before each import, so every import stores into the same.
        auto reset = [&] {
            folder.ResetDatabase();
            form->DocumentsArea().TreeView1aClick();
            Settle();
        };
        // The file read and stored as a new document, not shown: what the import does besides
        // the editor's opening of the document.
        const double store = Best(runs, reset, [&] {
            const std::optional<common::ImportedFile> imported =
                common::ReadImportedFile(fileio::FileEnv::Default(), file);
            form->DocumentsArea().AddNewDocument(imported->name, imported->text, false);
        });
        rows.push_back({std::string("read and store ") + label + " (not shown)", store,
                        std::string("reading the ") + label + " file", store / read});
        if (firstSize != 0) {
            rows.push_back({std::string("read and store ") + label + " per size", store,
                            "the smallest, times the size",
                            store / (firstStore * double(size) / double(firstSize))});
        } else {
            firstStore = store;
        }
        double setPlain = 0;
        if (size == sizes.back()) {
            // The same text as the editor is given it, into Qt's own plain-text editor of the
            // editor's size.
            const std::string bytes =
                *fileio::ReadWholeFile(fileio::FileEnv::Default(), file, 64u << 20);
            QString text = QString::fromUtf8(bytes);
            QPlainTextEdit plain;
            plain.resize(form->findChild<MemoEdit*>("MemoPad")->size());
            plain.show();
            Settle();
            setPlain = Best(
                runs,
                [&] {
                    plain.clear();
                    Settle();
                },
                [&] { plain.setPlainText(text); });
            rows.push_back({std::string("QPlainTextEdit::setPlainText ") + label, setPlain, "", 0});
        }
        const double import =
            Best(runs, reset, [&] { form->ImporterArea().ImportLocalFiles({file}); });
        if (form->findChild<MemoEdit*>("MemoPad")->document()->characterCount() < 100 && !smoke) {
            std::fprintf(stderr, "the import did not reach the editor\n");
            std::abort();
        }
        rows.push_back({std::string("import ") + label + " (stored and shown)", import,
                        std::string("reading the ") + label + " file", import / read});
        if (firstSize == 0) {
            firstSize = size;
            firstImport = import;
        } else {
            char base[64];
            std::snprintf(base, sizeof base, "import %.3g MiB x %.3g",
                          double(firstSize) / (1 << 20), double(size) / double(firstSize));
            rows.push_back({std::string("import ") + label + " per size", import, base,
                            import / (firstImport * double(size) / double(firstSize))});
        }
        if (setPlain > 0) {
            rows.push_back({std::string("import ") + label + " (stored and shown)", import,
                            "QPlainTextEdit::setPlainText", import / setPlain});
        }
    }
    form->close();
}

// A link database of `count` web links beside the folder's document database, and the URL
// list file written at the last close, so that a start fills the link menu.
void WriteLinks(const Folder& folder, int count) {
    std::ofstream(folder.Data() + "corrim.key", std::ios::binary) << "";
    if (count == 0) return;
    store::TQDB db;
    db.SetFileName(folder.Data() + "links.db");
    for (int i = 0; i < count; ++i) {
        const std::string link = "http://www.site" + std::to_string(i) + ".example.com/page";
        db.AddItem(common::EncodeLinkRecord({"Site number " + std::to_string(i), {}}),
                   common::LinkKey(link));
    }
    db.Close();
}

double ReadLinks(TForm1& window, const Folder& folder, int runs) {
    common::LinkRepository repository([] { return std::make_unique<store::TQDB>(); }, nullptr,
                                      window.Locks(), folder.Data() + "links.db");
    return Best(
        runs, [] {}, [&] { repository.ReadAll(); });
}

void StartRows(Rows& rows, bool smoke) {
    const int links = smoke ? 100 : 240000;
    const int runs = smoke ? 1 : 3;
    platform::SystemClock clock;
    Folder without;
    Folder with;
    WriteLinks(without, 0);
    WriteLinks(with, links);
    // Only the start is timed; the window of the last run is closed before the next.
    std::unique_ptr<TForm1> form;
    auto start = [&](const Folder& folder) {
        const double best = Best(
            runs,
            [&] {
                if (form) form->close(), form.reset();
            },
            [&] { form = StartWindow(folder, clock); });
        form->close();
        form.reset();
        return best;
    };
    const double none = start(without);
    const double many = start(with);
    // The one read of the link database a start makes, alone.
    {
        std::unique_ptr<TForm1> window = StartWindow(without, clock);
        const double read = ReadLinks(*window, with, runs);
        char what[64];
        std::snprintf(what, sizeof what, "reading links.db of %d links", links);
        rows.push_back({what, read, "", 0});
        window->close();
    }
    char label[64];
    std::snprintf(label, sizeof label, "start with %d links", links);
    rows.push_back({label, many, "start without links", many / none});
    rows.push_back({"  seconds the links add to a start", many - none, "", 0});
}

// Opens the tray's "URL List" menu as the user does (shown and painted) and closes it again;
// the seconds until it was painted.
double OpenURLList(TForm1& form) {
    QMenu& menu = *form.findChild<QMenu*>("UrlListPop");
    const auto start = Clock::now();
    menu.popup(QPoint(20, 20));
    Settle();
    menu.grab();
    const double seconds = Seconds(Clock::now() - start);
    menu.hide();
    Settle();
    return seconds;
}

// The first opening of the menu in a freshly started window, and a later one, with `links`
// links: the best of `runs` starts each.
std::pair<double, double> URLListOpenings(int links, int runs) {
    platform::SystemClock clock;
    Folder folder;
    WriteLinks(folder, links);
    double first = 1e300;
    double later = 1e300;
    for (int i = 0; i < runs; ++i) {
        std::unique_ptr<TForm1> form = StartWindow(folder, clock);
        first = std::min(first, OpenURLList(*form));
        later = std::min(later, OpenURLList(*form));
        form->close();
    }
    return {first, later};
}

void URLListRows(Rows& rows, bool smoke) {
    const int links = smoke ? 100 : 240000;
    const int few = links / 100;
    const int runs = Runs(smoke);
    platform::SystemClock clock;
    double read = 0;
    {
        Folder folder;
        WriteLinks(folder, links);
        std::unique_ptr<TForm1> window = StartWindow(folder, clock);
        read = ReadLinks(*window, folder, runs);
        window->close();
    }
    const auto [fewFirst, fewLater] = URLListOpenings(few, runs);
    const auto [first, later] = URLListOpenings(links, runs);
    char label[64];
    char base[64];
    std::snprintf(label, sizeof label, "first opening of URL List, %d links", few);
    rows.push_back({label, fewFirst, "", 0});
    std::snprintf(label, sizeof label, "first opening of URL List, %d links", links);
    std::snprintf(base, sizeof base, "reading links.db of %d links", links);
    rows.push_back({label, first, base, first / read});
    std::snprintf(base, sizeof base, "first opening, %d links x100", few);
    rows.push_back({label, first, base, first / (fewFirst * 100)});
    std::snprintf(label, sizeof label, "later opening of URL List, %d links", links);
    std::snprintf(base, sizeof base, "later opening, %d links x100", few);
    rows.push_back({label, later, base, later / (fewLater * 100)});
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::Application app(argc, argv);
    const bool smoke = Smoke();
    Rows rows;
    // CORRIM_BENCH_PART=start, =urllist or =import runs that part only.
    const char* part = std::getenv("CORRIM_BENCH_PART");
    const std::string only = part != nullptr ? part : "";
    if (only.empty() || only == "start") StartRows(rows, smoke);
    if (only.empty() || only == "urllist") URLListRows(rows, smoke);
    if (only.empty() || only == "import") ImportRows(rows, smoke);
    return 0;
}
