// Speed and memory of the editor as the main window shows it, beside Qt's own plain-text editor
// given the same text in the same run. The editor is measured twice: with its line numbers
// shown (the window's default) and hidden, each with the default wrapping. Four shapes of
// document: 2 MB of 25,000 lines, 20 MB of 250,000 lines, 2 MB in one paragraph, and one
// 2,000,000-character line between short lines. Measured for each: opening the document (the
// 25,000 lines with a stored caret, top line and bookmark, as the window opens a document), the
// first Ctrl+End after opening, one typed key with everything the editor updates after it
// (position panel, style buttons, gutter, the template-field check) and the memory the opened
// document takes after those. Last, starts of the organizer whose last document is 5 MB of
// 87,000 lines against one of 5 KB, up to the answer to the first key: the window's part alone,
// and the program's start with its splash hold. At the end every figure is printed beside Qt's
// (or the small start's) with their ratio; the aims are 2x for times and 1.5x for memory, and
// 2x for the program's start. The two long paragraphs are also measured in Qt's editor given
// the editor's own highlighting, which shows what the formatting itself costs Qt's layout.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "bench/organizer_window.h"
#include "common/date_time_text.h"
#include "common/document_header.h"
#include "common/document_record.h"
#include "organizer/documents/document_list_model.h"
#include "organizer/documents/document_list_state.h"
#include "organizer/documents/open_document.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/editor/memo_gutter.h"
#include "organizer/editor/memo_highlighter.h"
#include "organizer/editor_pane/editor_controller.h"
#include "organizer/files_chooser.h"
#include "organizer/splash_form.h"
#include "organizer/templates/template_fields.h"
#include "platform/application.h"
#include "store/qdb.h"
#include "text_engines/paragraph_spans.h"

namespace {

const int kLines = bench::Sized(25000, 500);
const int kLongLines = bench::Sized(250000, 2000);
const std::size_t kParagraphBytes = bench::Sized<std::size_t>(2 * 1024 * 1024, 20 * 1024);
const std::size_t kLineChars = bench::Sized<std::size_t>(2000000, 20000);
// The short lines before and after the long one.
const int kShortLines = bench::Sized(1000, 50);
// The start's last document: lines of about 60 bytes.
const int kStartLines = bench::Sized(87000, 870);
const int kSmallStartLines = 87;

std::string Line(int i) {
    return "Line " + std::to_string(i) + ": call \x02" + "Jo\x02 at #:555-" +
           std::to_string(1000 + i % 9000) + " about [Order] www.example.com/" + std::to_string(i);
}

std::string Lines(int from, int count) {
    std::string text;
    for (int i = from; i < from + count; ++i) text += Line(i) + "\r\n";
    return text;
}

// The same lines joined by blanks into one paragraph of at least `size` characters.
std::string Paragraph(std::size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i) text += Line(i) + " ";
    return text;
}

enum Shape { kLinesShape, kLongShape, kParagraphShape, kLongLineShape, kShapes };

const char* ShapeName(int shape) {
    static const char* const kNames[] = {"25,000 lines (2 MB)", "250,000 lines (20 MB)",
                                         "one paragraph (2 MB)", "2,000,000-char line"};
    return kNames[shape];
}

const std::string& ShapeText(int shape) {
    static std::map<int, std::string> texts;
    std::string& text = texts[shape];
    if (!text.empty()) return text;
    switch (shape) {
        case kLongShape:
            text = Lines(0, kLongLines);
            break;
        case kParagraphShape:
            text = Paragraph(kParagraphBytes);
            break;
        case kLongLineShape: {
            std::string line = Paragraph(kLineChars);
            line.resize(kLineChars);
            text = Lines(0, kShortLines) + line + "\r\n" + Lines(kShortLines, kShortLines);
            break;
        }
        default:
            text = Lines(0, kLines);
    }
    return text;
}

QString PlainText(const std::string& text) {
    return QString::fromStdString(text).replace("\r\n", "\n");
}

