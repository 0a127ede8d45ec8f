// Speed of the power search over 10,000 documents of 5 KB: a search of two words in all
// categories, through the window as the user runs it, against reading the same records
// with the database component alone. Both open and close the database file the same way.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/bench_size.h"
#include "bench/document_text.h"
#include "bench/organizer_window.h"
#include "common/date_time.h"
#include "common/document_header.h"
#include "common/document_record.h"
#include "organizer/search/power_search_form.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "store/qdb.h"

namespace {

// The smoke size of 100 is the least that still gives one hit, as the check after each search
// expects kDocuments / 100 of them: 100 hits in full, 1 in the smoke run.
const int kDocuments = bench::Sized(10000, 100);
constexpr int kCategories = 25;

using bench::DocumentText;

// The categories go round by 25 and the subcategories by 3, which share no factor, so the
// documents spread over 75 pairs. Document 7 gets "Category 07_Sub 1_Document 00007"; the running
// number alone already makes each key unique.
std::string Key(int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Category %02d_Sub %d_Document %05d", i % kCategories, i % 3, i);
    return buf;
}

struct Setup {
    std::string folder;
    platform::SystemClock clock;
    std::unique_ptr<TForm1> main;
    std::unique_ptr<TESearchForm> search;

    Setup() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench_search.XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's in place, so pattern holds the path
        // only after this call.
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        std::filesystem::create_directories(folder + "/data");
        {
            // The inner scope ends the database object before the main window is started on the
            // same folder.
            store::TQDB db;
            db.SetFileName(folder + "/data/corrim.db");
            for (int i = 0; i < kDocuments; ++i) {
                common::DocumentHeader header;
                header.name = "Document " + std::to_string(i);
                // The values run from 45000 to 45399 and then start again, so document 400 has the
                // same dates as document 0.
                header.modified = header.created = 45000 + i % 400;
                header.topLine = 0;
                db.AddItem(
                    common::EncodeDocumentRecord(common::BuildHeaderText(header), DocumentText(i)),
                    Key(i));
            }
            db.Close();
        }
        main = bench::OrganizerWindow(folder, clock);
        main->show();
        search =
            std::make_unique<TESearchForm>(main->Documents(), main->SearchArea(), main->Context());
        search->show();
        search->findChild<QLineEdit*>("FindText")->setText("remember zebra");
        search->findChild<QComboBox*>("SearchCategory")->setEditText("*ALL*");
        // "And": both words in one document.
        const auto modes = search->findChild<QWidget*>("SelectMode")->findChildren<QRadioButton*>();
        // The index follows the order in which findChildren returns the buttons. Adding or moving
        // a radio button in SelectMode can change which mode is measured.
        modes[1]->setChecked(true);
    }
    // The search window was built from parts of the main window, so it must go first. The folder
    // goes last, when neither window is left to use the database in it.
    ~Setup() {
        search.reset();
        main->close();
        main.reset();
        std::filesystem::remove_all(folder);
    }
};

void BM_PowerSearchTwoWordsAllCategories(benchmark::State& state, Setup& setup) {
    for (auto _ : state) {
        // The hits are counted straight after this call, with no event loop run in between, so the
        // search has to be finished when the handler returns.
        setup.search->FindBtnClick();
        auto* list = setup.search->findChild<QTreeWidget*>("PZListView1");
        if (list->topLevelItemCount() != kDocuments / 100) state.SkipWithError("wrong hits");
    }
    // Only the nominal text size is counted, without headers and keys. The store benchmark uses
    // the same figure, so the two byte rates can be compared directly.
    state.SetBytesProcessed(state.iterations() * int64_t{kDocuments} *
                            static_cast<int64_t>(bench::kDocumentTextSize));
}

void BM_StoreReadsTheSameRecords(benchmark::State& state, Setup& setup) {
    // Kept outside the loop so that its memory can be reused from one record to the next.
    std::string value;
    for (auto _ : state) {
        store::TQDB db;
        db.SetFileName(setup.main->DataBaseFile());
        const int count = db.Count();
        db.MoveFirst();
        // The loop is bounded by the count taken before it, so it needs no test for the end, and
        // an empty database reads nothing.
        for (int i = 0; i < count; ++i, db.MoveNext()) {
            db.ReadItem(value);
            benchmark::DoNotOptimize(value.data());
        }
        db.Close();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kDocuments} *
                            static_cast<int64_t>(bench::kDocumentTextSize));
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a platform the caller has already set. This must come before the
    // application object, which picks its platform plugin when it is made.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The windows and the database folder belong to this scope, so they are gone before the
    // application object ends (a static would outlive it and crash at exit).
    Setup setup;
    // Registered by hand because the benchmark needs an object made at run time. std::ref passes
    // that one Setup on; it could not be copied, since it owns its windows through unique_ptr.
    benchmark::RegisterBenchmark("BM_PowerSearchTwoWordsAllCategories",
                                 BM_PowerSearchTwoWordsAllCategories, std::ref(setup))
        ->Unit(benchmark::kMillisecond)
        ->MinTime(bench::Sized(3.0, 1e-6));
    benchmark::RegisterBenchmark("BM_StoreReadsTheSameRecords", BM_StoreReadsTheSameRecords,
                                 std::ref(setup))
        ->Unit(benchmark::kMillisecond)
        ->MinTime(bench::Sized(3.0, 1e-6));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
