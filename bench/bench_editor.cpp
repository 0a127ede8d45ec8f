// Speed of the editor beside Qt's own plain-text editor given the same text in the same run,
// on three shapes of document: 2 MB of 25,000 lines, 2 MB in one paragraph without a line
// break, and 20 MB of 250,000 lines. Measured: opening the document (the 25,000 lines with a
// stored caret, top line and bookmarks); a typed key with everything the editor updates
// after it (position panel, style buttons, gutter, the template-field check); the first
// Ctrl+End after opening; and what saving reads from the editor. Typing is measured on a
// tenth of the 25,000 lines too, so that work growing with the document shows. At the end
// each of the editor's times is printed as a ratio to Qt's editor's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/document_header.h"
#include "common/document_record.h"
#include "organizer/editor/editor_controller.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/editor/memo_gutter.h"
#include "organizer/templates/template_fields.h"
#include "platform/application.h"

namespace {

constexpr int kLines = 25000;
constexpr int kLongLines = 250000;
constexpr std::size_t kParagraphBytes = 2 * 1024 * 1024;

std::string Line(int i) {
    return "Line " + std::to_string(i) + ": call \x02" + "Jo\x02 at #:555-" +
           std::to_string(1000 + i % 9000) + " about [Order] www.example.com/" + std::to_string(i);
}

std::string DocumentText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += Line(i) + "\r\n";
    return text;
}

// The same lines joined by blanks into one paragraph.
std::string ParagraphText() {
    std::string text;
    for (int i = 0; text.size() < kParagraphBytes; ++i) text += Line(i) + " ";
    return text;
}

// The shapes of document measured, by the benchmarks' argument.
enum Shape { kLinesShape = 0, kParagraphShape = 1, kLongShape = 2, kTenthShape = 3 };

std::string ShapeText(int64_t shape) {
    switch (shape) {
        case kParagraphShape:
            return ParagraphText();
        case kLongShape:
            return DocumentText(kLongLines);
        case kTenthShape:
            return DocumentText(kLines / 10);
        default:
            return DocumentText(kLines);
    }
}

const char* ShapeName(int64_t shape) {
    static const char* const kNames[] = {"25,000 lines (2 MB)", "one paragraph (2 MB)",
                                         "250,000 lines (20 MB)", "2,500 lines"};
    return kNames[shape];
}

QString PlainText(const std::string& text) {
    return QString::fromStdString(text).replace("\r\n", "\n");
}

// The editor pane as the window has it.
struct Pane {
    Pane() {
        auto* layout = new QHBoxLayout(&window);
        gutter = new MemoGutter;
        memo = new MemoEdit;
        layout->addWidget(gutter);
        layout->addWidget(memo);
        EditorController::Widgets w;
        w.memo = memo;
        w.gutter = gutter;
        w.gutterBtn = new QToolButton(&window);
        for (auto& b : w.styleBtns) b = new QToolButton(&window);
        for (QLabel** l : {&w.lblOffset, &w.lblPar, &w.lblLine, &w.lblCol, &w.lblOverwrite})
            *l = new QLabel(&window);
        EditorController::Window callbacks;
        callbacks.selectedRows = [] { return 1; };
        controller = std::make_unique<EditorController>(callbacks, w);
        SetHotKeysForMemo(*memo, 0xFF0000, 0x0000FF, 0xFF0000);
        // The main window's check of every change.
        memo->SetChangeCheck([](const MemoEdit::TextChange& c) {
            return ChangeKeepsTemplateFields(c.before, c.removed, c.removedToParagraphEnd);
        });
        window.resize(800, 500);
        window.show();
    }
    QWidget window;
    MemoEdit* memo;
    MemoGutter* gutter;
    std::unique_ptr<EditorController> controller;
};

struct PlainPane {
    PlainPane() {
        edit.resize(800, 500);
        edit.show();
    }
    QPlainTextEdit edit;
};

void Settle() {
    QCoreApplication::processEvents();
}

// The three shapes, and for typing the tenth of the 25,000 lines too.
void Shapes(benchmark::internal::Benchmark* b) {
    b->Arg(kLinesShape)->Arg(kParagraphShape)->Arg(kLongShape);
}

void TypingShapes(benchmark::internal::Benchmark* b) {
    b->Arg(kTenthShape);
    Shapes(b);
}

void SendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
    Settle();
}

void TypeKey(QWidget* target) {
    SendKey(target, Qt::Key_A, Qt::NoModifier, "a");
}

void PlainOpen(benchmark::State& state) {
    const QString text = PlainText(ShapeText(state.range(0)));
    PlainPane pane;
    for (auto _ : state) {
        pane.edit.setPlainText(text);
        Settle();
    }
    state.SetLabel(ShapeName(state.range(0)));
}
BENCHMARK(PlainOpen)->Apply(Shapes)->Unit(benchmark::kMillisecond);

void EditorOpen(benchmark::State& state) {
    const std::string text = ShapeText(state.range(0));
    Pane pane;
    for (auto _ : state) {
        pane.memo->Clear();
        pane.memo->SetText(text);
        if (state.range(0) == kLinesShape) {
            pane.memo->ToggleBookmark(20000, 3);
            pane.memo->RestorePositions({.caretLine = 20000, .caretColumn = 5, .topLine = 19990});
        }
        pane.controller->MemoPadSelMove();
        Settle();
    }
    state.SetLabel(ShapeName(state.range(0)));
}
BENCHMARK(EditorOpen)->Apply(Shapes)->Unit(benchmark::kMillisecond);

