// The main window's menus, switches and program starts: what the pop-up menus hold, the File
// menu's sibling program, the launch errors, Show Hints written at once,
// the about box, the tray and the hot keys on a desktop without them.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "../organizer_fixture.h"

namespace organizer_testing {
namespace {

std::string Captions(const QMenu& menu) {
    std::string out;
    for (const QAction* action : menu.actions()) {
        if (!out.empty()) out += "|";
        out += action->isSeparator() ? "-" : action->text().toStdString();
    }
    return out;
}

class CommandsMenusTest : public OrganizerTest {
  protected:
    QAction& Item(const char* name) { return *Find<QAction>(name); }
    QMenu& Menu(const char* name) { return *Find<QMenu>(name); }
    std::string ProgramDir() const { return dir_.File("program") + "/"; }
    // A program in the program folder that leaves a mark in its working folder.
    void InstallProgram(const std::string& name) {
        std::filesystem::create_directories(ProgramDir());
        const std::string path = ProgramDir() + name;
        WriteFile(path, "#!/bin/sh\ntouch started-" + name + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
};

TEST_F(CommandsMenusTest, PopupMenusHoldTheirItemsInOrder) {
    MakeForm();
    EXPECT_EQ(Captions(Menu("DocumentPopup")),
              "&New Document...|Save Document As...|Import Document...|Rename Document...|"
              "Delete Document...|Merge Selected...|-|Send to|Set Reminder...|Clear Reminder|-|"
              "Import Whois...");
    EXPECT_EQ(Captions(Menu("SendToPop")), "MAPI &E-mail to...|Internal E-Mail to...");
    EXPECT_EQ(Captions(Menu("CategoryPopup")),
              "New Base Category...|New SubCategory...|-|New Document...|Import Document...|"
              "Insert Template|-|Delete Category...|Rename Category...");
    EXPECT_EQ(Captions(Menu("MemoPopup")),
              "Add To URL List|Cut|Copy|Paste|Delete|Select All|-|Make Template Field|-|"
              "Spell Check|Find...|-|Insert Hot Link to File...|Insert Date|Insert Time|"
              "Insert Date/Time");
    EXPECT_EQ(Captions(Menu("NewCatPopup")), "New Base Category...|New SubCategory...");
    EXPECT_EQ(Captions(Menu("TrayPopup")), "URL List|Restore|Paste New Document...|Exit");
    EXPECT_EQ(Captions(Menu("GutterPop")), "Clear Bookmarks");
}

TEST_F(CommandsMenusTest, TheSiblingProgramIsOfferedOnlyWhenItIsInstalled) {
    Start();
    emit Menu("File1").aboutToShow();
    EXPECT_FALSE(Item("LaunchPontrel").isVisible());
    // Nothing to start: no box either.
    Item("LaunchPontrel").trigger();

    InstallProgram("pontrel");
    emit Menu("File1").aboutToShow();
    EXPECT_TRUE(Item("LaunchPontrel").isVisible());
    Item("LaunchPontrel").trigger();
    const std::string mark = ProgramDir() + "started-pontrel";
    for (int i = 0; i < 100 && !std::filesystem::exists(mark); ++i) QThread::msleep(20);
    EXPECT_TRUE(std::filesystem::exists(mark)) << "not started in the program folder";
}

TEST_F(CommandsMenusTest, AProgramThatCannotStartIsReported) {
    Start();
    messages_.ExpectInform("Error launching floater!");
    Item("LaunchFloater1").trigger();
    EXPECT_TRUE(messages_.Done());

    // A file that is no program fails the same way.
    std::filesystem::create_directories(ProgramDir());
    WriteFile(ProgramDir() + "floater", "not a program");
    messages_.ExpectInform("Error launching floater!");
    Item("LaunchFloater1").trigger();
    EXPECT_TRUE(messages_.Done());
}

TEST_F(CommandsMenusTest, AMissingHelpPageIsReported) {
    Start();
    platform::Application& app = *platform::Application::Instance();
    const std::string before = app.HelpFile();
    app.SetHelpFile("corrim.html");
    messages_.ExpectInform("Error launching corrim.html!");
    Item("Contents1").trigger();
    app.SetHelpFile(before);
    EXPECT_TRUE(messages_.Done());
}

TEST_F(CommandsMenusTest, ShowHintsIsWrittenAtOnce) {
    WriteFile(SettingsFile(), "[Defaults]\r\nShowHints=1\r\n");
    Start();
    ASSERT_TRUE(Item("ShowHints1").isChecked());
    EXPECT_TRUE(platform::Application::Instance()->ShowHints());

    Item("ShowHints1").trigger();
    EXPECT_FALSE(Item("ShowHints1").isChecked());
    EXPECT_FALSE(platform::Application::Instance()->ShowHints());
    EXPECT_NE(ReadFile(SettingsFile()).find("ShowHints=0"), std::string::npos)
        << ReadFile(SettingsFile());

    Item("ShowHints1").trigger();
    EXPECT_NE(ReadFile(SettingsFile()).find("ShowHints=1"), std::string::npos);
}

TEST_F(CommandsMenusTest, AboutBoxShowsTheProductAndIsFreedWhenClosed) {
    Start();
    std::string caption, product, version, ok;
    bool fits = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle().toStdString();
        product = box->findChild<QLabel*>("ProductName")->text().toStdString();
        version = box->findChild<QLabel*>("Version")->text().toStdString();
        auto* button = box->findChild<QPushButton*>("OKButton");
        ok = button->text().toStdString();
        const QWidget* panel = box->findChild<QWidget*>("Panel1");
        fits = box->width() == panel->geometry().right() + 1 + 4 &&
               box->height() == button->geometry().bottom() + 1 + 4;
        button->click();
    });
    Item("About1").trigger();

