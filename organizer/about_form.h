// The about box: the program icon, the product name and the version, and an OK button. Made
// for each showing and freed once closed.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit TAboutBox(QWidget* owner);

    void FormCreate();
    void FormShow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QFrame* panel_ = nullptr;
    QLabel* programIcon_ = nullptr;
    QLabel* productName_ = nullptr;
    QLabel* version_ = nullptr;
    QPushButton* okButton_ = nullptr;
};
