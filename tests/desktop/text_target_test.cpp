// Drops on a drop target, made of the same Qt drag events that a real drag delivers, on the
// offscreen platform: which kind of data is taken, its text and title, the effect by keys and
// by what the source allows, and letting go of the widget.
#include "desktop/text_target.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QUrl>
#include <memory>
#include <optional>

#include "../platform/scripted_messages.h"
#include "drag_data.h"
#include "platform/application.h"

namespace desktop {
namespace {

using enum TDropTextFormat;

// What one drag over a widget, ended by a drop, did.
struct DragOutcome {
    // The defaults stand for a drag that nobody took. The two actions use Qt::IgnoreAction, so a
    // refused drag compares equal to an untouched outcome.
    bool enterAccepted = false;
    bool moveAccepted = false;
    Qt::DropAction moveAction = Qt::IgnoreAction;
    bool dropAccepted = false;
    Qt::DropAction dropAction = Qt::IgnoreAction;
};

// Enters `target` at `at`, moves once, and drops there, as Qt delivers a drag.
DragOutcome DragAndDrop(QWidget* target, const QMimeData& data, Qt::DropActions allowed,
                        Qt::KeyboardModifiers keys = Qt::NoModifier, QPoint at = {10, 10}) {
    // All three events are sent whatever the answers were. A real drag would not go on to a drop
    // after a refused move, but sending it here lets a test see that the drop itself is refused
    // too.
    DragOutcome outcome;
    // The events hold just a pointer to `data`, so it has to outlive this call. sendEvent delivers
    // at once and does not take ownership, so the answers can be read from these stack objects
    // right after each send.
    QDragEnterEvent enter(at, allowed, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(target, &enter);
    outcome.enterAccepted = enter.isAccepted();
    QDragMoveEvent move(at, allowed, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(target, &move);
    outcome.moveAccepted = move.isAccepted();
    outcome.moveAction = move.dropAction();
    // The drop carries Qt::NoButton because releasing the button is what ends a drag, while enter
    // and move are sent with the left button held.
    QDropEvent drop(QPointF(at), allowed, &data, Qt::NoButton, keys);
    QApplication::sendEvent(target, &drop);
    outcome.dropAccepted = drop.isAccepted();
    outcome.dropAction = drop.dropAction();
    return outcome;
}

// The encoder is stateful and gives back a lazy result, which the return type turns into bytes. No
// byte order mark is written, since that would need an extra flag.
QByteArray Utf16Le(const QString& text) {
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return encoder(text);
}

// Offers the same paths twice, as a URL list and as plain text. The plain text joins them with a
// bare "\n", while a file drop is expected to join them with "\r\n", so the expected text shows
// which of the two was read.
std::unique_ptr<QMimeData> FilesAndText(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths) urls.push_back(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    data->setData("text/plain", paths.join('\n').toUtf8());
    return data;
}

// Builds a link as several formats at once: the address as a URL list and as plain text, plus up
// to two formats that carry a title. The tests use it to see which title wins and what happens
// without one.
std::unique_ptr<QMimeData> Link(const QByteArray& url, const QByteArray& netscapeTitle,
                                const QString& mozTitle) {
    auto data = std::make_unique<QMimeData>();
    data->setData("text/uri-list", url + "\r\n");
    // Null and empty differ here: a default-made QByteArray() leaves the format out altogether,
    // while "" would offer it with an empty title. The same holds for `mozTitle` below, where the
    // whole value is UTF-16 rather than 8-bit text.
    if (!netscapeTitle.isNull()) data->setData("_NETSCAPE_URL", url + "\n" + netscapeTitle);
    if (!mozTitle.isNull()) {
        data->setData("text/x-moz-url", Utf16Le(QString::fromUtf8(url) + "\n" + mozTitle));
    }
    data->setData("text/plain", url);
    return data;
}

// A log of the handler calls. Vectors rather than last values let a test check how often a handler
// ran and in what order the effects came.
struct Events {
    std::vector<TDropEffect> enters;
    std::vector<TDropEffect> overs;
    int leaves = 0;
    std::vector<std::string> drops;
    QPoint lastDropAt;
};

class TextTargetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        target_.SetAcceptorControl(&panel_);
        target_.OnDragEnter = [this](TZVTextTarget& sender, TDropEffect e, int32_t, int32_t) {
            EXPECT_EQ(&sender, &target_);
            events_.enters.push_back(e);
        };
        target_.OnDragOver = [this](TZVTextTarget&, TDropEffect e, int32_t, int32_t) {
            events_.overs.push_back(e);
        };
        target_.OnDragLeave = [this](TZVTextTarget&) { ++events_.leaves; };
        target_.OnDrop = [this](TZVTextTarget&, QWidget* acceptor, const std::string& text,
                                int32_t x, int32_t y) {
            // Compared with the target's current acceptor and not with panel_, because some tests
            // move target_ to another widget and still use this handler.
            EXPECT_EQ(acceptor, target_.AcceptorControl());
            // What the handlers read inside the event is already in place.
            EXPECT_EQ(target_.DroppedText(), text);
            events_.drops.push_back(text);
            events_.lastDropAt = QPoint(x, y);
        };
    }

    // The order of these members matters. They are destroyed from the bottom up, so target_ goes
    // while panel_ still exists, and panel_ goes before form_, which would otherwise delete it as
    // a child.
    QWidget form_;
    QWidget panel_{&form_};
    TZVTextTarget target_{&form_};
    Events events_;
};

// One row of the table below: what is offered, what the target accepts, and what the drop must
// give. `data` is a function because QMimeData cannot be copied, so each run builds its own
// object.
struct FormatCase {
    const char* name;
    std::function<std::unique_ptr<QMimeData>()> data;
    TDropTextFormats accepted;
    std::optional<TDropTextFormat> format;  // nothing: the drop is refused
    std::string text;
    std::string title;
};

TEST_F(TextTargetTest, TheRichestAcceptedKindIsTaken) {
    // The path has 5 + 300 + 9 = 314 characters. Neither it nor the other paths in the table are
    // created by the test; just the text that comes out is compared.
    const std::string longPath = "/tmp/" + std::string(300, 'p') + "/name.txt";
    const std::vector<FormatCase> cases = {
        {"files before text",
         [] {
             return FilesAndText({"/tmp/a b.txt", "/tmp/c.txt", "/tmp/d"});
         },
         {dtfText, dtfFiles},
         dtfFiles,
         "/tmp/a b.txt\r\n/tmp/c.txt\r\n/tmp/d",
         ""},
        {"files not accepted",
         [] {
             return FilesAndText({"/tmp/a b.txt", "/tmp/c.txt"});
         },
         {dtfText},
         dtfText,
         "/tmp/a b.txt\n/tmp/c.txt",
         ""},
        {"a long path is kept whole",
         [&] { return FilesAndText({QString::fromStdString(longPath)}); },
         {dtfFiles},
         dtfFiles,
         longPath,
         ""},
        {"link with its title",
         [] { return Link("https://example.org/a?b=1", "Home page", QString()); },
         {dtfURL, dtfText, dtfFiles},
         dtfURL,
         "https://example.org/a?b=1",
         "Home page"},
        {"link not accepted",
         [] { return Link("https://example.org/", "Home", QString()); },
         {dtfText, dtfFiles},
         dtfText,
         "https://example.org/",
         ""},
        {"title from the browser's own format",
         [] { return Link("http://example.org/x", QByteArray(), QStringLiteral("Grüße")); },
         {dtfURL},
         dtfURL,
         "http://example.org/x",
         "Grüße"},
        {"the bookmark's title comes first",
         [] { return Link("http://example.org/x", "First", QStringLiteral("Second")); },
         {dtfURL},
         dtfURL,
         "http://example.org/x",
         "First"},
        {"link without a title",
         [] { return Link("ftp://example.org/f", QByteArray(), QString()); },
         {dtfURL},
         dtfURL,
         "ftp://example.org/f",
         ""},
        {"a list naming a file and an address is a link",
         [] {
             // Both kinds are accepted, yet the web address decides: the comment line and the file
             // entry are passed over, and the text holds the address alone.
             auto data = std::make_unique<QMimeData>();
             data->setData("text/uri-list",
                           "# comment\r\nfile:///tmp/x\r\nhttps://example.org/\r\n");
             return data;
         },
         {dtfURL, dtfFiles},
         dtfURL,
         "https://example.org/",
         ""},
        {"files are no link",
         [] { return FilesAndText({"/tmp/a"}); },
         {dtfURL},
         std::nullopt,
         "",
         ""},
        {"HTML before text",
         [] {
             // Rich text is accepted as well but not offered, so the choice here is between HTML
             // and plain text.
             auto data = std::make_unique<QMimeData>();
             data->setData("text/html", "<b>bold</b>");
             data->setData("text/plain", "bold");
             return data;
         },
         {dtfIEHTML, dtfRichText, dtfText},
         dtfIEHTML,
         "<b>bold</b>",
         ""},
        {"rich text before text",
         [] {
             auto data = std::make_unique<QMimeData>();
             data->setData("application/rtf", "{\\rtf1 x}");
             data->setData("text/plain", "x");
             return data;
         },
         {dtfRichText, dtfText},
         dtfRichText,
         "{\\rtf1 x}",
         ""},
        {"text ends at its first NUL",
         [] {
             auto data = std::make_unique<QMimeData>();
             // The length is given because QByteArray would otherwise stop at the first NUL
             // itself. The 27 bytes are 18 of text, one NUL, 5 of "slack", two NULs and the
             // literal's own terminator; the expected text is the first 18.
             data->setData("text/plain", QByteArray("line one\r\nline two\0slack\0\0", 27));
             return data;
         },
         {dtfText},
         dtfText,
         "line one\r\nline two",
         ""},
        {"declared UTF-8 text",
         [] {
             auto data = std::make_unique<QMimeData>();
             // Plain text is offered under this name alone, with no bare "text/plain" beside it,
             // so the target has to know the name with its charset too.
             data->setData("text/plain;charset=utf-8", "Grüße");
             return data;
         },
         {dtfText},
         dtfText,
         "Grüße",
         ""},
        {"nothing accepted offered",
         [] {
             auto data = std::make_unique<QMimeData>();
             // Every kind in the table is accepted here, dtfCustom among them, and the drop is
             // still refused: a format the target has no text for does not become acceptable by
             // being custom.
             data->setData("image/png", "\x89PNG");
             return data;
         },
         {dtfURL, dtfIEHTML, dtfRichText, dtfText, dtfFiles, dtfCustom},
         std::nullopt,
         "",
         ""},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own target, since the dropped text and above all the title stay from
        // one drop to the next and would blur the cases.
        TZVTextTarget target(&form_);
        QWidget panel(&form_);
        target.SetAcceptorControl(&panel);
        target.SetAcceptTextFormats(c.accepted);
        std::vector<std::string> drops;
        target.OnDrop = [&](TZVTextTarget&, QWidget*, const std::string& text, int32_t, int32_t) {
            drops.push_back(text);
        };
        auto data = c.data();
        const DragOutcome outcome = DragAndDrop(&panel, *data, Qt::CopyAction | Qt::MoveAction);
        // The enter is accepted even when the drop will be refused. Qt sends no moves to a widget
        // that ignored the enter, so the target could not change its answer later; the refusal
        // shows in the move and the drop.
        EXPECT_TRUE(outcome.enterAccepted);
        if (!c.format) {
            EXPECT_FALSE(outcome.moveAccepted);
            EXPECT_FALSE(outcome.dropAccepted);
            EXPECT_TRUE(drops.empty());
            EXPECT_EQ(target.DroppedText(), "");
            continue;
        }
        EXPECT_TRUE(outcome.dropAccepted);
        // An ASSERT, because the next line reads drops[0]. It ends the whole test, so the cases
        // after a failing one do not run.
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0], c.text);
        EXPECT_EQ(target.DroppedFormat(), *c.format);
        EXPECT_EQ(target.DroppedText(), c.text);
        EXPECT_EQ(target.URLTitle(), c.title);
    }
}

