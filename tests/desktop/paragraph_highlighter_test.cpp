// The highlighter base on a real text document: what a pass sets, overlapping and repeated,
// becomes the paragraph's runs of formats; a changed state carries on to the next paragraph;
// and a pass that gives a paragraph the formats it already has changes nothing.
#include "desktop/paragraph_highlighter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>

namespace desktop {
namespace {

QTextCharFormat Bold() {
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    return format;
}

QTextCharFormat Red() {
    QTextCharFormat format;
    format.setForeground(QColor(Qt::red));
    return format;
}

// A highlighter whose pass is given by the test; each paragraph hands on the state the
// previous one had, plus one for each '{' it holds.
class Highlighter : public ParagraphHighlighter {
  public:
    using Pass = std::function<void(Highlighter&, const QString&)>;
    Highlighter(QTextDocument* document, Pass pass)
        : ParagraphHighlighter(document), pass_(std::move(pass)) {}

    // Set, At and Previous forward to the base, so that a pass written as a lambda outside the
    // class can use them.
    void Set(int start, int count, const QTextCharFormat& f) { setFormat(start, count, f); }
    QTextCharFormat At(int position) const { return format(position); }
    int Previous() const { return previousBlockState(); }
    // Counts paragraphs looked at, not runs over the document: rehighlighting two paragraphs adds
    // 2.
    int passes = 0;

  protected:
    void highlightBlock(const QString& text) override {
        ++passes;
        pass_(*this, text);
        // A negative previous state, as Qt gives a block that has none, counts as 0. A first
        // paragraph "{" therefore hands on 1, and a following "a" hands on 1 again.
        setCurrentBlockState(qMax(0, previousBlockState()) +
                             static_cast<int>(text.count(QLatin1Char('{'))));
    }