void Settle() {
    QCoreApplication::processEvents();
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

// The editors measured. The last is Qt's editor with the editor's highlighter on its text (the
// links, hot spots and inline styles that the editor shows), measured for the long paragraphs
// only: what the same formatting costs Qt's own layout.
enum Kind { kQt, kNumbered, kUnnumbered, kKinds, kQtStyled = kKinds };

const char* KindName(int kind) {
    static const char* const kNames[] = {"Qt", "Editor", "EditorNoNumbers", "QtStyled"};
    return kNames[kind];
}

bool LongParagraph(int shape) {
    return shape == kParagraphShape || shape == kLongLineShape;
}

// The highlighting the main window gives its editor, on Qt's editor.
void Style(QPlainTextEdit& plain) {
    auto* highlighter = new MemoHighlighter(plain.document());
    std::vector<MemoHighlighter::KeyLook> looks;
    for (const text_engines::StartStopKey& key : text_engines::EditorHotKeys()) {
        looks.push_back({key, QColor(Qt::red), Qt::IBeamCursor});
    }
    highlighter->SetKeys(std::move(looks));
}

// An editor pane of either kind: Qt's editor, or the editor with its gutter (shown or hidden),
// controller and change check as the main window has them.
class Pane {
  public:
    explicit Pane(int kind) {
        auto* layout = new QHBoxLayout(&window_);
        if (kind == kQt || kind == kQtStyled) {
            plain_ = new QPlainTextEdit;
            if (kind == kQtStyled) Style(*plain_);
            layout->addWidget(plain_);
        } else {
            auto* gutter = new MemoGutter;
            memo_ = new MemoEdit;
            layout->addWidget(gutter);
            layout->addWidget(memo_);
            EditorController::Widgets w;
            w.memo = memo_;
            w.gutter = gutter;
            w.gutterBtn = new QToolButton(&window_);
            w.gutterBtn->setCheckable(true);
            w.gutterBtn->setChecked(kind == kNumbered);
            for (auto& b : w.styleBtns) b = new QToolButton(&window_);
            for (QLabel** l : {&w.lblOffset, &w.lblPar, &w.lblLine, &w.lblCol, &w.lblOverwrite})
                *l = new QLabel(&window_);
            // One listed row, selected.
            model_.AddRow(DocumentRow{.key = "Bench_Text", .name = "Text"});
            list_.SelectOnly(0);
            controller_ = std::make_unique<EditorController>(list_, noFiles_, w);
            controller_->GutterBtnClick();
            SetHotKeysForMemo(*memo_, 0xFF0000, 0x0000FF, 0xFF0000);
            // The main window's check of every change.
            memo_->SetChangeCheck([](const MemoEdit::TextChange& c) {
                return ChangeKeepsTemplateFields(c.before, c.removed, c.removedToParagraphEnd);
            });
        }
        window_.resize(800, 500);
        window_.show();
        Settle();
    }

    QPlainTextEdit& Edit() { return plain_ != nullptr ? *plain_ : *memo_; }

    // Opens a text as the window opens a document.
    void Open(int shape, const std::string& text, const QString& plain) {
        if (plain_ != nullptr) {
            plain_->setPlainText(plain);
            if (shape == kLinesShape) {
                QTextCursor cursor(plain_->document()->findBlockByNumber(kLines * 4 / 5));
                plain_->setTextCursor(cursor);
                plain_->ensureCursorVisible();
            }
        } else {
            memo_->SetText(text);
            if (shape == kLinesShape) {
                memo_->ToggleBookmark(kLines * 4 / 5, 3);
                memo_->RestorePositions({.caretLine = kLines * 4 / 5,
                                         .caretColumn = 5,
                                         .topLine = kLines * 4 / 5 - 10});
            }
            controller_->MemoPadSelMove();
        }
        Settle();
    }

    void Empty() {
        if (plain_ != nullptr) {
            plain_->clear();
        } else {
            memo_->Clear();
        }
        Settle();
    }

    // The caret where the key goes: four fifths into the text, or into the middle of the long
    // line, shown in the middle of the editor.
    void PlaceCaret(int shape) {
        QTextDocument& doc = *Edit().document();
        QTextCursor cursor(&doc);
        if (shape == kParagraphShape || shape == kLongLineShape) {
            // At the start of a line's words, outside the template fields, which refuse keys.
            const QTextBlock block =
                doc.findBlockByNumber(shape == kParagraphShape ? 0 : kShortLines);
            const int near = shape == kParagraphShape ? block.length() * 4 / 5 : block.length() / 2;
            cursor.setPosition(block.position() + block.text().indexOf("Line ", near));
        } else {
            cursor.setPosition(doc.findBlockByNumber(doc.blockCount() * 4 / 5).position());
        }
        Edit().setTextCursor(cursor);
        Edit().centerCursor();
        Settle();
    }

  private:
    // "Insert Hot Link to File" is not measured: no files are chosen.
    class NoFiles : public FilesChooser {
      public:
        std::vector<std::string> ChooseFiles() override { return {}; }
    };

    const common::DateTimeTextFormat shown_{QLocale::system()};
    DocumentListModel model_{shown_};
    OpenDocument open_;
    DocumentListState list_{model_, open_};
    NoFiles noFiles_;
    QWidget window_;
    QPlainTextEdit* plain_ = nullptr;
    MemoEdit* memo_ = nullptr;
    std::unique_ptr<EditorController> controller_;
};

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Open(benchmark::State& state, int kind, int shape) {
    const std::string& text = ShapeText(shape);
    const QString plain = PlainText(text);
    Pane pane(kind);
    for (auto _ : state) {
        pane.Empty();
        state.SetIterationTime(Seconds([&] { pane.Open(shape, text, plain); }));
    }
}

void FirstCtrlEnd(benchmark::State& state, int kind, int shape) {
    const std::string& text = ShapeText(shape);
    const QString plain = PlainText(text);
    Pane pane(kind);
    for (auto _ : state) {
        pane.Empty();
        pane.Open(shape, text, plain);
        state.SetIterationTime(
            Seconds([&] { SendKey(&pane.Edit(), Qt::Key_End, Qt::ControlModifier, QString()); }));
    }
}

void Type(benchmark::State& state, int kind, int shape) {
    const std::string& text = ShapeText(shape);
    Pane pane(kind);
    pane.Open(shape, text, PlainText(text));
    pane.PlaceCaret(shape);
    TypeKey(&pane.Edit());
    for (auto _ : state) state.SetIterationTime(Seconds([&] { TypeKey(&pane.Edit()); }));
}

// The bytes the allocator hands out now.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// What an opened document takes after the first Ctrl+End and a key, beyond the text it was
// given: measured once per kind and shape, outside the timed runs.
double MemoryMiB(int kind, int shape) {
    const std::string& text = ShapeText(shape);
    const QString plain = PlainText(text);
    Settle();
    const std::size_t before = HeapInUse();
    std::size_t after = 0;
    {
        Pane pane(kind);
        pane.Open(shape, text, plain);
        SendKey(&pane.Edit(), Qt::Key_End, Qt::ControlModifier, QString());
        pane.PlaceCaret(shape);
        TypeKey(&pane.Edit());
        after = HeapInUse();
    }
    Settle();
    return (static_cast<double>(after) - static_cast<double>(before)) / (1024.0 * 1024.0);
}

// A program folder whose last category holds one document of `lines` lines.
class StartFolder {
  public:
    explicit StartFolder(int lines) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench_editor.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
        std::filesystem::create_directories(folder_ + "/data");
        std::string text;
        for (int i = 0; i < lines; ++i) {
            std::string line = Line(i);
            line.resize(58, ' ');
            text += line + "\r\n";
        }
        bytes_ = text.size();
        common::DocumentHeader header;
        header.name = "Notes";
        header.modified = header.created = 45000;
        {
            store::TQDB db;
            db.SetFileName(folder_ + "/data/corrim.db");
            db.AddItem(common::EncodeDocumentRecord(common::BuildHeaderText(header), text),
                       "Work_Notes");
        }
        Write(folder_ + "/data/corrim.tre", "Work\r\n");
        Write(folder_ + "/CV.INI", "[Defaults]\r\nLastCategoryName=Work\r\n");
    }
    ~StartFolder() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    const std::string& Folder() const { return folder_; }
    std::size_t Bytes() const { return bytes_; }

  private:
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string folder_;
    std::size_t bytes_ = 0;
};