TEST_F(TextTargetTest, DroppedFilesGiveOneLinePerFile) {
    target_.SetAcceptTextFormats({dtfFiles});
    // The middle name holds a blank and the last one letters outside ASCII: lines are split at
    // line ends alone, and each name must come back in one piece.
    auto data = FilesAndText({"/home/u/one.txt", "/home/u/two words.txt", "/home/u/Grüße"});
    DragAndDrop(&panel_, *data, Qt::CopyAction);
    EXPECT_EQ(
        target_.DroppedLines(),
        (std::vector<std::string>{"/home/u/one.txt", "/home/u/two words.txt", "/home/u/Grüße"}));
}

// The list as a file manager hands it over: each entry one name, its bytes as the file
// system has them, whatever it holds; an entry that is no absolute local path is refused.
TEST_F(TextTargetTest, DroppedFilesAreAListOfAbsolutePathsByTheirBytes) {
    target_.SetAcceptTextFormats({dtfFiles});
    // Names that break careless handling: a line feed, a carriage return with a tab, a leading
    // dash, and the byte E9, which is not valid UTF-8 by itself. FileUriList writes them
    // percent-encoded, so the line feed becomes %0A and does not end its entry.
    const std::vector<std::string> paths = {"/d/evil\n.secret", "/d/a\r\tb|c\\d", "/d/-rf",
                                            "/d/caf\xE9.txt"};
    QMimeData data;
    // After the good entries come a relative path, an empty line, a path on another host and one
    // with an encoded NUL. The expected list is exactly `paths`, so these are left out without
    // spoiling the rest of the drop.
    data.setData("text/uri-list", FileUriList(paths) +
                                      "file:relative.txt\r\n\r\nfile://otherhost/x\r\n"
                                      "file:///d/with%00nul\r\n");
    DragAndDrop(&panel_, data, Qt::CopyAction);
    EXPECT_EQ(target_.DroppedFiles(), paths);
    // The text differs from the file list in one byte: E9 is shown as the UTF-8 pair C3 A9. A file
    // must therefore be opened by its entry in DroppedFiles, as the name in the text does not
    // exist on disk in that form.
    EXPECT_EQ(target_.DroppedText(),
              "/d/evil\n.secret\r\n/d/a\r\tb|c\\d\r\n/d/-rf\r\n/d/caf\xC3\xA9.txt");

    // A later drop of text leaves no file list behind.
    target_.SetAcceptTextFormats({dtfText});
    QMimeData text;
    text.setText("words");
    DragAndDrop(&panel_, text, Qt::CopyAction);
    EXPECT_TRUE(target_.DroppedFiles().empty());
}

