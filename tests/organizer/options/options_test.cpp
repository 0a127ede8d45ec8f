// The options dialog as the user reaches it from the Edit menu: what OK writes and gives the
// window, what Cancel leaves alone, the live sample, the link lists written at once, the
// sealed SMTP password and the dial-up group.
#include <dlfcn.h>
#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "../modal_script.h"
#include "../organizer_fixture.h"
#include "common/ini_file.h"
#include "common/link_store.h"
#include "common/protected_secret.h"
#include "organizer/editor/memo_edit.h"

namespace organizer_testing {
namespace {

template <typename T>
T& In(QWidget& dialog, const char* name) {
    T* found = dialog.findChild<T*>(name);
    if (found == nullptr) throw std::logic_error(std::string("no widget ") + name);
    return *found;
}

void Type(QWidget& dialog, const char* edit, const char* text) {
    In<QLineEdit>(dialog, edit).setText(text);
}

class OptionsTest : public OrganizerTest {
  protected:
    std::string LinksFile() const { return DataFolder() + "links.db"; }
    std::vector<common::StoredLink> StoredLinks() { return OtherLinks().ReadAll(); }
    void StartWith(const std::string& ini) {
        WriteFile(SettingsFile(), ini);
        WriteFile(TreeFile(), "Box\r\n");
        StoreRecords({{"Box_Doc", Record("Doc")}});
        Start();
    }
    // Opens the dialog from the Edit menu; each step runs while it shows.
    void Options(std::vector<ModalScript::Step> steps) {
        ModalScript script(std::move(steps));
        Find<QAction>("Options1")->trigger();
    }
    MemoEdit& Memo() const { return *Find<MemoEdit>("MemoPad"); }
    std::vector<std::string> URLMenu() const {
        std::vector<std::string> items;
        for (const auto& [caption, link] : URLMenuRows()) items.push_back(link);
        return items;
    }
    std::string Ini(const char* section, const char* key) const {
        return common::IniFile(SettingsFile()).ReadString(section, key, "<none>");
    }
};

// ---- OK writes each section; Cancel writes nothing

struct OkCase {
    const char* name;
    std::function<void(QWidget& dialog)> change;
    std::vector<std::tuple<const char*, const char*, const char*>> written;
};

class OptionsOkTest : public OptionsTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(OptionsOkTest, OkWritesTheSection) {
    StartWith("[Fonts]\r\nName=Arial\r\n");
    Options({[&](QWidget& dialog) {
        GetParam().change(dialog);
        ModalScript::Press(dialog, "OkBtn");
    }});
    for (const auto& [section, key, value] : GetParam().written) {
        EXPECT_EQ(Ini(section, key), value) << section << " " << key;
    }
    // What was there stays.
    EXPECT_EQ(Ini("Fonts", "Name"), "Arial");
}

INSTANTIATE_TEST_SUITE_P(
    Sections, OptionsOkTest,
    ::testing::Values(
        OkCase{"Unchanged",
               [](QWidget&) {},
               {{"EMail", "Server", ""},
                {"EMail", "Id", ""},
                {"EMail", "PW", ""},
                {"EMail", "Port", "smtp"},
                {"RAS", "UseRAS", "0"},
                {"RAS", "Service", ""},
                {"Dialer", "Port", "0"},
                {"Dialer", "Command", "0"},
                {"Dialer", "Confirm", "1"},
                {"Whois", "Server", "whois.iana.org"},
                // Keys set by hand in the file are read, never written.
                {"EMail", "MapiTo", "<none>"},
                {"Dialer", "COM1", "<none>"},
                {"Dialer", "COM4", "<none>"}}},
        OkCase{"EMail",
               [](QWidget& d) {
                   Type(d, "SMTPServer", "mail.example.org");
                   Type(d, "SMTPId", "me@example.org");
                   Type(d, "SMTPPort", "2525");
               },
               {{"EMail", "Server", "mail.example.org"},
                {"EMail", "Id", "me@example.org"},
                {"EMail", "Port", "2525"}}},
        OkCase{"Dialer",
               [](QWidget& d) {
                   In<QComboBox>(d, "DialerPort").setCurrentIndex(3);
                   In<QComboBox>(d, "DialerCommand").setCurrentIndex(1);
                   In<QCheckBox>(d, "DialerConfirm").setChecked(false);
               },
               {{"Dialer", "Port", "3"}, {"Dialer", "Command", "1"}, {"Dialer", "Confirm", "0"}}},
        // A typed command that is none of the list's entries selects none.
        OkCase{"DialCommandTyped",
               [](QWidget& d) { In<QComboBox>(d, "DialerCommand").setEditText("ATDX"); },
               {{"Dialer", "Command", "-1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsTest, OkGivesTheWindowItsChoicesWhichReachTheFileAtExit) {
    StartWith("");
    Options({[&](QWidget& d) {
        In<QCheckBox>(d, "ToggleButtonBar").setChecked(false);
        In<QCheckBox>(d, "UseSounds").setChecked(true);
        In<QCheckBox>(d, "CTRL").setChecked(true);
        In<QComboBox>(d, "UseKey").setCurrentText("F12");
        In<QCheckBox>(d, "NewDocSHIFT").setChecked(false);
        In<QComboBox>(d, "NewDocUSEKEY").setEditText("F10xx");
        In<QCheckBox>(d, "AutoGenDocName").setChecked(true);
        In<QSpinBox>(d, "FontSize").setValue(14);
        In<QSpinBox>(d, "AltFontSize").setValue(20);
        ModalScript::Press(d, "OkBtn");
    }});
    const MainSettings& s = form_->Settings();
    EXPECT_TRUE(Find<QWidget>("ButtonPanel1")->isHidden());
    EXPECT_TRUE(s.UseSounds);
    EXPECT_TRUE(s.CTRL && s.ALT && s.SHIFT);
    EXPECT_EQ(s.KEY, "F12");
    EXPECT_FALSE(s.NewDocSHIFT);
    // A key name is at most 4 characters.
    EXPECT_EQ(s.NewDocKEY, "F10x");
    EXPECT_TRUE(s.AutoGenDocName);
    EXPECT_EQ(Memo().font().pointSize(), 14);
    EXPECT_EQ(Memo().AltFont().pointSize(), 20);
    EXPECT_EQ(Tree().font().pointSize(), 14);
    EXPECT_EQ(List().font().pointSize(), 14);
    // These sections reach the file only at exit.
    EXPECT_EQ(Ini("HotKey", "KEY"), "<none>");
    form_->close();
    EXPECT_EQ(Ini("HotKey", "KEY"), "F12");
    EXPECT_EQ(Ini("Fonts", "Size"), "14");
    EXPECT_EQ(Ini("Defaults", "ShowButtonBar"), "0");
}

TEST_F(OptionsTest, CancelWritesNothingAndLeavesTheWindowAsItWas) {
    StartWith("[EMail]\r\nServer=old.example.org\r\n");
    const std::string before = ReadFile(SettingsFile());
    const MainSettings settings = form_->Settings();
    const QFont font = Memo().font();
    Options({[&](QWidget& d) {
        Type(d, "SMTPServer", "new.example.org");
        In<QCheckBox>(d, "UseSounds").setChecked(true);
        In<QSpinBox>(d, "FontSize").setValue(30);
        In<QCheckBox>(d, "ToggleButtonBar").setChecked(false);
        ModalScript::Press(d, "CancelBtn");
    }});
    EXPECT_EQ(ReadFile(SettingsFile()), before);
    EXPECT_FALSE(form_->Settings().UseSounds);
    EXPECT_EQ(form_->Settings().EMailServer, settings.EMailServer);
    EXPECT_EQ(Memo().font(), font);
    EXPECT_FALSE(Find<QWidget>("ButtonPanel1")->isHidden());
    EXPECT_FALSE(std::filesystem::exists(common::SecretKeyPathFor(SettingsFile())));
}

// ---- The live sample

TEST_F(OptionsTest, TheSampleShowsEachChoiceAtOnce) {
    StartWith("[Fonts]\r\nSize=6\r\nAltName=No Such Font Family\r\n");
    const QColor chosen(10, 120, 200);
    Options({[&](QWidget& d) {
        const MemoEdit& sample = In<MemoEdit>(d, "MemoSample");
        // A size below the boxes' least shows as the least.
        EXPECT_EQ(In<QSpinBox>(d, "FontSize").value(), 8);
        // A font that is not installed: its list shows the font the sample is drawn in
        // instead, and the sample keeps its own font's name for it.
        EXPECT_EQ(In<QComboBox>(d, "AltFontListBox").currentText(),
                  QFontInfo(QFont("MS Sans Serif")).family());
        EXPECT_EQ(sample.AltFont().family(), "MS Sans Serif");
        In<QSpinBox>(d, "AltFontSize").setValue(17);
        EXPECT_EQ(sample.AltFont().pointSize(), 17);
        QComboBox& fonts = In<QComboBox>(d, "FontListBox");
        ASSERT_GT(fonts.count(), 0);
        fonts.setCurrentIndex(fonts.count() - 1);
        EXPECT_EQ(sample.font().family(), fonts.currentText());
        // The colour dialog opens with the button's colour; its choice shows at once.
        // (A dialog inside a step is answered by a script of its own.)
        {
            ModalScript colors({[&](QWidget& colors) {
                auto& dialog = dynamic_cast<QColorDialog&>(colors);
                EXPECT_EQ(dialog.currentColor(), QColor(255, 255, 255));
                dialog.setCurrentColor(chosen);
                dialog.accept();
            }});
            ModalScript::Press(d, "WindowColor");
        }
        EXPECT_EQ(sample.BackgroundColor(), chosen);
        EXPECT_EQ(sample.EndOfTextMarkColor(), QColor(245, 135, 55));
        {
            // Cancelling changes nothing.
            ModalScript colors(
                {[&](QWidget& colors) { dynamic_cast<QColorDialog&>(colors).reject(); }});
            ModalScript::Press(d, "HighBackBtn");
        }
        EXPECT_EQ(sample.HighlightBackColor(), QColor(255, 255, 0));
        // The editor is unchanged while the dialog shows.
        EXPECT_EQ(Memo().BackgroundColor(), QColor(255, 255, 255));
        EXPECT_EQ(Memo().EndOfTextMarkColor(), QColor(0, 0, 0));
        ModalScript::Press(d, "OkBtn");
    }});
    EXPECT_EQ(Memo().BackgroundColor(), chosen);
    // The mark after the last character takes the inverse of the new background.
    EXPECT_EQ(Memo().EndOfTextMarkColor(), QColor(245, 135, 55));
    EXPECT_EQ(Memo().font().pointSize(), 8);
    EXPECT_EQ(Memo().AltFont().family(), "MS Sans Serif");
    EXPECT_EQ(Memo().AltFont().pointSize(), 17);
}

// ---- The link lists

TEST_F(OptionsTest, ListChangesReachTheLinkDatabaseAtOnceAndStayAfterCancel) {
    StartWith("");
    // Deleting loses the link: No is the default answer.
    messages_.ExpectAskDefaultNo(platform::BoxKind::kWarning, "Delete Selected Address?",
                                 platform::Answer::kYes);
    Options({[&](QWidget& d) {
        Type(d, "URLEdit", "http://one.example.org");
        Type(d, "URLDesc", "One");
        ModalScript::Press(d, "AddURLBtn");
        Type(d, "URLEdit", "http://two.example.org");
        Type(d, "URLDesc", "Two");
        ModalScript::Press(d, "AddURLBtn");
        EXPECT_EQ(StoredLinks().size(), 2u);

        QTreeWidget& urls = In<QTreeWidget>(d, "URLListView");
        urls.setCurrentItem(urls.topLevelItem(0));
        EXPECT_EQ(In<QLineEdit>(d, "URLEdit").text(), "http://one.example.org");
        EXPECT_TRUE(In<QPushButton>(d, "EditURLBtn").isEnabled());
        Type(d, "URLEdit", "http://uno.example.org");
        ModalScript::Press(d, "EditURLBtn");
        EXPECT_EQ(urls.topLevelItem(0)->text(0), "http://uno.example.org");

        Type(d, "EmailAddress", "Ann@Example.ORG");
        Type(d, "FullName", "Ann");
        ModalScript::Press(d, "AddEmailBtn");
        // Shown as typed, stored lower-cased.
        QTreeWidget& addresses = In<QTreeWidget>(d, "EmailListView");
        EXPECT_EQ(addresses.topLevelItem(0)->text(0), "Ann@Example.ORG");
        // Without a selected row there is nothing to update or delete, nor to ask about.
        EXPECT_FALSE(In<QPushButton>(d, "EditEmailBtn").isEnabled());
        EXPECT_FALSE(In<QPushButton>(d, "DeleteEmailBtn").isEnabled());
        addresses.setCurrentItem(addresses.topLevelItem(0));
        ModalScript::Press(d, "DeleteEmailBtn");
        // The first row went: nothing selected, the edits empty, Update and Delete disabled.
        EXPECT_EQ(addresses.topLevelItemCount(), 0);
        EXPECT_EQ(In<QLineEdit>(d, "EmailAddress").text(), "");
        EXPECT_FALSE(In<QPushButton>(d, "EditEmailBtn").isEnabled());
        EXPECT_FALSE(In<QPushButton>(d, "DeleteEmailBtn").isEnabled());
        ModalScript::Press(d, "CancelBtn");
    }});
    std::vector<std::string> keys;
    for (const common::StoredLink& link : StoredLinks()) {
        keys.push_back(link.key + "|" + link.record.name);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"http://two.example.org|Two",
                                              "http://uno.example.org|One"}));
    // The tray's menu shows them after the dialog, Cancel or not.
    EXPECT_EQ(URLMenu(),
              (std::vector<std::string>{"http://two.example.org", "http://uno.example.org"}));
}

TEST_F(OptionsTest, TheListsShowTheLinkDatabase) {
    OtherLinks().Store("http://site.example.org", {"Site", {}});
    OtherLinks().Store("bob@example.org", {"Bob", {}});
    StartWith("");
    messages_.ExpectAskDefaultNo(platform::BoxKind::kWarning, "Delete Selected URL?",
                                 platform::Answer::kNo);
    Options({[&](QWidget& d) {
        QTreeWidget& urls = In<QTreeWidget>(d, "URLListView");
        QTreeWidget& addresses = In<QTreeWidget>(d, "EmailListView");
        ASSERT_EQ(urls.topLevelItemCount(), 1);
        ASSERT_EQ(addresses.topLevelItemCount(), 1);
        EXPECT_EQ(urls.topLevelItem(0)->text(1), "Site");
        EXPECT_EQ(addresses.topLevelItem(0)->text(0), "bob@example.org");
        urls.setCurrentItem(urls.topLevelItem(0));
        // No: nothing is deleted.
        ModalScript::Press(d, "DeleteURLBtn");
        EXPECT_EQ(urls.topLevelItemCount(), 1);
        ModalScript::Press(d, "OkBtn");
    }});
    EXPECT_EQ(StoredLinks().size(), 2u);
}

// ---- The sealed password

TEST_F(OptionsTest, APasswordInTheClearIsSealedAtTheNextWriteAndTheFileIsTheOwners) {
    StartWith("[EMail]\r\nPW=clear secret\r\n");
    ASSERT_EQ(::chmod(SettingsFile().c_str(), 0644), 0);
    EXPECT_EQ(form_->Settings().EMailPW, "clear secret");
    Options({[&](QWidget& d) {
        // The password passes through the dialog unseen.
        EXPECT_TRUE(In<QLineEdit>(d, "SMTPPword").isHidden());
        EXPECT_TRUE(In<QLabel>(d, "SMTPPwordlbl").isHidden());
        ModalScript::Press(d, "OkBtn");
    }});
    const std::string text = ReadFile(SettingsFile());
    EXPECT_EQ(text.find("clear secret"), std::string::npos) << text;
    EXPECT_TRUE(common::SecretProtector::LooksProtected(Ini("EMail", "PW")));
    struct stat st {};
    ASSERT_EQ(::stat(SettingsFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(common::SecretKeyPathFor(SettingsFile()).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Read back opened, for whoever needs it; a second OK keeps it.
    MainSettings read;
    ReadOptionSettings(common::IniFile(SettingsFile()), read);
    EXPECT_EQ(read.EMailPW, "clear secret");
    Options({ModalScript::Click("OkBtn")});
    ReadOptionSettings(common::IniFile(SettingsFile()), read);
    EXPECT_EQ(read.EMailPW, "clear secret");
    EXPECT_EQ(ReadFile(SettingsFile()).find("clear secret"), std::string::npos);
}

// A password sealed under a key that is gone stays as it is stored, and is never sealed
// again as if it were the password; the dialog says why it does not open.
TEST_F(OptionsTest, ASealedPasswordThatNoLongerOpensIsKeptAsItIs) {
    const std::string keyPath = common::SecretKeyPathFor(SettingsFile());
    const std::string sealed = common::SecretProtector(keyPath).Protect("secret");
    std::filesystem::remove(keyPath);
    StartWith("[EMail]\r\nPW=" + sealed + "\r\nServer=old.example.org\r\n");
    messages_.ExpectError("The SMTP password cannot be opened and is kept as it is: The key file " +
                          keyPath + " is missing.");
    Options({[&](QWidget& d) {
        QApplication::processEvents();
        Type(d, "SMTPServer", "new.example.org");
        ModalScript::Press(d, "OkBtn");
    }});
    EXPECT_EQ(Ini("EMail", "PW"), sealed);
    EXPECT_EQ(Ini("EMail", "Server"), "new.example.org");
    EXPECT_FALSE(std::filesystem::exists(keyPath));
}

// Values stored in another encoding than UTF-8 are shown by the program's text rule and
// written back byte for byte when they are left as they are: never with U+FFFD in them.
TEST_F(OptionsTest, ValuesInWindows1252AreKeptByteForByte) {
    StartWith("[EMail]\r\nId=jos\xE9@example.org\r\nPW=p\xE4ss\r\nServer=m\xFCnchen\r\n");
    Options({[&](QWidget& d) {
        EXPECT_EQ(In<QLineEdit>(d, "SMTPId").text(), QString::fromUtf8("jos\xC3\xA9@example.org"));
        Type(d, "SMTPServer", "mail.example.org");
        ModalScript::Press(d, "OkBtn");
    }});
    EXPECT_EQ(Ini("EMail", "Id"), "jos\xE9@example.org");
    EXPECT_EQ(Ini("EMail", "Server"), "mail.example.org");
    MainSettings read;
    ReadOptionSettings(common::IniFile(SettingsFile()), read);
    EXPECT_EQ(read.EMailPW, "p\xE4ss");
    EXPECT_EQ(ReadFile(SettingsFile()).find("\xEF\xBF\xBD"), std::string::npos);
}

// ---- The dial-up group

TEST_F(OptionsTest, WithoutDialUpNetworkingTheGroupSaysSoInsteadOfAnErrorBox) {
    StartWith("[RAS]\r\nUseRAS=1\r\nService=Office\r\n");
    Options({[&](QWidget& d) {
        EXPECT_FALSE(In<QLabel>(d, "RasMissinglbl").isHidden());
        EXPECT_FALSE(In<QCheckBox>(d, "UseRas").isEnabled());
        EXPECT_FALSE(In<QComboBox>(d, "RASServices").isEnabled());
        ModalScript::Press(d, "OkBtn");
    }});
    // The settings stay as they were; no box was shown (the scripted boxes expect none).
    EXPECT_EQ(Ini("RAS", "UseRAS"), "1");
    EXPECT_EQ(Ini("RAS", "Service"), "Office");
}

TEST_F(OptionsTest, TheDialUpGroupListsThePhoneBook) {
    void* library = ::dlopen(RAS_DOUBLE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    reinterpret_cast<void (*)()>(::dlsym(library, "RasDoubleReset"))();
    auto addEntry = reinterpret_cast<void (*)(const char*)>(::dlsym(library, "RasDoubleAddEntry"));
    addEntry("Home");
    addEntry("Office");
    rasLibrary_ = RAS_DOUBLE_PATH;
    StartWith("");
    Options({[&](QWidget& d) {
        QComboBox& services = In<QComboBox>(d, "RASServices");
        EXPECT_TRUE(services.isEnabled());
        EXPECT_TRUE(In<QLabel>(d, "RasMissinglbl").isHidden());
        ASSERT_EQ(services.count(), 2);
        EXPECT_EQ(services.itemText(1), "Office");
        services.setCurrentIndex(1);
        In<QCheckBox>(d, "UseRas").setChecked(true);
        ModalScript::Press(d, "OkBtn");
    }});
    EXPECT_EQ(Ini("RAS", "UseRAS"), "1");
    EXPECT_EQ(Ini("RAS", "Service"), "Office");
    EXPECT_TRUE(form_->Settings().UseRAS);
    form_.reset();
    ::dlclose(library);
}

}  // namespace
}  // namespace organizer_testing