// A start of the organizer, in the program's order: the main window made, the splash shown
// and held (when `splash`; the hold is the program's fixed 4 seconds), the window shown with
// its last document opened, and the answer to the first key (the caret moved down in the
// editor, where the focus is).
void Start(benchmark::State& state, const StartFolder& folder, bool splash) {
    platform::SystemClock clock;
    for (auto _ : state) {
        std::unique_ptr<TForm1> window;
        state.SetIterationTime(Seconds([&] {
            window = bench::OrganizerWindow(folder.Folder(), clock);
            if (splash) {
                auto form = std::make_unique<TSplashForm>();
                form->show();
                form->repaint();
                HoldSplash(clock, bench::Sized<std::chrono::milliseconds>(
                                      TSplashForm::kHold, std::chrono::milliseconds(0)));
            }
            window->show();
            Settle();
            auto* memo = window->findChild<MemoEdit*>("MemoPad");
            if (memo == nullptr || memo->document()->isEmpty()) {
                state.SkipWithError("no document opened");
                return;
            }
            SendKey(memo, Qt::Key_Down, Qt::NoModifier, QString());
        }));
        window->close();
        window.reset();
        Settle();
    }
}

// Remembers each run's time per round, in milliseconds, so that the editor's can be set
// against Qt's.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                ms[run.run_name.function_name] =
                    run.real_accumulated_time * 1e3 / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms;
};