// Plain text that is not UTF-8 keeps every letter; NBSP and U+2028 stay as they came.
TEST_F(TextTargetTest, DroppedTextIsReadByTheTextRule) {
    target_.SetAcceptTextFormats({dtfText});
    QMimeData data;
    // The literal is split because a hex escape takes in every hex digit that follows: "\xA0b"
    // would be read as one escape. The lone E9 is expected as C3 A9, while the sequences that are
    // already valid UTF-8 stay unchanged in the same text.
    data.setData("text/plain",
                 "caf\xE9 a\xC2\xA0"
                 "b\xE2\x80\xA8"
                 "c");
    DragAndDrop(&panel_, data, Qt::CopyAction);
    EXPECT_EQ(target_.DroppedText(),
              "caf\xC3\xA9 a\xC2\xA0"
              "b\xE2\x80\xA8"
              "c");
}

// A drag that offers text but hands none over (a source that gave up, a text too large for
// the drag protocol) is told of after the drop; the handler is not called and the source
// keeps its data.
TEST_F(TextTargetTest, ATextThatNeverArrivedIsReportedNotDropped) {
    platform::ScriptedMessages messages;
    // The application instance is shared by all tests and `messages` is local to this one, so the
    // pointer has to be set back to nullptr before the test ends.
    platform::Application::Instance()->SetMessages(&messages);
    target_.SetAcceptTextFormats({dtfText});
    TextNeverHandedOver data;
    const DragOutcome outcome = DragAndDrop(&panel_, data, Qt::CopyAction | Qt::MoveAction);
    EXPECT_FALSE(outcome.dropAccepted);
    EXPECT_TRUE(events_.drops.empty());
    // The expectation is set after the drop and before the event loop turns, because the report
    // belongs to that turn: processEvents is what brings up the box.
    messages.ExpectError("The dropped text could not be read.");
    QApplication::processEvents();
    EXPECT_TRUE(messages.Done());
    platform::Application::Instance()->SetMessages(nullptr);
}

