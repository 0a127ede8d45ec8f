// The link list of the main window: the editor's pop-up offering the link under a right-click,
// adding it through the prompt, the tray's "URL List" menu filled from the link database, the
// URL list file written at close, and what a link becomes when it is handed to the desktop.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>

#include "../organizer_fixture.h"
#include "common/link_store.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/links/link_target.h"

namespace organizer_testing {
namespace {

// Takes the place of the sound player and plays nothing. It keeps the names in order with repeats,
// so a test can count the sounds as well as name them.
class RecordingSounds : public platform::SoundPlayer {
  public:
    void Play(const std::string& name) override { played.push_back(name); }
    std::vector<std::string> played;
};

using MenuItems = std::vector<std::pair<std::string, std::string>>;

// Tests follow a link from the editor's text through the AddToURL action and the name prompt into
// the link database, and from there to the tray menu and the file written at close. Database
// contents are set up and read apart from the window through OtherLinks(), so a test sees what was
// really stored. Settings, sounds and files that a start depends on have to be in place before
// Start().
class LinksTest : public OrganizerTest {
  protected:
    std::string LinksFile() const { return DataFolder() + "links.db"; }
    void StoreLink(const std::string& link, const std::string& name) {
        OtherLinks().Store(link, {name, {}});
    }
    std::vector<common::StoredLink> StoredLinks() { return OtherLinks().ReadAll(); }
    // The tray's "URL List" menu: caption and hint of each item.
    MenuItems URLMenu() const { return URLMenuRows(); }
    MemoEdit& Memo() const { return *Find<MemoEdit>("MemoPad"); }
    // One action serves both lists. Its caption names the list, its status tip holds the link and
    // its enabled state says whether the link can be added, so tests read the offer from these
    // three.
    QAction& AddToURL() const { return *Find<QAction>("AddToURL"); }
    // A right-click on the character at offset of the editor's text.
    void RightClickAt(int offset) {
        // The cursor is a separate one used for measuring, so the editor's own caret stays where
        // it was. Two pixels to the right of the caret position puts the click inside the
        // character and not on its edge.
        QTextCursor cursor(Memo().document());
        cursor.setPosition(offset);
        const QRect caret = Memo().cursorRect(cursor);
        const QPoint at(caret.left() + 2, caret.center().y());
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Memo().viewport()->mapToGlobal(at));
        QApplication::sendEvent(Memo().viewport(), &event);
        // Closes the menu before the next click. The action keeps its caption, tip and state,
        // which the tests read afterwards.
        Find<QMenu>("MemoPopup")->hide();
    }
};

TEST_F(LinksTest, RightClickOffersTheLinkUnderTheMouseForItsList) {
    Start();
    const QString text =
        "Visit WWW.Example.com/a or mail Joe@Example.COM see "
        "https://secure.org plain";
    Memo().setPlainText(text);
    EXPECT_FALSE(AddToURL().isEnabled()) << "nothing to add before a right-click";
    struct Case {
        const char* under;  // the right-click lands on this text's second character
        bool enabled;
        const char* caption;
        const char* hint;
    };
    // The rows run in order and build on each other: the third and fourth expect the caption left
    // by the second, and "plain" also keeps the tip set by the third. The last row clicks in the
    // middle of a link and still gets all of it.
    const Case cases[] = {
        {"WWW.Example", true, "Add to URL List", "WWW.Example.com/a"},
        {"Joe@", true, "Add to E-Mail List", "Joe@Example.COM"},
        // Other kinds of link leave the caption as it was, and the item disabled.
        {"https", false, "Add to E-Mail List", "https://secure.org"},
        {"plain", false, "Add to E-Mail List", "https://secure.org"},
        {"Example.com/a", true, "Add to URL List", "WWW.Example.com/a"},
    };
    for (const Case& c : cases) {
        RightClickAt(static_cast<int>(text.indexOf(c.under)) + 1);
        EXPECT_EQ(AddToURL().isEnabled(), c.enabled) << c.under;
        EXPECT_EQ(AddToURL().text().toStdString(), c.caption) << c.under;
        EXPECT_EQ(AddToURL().statusTip().toStdString(), c.hint) << c.under;
    }
}

TEST_F(LinksTest, TheMenuKeyOffersTheLinkAtTheCaretOrAtTheSelectionStart) {
    Start();
    const QString text = "mail Joe@Example.COM or WWW.Example.com/a";
    Memo().setPlainText(text);
    // Puts the anchor at one offset and the caret at the other, so a selection can be made in
    // either direction; equal offsets give a bare caret.
    auto openFromKeyboard = [&](int anchor, int position) {
        QTextCursor cursor(Memo().document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        Memo().setTextCursor(cursor);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, Memo().cursorRect().center());
        // Sent to the editor itself and not to its viewport, as a key event goes to the widget
        // with the focus.
        QApplication::sendEvent(&Memo(), &event);
        Find<QMenu>("MemoPopup")->hide();
    };
    // Selects 0 to 7, so the caret stands inside the mail link while the selection starts on
    // "mail". The start decides, and nothing is offered.
    openFromKeyboard(0, static_cast<int>(text.indexOf("Joe")) + 2);
    EXPECT_FALSE(AddToURL().isEnabled()) << "a selection that starts on plain text";
    // The same the other way round: the anchor is inside the web link, but the caret at 0 is the
    // lower end and counts as the start.
    openFromKeyboard(static_cast<int>(text.indexOf("WWW")) + 3, 0);
    EXPECT_FALSE(AddToURL().isEnabled()) << "the selection starts at the text's start";
    // No selection, with the caret inside the link behind its first dot; the whole link is still
    // found.
    openFromKeyboard(static_cast<int>(text.indexOf("Example.com")),
                     static_cast<int>(text.indexOf("Example.com")));
    EXPECT_TRUE(AddToURL().isEnabled());
    EXPECT_EQ(AddToURL().statusTip().toStdString(), "WWW.Example.com/a");
    openFromKeyboard(static_cast<int>(text.indexOf("Joe")), static_cast<int>(text.size()));
    EXPECT_EQ(AddToURL().text().toStdString(), "Add to E-Mail List");
    EXPECT_EQ(AddToURL().statusTip().toStdString(), "Joe@Example.COM");
}

TEST_F(LinksTest, ADamagedLinkDatabaseIsReportedAndLeftAsItWas) {
    const std::string garbage = "not a link database at all";
    WriteFile(LinksFile(), garbage);
    // The URL list file has to exist, or the start would leave the menu empty without filling it
    // from the database.
    WriteFile(KeyFile(), "");
    messages_.ExpectError("");
    Start();
    EXPECT_TRUE(URLMenu().empty());
    // Adding must fail with an exception. Going on with a fresh database would replace the damaged
    // file, which the last check compares byte for byte.
    EXPECT_ANY_THROW(form_->LinksArea().AddLinkToDb("http://a.org", "A"));
    EXPECT_EQ(ReadFile(LinksFile()), garbage);
}

TEST_F(LinksTest, AddingFromTheEditorStoresTheLinkAndTheTrayMenuShowsItAtOnce) {
    RecordingSounds sounds;
    sounds_ = &sounds;
    Start().Settings().UseSounds = true;
    const QString text = "WWW.Example.com/a MAILTO:Joe@Example.COM";
    Memo().setPlainText(text);

    RightClickAt(1);
    // nullopt answers the prompt with Cancel, while the empty string further down is an OK with no
    // name typed.
    messages_.ExpectPrompt("Site: WWW.Example.com/a", std::nullopt);
    AddToURL().trigger();
    EXPECT_TRUE(StoredLinks().empty()) << "Cancel stores nothing";

    messages_.ExpectPrompt("Site: WWW.Example.com/a", "Example");
    // No new right-click is needed: the action still holds the link after the cancelled prompt.
    AddToURL().trigger();
    RightClickAt(static_cast<int>(text.indexOf("Joe")));
    messages_.ExpectPrompt("E-Mail: MAILTO:Joe@Example.COM", "");
    AddToURL().trigger();

    // The mail link is stored without its scheme and in small letters; the web link keeps its
    // spelling. The order ignores case, since by bytes the capital W would come before the small
    // j.
    const std::vector<common::StoredLink> links = StoredLinks();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].key, "joe@example.com");
    EXPECT_EQ(links[0].record.name, "");
    EXPECT_EQ(links[1].key, "WWW.Example.com/a");
    EXPECT_EQ(links[1].record.name, "Example");
    // The menu offers the web links only.
    EXPECT_EQ(URLMenu(), (MenuItems{{"Example", "WWW.Example.com/a"}}));
    // Two sounds for two stored links; the cancelled prompt made none.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"ADDED", "ADDED"}));

    form_->Settings().UseSounds = false;
    form_->LinksArea().AddLinkToDb("http://quiet.org", "Quiet");
    EXPECT_EQ(sounds.played.size(), 2u) << "no sound while sounds are off";
}