  private:
    Pass pass_;
};

// A format range reduced to the two properties these tests tell apart; `start` counts from the
// beginning of the paragraph.
struct FormatRun {
    int start;
    int length;
    bool bold;
    bool red;
};

std::vector<FormatRun> RunsOf(const QTextBlock& block) {
    std::vector<FormatRun> runs;
    // The runs are read from the block's layout, which holds formats for display only, apart from
    // the character formats of the document's own text.
    for (const QTextLayout::FormatRange& r : block.layout()->formats()) {
        runs.push_back({r.start, r.length, r.format.fontWeight() == QFont::Bold,
                        r.format.foreground().color() == QColor(Qt::red)});
    }
    return runs;
}

TEST(ParagraphHighlighter, WhatAPassSetsBecomesTheParagraphsRuns) {
    struct Case {
        const char* name;
        std::function<void(Highlighter&)> pass;
        std::vector<FormatRun> runs;
    };
    // Each pass works on the ten characters "0123456789". A later format replaces an earlier one
    // and does not merge with it: red over 4 and 5 of a bold paragraph leaves bold 0 to 3, red
    // alone, bold 6 to 9. Neighbours that end up equal are joined, so bold 0 to 2 and bold 3 to 5
    // give one run of 6. A range starting before 0 is dropped whole, while one that runs past the
    // end is cut, so 8 with 100 becomes 8 with 2.
    const std::vector<Case> cases = {
        {"one run", [](Highlighter& h) { h.Set(2, 3, Bold()); }, {{2, 3, true, false}}},
        {"a later format over part of an earlier one",
         [](Highlighter& h) {
             h.Set(0, 10, Bold());
             h.Set(4, 2, Red());
         },
         {{0, 4, true, false}, {4, 2, false, true}, {6, 4, true, false}}},
        {"the same format set twice side by side is one run",
         [](Highlighter& h) {
             h.Set(0, 3, Bold());
             h.Set(3, 3, Red());
             h.Set(3, 3, Bold());
         },
         {{0, 6, true, false}}},
        {"a format read back and set again over a run",
         [](Highlighter& h) {
             h.Set(0, 4, Red());
             // Reads what this same pass has set so far; adding to that copy is the way to combine
             // formats, here red with bold.
             QTextCharFormat f = h.At(1);
             f.setFontWeight(QFont::Bold);
             h.Set(1, 2, f);
         },
         {{0, 1, false, true}, {1, 2, true, true}, {3, 1, false, true}}},
        {"the empty format takes a run away",
         [](Highlighter& h) {
             h.Set(0, 8, Bold());
             h.Set(2, 2, QTextCharFormat());
         },
         {{0, 2, true, false}, {4, 4, true, false}}},
        {"set past the end is cut at the end; before the start, nothing",
         [](Highlighter& h) {
             h.Set(8, 100, Red());
             h.Set(-3, 5, Bold());
         },
         {{8, 2, false, true}}},
    };
    for (const Case& c : cases) {
        QTextDocument document;
        document.documentLayout();  // a document tells its changes once it is laid out
        // Attached before the text is set, so that setting the text is a change the highlighter
        // sees.
        Highlighter highlighter(&document, [&](Highlighter& h, const QString&) { c.pass(h); });
        document.setPlainText("0123456789");
        // Lets any work left to the event loop run before the layout is read.
        QCoreApplication::processEvents();
        const std::vector<FormatRun> runs = RunsOf(document.firstBlock());
        // Stops here on a mismatch, as the loop below indexes both lists by the same number.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].start, c.runs[i].start) << c.name << " run " << i;
            EXPECT_EQ(runs[i].length, c.runs[i].length) << c.name << " run " << i;
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.name << " run " << i;
            EXPECT_EQ(runs[i].red, c.runs[i].red) << c.name << " run " << i;
        }
    }
}

TEST(ParagraphHighlighter, AChangedStateCarriesOnAndAnUnchangedOneStops) {
    QTextDocument document;
    document.documentLayout();
    // Paragraphs after an open brace are bold.
    Highlighter highlighter(&document, [](Highlighter& h, const QString& text) {
        // Looks at the state from the paragraph before, so the one holding the brace is not bold
        // itself, only those after it.
        if (h.Previous() > 0) h.Set(0, static_cast<int>(text.size()), Bold());
    });
    document.setPlainText("a\nb\nc\nd");
    QCoreApplication::processEvents();
    EXPECT_TRUE(RunsOf(document.findBlockByNumber(3)).empty());

    highlighter.passes = 0;
    QTextCursor cursor(document.firstBlock());
    cursor.insertText("{");
    // The insertion turns the state handed on from 0 to 1 in each paragraph, so the passes go on
    // to the last one: four in all. No events are processed in between, so they must have run
    // within insertText.
    for (int n = 1; n < 4; ++n) {
        ASSERT_EQ(RunsOf(document.findBlockByNumber(n)).size(), 1u) << n;
    }
    EXPECT_EQ(highlighter.passes, 4);

    // A letter typed into a middle paragraph hands on the same state: nothing after it is
    // looked at again.
    highlighter.passes = 0;
    QTextCursor middle(document.findBlockByNumber(1));
    middle.insertText("x");
    // The paragraph handed on 1 before and still does, so the work stops after this one pass.
    EXPECT_EQ(highlighter.passes, 1);
}

TEST(ParagraphHighlighter, APassThatChangesNoFormatLeavesTheParagraphAlone) {
    QTextDocument document;
    document.documentLayout();
    Highlighter highlighter(&document, [](Highlighter& h, const QString&) { h.Set(1, 2, Red()); });
    document.setPlainText("abcdef\nghi");
    QCoreApplication::processEvents();
    ASSERT_EQ(RunsOf(document.firstBlock()).size(), 1u);

    highlighter.passes = 0;
    // Created after the first highlighting, so it counts only what rehighlight() causes.
    QSignalSpy changes(&document, &QTextDocument::contentsChange);
    highlighter.rehighlight();
    // Both paragraphs are looked at again, but their formats come out the same, so the document
    // must not announce a change.
    EXPECT_EQ(highlighter.passes, 2);
    EXPECT_EQ(changes.count(), 0);
}

}  // namespace
}  // namespace desktop
