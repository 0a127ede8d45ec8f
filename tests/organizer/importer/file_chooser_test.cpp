// The Import Document chooser as a user works it: "~" typed for the home folder, hidden files
// shown with the box or Ctrl+H, "Look in" showing the folder without ".." steps, every name on
// one row with its control characters visible, and a folder that cannot be read named with
// the cause.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "../../fileio/fault_injection_env.h"
#include "../modal_script.h"
#include "../organizer_fixture.h"
#include "organizer/file_chooser_form.h"

namespace {

using namespace organizer_testing;

// HOME set for one test.
class HomeFolder {
  public:
    explicit HomeFolder(const std::string& home) {
        if (const char* old = std::getenv("HOME")) old_ = old;
        ::setenv("HOME", home.c_str(), 1);
    }
    ~HomeFolder() {
        if (old_) {
            ::setenv("HOME", old_->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }

  private:
    std::optional<std::string> old_;
};

TEST(ChooserPathsTest, HomeIsExpandedAsAShellDoes) {
    HomeFolder home("/home/me");
    const struct {
        const char* typed;
        const char* expanded;
    } cases[] = {
        {"~", "/home/me"},
        {"~/", "/home/me/"},
        {"~/imp/a.txt", "/home/me/imp/a.txt"},
        {"~root", "/root"},
        {"~root/x", "/root/x"},
        {"~no-such-user-here/x", "~no-such-user-here/x"},
        {"a~/b", "a~/b"},
        {"/abs/~", "/abs/~"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandHome(c.typed), c.expanded) << c.typed;
}

TEST(ChooserPathsTest, FolderIsShownWithoutDotSteps) {
    TempDir dir;
    const std::string root = dir.path();
    std::filesystem::create_directories(root + "/fixB");
    std::filesystem::create_directories(root + "/imp");
    std::filesystem::create_directories(root + "/deep/sub");
    std::filesystem::create_directory_symlink(root + "/deep/sub", root + "/hop");
    std::filesystem::create_directories(root + "/deep/there");
    EXPECT_EQ(NormalFolder(root + "/fixB/../imp"), root + "/imp");
    EXPECT_EQ(NormalFolder(root + "/./imp/"), root + "/imp");
    EXPECT_EQ(NormalFolder(root + "/hop"), root + "/hop");  // a link's own name is kept
    // ".." after a link leads to the parent of its target, and the shown folder says so.
    const std::string real = std::filesystem::canonical(root + "/deep/there").string();
    EXPECT_EQ(NormalFolder(root + "/hop/../there"), real);
    EXPECT_EQ(NormalFolder("/"), "/");
}

class FileChooserTest : public OrganizerTest {
  protected:
    FileChooserTest() {
        folder_ = dir_.File("files");
        std::filesystem::create_directories(folder_);
    }
    QTreeWidget& List(TFileChooserForm& chooser) {
        return *chooser.findChild<QTreeWidget*>("fileList");
    }
    QLineEdit& NameField(QWidget& chooser) {
        return *chooser.findChild<QLineEdit*>("fileNameEdit");
    }
    QLineEdit& LookIn(QWidget& chooser) { return *chooser.findChild<QLineEdit*>("folderEdit"); }
    std::vector<QString> Rows(TFileChooserForm& chooser) {
        std::vector<QString> rows;
        for (int i = 0; i < List(chooser).topLevelItemCount(); ++i)
            rows.push_back(List(chooser).topLevelItem(i)->text(0));
        return rows;
    }
    static void Type(QWidget& field, const QString& text) {
        field.setFocus();
        static_cast<QLineEdit&>(field).clear();
        QTest::keyClicks(&field, text);
        QTest::keyClick(&field, Qt::Key_Return);
    }

    std::string folder_;
};

// Each name is one row whatever it holds; its control characters show as marks, and the row
// chosen hands back the name's own bytes.
TEST_F(FileChooserTest, EveryNameIsOneRowWithItsControlCharactersVisible) {
    const struct {
        std::string name;
        QString shown;
    } cases[] = {
        {"line\nfeed", QStringLiteral("line\u240Afeed")},
        {"carriage\rreturn", QStringLiteral("carriage\u240Dreturn")},
        {"tab\there", QStringLiteral("tab\u2409here")},
        {"line\xE2\x80\xA8sep", QStringLiteral("line\u27E8U+2028\u27E9sep")},
        {"para\xE2\x80\xA9sep", QStringLiteral("para\u27E8U+2029\u27E9sep")},
        {"del\x7F", QStringLiteral("del\u2421")},
        {"c1\xC2\x85next", QStringLiteral("c1\u27E8U+0085\u27E9next")},
    };
    for (const auto& c : cases) WriteFile(folder_ + "/" + c.name, "x");
    TFileChooserForm chooser(fileio::FileEnv::Default());
    chooser.SetFolder(folder_);
    const std::vector<QString> rows = Rows(chooser);
    ASSERT_EQ(rows.size(), std::size(cases));
    for (const auto& c : cases) {
        EXPECT_NE(std::find(rows.begin(), rows.end(), c.shown), rows.end())
            << c.shown.toStdString();
    }
    // One line each: the list draws every row at the height of a plain one.
    const int plain = List(chooser).sizeHintForRow(0);
    for (int i = 0; i < List(chooser).topLevelItemCount(); ++i) {
        EXPECT_EQ(List(chooser).visualItemRect(List(chooser).topLevelItem(i)).height(),
                  List(chooser).visualItemRect(List(chooser).topLevelItem(0)).height());
    }
    EXPECT_GT(plain, 0);

    // Chosen by its row, a name with a line end comes back with its bytes.
    ModalScript script({[&](QWidget& dialog) {
        auto& list = *dialog.findChild<QTreeWidget*>("fileList");
        const auto found = list.findItems(QStringLiteral("line\u240Afeed"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list.setFocus();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(found.front()).center());
        EXPECT_EQ(NameField(dialog).text(), QStringLiteral("line\u240Afeed"));
        QTest::keyClick(&NameField(dialog), Qt::Key_Return);
    }});
    EXPECT_EQ(chooser.ChooseFiles(folder_), std::vector<std::string>{folder_ + "/line\nfeed"});
}

// Hidden files come with the box or with Ctrl+H, wherever the focus is in the dialog.
TEST_F(FileChooserTest, HiddenFilesShowWithTheBoxOrCtrlH) {
    WriteFile(folder_ + "/.hidden", "x");
    WriteFile(folder_ + "/seen", "x");
    StartActive();
    ModalScript script({[&](QWidget& dialog) {
        auto& chooser = static_cast<TFileChooserForm&>(dialog);
        auto& box = *dialog.findChild<QCheckBox*>("hiddenBox");
        EXPECT_EQ(Rows(chooser), std::vector<QString>{"seen"});
        NameField(dialog).setFocus();
        QTest::keyClick(&NameField(dialog), Qt::Key_H, Qt::ControlModifier);
        EXPECT_TRUE(box.isChecked());
        EXPECT_EQ(Rows(chooser), (std::vector<QString>{".hidden", "seen"}));
        List(chooser).setFocus();
        QTest::keyClick(&List(chooser), Qt::Key_H, Qt::ControlModifier);
        EXPECT_FALSE(box.isChecked());
        EXPECT_EQ(Rows(chooser), std::vector<QString>{"seen"});
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
        EXPECT_EQ(Rows(chooser), (std::vector<QString>{".hidden", "seen"}));
        // A hidden file is chosen like any other.
        Type(NameField(dialog), ".hidden");
    }});
    TFileChooserForm chooser(fileio::FileEnv::Default(), form_.get());
    EXPECT_EQ(chooser.ChooseFiles(folder_), std::vector<std::string>{folder_ + "/.hidden"});
}

// A folder that cannot be read is named with the cause, and the folder shown stays.
TEST_F(FileChooserTest, AFolderThatCannotBeReadSaysWhy) {
    std::filesystem::create_directories(folder_ + "/locked");
    WriteFile(folder_ + "/a.txt", "x");
    fileio::FaultInjectionEnv env;
    env.FailListFor("/locked", EACCES);
    TFileChooserForm chooser(env);
    chooser.SetFolder(folder_);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    messages_.ExpectShow(folder_ + "/locked\nThe folder cannot be read: Permission denied.");
    Type(NameField(chooser), "locked");
    EXPECT_EQ(chooser.Folder(), folder_);
    EXPECT_EQ(LookIn(chooser).text(), QString::fromStdString(folder_));
    EXPECT_EQ(Rows(chooser), (std::vector<QString>{"locked", "a.txt"}));
    EXPECT_TRUE(messages_.Done());
}

// Through Import Document, by keys only: "~/imp" in the file name field, then "../fixB/../imp"
// in "Look in", then the file's name.
TEST_F(FileChooserTest, ImportDocumentTakesHomeAndDotStepsTypedByKeys) {
    HomeFolder home(folder_);
    std::filesystem::create_directories(folder_ + "/imp");
    std::filesystem::create_directories(folder_ + "/fixB");
    WriteFile(folder_ + "/imp/notes.txt", "imported text");
    WriteFile(TreeFile(), "Work\r\n");
    WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=Work\r\n");
    StartActive();
    ModalScript script({[&](QWidget& dialog) {
        Type(NameField(dialog), "~/fixB");
        EXPECT_EQ(LookIn(dialog).text(), QString::fromStdString(folder_ + "/fixB"));
        Type(LookIn(dialog), "../imp");
        EXPECT_EQ(LookIn(dialog).text(), QString::fromStdString(folder_ + "/imp"));
        Type(LookIn(dialog), "~/fixB/../imp");
        EXPECT_EQ(LookIn(dialog).text(), QString::fromStdString(folder_ + "/imp"));
        Type(NameField(dialog), "notes.txt");
    }});
    Find<QAction>("ImportDocument1")->trigger();
    EXPECT_EQ(script.Answered(), 1u);
    EXPECT_NE(StoredValue("Work_notes.txt").find("imported text"), std::string::npos);
}

}  // namespace