TEST_F(TextTargetTest, OnlyLinkDropsChangeTheTitle) {
    target_.SetAcceptTextFormats({dtfURL, dtfText});
    // The temporary that Link returns lives until the end of the full statement, so the mime data
    // stays valid for all three events. The drops then run in a fixed order: a titled link, a
    // text, and an untitled link.
    DragAndDrop(&panel_, *Link("https://example.org/", "Example", QString()), Qt::CopyAction);
    EXPECT_EQ(target_.URLTitle(), "Example");
    QMimeData text;
    text.setText("plain");
    DragAndDrop(&panel_, text, Qt::CopyAction);
    EXPECT_EQ(target_.DroppedFormat(), dtfText);
    EXPECT_EQ(target_.URLTitle(), "Example");
    // Neither title format is offered, and the old title must not survive: the title becomes empty
    // instead of staying "Example" as it did after the text drop.
    DragAndDrop(&panel_, *Link("https://example.org/b", QByteArray(), QString()), Qt::CopyAction);
    EXPECT_EQ(target_.URLTitle(), "");
}

// One row: the keys held, the actions the source allows, and the effect that must result, where
// deNone means that the drag is refused.
struct EffectCase {
    Qt::KeyboardModifiers keys;
    Qt::DropActions allowed;
    TDropEffect effect;
};

