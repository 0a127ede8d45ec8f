// The dialog in which the user picks the files to import. Qt's own file dialog leaves out
// every file whose name is not UTF-8, so such a file could never be chosen there. This one
// lists a folder as the file system has it, shows each name by the text rule and hands back
// the paths with the names' own bytes.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QTreeWidgetItem;

namespace Ui {
class TFileChooserForm;
}

namespace fileio {
class FileEnv;
}

// An entry of a folder as the chooser lists it.
struct FolderEntry {
    std::string name;  // as the file system has it
    bool folder = false;
};
// What a folder holds for a file chooser, or why it cannot be read.
struct FolderListing {
    std::vector<FolderEntry> entries;
    int error = 0;  // the cause when the folder cannot be read (errno); no entries then
};
// The entries of a folder that a file chooser shows: hidden ones (a name beginning with ".")
// only when asked for, folders first, each part in the order of the shown names without
// regard to case.
FolderListing ListFolder(fileio::FileEnv& env, const std::string& folder, bool showHidden);

// A typed path with a leading "~" (the user's home folder) or "~name" (that user's) expanded,
// as a shell does; anything else, and a "~name" of no user, as typed.
std::string ExpandHome(const std::string& typed);

// The folder a path names, shown without "." and ".." steps: the path cut down by its "..",
// where that is still the same folder, else the folder's real path (a ".." after a link leads
// to the parent of the link's target).
std::string NormalFolder(const std::string& path);

class TFileChooserForm : public QDialog {
    Q_OBJECT

  public:
    // Lists folders through env.
    explicit TFileChooserForm(fileio::FileEnv& env, QWidget* parent = nullptr);
    ~TFileChooserForm() override;

    // Shows the dialog modally in the folder (an absolute path); the absolute paths of the
    // files chosen, none on Cancel. Folder() is then the folder last shown.
    std::vector<std::string> ChooseFiles(const std::string& folder);
    const std::string& Folder() const { return folder_; }
    // Lists another folder; the file name field is emptied. A folder that cannot be read is
    // reported with its name and the cause, and the folder shown stays (false).
    bool SetFolder(const std::string& folder);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::string PathOf(const std::string& name) const;
    void SelectionChanged();
    void ItemDoubleClicked(QTreeWidgetItem* item);
    // Open: enters a folder, or takes the files named, or says which one is missing.
    void OpenClicked();
    // What a name typed in the file name field stands for: an absolute path as typed, else
    // the entry of the folder shown with that name, else a name in the folder.
    std::string PathOfTyped(const QString& name) const;

    // A folder path typed in either field: home expanded, relative to the folder shown.
    std::string PathOfTypedFolder(const QString& text) const;

    fileio::FileEnv& env_;
    std::unique_ptr<Ui::TFileChooserForm> ui_;
    std::string folder_;
    std::vector<FolderEntry> entries_;
    // The entries selected, and the file name text made from them, by which Open takes
    // their bytes rather than the text.
    std::vector<FolderEntry> selected_;
    QString selectedText_;
    std::vector<std::string> chosen_;
};