TEST_F(LinksTest, AddingALinkAgainInOtherLettersRenamesItsMenuItem) {
    TForm1& form = Start();
    form.LinksArea().AddLinkToDb("HTTP://Example.com/A", "First");
    form.LinksArea().AddLinkToDb("http://b.org", "B");
    // Spaces around the link and the case of its letters do not make it a new one. The entry keeps
    // the spelling it was first stored with and takes the new name.
    form.LinksArea().AddLinkToDb(" http://example.com/a ", "Second");
    EXPECT_EQ(URLMenu(), (MenuItems{{"B", "http://b.org"}, {"Second", "HTTP://Example.com/A"}}));
    EXPECT_EQ(StoredLinks().size(), 2u);
}

TEST_F(LinksTest, NamesHoldingABarStayWholeInTheMenuAndTheURLListFile) {
    TForm1& form = Start();
    form.LinksArea().AddLinkToDb("http://a.org", "A|B & C");
    // The name is the caption whole: "&" marks no shortcut key.
    EXPECT_EQ(URLMenu(), (MenuItems{{"A|B & C", "http://a.org"}}));
    // The URL list file is written by the close, so it can be read only after this.
    form.close();
    // The first bar ends the link and the rest of the line is the name, so a bar inside the name
    // needs no escaping.
    EXPECT_EQ(ReadFile(KeyFile()), "http://a.org|A|B & C\r\n");
}

