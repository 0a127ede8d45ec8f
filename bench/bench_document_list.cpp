// Speed of the document list of a category with 50,000 documents: sorting it as a click on a
// column header does, by date (last modified, created, reminder) against the baseline of
// sorting by name in the same run, and listing it as a click on the category does. Sorting by
// a date should cost no more than twice sorting by name; the "vs_name" counter of each date
// sort is that ratio, and that of the listing its time over a sort by name.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QDateTime>
#include <QHeaderView>
#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_size.h"
#include "common/date_time.h"
#include "common/document_header.h"
#include "common/document_record.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "store/qdb.h"

namespace {

const int kDocuments = bench::Sized(50000, 200);

struct Setup {
    std::string folder;
    platform::SystemClock clock;
    std::unique_ptr<TForm1> form;
    QTreeView* list = nullptr;

    Setup() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench_document_list.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        const std::string data = folder + "/data/";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(folder + "/config");
        {
            store::TQDB db;
            db.SetFileName(data + "corrim.db");
            const common::DateTime base = common::FromQDateTime(QDateTime(QDate(2020, 1, 1), {}));
            for (int i = 0; i < kDocuments; ++i) {
                // Dates in no relation to the key order, some of them equal, a reminder on
                // every third document.
                const int spread = (i * 7919) % 9973;
                common::DocumentHeader header;
                char name[32];
                std::snprintf(name, sizeof name, "Document %05d", (i * 4391) % kDocuments);
                header.name = name;
                header.modified = base + spread / 7.0;
                header.created = base - spread / 3.0;
                if (i % 3 == 0) header.reminder = base + 400 + spread / 11.0;
                header.caretLine = header.caretColumn = header.topLine = 0;
                db.AddItem(common::EncodeDocumentRecord(common::BuildHeaderText(header),
                                                        "text of " + header.name),
                           "Big_" + header.name);
            }
            db.Close();
        }
        std::ofstream(data + "corrim.tre", std::ios::binary) << "Big\r\n";
        std::ofstream(folder + "/config/CV.INI", std::ios::binary)
            << "[Defaults]\r\nLastCategoryName=Big\r\n";

        OrganizerContext context;
        context.programDir = folder + "/";
        context.dataFolder = data;
        context.settingsFile = folder + "/config/CV.INI";
        context.clock = &clock;
        context.fileEnv = &fileio::FileEnv::Default();
        form = std::make_unique<TForm1>(std::move(context));
        form->show();  // lists the category
        list = form->findChild<QTreeView*>("PZListView");
        if (list == nullptr || list->model()->rowCount() != kDocuments) std::abort();
    }
    ~Setup() {
        form.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // One click on a column's header: the list sorted by it (the direction turns round when
    // it already was the sort column).
    void ClickHeader(int column) const { emit list->header()->sectionClicked(column); }

    // The time one click on the column's header takes, in seconds.
    double ClickSeconds(int column) const {
        const auto start = std::chrono::steady_clock::now();
        ClickHeader(column);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

Setup* setup = nullptr;

// The baseline: sorting by name.
void SortByName(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(setup->ClickSeconds(0));
}
BENCHMARK(SortByName)->UseManualTime()->Unit(benchmark::kMillisecond);

// Sorting by a date column, timed; each time followed by a sort by name under the same load,
// for the ratio of the two ("vs_name").
void SortByDate(benchmark::State& state) {
    const int column = static_cast<int>(state.range(0));
    double date = 0;
    double name = 0;
    for (auto _ : state) {
        const double seconds = setup->ClickSeconds(column);
        state.SetIterationTime(seconds);
        date += seconds;
        name += setup->ClickSeconds(0);
    }
    state.counters["vs_name"] = name > 0 ? date / name : 0;
}
// Reminder, last modified, created.
BENCHMARK(SortByDate)->Arg(1)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A click on the category: every document read, listed and sorted, the first one opened.
void ListCategory(benchmark::State& state) {
    double list = 0;
    double name = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        setup->form->DocumentsArea().TreeView1aClick();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        list += seconds;
        name += setup->ClickSeconds(0);
    }
    state.counters["vs_name"] = name > 0 ? list / name : 0;
    if (setup->list->model()->rowCount() != kDocuments) state.SkipWithError("wrong list");
}
BENCHMARK(ListCategory)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Setup s;
    setup = &s;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setup = nullptr;
    return 0;
}
