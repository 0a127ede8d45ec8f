// The items of the tray's "URL List" menu, shown as one list inside the menu: each row is
// drawn as the menu draws an item, and only the rows in view are ever drawn or measured, so a
// menu of hundreds of thousands of links opens as fast as one of ten. A menu item per link
// would not: a menu checks its whole item list for each item added and measures every item
// before it shows.
//
// It answers the user as the menu's own items do: the mouse highlights the row under it and a
// click chooses it; Up and Down (wrapping at the ends), Page Up, Page Down, Home and End move
// the highlight, Enter (and Space where the style says so) chooses it, and Esc and Left close
// the menu. A row's tip is its link. Choosing closes every open menu, then says which row was
// chosen (chosen).
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidgetAction>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QModelIndex;

// One row of the list: a web link and its display name, held apart so that a name holding
// "|" stays whole.
struct UrlListEntry {
    std::string link;
    std::string name;
    friend bool operator==(const UrlListEntry&, const UrlListEntry&) = default;
};

class UrlMenuList : public QObject {
    Q_OBJECT

  public:
    // Shows entries (read, never copied: call Reset after they change) in menu.
    UrlMenuList(QMenu& menu, const std::vector<UrlListEntry>& entries);
    ~UrlMenuList() override;
    UrlMenuList(const UrlMenuList&) = delete;
    UrlMenuList& operator=(const UrlMenuList&) = delete;

    // The entries changed: the menu shows them from its next drawing on.
    void Reset();

    // The object name of the list inside the menu.
    static constexpr const char* kListName = "UrlListView";

  signals:
    // The user chose the row of entry; every open menu is closed by then.
    void chosen(const UrlListEntry& entry);

  private:
    class Model;
    class View;
    class Delegate;

    // The size the list asks of the menu: as wide as its widest caption, as high as its rows
    // or the screen, whichever is less.
    QSize ListSize() const;
    // The width of the widest caption in the menu's font, measured once after each change.
    int WidestCaption() const;
    // Closes every open menu, then says that the entry of row was chosen.
    void Choose(int row);

    QMenu& menu_;
    const std::vector<UrlListEntry>& entries_;
    std::unique_ptr<Model> model_;
    QPointer<View> view_;
    // The menu's one item, which holds the view.
    QPointer<QWidgetAction> action_;
    // Counts the changes, so that the menu learns that its one item changed size.
    int generation_ = 0;
    // WidestCaption's last answer and the font it was measured in; -1 after a change.
    mutable int widestCaption_ = -1;
    mutable QString widestFont_;
};