std::string Name(const char* what, int kind, int shape) {
    return std::string(what) + "/" + KindName(kind) + "/" + std::to_string(shape);
}

void PrintTable(const RatioReporter& reporter, const std::map<std::string, double>& memory) {
    double load[3] = {};
    if (getloadavg(load, 3) < 0) load[0] = load[1] = load[2] = -1;
    std::printf("\nload average: %.2f %.2f %.2f%s\n", load[0], load[1], load[2],
                bench::SmokeRun() ? " (smoke run: small sizes)" : "");
    std::printf("%-8s %-24s %11s %11s %7s %11s %7s\n", "what", "document", "Qt", "numbers", "ratio",
                "no numbers", "ratio");
    auto value = [](const std::map<std::string, double>& map, const std::string& name) {
        const auto it = map.find(name);
        return it == map.end() ? 0.0 : it->second;
    };
    bool met = true;
    for (const char* what : {"Open", "CtrlEnd", "Type", "Memory"}) {
        const bool mem = std::string(what) == "Memory";
        const std::map<std::string, double>& source = mem ? memory : reporter.ms;
        const double aim = mem ? 1.5 : 2.0;
        for (int shape = 0; shape < kShapes; ++shape) {
            const double qt = value(source, Name(what, kQt, shape));
            const double shown = value(source, Name(what, kNumbered, shape));
            const double hidden = value(source, Name(what, kUnnumbered, shape));
            const double r1 = qt > 0 ? shown / qt : 0;
            const double r2 = qt > 0 ? hidden / qt : 0;
            met = met && r1 <= aim && r2 <= aim;
            std::printf("%-8s %-24s %8.3f %s %8.3f %s %7.2f %8.3f %s %7.2f\n", what,
                        ShapeName(shape), qt, mem ? "MiB" : "ms ", shown, mem ? "MiB" : "ms ", r1,
                        hidden, mem ? "MiB" : "ms ", r2);
        }
    }
    // The part of the long paragraphs' cost that is the formatting itself: Qt's editor given
    // the same highlighting lays out the same formatted paragraph.
    std::printf("%-8s %-24s %11s %11s %7s %11s %7s\n", "", "beside Qt with styles", "Qt+styles",
                "numbers", "ratio", "no numbers", "ratio");
    for (const char* what : {"Open", "CtrlEnd", "Type", "Memory"}) {
        const bool mem = std::string(what) == "Memory";
        const std::map<std::string, double>& source = mem ? memory : reporter.ms;
        for (int shape : {kParagraphShape, kLongLineShape}) {
            const double styled = value(source, Name(what, kQtStyled, shape));
            const double shown = value(source, Name(what, kNumbered, shape));
            const double hidden = value(source, Name(what, kUnnumbered, shape));
            std::printf("%-8s %-24s %8.3f %s %8.3f %s %7.2f %8.3f %s %7.2f\n", what,
                        ShapeName(shape), styled, mem ? "MiB" : "ms ", shown, mem ? "MiB" : "ms ",
                        styled > 0 ? shown / styled : 0, hidden, mem ? "MiB" : "ms ",
                        styled > 0 ? hidden / styled : 0);
        }
    }
    std::printf("%-8s %-24s %11s %11s %7s\n", "", "first key answered", "5 KB", "5 MB", "ratio");
    for (const char* start : {"Start", "StartWithSplash"}) {
        const double small = value(reporter.ms, std::string(start) + "/5KB");
        const double big = value(reporter.ms, std::string(start) + "/5MB");
        std::printf("%-8s %-24s %8.3f ms %8.3f ms %7.2f\n", "Start",
                    std::string(start) == "Start" ? "window shown" : "program (4 s splash)", small,
                    big, small > 0 ? big / small : 0);
        if (std::string(start) != "Start") met = met && small > 0 && big <= 2 * small;
    }
    std::printf("aims (times <= 2x, memory <= 1.5x, start <= 2x): %s\n",
                met ? "all met" : "NOT ALL MET");
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int rounds = bench::Sized(3, 1);
    for (int shape = 0; shape < kShapes; ++shape) {
        for (int kind = 0; kind <= (LongParagraph(shape) ? kQtStyled : kKinds - 1); ++kind) {
            benchmark::RegisterBenchmark(Name("Open", kind, shape).c_str(), Open, kind, shape)
                ->UseManualTime()
                ->Iterations(rounds)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(Name("CtrlEnd", kind, shape).c_str(), FirstCtrlEnd, kind,
                                         shape)
                ->UseManualTime()
                ->Iterations(rounds)
                ->Unit(benchmark::kMillisecond);
            // A key in a long paragraph takes about a second: several are timed, not one.
            benchmark::RegisterBenchmark(Name("Type", kind, shape).c_str(), Type, kind, shape)
                ->UseManualTime()
                ->MinTime(bench::Sized(3.0, 0.01))
                ->Unit(benchmark::kMillisecond);
        }
    }
    StartFolder small(kSmallStartLines);
    StartFolder big(kStartLines);
    for (bool splash : {false, true}) {
        const std::string start = splash ? "StartWithSplash" : "Start";
        benchmark::RegisterBenchmark((start + "/5KB").c_str(), Start, std::cref(small), splash)
            ->UseManualTime()
            ->Iterations(rounds)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((start + "/5MB").c_str(), Start, std::cref(big), splash)
            ->UseManualTime()
            ->Iterations(rounds)
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::map<std::string, double> memory;
    for (int shape = 0; shape < kShapes; ++shape) {
        for (int kind = 0; kind <= (LongParagraph(shape) ? kQtStyled : kKinds - 1); ++kind) {
            memory[Name("Memory", kind, shape)] = MemoryMiB(kind, shape);
        }
    }
    PrintTable(reporter, memory);
    benchmark::Shutdown();
    return 0;
}
