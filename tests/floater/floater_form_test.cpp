/*
 * Drives the floater's main window and checks its place, size, page, hints, tree and settings
 * file. Tests that need stored settings or categories write those files before Start(), which
 * reads them, and then act through menu actions, sent events or direct calls. close() writes the
 * settings back, so the file is examined only after it. A test that starts twice resets importer_
 * and form_ in between, so the second window knows only what is on disk. Expected messages are
 * announced to messages_ before the step that raises them.
 */
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include "../fileio/fault_injection_env.h"
#include "common/ini_file.h"
#include "fileio/replace_file.h"
#include "floater/settings/popup_settings.h"
#include "floater_fixture.h"

namespace {

using floater_testing::FloaterTest;

// The whole primary screen, not the part that panels leave free: the tests below expect windows to
// be limited by this size.
QSize ScreenSize() {
    return QGuiApplication::primaryScreen()->geometry().size();
}

// The test writes no settings of its own, so the values checked right after Start() are the
// defaults.
TEST_F(FloaterTest, FirstStartShowsTheFaceTopLeftOnTopAndClosingWritesThePopupSection) {
    TFloaterForm& form = Start();
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    EXPECT_EQ(form.size(), QSize(130, 100));
    EXPECT_EQ(form.PageIndex(), floater::kFacePage);
    EXPECT_TRUE(form.AlwaysOnTopChecked());
    EXPECT_TRUE(form.KTop1().KTop());
    EXPECT_TRUE(platform::Application::Instance()->ShowHints());

    // The face is showing, so closing must store its place in both pairs: move(30, 40) gives left
    // and veskLeft 30, top and veskTop 40. The other fields of expected keep the defaults of
    // PopupSettings, so a key written with any other value fails the comparison too.
    form.move(30, 40);
    form.close();
    EXPECT_EQ(closed_, 1);
    const common::IniFile ini(SettingsFile());
    floater::PopupSettings expected;
    expected.top = 40;
    expected.left = 30;
    expected.veskTop = 40;
    expected.veskLeft = 30;
    EXPECT_EQ(floater::ReadPopupSettings(ini), expected);
    // One section, whatever spelling each key was written under.
    EXPECT_EQ(ini.ReadSection("POPUP").size(), 10u);
}

// Showing reads the settings file once; closing puts the whole section in one replace of
// the file, so that a crash leaves it all old or all new. What the organizer wrote meanwhile
// stays, and its hint switch is followed but never written.
TEST_F(FloaterTest, ShowingReadsTheSettingsFileOnceAndClosingReplacesItOnce) {
    fileio::FaultInjectionEnv env;
    // Set before Start(), so that the form's file access goes through env and its opens can be
    // counted.
    fileEnv_ = &env;
    WriteFile(SettingsFile(),
              "[Popup]\r\nTop=70\r\nLeft=80\r\nVeskWidth=150\r\nView=0\r\n"
              "[Defaults]\r\nShowHints=0\r\n");
    int settingsReplaces = 0;
    // A replace shows as the rename of a temporary file. Matching the prefix that belongs to the
    // settings file keeps renames of other files out of the count.
    env.SetHook([&](const std::string& call, const std::string& path) {
        if (call == "rename" && path.starts_with(fileio::ReplaceTempPrefix(SettingsFile())))
            ++settingsReplaces;
    });

    TFloaterForm& form = Start();
    EXPECT_EQ(env.OpensOf(SettingsFile()), 1);
    EXPECT_EQ(form.pos(), QPoint(80, 70));
    EXPECT_EQ(form.PageIndex(), floater::kTreePage);
    EXPECT_FALSE(platform::Application::Instance()->ShowHints());
    EXPECT_EQ(settingsReplaces, 0);

    // Plays the organizer writing between the start and the close. The count goes back to 0
    // afterwards, so that only replaces made by the move and the close are left in it.
    common::IniFile(SettingsFile()).WriteString("Fonts", "Name", "Courier");
    settingsReplaces = 0;
    form.move(30, 40);
    form.close();

    EXPECT_EQ(settingsReplaces, 1);
    const common::IniFile ini(SettingsFile());
    const floater::PopupSettings written = floater::ReadPopupSettings(ini);
    EXPECT_EQ(written.top, 40);
    EXPECT_EQ(written.veskLeft, 30);
    // VeskWidth and View were read from the file and not changed since, so the close has to carry
    // them over: 150 and, for View=0, the tree page.
    EXPECT_EQ(written.veskWidth, 150);
    EXPECT_EQ(written.view, floater::kTreePage);
    EXPECT_EQ(ini.ReadString("Fonts", "Name", ""), "Courier");
    // ReadSection gives the key names, so a list of one proves that the close added nothing to the
    // organizer's section.
    EXPECT_EQ(ini.ReadSection("Defaults"), std::vector<std::string>{"ShowHints"});
    EXPECT_EQ(ini.ReadString("Defaults", "ShowHints", ""), "0");
    // The hook refers to the local counter, so it is taken out before the form is destroyed and
    // the locals go.
    env.SetHook(nullptr);
    form_.reset();  // before the file system it goes through
}

TEST_F(FloaterTest, StoredSettingsAreAppliedAndAnOddViewShowsTheFace) {
    // View=7 names no page, so the face is shown. Every other value differs from the first-start
    // defaults, so a setting that was skipped would show up below.
    WriteFile(SettingsFile(),
              "[Popup]\r\nTop=50\r\nLeft=60\r\nWidth=170\r\nHeight=150\r\nAlwaysOnTop=0\r\n"
              "View=7\r\n[Defaults]\r\nShowHints=0\r\n");
    TFloaterForm& form = Start();
    EXPECT_EQ(form.pos(), QPoint(60, 50));
    EXPECT_EQ(form.size(), QSize(170, 150));
    EXPECT_EQ(form.PageIndex(), floater::kFacePage);
    EXPECT_FALSE(form.AlwaysOnTopChecked());
    EXPECT_FALSE(form.KTop1().KTop());
    EXPECT_FALSE(platform::Application::Instance()->ShowHints());
    // One trigger must switch the menu's check mark and the window's own state together, starting
    // from the off state just loaded.
    form.PopupMenu2().findChild<QAction*>("Alwaysontop")->trigger();
    EXPECT_TRUE(form.AlwaysOnTopChecked());
    EXPECT_TRUE(form.KTop1().KTop());
    // The hint switch sits on the application object and not on the form, so it is put back after
    // the file turned it off.
    platform::Application::Instance()->SetShowHints(true);
}

// Stored sizes are kept between the window's minimum and the screen: a window of 0 x 0 would
// never be mapped, one of 1 x 1 never found.
TEST_F(FloaterTest, StoredSizesAreKeptBetweenTheMinimumAndTheScreen) {
    const QSize screen = ScreenSize();
    // 0, -20 and 1 lie below the minimum and must come out as minimumSize(); 10000 lies above the
    // screen and must come out as the screen's size.
    for (int stored : {0, -20, 1, 10000}) {
        WriteFile(SettingsFile(), "[Popup]\r\nWidth=" + std::to_string(stored) +
                                      "\r\nHeight=" + std::to_string(stored) + "\r\n");
        TFloaterForm& form = Start();
        const QSize least = form.minimumSize();
        // The minimum has to be more than the two borders together, or nothing would be left
        // between them.
        EXPECT_GT(least.width(), 2 * TFloaterForm::kBorder) << stored;
        EXPECT_GT(least.height(), 2 * TFloaterForm::kBorder) << stored;
        const QSize expected = stored > 1000 ? screen : least;
        EXPECT_EQ(form.size(), expected) << stored;
        // A size set from outside takes the minimum back.
        form.resize(1, 1);
        // QTRY_COMPARE keeps the event loop running, as the minimum may be restored only after
        // resize() has returned.
        QTRY_COMPARE(form.size(), least);
        form.close();
        // Both windows of this round go before the next Start(). What close() has just written
        // does not matter, because the next round writes the file afresh.
        importer_.reset();
        form_.reset();
    }
}

// At the default size and at the smallest, each spot and button of the right-hand column is
// whole and covers no other, and so is each word of the face; the face's hint is not drawn in the
// face's yellow.
TEST_F(FloaterTest, TheColumnIsWholeAtEverySizeAndTheHintReadable) {
    TFloaterForm& form = Start();
    for (const QSize size : {QSize(130, 100), form.minimumSize()}) {
        form.resize(size);
        // Lets pending resize and layout events run before the children are measured.
        QApplication::processEvents();
        std::vector<QRect> parts;
        for (const char* name : {"Image1", "Image3", "BitBtn1", "BitBtn2"}) {
            const auto* part = form.findChild<QWidget*>(name);
            ASSERT_NE(part, nullptr) << name;
            // Mapped into the form's coordinates, so that parts with different parents can be
            // compared with each other and with the form.
            const QRect shown(part->mapTo(&form, QPoint(0, 0)), part->size());
            EXPECT_TRUE(form.rect().contains(shown)) << name << " at " << size.width();
            if (const auto* label = qobject_cast<const QLabel*>(part)) {
                EXPECT_GE(label->contentsRect().width(),
                          label->fontMetrics().horizontalAdvance(label->text()))
                    << name;
            }
            // Each part is compared with those before it, which covers every pair once: 0 + 1 + 2
            // + 3 = 6 pairs for the four names.
            for (const QRect& other : parts) {
                EXPECT_FALSE(shown.intersects(other)) << name << " at " << size.width();
            }
            parts.push_back(shown);
        }
        // The face's words, in its bold letters, each whole, and all of them in its height.
        const auto* face = form.findChild<QLabel*>("Image2");
        QFont bold = face->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        for (const char* word : {"Corrim", "Vesk", "drop", "here"}) {
            EXPECT_GE(face->contentsRect().width(), metrics.horizontalAdvance(word))
                << word << " at " << size.width();
        }
        // heightForWidth is the height the wrapped text needs at the present width, and it grows
        // when a narrower label breaks the words over more lines.
        EXPECT_GE(face->contentsRect().height(), face->heightForWidth(face->width()))
            << "at " << size.width();
    }
    auto* face = form.findChild<QLabel*>("Image2");
    QToolTip::showText(face->mapToGlobal(QPoint(5, 5)), face->toolTip(), face);
    QWidget* tip = nullptr;
    // Qt shows tooltips in a private top-level widget, which can be found only by its class name
    // QTipLabel. The lambda gives null until a visible one exists, and QTRY_VERIFY asks again
    // until then.
    QTRY_VERIFY((tip = [] {
                    for (QWidget* w : QApplication::topLevelWidgets()) {
                        if (w->inherits("QTipLabel") && w->isVisible()) return w;
                    }
                    return static_cast<QWidget*>(nullptr);
                }()) != nullptr);
    // The tip is shown for the face, so a style sheet set there could reach it and color its text.
    // The text must differ from the face's yellow and also from the tip's own background.
    EXPECT_NE(tip->palette().color(tip->foregroundRole()), QColor(255, 204, 0));
    EXPECT_NE(tip->palette().color(tip->foregroundRole()),
              tip->palette().color(tip->backgroundRole()));
    QToolTip::hideText();
}

TEST_F(FloaterTest, TheTreeIsClampedOntoTheScreenAndTheFaceComesBackWhereItWas) {
    TFloaterForm& form = Start();
    const QSize screen = ScreenSize();
    struct Case {
        QPoint facePos;
        QSize faceClient;
        QPoint treePos;
        QSize treeClient;
    };
    // In the first case the corner at (-50, -20) is pulled to (0, 0) and 100 x 80 grows to 200 x
    // 200. In the second the size is large enough, and the tree moves left and up until 250 x 300
    // ends at the screen's edges. The third already fits and is above 200 both ways, so nothing
    // changes.
    const Case cases[] = {
        {{-50, -20}, {100, 80}, {0, 0}, {200, 200}},
        {{screen.width() - 50, screen.height() - 30},
         {250, 300},
         {screen.width() - 250, screen.height() - 300},
         {250, 300}},
        {{10, 20}, {220, 210}, {10, 20}, {220, 210}},
    };
    // All cases share one form, and each ends back on the face page, from which the next one has
    // to start.
    for (const Case& c : cases) {
        form.move(c.facePos);
        form.SetClientSize(c.faceClient);
        form.PopupMenu2().findChild<QAction*>("ToggleFloater1")->trigger();
        EXPECT_EQ(form.PageIndex(), floater::kTreePage);
        EXPECT_EQ(form.pos(), c.treePos);
        EXPECT_EQ(form.ClientSize(), c.treeClient);
        // Wherever the tree went meanwhile, the face returns to its own place and size.
        form.move(5, 5);
        form.ToggleFloater1Click();
        EXPECT_EQ(form.PageIndex(), floater::kFacePage);
        EXPECT_EQ(form.pos(), c.facePos);
        EXPECT_EQ(form.ClientSize(), c.faceClient);
    }
}

// The face's size outlives the restart, its place does not. The face stood at (10, 10) with 120 x
// 90, the tree was closed at (300, 200), and so the second window's face appears at (300, 200)
// with 120 x 90.
TEST_F(FloaterTest, ClosedShowingTheTreeComesBackAsTheTreeAndTheFaceWhereTheTreeStood) {
    TFloaterForm& first = Start();
    first.move(10, 10);
    first.SetClientSize({120, 90});
    first.ToggleFloater1Click();
    first.move(300, 200);
    first.close();
    importer_.reset();
    form_.reset();

    TFloaterForm& second = Start();
    EXPECT_EQ(second.PageIndex(), floater::kTreePage);
    EXPECT_EQ(second.pos(), QPoint(300, 200));
    second.ToggleFloater1Click();
    EXPECT_EQ(second.pos(), QPoint(300, 200));
    EXPECT_EQ(second.ClientSize(), QSize(120, 90));
}

TEST_F(FloaterTest, ABadTreeFileIsReportedAndTheSettingsAreStillRead) {
    // Each leading blank is one level. "Deep" has two blanks right below "Work", which has none,
    // so it skips a level and the file is refused at that line.
    WriteFile(DataFolder() + "corrim.tre", "Work\r\n  Deep\r\n");
    WriteFile(SettingsFile(), "[Popup]\r\nTop=70\r\nLeft=80\r\nAlwaysOnTop=0\r\n");
    messages_.ExpectError("Invalid tree view format");
    TFloaterForm& form = Start();
    Settle();
    EXPECT_EQ(form.pos(), QPoint(80, 70));
    EXPECT_FALSE(form.AlwaysOnTopChecked());
    // The categories before the bad line stay, none newly selected.
    ASSERT_EQ(form.TreeView1().topLevelItemCount(), 1);
    EXPECT_EQ(form.SelectedCategory(), nullptr);
    form.close();
    // The window was not moved, so 70 must survive the close. Had the bad tree kept the settings
    // from being read, the close would have written another place over it.
    EXPECT_EQ(floater::ReadPopupSettings(common::IniFile(SettingsFile())).top, 70);
}

TEST_F(FloaterTest, ReloadingTheTreeSelectsItsFirstCategory) {
    // The single blank makes "Old" a child of "Work", which leaves two top-level categories,
    // "Work" and "Home".
    WriteFile(DataFolder() + "corrim.tre", "Work\r\n Old\r\nHome\r\n");
    TFloaterForm& form = Start();
    ASSERT_EQ(form.TreeView1().topLevelItemCount(), 2);
    EXPECT_EQ(form.SelectedCategory(), form.TreeView1().topLevelItem(0));
    WriteFile(DataFolder() + "corrim.tre", "Inbox\r\n");
    form.TreeView1().setFocus();
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // sendEvent returns only after the key has been handled, so the reloaded tree can be checked
    // at once. Item pointers taken before this point must not be used after it.
    QApplication::sendEvent(&form.TreeView1(), &f5);
    ASSERT_EQ(form.TreeView1().topLevelItemCount(), 1);
    EXPECT_EQ(form.SelectedCategory()->text(0), "Inbox");
}

// Sends one mouse event straight to the target. The global point is given and the local one worked
// out at the time of the call, because the window moves under the mouse during a drag. button is
// the one that caused the event, held those still down after it: a press names its button in both,
// a move has no button, a release has nothing held.
void Mouse(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button,
           Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST_F(FloaterTest, TheLeftButtonMovesTheWindowByItsSurfacesOtherButtonsDoNot) {
    TFloaterForm& form = Start();
    form.move(100, 100);
    for (const char* surface : {"Panel2", "Image2", "Image1"}) {
        QWidget* widget = form.findChild<QWidget*>(surface);
        const QPoint from = widget->mapToGlobal(QPoint(3, 3));
        const QPoint start = form.pos();
        Mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // The two moves are offsets from the press, not from each other: (10, 5) and then (25, -5)
        // must end at start + (25, -5). A window that added them up would end at (35, 0).
        Mouse(widget, QEvent::MouseMove, from + QPoint(10, 5), Qt::NoButton, Qt::LeftButton);
        Mouse(widget, QEvent::MouseMove, from + QPoint(25, -5), Qt::NoButton, Qt::LeftButton);
        Mouse(widget, QEvent::MouseButtonRelease, from + QPoint(25, -5), Qt::LeftButton,
              Qt::NoButton);
        EXPECT_EQ(form.pos(), start + QPoint(25, -5)) << surface;
        // After the release, moving the mouse moves nothing.
        Mouse(widget, QEvent::MouseMove, from + QPoint(60, 60), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(form.pos(), start + QPoint(25, -5)) << surface;
    }
    QWidget* panel = form.findChild<QWidget*>("Panel2");
    const QPoint from = panel->mapToGlobal(QPoint(3, 3));
    const QPoint start = form.pos();
    // The same drag with the right button, 30 pixels each way, has to leave the window where it
    // is.
    Mouse(panel, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    Mouse(panel, QEvent::MouseMove, from + QPoint(30, 30), Qt::NoButton, Qt::RightButton);
    Mouse(panel, QEvent::MouseButtonRelease, from, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(form.pos(), start);
}

TEST_F(FloaterTest, OpeningTheOrganizerThatIsMissingIsReported) {
    TFloaterForm& form = Start();
    messages_.ExpectInform("Error launching Corrim Vesk Organizer!");
    form.PopupMenu2().findChild<QAction*>("OpenCorrimVesk1")->trigger();
}

}  // namespace