TEST_F(TextTargetTest, TheEffectFollowsKeysAndWhatTheSourceAllows) {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::DropActions copy = Qt::CopyAction, move = Qt::MoveAction, link = Qt::LinkAction;
    // Without keys the first allowed of copy, move and link is taken. Ctrl asks for copy, Shift
    // for move and both together for link, with no falling back: Shift over a source that allows
    // just copy gives deNone, not deCopy.
    const std::vector<EffectCase> cases = {
        {Qt::NoModifier, copy | move | link, TDropEffect::deCopy},
        {Qt::NoModifier, move | link, TDropEffect::deMove},
        {Qt::NoModifier, link, TDropEffect::deLink},
        {Qt::NoModifier, Qt::IgnoreAction, TDropEffect::deNone},
        {ctrl, copy | move, TDropEffect::deCopy},
        {shift, copy | move, TDropEffect::deMove},
        {shift, copy, TDropEffect::deNone},
        {ctrl | shift, copy | link, TDropEffect::deLink},
        {ctrl | shift, copy, TDropEffect::deNone},
        {ctrl, move, TDropEffect::deNone},
        // Keys other than Ctrl and Shift choose nothing.
        {Qt::AltModifier, move | copy, TDropEffect::deCopy},
    };
    // No accepted formats are set in this test, so it also relies on a new target taking plain
    // text by default.
    QMimeData data;
    data.setText("some text");
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "keys " << c.keys.toInt() << " allowed " << c.allowed.toInt());
        // The cases share target_ and its log, so the log is emptied first. Comparing with a
        // vector of one element then also proves that each handler ran exactly once.
        events_ = {};
        const DragOutcome outcome = DragAndDrop(&panel_, data, c.allowed, c.keys);
        EXPECT_EQ(events_.enters, std::vector<TDropEffect>{c.effect});
        EXPECT_EQ(events_.overs, std::vector<TDropEffect>{c.effect});
        EXPECT_TRUE(outcome.enterAccepted);
        // The enter and over handlers run for a refused drag too, with deNone as the effect, while
        // OnDrop is called just when there is an effect.
        const bool taken = c.effect != TDropEffect::deNone;
        EXPECT_EQ(outcome.moveAccepted, taken);
        EXPECT_EQ(outcome.moveAction, DropActionOf(c.effect));
        EXPECT_EQ(outcome.dropAccepted, taken);
        EXPECT_EQ(outcome.dropAction, DropActionOf(c.effect));
        EXPECT_EQ(events_.drops.size(), taken ? 1u : 0u);
    }
}

