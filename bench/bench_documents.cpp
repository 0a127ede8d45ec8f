// Speed of the organizer's document work on a database of 10,000 documents of 5 KB in 100
// categories: listing one category (as a click on the category does, which opens its first
// document too) and opening one document, each with the database's opening and closing;
// beside them, copying the database file twice, the least that unpacking the file into
// working files and packing it back can cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QDateTime>
#include <QTreeView>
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

const int kCategories = bench::Sized(100, 4);
const int kDocuments = bench::Sized(10000, 40);
constexpr std::size_t kTextSize = 5 * 1024;

std::string Category(int c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Category %03d", c);
    return buf;
}

std::string Text(int i) {
    std::string text;
    for (int line = 0; text.size() < kTextSize; ++line) {
        text += "Entry " + std::to_string((i * 31 + line * 7919) % 100000) +
                ": remember to call about the order, line " + std::to_string(line) + "\r\n";
    }
    text.resize(kTextSize);
    return text;
}

struct Setup {
    std::string folder;
    std::string data;
    std::string database;
    std::string copy;
    platform::SystemClock clock;
    std::unique_ptr<TForm1> form;

    Setup() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench_documents.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        data = folder + "/data/";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(folder + "/config");
        database = data + "corrim.db";
        copy = folder + "/copy.db";
        {
            store::TQDB db;
            db.SetFileName(database);
            const common::DateTime now = common::FromQDateTime(QDateTime::currentDateTime());
            for (int i = 0; i < kDocuments; ++i) {
                common::DocumentHeader header;
                header.name = "Document " + std::to_string(i);
                header.modified = header.created = now;
                header.caretLine = header.caretColumn = header.topLine = 0;
                db.AddItem(common::EncodeDocumentRecord(common::BuildHeaderText(header), Text(i)),
                           Category(i % kCategories) + "_" + header.name);
            }
            db.Close();
        }
        std::ofstream tree(data + "corrim.tre", std::ios::binary);
        for (int c = 0; c < kCategories; ++c) tree << Category(c) << "\r\n";
        tree.close();
        std::ofstream ini(folder + "/config/CV.INI", std::ios::binary);
        ini << "[Defaults]\r\nLastCategoryName=" << Category(kCategories / 2) << "\r\n";
        ini.close();

        OrganizerContext context;
        context.programDir = folder + "/";
        context.dataFolder = data;
        context.settingsFile = folder + "/config/CV.INI";
        context.clock = &clock;
        context.fileEnv = &fileio::FileEnv::Default();
        form = std::make_unique<TForm1>(std::move(context));
        form->show();  // lists the category and opens its first document
    }
    ~Setup() {
        form.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

Setup* setup = nullptr;

// The baseline: the database file copied twice.
void CopyDatabaseTwice(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            std::filesystem::copy_file(setup->database, setup->copy,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    state.SetBytesProcessed(state.iterations() * 2 *
                            static_cast<int64_t>(std::filesystem::file_size(setup->database)));
}
BENCHMARK(CopyDatabaseTwice)->Unit(benchmark::kMillisecond);

// A click on the category: its 100 documents listed and sorted, the first one opened.
void ListCategory(benchmark::State& state) {
    for (auto _ : state) setup->form->DocumentsArea().TreeView1aClick();
    auto* list = setup->form->findChild<QTreeView*>("PZListView");
    if (list->model()->rowCount() != kDocuments / kCategories) state.SkipWithError("wrong list");
}
BENCHMARK(ListCategory)->Unit(benchmark::kMillisecond);

// Opening the document of the current row.
void OpenDocument(benchmark::State& state) {
    auto* list = setup->form->findChild<QTreeView*>("PZListView");
    list->setCurrentIndex(list->model()->index(37, 0));
    for (auto _ : state) setup->form->DocumentsArea().LoadDocumentFromList();
}
BENCHMARK(OpenDocument)->Unit(benchmark::kMillisecond);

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