    EXPECT_EQ(caption, "About Box");
    EXPECT_EQ(product, "Corrim Vesk Organizer");
    EXPECT_EQ(version, "Version: 1.11(32 bit)");
    EXPECT_EQ(ok, "&OK");  // the string table's text, with its Alt letter
    EXPECT_TRUE(fits);
    EXPECT_EQ(form_->findChild<QDialog*>("AboutBox"), nullptr);
}

// Without a tray (the offscreen platform has none) the window is minimised, never hidden, so it
// stays reachable; a hot key or the tray's Restore brings it back either way.
TEST_F(CommandsMenusTest, MinimizeToTrayWithoutATrayMinimisesAndRestoreBringsItBack) {
    Start();
    Item("SendToTray1").trigger();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_TRUE(form_->isMinimized());
    Item("RestorePop").trigger();
    EXPECT_FALSE(form_->isMinimized());

    form_->hide();
    form_->HotKeysArea().WMHotKey(1);
    EXPECT_TRUE(form_->isVisible());
    EXPECT_FALSE(form_->isMinimized());
}

// The tray icon's menu offers "Paste New Document..." only while the clipboard holds text,
// whether it is opened by a right-click or by a click.
TEST_F(CommandsMenusTest, TrayMenuOffersPasteNewDocumentOnlyWithTextInTheClipboard) {
    Start();
    QSystemTrayIcon& icon = *Find<QSystemTrayIcon>("TrayIcon");
    QAction& paste = Item("PasteNewDocumentPop");
    QMenu& menu = Menu("TrayPopup");
    struct Case {
        const char* clipboard;
        QSystemTrayIcon::ActivationReason reason;
        bool offered;
    };
    for (const Case& c : {Case{"", QSystemTrayIcon::Context, false},
                          Case{"Some text", QSystemTrayIcon::Context, true},
                          Case{"", QSystemTrayIcon::Trigger, false},
                          Case{"Some text", QSystemTrayIcon::Trigger, true}}) {
        SCOPED_TRACE(std::string(c.clipboard) +
                     (c.reason == QSystemTrayIcon::Trigger ? " click" : " right-click"));
        QApplication::clipboard()->setText(c.clipboard);
        paste.setEnabled(!c.offered);
        emit icon.activated(c.reason);
        // A click waits to learn that no second click follows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
        EXPECT_EQ(paste.isEnabled(), c.offered);
        menu.hide();
    }
}

// A desktop without global hot keys shows no box per key; setting one up again works as well.
TEST_F(CommandsMenusTest, HotKeysOnADesktopWithoutThemShowNoBox) {
    Start();
    form_->HotKeysArea().SetUpHotKey(true, false, true, "F9", 1);
    form_->HotKeysArea().SetUpHotKey(true, true, true, "F13", 2);
    EXPECT_TRUE(messages_.Shown().empty());
}

}  // namespace
}  // namespace organizer_testing