// The caret four fifths into the text, shown in the middle of the editor.
void PlaceCaret(QPlainTextEdit& edit, int64_t shape) {
    QTextDocument& doc = *edit.document();
    QTextCursor cursor(&doc);
    if (shape == kParagraphShape) {
        cursor.setPosition((doc.characterCount() - 1) * 4 / 5);
    } else {
        cursor.setPosition(doc.findBlockByNumber(doc.blockCount() * 4 / 5).position());
    }
    edit.setTextCursor(cursor);
    edit.centerCursor();
    Settle();
}

void PlainType(benchmark::State& state) {
    PlainPane pane;
    pane.edit.setPlainText(PlainText(ShapeText(state.range(0))));
    PlaceCaret(pane.edit, state.range(0));
    TypeKey(&pane.edit);
    for (auto _ : state) TypeKey(&pane.edit);
    state.SetLabel(ShapeName(state.range(0)));
}
BENCHMARK(PlainType)->Apply(TypingShapes)->Unit(benchmark::kMicrosecond);

void EditorType(benchmark::State& state) {
    Pane pane;
    pane.memo->SetText(ShapeText(state.range(0)));
    pane.memo->SetCaretOffset(0);
    PlaceCaret(*pane.memo, state.range(0));
    // The first key lays out the whole text once, which opening measures.
    TypeKey(pane.memo);
    for (auto _ : state) TypeKey(pane.memo);
    state.SetLabel(ShapeName(state.range(0)));
}
BENCHMARK(EditorType)->Apply(TypingShapes)->Unit(benchmark::kMicrosecond);

// The first Ctrl+End after a document is opened: each round opens it again, untimed.
template <class Open>
void FirstCtrlEnd(benchmark::State& state, QWidget* target, const Open& open) {
    for (auto _ : state) {
        open();
        Settle();
        const auto start = std::chrono::steady_clock::now();
        SendKey(target, Qt::Key_End, Qt::ControlModifier, QString());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
    state.SetLabel(ShapeName(state.range(0)));
}

void PlainCtrlEnd(benchmark::State& state) {
    const QString text = PlainText(ShapeText(state.range(0)));
    PlainPane pane;
    FirstCtrlEnd(state, &pane.edit, [&] { pane.edit.setPlainText(text); });
}
BENCHMARK(PlainCtrlEnd)
    ->Apply(Shapes)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void EditorCtrlEnd(benchmark::State& state) {
    const std::string text = ShapeText(state.range(0));
    Pane pane;
    FirstCtrlEnd(state, pane.memo, [&] {
        pane.memo->Clear();
        pane.memo->SetText(text);
        pane.controller->MemoPadSelMove();
    });
}
BENCHMARK(EditorCtrlEnd)
    ->Apply(Shapes)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void PlainSave(benchmark::State& state) {
    PlainPane pane;
    pane.edit.setPlainText(PlainText(DocumentText(kLines)));
    Settle();
    for (auto _ : state) benchmark::DoNotOptimize(pane.edit.toPlainText().toStdString());
}
BENCHMARK(PlainSave)->Unit(benchmark::kMillisecond);

// What a save takes from the editor: the stored positions, the bookmarks and the text,
// encoded as the record.
void EditorSave(benchmark::State& state) {
    Pane pane;
    pane.memo->SetText(DocumentText(kLines));
    Settle();
    pane.memo->SetCaretDisplayLine(20000);
    TypeKey(pane.memo);
    (void)pane.memo->TopDisplayLine();
    for (auto _ : state) {
        common::DocumentHeader header;
        header.caretLine = pane.memo->CaretDisplayLine();
        header.caretColumn = pane.memo->CaretColumn();
        header.topLine = pane.memo->TopDisplayLine();
        header.bookmarks = pane.memo->Bookmarks();
        benchmark::DoNotOptimize(
            common::EncodeDocumentRecord(common::BuildHeaderText(header), pane.memo->Text()));
    }
}
BENCHMARK(EditorSave)->Unit(benchmark::kMillisecond);

// Remembers each run's time per round, so that the editor's can be set against Qt's.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void PrintRatios(const RatioReporter& reporter) {
    std::printf("\n%-12s %-24s %12s %12s %8s\n", "what", "document", "editor ms", "Qt ms", "ratio");
    for (const char* what : {"Open", "Type", "CtrlEnd", "Save"}) {
        for (const auto& [name, editor] : reporter.times) {
            const std::string prefix = std::string("Editor") + what;
            if (name.rfind(prefix, 0) != 0) continue;
            const std::string rest = name.substr(prefix.size());
            if (!rest.empty() && rest[0] != '/') continue;
            const auto plain = reporter.times.find(std::string("Plain") + what + rest);
            if (plain == reporter.times.end() || plain->second <= 0) continue;
            int64_t shape = kLinesShape;
            if (rest.size() > 1) shape = std::stoll(rest.substr(1, rest.find('/', 1) - 1));
            std::printf("%-12s %-24s %12.3f %12.3f %8.2f\n", what, ShapeName(shape), editor * 1e3,
                        plain->second * 1e3, editor / plain->second);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
