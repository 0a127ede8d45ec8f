// The link list of the main window: the web links of the link database behind the tray's
// "URL List" menu, adding the editor's links to the database from the editor's pop-up (named
// in the application's prompt), and handing a chosen link to the desktop.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/link_repository.h"
#include "organizer/links/url_menu_list.h"

class QAction;
class QMenu;
class QTextBlock;
class QWidget;
struct MainSettings;
namespace fileio {
class FileEnv;
}
namespace platform {
class SoundPlayer;
}

class LinksController {
  public:
    // One entry of the list: a web link and its display name.
    using Entry = UrlListEntry;

    // links is the link database; addToURL the editor pop-up's item. The "URL List" menu is
    // the list's own, made as a child of menuOwner for the window to place. An added link plays
    // its sound when the settings' switch wants it.
    LinksController(common::LinkRepository& links, const MainSettings& settings,
                    platform::SoundPlayer* sounds, QWidget& menuOwner, QAction& addToURL);
    ~LinksController();
    LinksController(const LinksController&) = delete;
    LinksController& operator=(const LinksController&) = delete;

    // When the window is first shown: the list and the menu are filled from the link database
    // when the URL list file is there (the last close left it); its content is not read. A
    // link database that cannot be read leaves the list empty for this run, is reported, and
    // stays as it is.
    void StartUp(fileio::FileEnv& env, const std::string& urlListFile);

    // The "URL List" menu, showing the list.
    QMenu& URLListMenu() { return *urlListMenu_; }

    const std::vector<Entry>& URLList() const { return entries_; }
    // Empties the list; the menu shows it empty at once.
    void Clear();
    // The URL list file's text: link, "|" and name, each line ended by CR LF.
    std::string URLListFileText() const;

    // Stores the link under its key (a new name replaces the old one), plays "ADDED" when
    // sounds are on, and refreshes the list and the menu.
    void AddLinkToDb(const std::string& link, const std::string& description,
                     const std::array<std::string, 3>& more = {});
    // Rebuilds the list from the link database: kind 1 takes the web links; any other kind
    // only empties the list.
    void FillURLList(int kind);
    // Rebuilds the tray submenu from the list: it shows the list's entries from then on.
    void AddURLsToMenu();
    // Every link and address of the link database, in key order.
    std::vector<common::StoredLink> ReadAll();
    // Deletes one record of the link database (the list and the menu are left as they are).
    void DeleteLink(const std::string& key);
    // Hands the link to the desktop; its failure is not reported.
    void LaunchURL(const std::string& text);

    // The editor's pop-up opens over the character at positionInBlock of block: its item
    // offers that character's link for the URL list or the e-mail list, or is disabled.
    void MemoPadMouseDown(const QTextBlock& block, int positionInBlock);
    void AddToURLClick();

  private:
    common::LinkRepository& links_;
    const MainSettings& settings_;
    platform::SoundPlayer* sounds_;
    QAction& addToURL_;
    // The link under the last right-click is an e-mail address rather than a web link.
    bool addToEmailList_ = false;
    std::vector<Entry> entries_;
    QMenu* urlListMenu_ = nullptr;
    // The menu's items: the entries of the list as the menu last took them.
    std::unique_ptr<UrlMenuList> menuItems_;
};
