// The search area of the main window: showing the Power Search window and opening one of its
// hits in the main window, through the categories area (which lists the hit's category) and
// the documents area (which saves the open document and opens the hit).
#pragma once

#include <QObject>
#include <string>

class CategoriesController;
class DocumentsController;
class QWidget;

class SearchController : public QObject {
    Q_OBJECT

  public:
    SearchController(CategoriesController& categoriesArea, DocumentsController& documentsArea)
        : categoriesArea_(categoriesArea), documentsArea_(documentsArea) {}

    // The Power Search window, which the program makes beside the main window.
    void SetSearchForm(QWidget* form);
    QWidget* SearchForm() const { return form_; }

    void s1Click();
    // Lists the category of a search hit and opens the hit.
    void ShowSearchHit(const std::string& categoryPath, const std::string& name);

  signals:
    // The Power Search window is now form (none: there is none).
    void searchFormChanged(QWidget* form);

  private:
    // Whether the category of that path is the selected one.
    bool IsSelected(const std::string& path) const;
    // Opens the listed document of that name; false when the list holds none.
    bool OpenListedDocument(const std::string& name);

    CategoriesController& categoriesArea_;
    DocumentsController& documentsArea_;
    QWidget* form_ = nullptr;
};
