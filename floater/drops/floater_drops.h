// What the floater window's three drop places do: files dropped on the tree become documents
// of the category under the mouse at once, text and links dropped on the tree or the face open
// the importer, and links dropped on the link panel go into the link database. A drag that
// brings files over the face turns it into the tree first, and back after the drop.
#pragma once

#include <QIcon>
#include <functional>
#include <string>

#include "common/link_repository.h"
#include "desktop/text_target.h"
#include "floater/records/floater_documents.h"

class QTreeWidget;
class QWidget;
class TDefineDataForm;
namespace fileio {
class FileEnv;
}
namespace platform {
class SoundPlayer;
}

namespace floater {

class FloaterDrops {
  public:
    // The window's face and tree pages: whether the tree is shown, and switching between them.
    struct Pages {
        std::function<bool()> treeShown;
        std::function<void()> toggle;
    };
    // The window (raised for a drop) and its category tree.
    struct Places {
        QWidget& window;
        QTreeWidget& tree;
    };
    FloaterDrops(Places places, Pages pages, FloaterDocuments& documents,
                 common::LinkRepository& links, platform::SoundPlayer* sounds, fileio::FileEnv& env,
                 std::string treeFile, const QIcon& folderIcon);

    // The importer that drops of text fill; none until the program block made it.
    void SetImporter(TDefineDataForm* importer) { importer_ = importer; }
    // Reads the tree file into the tree again, the first category selected.
    void ReloadTree();
    // Opens the importer with a text.
    void ShowImporter(const std::string& text);
    // The face turned into the tree for a drag of files, to turn back after their drop.
    bool SwitchedForFiles() const { return switchedForFiles_; }
    void ForgetSwitch() { switchedForFiles_ = false; }

    // The tree: the category under the mouse becomes the selected one; files dropped are
    // stored in it, text and links open the importer.
    void TreeDragOver(int x, int y);
    void TreeDrop(desktop::TZVTextTarget& sender);
    // The face: files turn it into the tree; text and links open the importer.
    void FaceDragOver(desktop::TZVTextTarget& sender);
    void FaceDrop(desktop::TZVTextTarget& sender, const std::string& text);
    // The link panel: a link goes into the link database with its title.
    void LinkDrop(desktop::TZVTextTarget& sender);

  private:
    void BringToFront();
    void PlayAdded();

    Places places_;
    Pages pages_;
    FloaterDocuments& documents_;
    common::LinkRepository& links_;
    platform::SoundPlayer* sounds_;
    fileio::FileEnv& env_;
    std::string treeFile_;
    QIcon folderIcon_;
    TDefineDataForm* importer_ = nullptr;
    bool switchedForFiles_ = false;
};

}  // namespace floater