TEST_F(TextTargetTest, ARefusedDragIsStillReportedAndLeaves) {
    target_.SetAcceptTextFormats({dtfFiles});
    QMimeData data;
    data.setText("text only");
    // The events are sent by hand because the checks fall between them. Enter gives the target the
    // data object, and the test expects that very pointer back while the drag is on.
    QDragEnterEvent enter(QPoint(3, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&panel_, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(target_.CurrentDataObject(), &data);
    EXPECT_EQ(target_.OfferedTextFormats(), TDropTextFormats{dtfText});
    QDragMoveEvent move(QPoint(5, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&panel_, &move);
    EXPECT_FALSE(move.isAccepted());
    // Accepting the text now makes the same drag acceptable.
    target_.SetAcceptTextFormats({dtfFiles, dtfText});
    // The same event object is sent again, still marked as refused, so the acceptance has to come
    // from the target working out its answer anew on this move.
    QApplication::sendEvent(&panel_, &move);
    EXPECT_TRUE(move.isAccepted());
    QDragLeaveEvent leave;
    QApplication::sendEvent(&panel_, &leave);
    // Changing the accepted formats in mid-drag does not report a second enter; the new effect
    // reaches the handlers with the next move, so `overs` holds deNone and then deCopy.
    EXPECT_EQ(events_.enters, std::vector<TDropEffect>{TDropEffect::deNone});
    EXPECT_EQ(events_.overs, (std::vector<TDropEffect>{TDropEffect::deNone, TDropEffect::deCopy}));
    EXPECT_EQ(events_.leaves, 1);
    EXPECT_EQ(target_.CurrentDataObject(), nullptr);
    EXPECT_TRUE(target_.OfferedTextFormats().Empty());
    EXPECT_TRUE(events_.drops.empty());
}

TEST_F(TextTargetTest, TheKindsOfADragAreKnownWhileItIsOverTheWidget) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/f")});
    data.setText("/tmp/f");
    data.setData("application/x-other", "x");
    // An empty optional would show that the handler did not run at all, which an empty set of
    // formats could not tell apart from a drag offering nothing.
    std::optional<TDropTextFormats> seen;
    std::vector<std::string> names;
    target_.OnDragOver = [&](TZVTextTarget& sender, TDropEffect, int32_t, int32_t) {
        seen = sender.OfferedTextFormats();
        names = sender.OfferedFormatNames();
    };
    DragAndDrop(&panel_, data, Qt::CopyAction);
    // A file URL counts as dtfFiles and not as dtfURL, and the format without a kind of its own
    // shows up as dtfCustom. The names keep the order in which the data was set.
    EXPECT_EQ(seen, (TDropTextFormats{dtfFiles, dtfText, dtfCustom}));
    EXPECT_EQ(names,
              (std::vector<std::string>{"text/uri-list", "text/plain", "application/x-other"}));
    EXPECT_EQ(target_.CurrentDataObject(), nullptr);
}

TEST_F(TextTargetTest, AScrollingWidgetTakesDropsOnItsViewportInViewportPositions) {
    QPlainTextEdit editor(&form_);
    editor.resize(200, 100);
    editor.setPlainText("before");
    target_.SetAcceptorControl(&editor);
    target_.SetAcceptTextFormats({dtfText});
    QMimeData data;
    data.setText("dropped");
    // The events go to the viewport although the target was given the editor, because a scroll
    // area receives its drags there. The point (7, 9) differs from the helper's default, so a
    // position that was shifted or left out would show.
    const DragOutcome outcome = DragAndDrop(editor.viewport(), data, Qt::CopyAction, {}, {7, 9});
    EXPECT_TRUE(outcome.dropAccepted);
    EXPECT_EQ(events_.drops, std::vector<std::string>{"dropped"});
    EXPECT_EQ(events_.lastDropAt, QPoint(7, 9));
    // The editor's own drop handling stays out of it.
    EXPECT_EQ(editor.toPlainText(), "before");

    // Let go: the editor inserts dropped text itself again.
    target_.SetAcceptorControl(nullptr);
    DragAndDrop(editor.viewport(), data, Qt::CopyAction);
    // The count stays at one from the first drop, so the target no longer hears of drags on the
    // editor it let go.
    EXPECT_EQ(events_.drops.size(), 1u);
    EXPECT_TRUE(editor.toPlainText().contains("dropped"));
}

TEST_F(TextTargetTest, LettingGoRestoresTheWidget) {
    QWidget other(&form_);
    // SetUp already attached target_ to panel_, which is why one widget accepts drops and the
    // other does not. The checks below mean nothing unless this holds, hence ASSERT.
    ASSERT_TRUE(panel_.acceptDrops());
    ASSERT_FALSE(other.acceptDrops());
    target_.SetAcceptorControl(&other);
    EXPECT_EQ(target_.AcceptorControl(), &other);
    EXPECT_FALSE(panel_.acceptDrops());
    EXPECT_TRUE(other.acceptDrops());
    QMimeData data;
    data.setText("x");
    EXPECT_FALSE(DragAndDrop(&panel_, data, Qt::CopyAction).enterAccepted);
    EXPECT_TRUE(DragAndDrop(&other, data, Qt::CopyAction).dropAccepted);

    {
        TZVTextTarget second(&form_);
        // A widget that another target of the same owner holds is not taken.
        second.SetAcceptorControl(&other);
        // The refused request leaves `second` without a widget and target_ still holding `other`.
        // panel_ was let go above, so it can be taken next.
        EXPECT_EQ(second.AcceptorControl(), nullptr);
        second.SetAcceptorControl(&panel_);
        EXPECT_EQ(second.AcceptorControl(), &panel_);
    }
    // Destroying a target lets go of its widget.
    EXPECT_FALSE(panel_.acceptDrops());
    EXPECT_FALSE(DragAndDrop(&panel_, data, Qt::CopyAction).enterAccepted);

    // A widget that goes first leaves the target with none.
    auto* doomed = new QWidget(&form_);
    TZVTextTarget onDoomed(&form_);
    onDoomed.SetAcceptorControl(doomed);
    delete doomed;
    EXPECT_EQ(onDoomed.AcceptorControl(), nullptr);
    onDoomed.SetAcceptorControl(&panel_);
    EXPECT_EQ(onDoomed.AcceptorControl(), &panel_);
}

TEST_F(TextTargetTest, AFailingDropHandlerIsReportedAfterTheDrop) {
    platform::ScriptedMessages messages;
    platform::Application::Instance()->SetMessages(&messages);
    target_.OnDrop = [&](TZVTextTarget&, QWidget*, const std::string&, int32_t, int32_t) {
        // Qt does not support exceptions that pass through its event delivery, so the target has
        // to catch this within the drop. The exception's text is what the user is later shown.
        throw std::runtime_error("Could not store the drop");
    };
    QMimeData data;
    data.setText("x");
    const DragOutcome outcome = DragAndDrop(&panel_, data, Qt::CopyAction | Qt::MoveAction);
    // The drop counts as not taken, so a moving source keeps its data; the box is not shown
    // inside the drop.
    EXPECT_FALSE(outcome.dropAccepted);
    EXPECT_EQ(outcome.dropAction, Qt::IgnoreAction);
    EXPECT_TRUE(messages.Shown().empty());
    messages.ExpectError("Could not store the drop");
    QApplication::processEvents();
    EXPECT_TRUE(messages.Done());
    platform::Application::Instance()->SetMessages(nullptr);
}

TEST_F(TextTargetTest, AFailingDragOverHandlerIsReportedOncePerDrag) {
    platform::ScriptedMessages messages;
    platform::Application::Instance()->SetMessages(&messages);
    target_.OnDragOver = [&](TZVTextTarget&, TDropEffect, int32_t, int32_t) {
        throw std::runtime_error("No caret there");
    };
    QMimeData data;
    data.setText("x");
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&panel_, &enter);
    // Each of the three moves makes the handler throw, and each is still accepted: a failing over
    // handler does not refuse the drag, unlike a failing drop handler.
    for (int i = 0; i < 3; ++i) {
        QDragMoveEvent move(QPoint(1, 1 + i), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&panel_, &move);
        EXPECT_TRUE(move.isAccepted());
    }
    QDropEvent drop(QPointF(1, 3), Qt::CopyAction, &data, Qt::NoButton, {});
    QApplication::sendEvent(&panel_, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // One expected message stands for three throws. Moves come in quick succession, and a box for
    // each would bury the user.
    messages.ExpectError("No caret there");
    QApplication::processEvents();
    EXPECT_TRUE(messages.Done());
    platform::Application::Instance()->SetMessages(nullptr);
}

}  // namespace
}  // namespace desktop
