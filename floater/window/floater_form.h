// The floater's one window: a small frameless window that stays on top and offers places to
// drop text, links and files (the drop face, the category tree and the link panel), a menu
// button and a close button. Closing it ends the program.
#pragma once

#include <QMenu>
#include <QPoint>
#include <QWidget>
#include <memory>
#include <string>

#include "common/ini_file.h"
#include "common/link_repository.h"
#include "desktop/ktop.h"
#include "desktop/text_target.h"
#include "floater/floater_context.h"
#include "floater/records/floater_documents.h"
#include "platform/lock_wait.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TDefineDataForm;
namespace floater {
class FloaterDrops;
}

namespace Ui {
class TFloaterForm;
}

class TFloaterForm : public QWidget {
    Q_OBJECT

  public:
    // Width of the sizing border around the client area.
    static constexpr int kBorder = 4;

    explicit TFloaterForm(FloaterContext context);
    ~TFloaterForm() override;

    // The importer that drops of text fill; made by the program block right after the window.
    void SetImporter(TDefineDataForm* importer);

    // ---- Operations
    void ReloadTree();
    void ToggleFloater1Click();
    void LaunchMain();
    void AlwaysontopClick();
    void BitBtn1Click();
    void PopupMenu1Popup(QPoint globalPos);
    void CreateDocumentfromClipboard1Click();
    void Image2DblClick();

    // ---- Drop handlers of the three drop places
    void ZVTextTarget1DragOver(int x, int y);
    void ZVTextTarget1Drop(desktop::TZVTextTarget& sender);
    void ZVTextTarget2DragOver(desktop::TZVTextTarget& sender);
    void ZVTextTarget2Drop(desktop::TZVTextTarget& sender, const std::string& text);
    void ZVTextTarget3Drop(desktop::TZVTextTarget& sender);

    // ---- What the program block gives the importer, and what the tests use
    QTreeWidget& TreeView1() const;
    QTreeWidgetItem* SelectedCategory() const;
    floater::FloaterDocuments& Documents() { return documents_; }
    const QIcon& FolderIcon() const { return folderIcon_; }
    int PageIndex() const;
    bool SwitchedForFiles() const;
    bool AlwaysOnTopChecked() const;
    QMenu& PopupMenu2() { return popupMenu2_; }
    QMenu& PopupMenu1() { return popupMenu1_; }
    QSize ClientSize() const;
    void SetClientSize(QSize size);
    // Stored outer bounds as the window takes them: no smaller than its minimum (its
    // right-hand column beside a face as wide), wholly on one screen's available area.
    QRect FittedGeometry(const QRect& stored) const;
    const desktop::TKTop& KTop1() const { return KTop1_; }
    // The wait for the other program's hold of a database, which Esc and the close give up.
    platform::LockWait& LockWaiting() { return lockWait_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormShow();
    void FormClose();
    void SizeColumnToItsTexts();
    void SetUpDropTargets();
    void SetUpMenus();
    void SetUpMovingSurfaces();
    // Shows the text of a wait as the window's hint, below it; empty: hides it.
    void ShowWaitText(const QString& text);
    std::string TreeFilePath() const { return context_.dataFolder + "corrim.tre"; }

    FloaterContext context_;
    std::unique_ptr<Ui::TFloaterForm> ui;
    common::IniFile settingsFile_;
    // How the window lives through a wait for the other program's hold of a database.
    platform::LockWait lockWait_;
    // How this program locks corrim.db and links.db; before every user of it.
    fileio::DatabaseLocks locks_;
    floater::FloaterDocuments documents_;
    // links.db, where links dropped on the link panel go.
    common::LinkRepository links_;
    QIcon folderIcon_;
    // What the drop places do; made with the window.
    std::unique_ptr<floater::FloaterDrops> drops_;

    desktop::TZVTextTarget ZVTextTarget1{this};
    desktop::TZVTextTarget ZVTextTarget2{this};
    desktop::TZVTextTarget ZVTextTarget3{this};
    desktop::TKTop KTop1_{this};
    QMenu popupMenu1_;
    QMenu popupMenu2_;
    QAction* Alwaysontop_ = nullptr;

    // The text of a wait for the other program, as a hint below the window; made when needed.
    QLabel* waitHint_ = nullptr;
    bool shown_ = false;
    bool closeWhenShown_ = false;
    // A move of the window with the left button (see eventFilter).
    bool WindowDragging_ = false;
    QPoint Grab_;
    // The drop face's place and client size while the tree is shown; width 0 or less: none.
    QPoint FacePos_;
    QSize FaceClientSize_{0, 0};
};