TEST_F(LinksTest, StartFillsTheMenuFromTheLinkDatabaseOnceTheURLListFileExists) {
    // Stored out of order and with a mail link among them, so the menu below shows both the
    // sorting and the filtering.
    StoreLink("WWW.Zeta.org", "Zeta");
    StoreLink("joe@example.com", "Joe");
    StoreLink("http://alpha.org", "Alpha");
    Start();
    EXPECT_TRUE(URLMenu().empty()) << "without corrim.key the menu stays empty";
    form_->close();
    // The file is written from the menu and not from the database: it comes out empty although
    // three links are stored.
    EXPECT_EQ(ReadFile(KeyFile()), "");
    // Destroys the first window, so that the next Start() goes through a whole new start.
    form_.reset();

    // The file's content is not read: the links come from the database, in key order.
    WriteFile(KeyFile(), "http://stale.org|Stale\r\n");
    Start();
    // A start makes no item for each link: the menu holds one list of them all.
    EXPECT_EQ(Find<QMenu>("UrlListPop")->actions().size(), 1);
    EXPECT_EQ(URLMenu(), (MenuItems{{"Alpha", "http://alpha.org"}, {"Zeta", "WWW.Zeta.org"}}));
    form_->close();
    // The close replaces the old content, so the stale line is gone and the menu's two links stand
    // in its place.
    EXPECT_EQ(ReadFile(KeyFile()), "http://alpha.org|Alpha\r\nWWW.Zeta.org|Zeta\r\n");
}

TEST(LinkTargetTest, LinksWithoutTheirSchemeGetItInFront) {
    const std::pair<const char*, const char*> cases[] = {
        {"WWW.Example.com", "http://WWW.Example.com"},
        {"www.example.com/a", "http://www.example.com/a"},
        {"FTP.example.com", "ftp://FTP.example.com"},
        {"http://www.example.com", "http://www.example.com"},
        {"https://x.org", "https://x.org"},
        {"wwwx.org", "wwwx.org"},
        {"", ""},
    };
    for (const auto& [link, target] : cases) EXPECT_EQ(LinkTarget(link), target) << link;
}

}  // namespace
}  // namespace organizer_testing
