// Speed of the editor on a 2 MB document of 25,000 lines, each beside Qt's own plain-text
// editor given the same text in the same run: opening it with a stored caret, top line and
// bookmarks; a typed key with everything the editor updates after it (position panel, style
// buttons, gutter); and what saving reads from the editor. Typing is measured on a tenth of
// the document too, so that work growing with the document shows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <memory>
#include <string>

#include "common/document_header.h"
#include "common/document_record.h"
#include "organizer/editor/editor_controller.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/editor/memo_gutter.h"
#include "platform/application.h"

namespace {

constexpr int kLines = 25000;

std::string DocumentText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += "Line " + std::to_string(i) + ": call \x02" + "Jo\x02 at #:555-" +
                std::to_string(1000 + i % 9000) + " about [Order] www.example.com/" +
                std::to_string(i) + "\r\n";
    }
    return text;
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

void TypeKey(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(target, &release);
    Settle();
}

void PlainOpen(benchmark::State& state) {
    const QString text = PlainText(DocumentText(kLines));
    PlainPane pane;
    for (auto _ : state) {
        pane.edit.setPlainText(text);
        Settle();
    }
}
BENCHMARK(PlainOpen)->Unit(benchmark::kMillisecond);

void EditorOpen(benchmark::State& state) {
    const std::string text = DocumentText(kLines);
    Pane pane;
    for (auto _ : state) {
        pane.memo->Clear();
        pane.memo->SetText(text);
        pane.memo->ToggleBookmark(20000, 3);
        pane.memo->RestorePositions({.caretLine = 20000, .caretColumn = 5, .topLine = 19990});
        pane.controller->MemoPadSelMove();
        Settle();
    }
}
BENCHMARK(EditorOpen)->Unit(benchmark::kMillisecond);

void PlainType(benchmark::State& state) {
    PlainPane pane;
    pane.edit.setPlainText(PlainText(DocumentText(static_cast<int>(state.range(0)))));
    QTextCursor cursor = pane.edit.textCursor();
    cursor.setPosition(pane.edit.document()->findBlockByNumber(state.range(0) * 4 / 5).position());
    pane.edit.setTextCursor(cursor);
    pane.edit.centerCursor();
    Settle();
    TypeKey(&pane.edit);
    for (auto _ : state) TypeKey(&pane.edit);
}
BENCHMARK(PlainType)->Arg(kLines / 10)->Arg(kLines)->Unit(benchmark::kMicrosecond);

void EditorType(benchmark::State& state) {
    Pane pane;
    pane.memo->SetText(DocumentText(static_cast<int>(state.range(0))));
    pane.memo->SetCaretOffset(0);
    QTextCursor cursor = pane.memo->textCursor();
    cursor.setPosition(pane.memo->document()->findBlockByNumber(state.range(0) * 4 / 5).position());
    pane.memo->setTextCursor(cursor);
    pane.memo->centerCursor();
    Settle();
    // The first key lays out the whole text once, which opening measures.
    TypeKey(pane.memo);
    for (auto _ : state) TypeKey(pane.memo);
}
BENCHMARK(EditorType)->Arg(kLines / 10)->Arg(kLines)->Unit(benchmark::kMicrosecond);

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

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
