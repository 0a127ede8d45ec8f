// The organizer's document importer: the user names a text (dropped on the category tree, or
// several documents joined) and picks its category in a copy of the main window's tree. It
// is shown beside the main window for drops and modally for merging; closing it by Cancel or
// the title bar stores nothing.
#pragma once

#include <QDialog>
#include <QIcon>
#include <functional>
#include <memory>
#include <string>

class MemoEdit;
class QLineEdit;
class QTreeWidget;

namespace Ui {
class TDefineDataForm;
}

class TDefineDataForm : public QDialog {
    Q_OBJECT

  public:
    // mainTree is the tree the dialog copies each time it is shown and checks the chosen
    // category against.
    TDefineDataForm(const QTreeWidget& mainTree, QWidget* parent);
    ~TDefineDataForm() override;

    QLineEdit& description() const;
    MemoEdit& colormemo1() const;
    QTreeWidget& DMTreeView1() const;

    // Shows the dialog beside the main window, which stays usable, with text in its memo; when
    // it is already shown only its text is replaced and it comes to the front.
    void ShowBeside(const std::string& text);
    // Shows the dialog modally with the memo as it is; true when OK closed it.
    bool ShowModal();
    // The "_"-joined path of the category chosen; empty when none is.
    std::string ChosenCategoryPath() const;

    // Runs once OK has closed the dialog shown beside the main window.
    std::function<void()> OnSave;

    // OK and Cancel.
    void BitBtn1Click();
    void BitBtn2Click();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormShow();
    // Both checks, each with its message; true when both pass.
    bool FormCloseQuery();

    const QTreeWidget& mainTree_;
    QIcon folderIcon_;
    std::unique_ptr<Ui::TDefineDataForm> ui;
    bool modal_ = false;
};
