// Opening the power search window at 25,000 to 200,000 documents in the same 300 categories:
// the window lists every category that holds documents, so what it costs beyond reading the
// keys should not grow with the number of documents. Each size gets a main window over its own
// database; an opening is making the window and showing it (the category list is filled then).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QComboBox>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "bench/organizer_window.h"
#include "common/document_header.h"
#include "common/document_record.h"
#include "organizer/search/power_search_form.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "store/qdb.h"

namespace {

constexpr int kCategories = 300;
const std::vector<int> kSizes =
    bench::Sized<std::vector<int>>({25000, 50000, 100000, 200000}, {600});

// Three levels: 10 top categories, 10 subcategories each, 3 below each of those.
std::string Key(int i) {
    const int category = i % kCategories;
    char buf[96];
    std::snprintf(buf, sizeof buf, "Area %d_Topic %d_Part %d_Document %06d", category / 30,
                  category / 3 % 10, category % 3, i);
    return buf;
}

struct Organizer {
    std::string folder;
    platform::SystemClock clock;
    std::unique_ptr<TForm1> main;

    explicit Organizer(int documents) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench_power_search_open.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        std::filesystem::create_directories(folder + "/data");
        {
            common::DocumentHeader header;
            header.modified = header.created = 45000;
            header.topLine = 0;
            store::TQDB db;
            db.SetFileName(folder + "/data/corrim.db");
            for (int i = 0; i < documents; ++i) {
                header.name = "Document " + std::to_string(i);
                db.AddItem(common::EncodeDocumentRecord(common::BuildHeaderText(header), "text"),
                           Key(i));
            }
            db.Close();
        }
        main = bench::OrganizerWindow(folder, clock);
        main->show();
    }
    ~Organizer() {
        main->close();
        main.reset();
        std::filesystem::remove_all(folder);
    }
};

void BM_OpenPowerSearch(benchmark::State& state, Organizer& organizer) {
    for (auto _ : state) {
        auto search = std::make_unique<TESearchForm>(
            organizer.main->Documents(), organizer.main->SearchArea(), organizer.main->Context());
        search->show();
        state.PauseTiming();
        // Every category once, and the "*ALL*" entry.
        if (search->findChild<QComboBox*>("SearchCategory")->count() != kCategories + 1) {
            state.SkipWithError("wrong category list");
        }
        search.reset();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The windows and the database folders belong to this scope, so they are gone before the
    // application object ends.
    std::vector<std::unique_ptr<Organizer>> organizers;
    for (int documents : kSizes) {
        organizers.push_back(std::make_unique<Organizer>(documents));
        benchmark::RegisterBenchmark(("BM_OpenPowerSearch/" + std::to_string(documents)).c_str(),
                                     BM_OpenPowerSearch, std::ref(*organizers.back()))
            ->Unit(benchmark::kMillisecond)
            ->MinTime(bench::Sized(1.0, 1e-6));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
