// The search area of the main window: showing the Power Search window and opening one of its
// hits in the main window.
#pragma once

#include <functional>
#include <string>

class QWidget;

class SearchController {
  public:
    // What the area needs of the window around it.
    struct Window {
        // Stores the open document as it is now, when it was modified.
        std::function<void()> saveOpenDocument;
        // Whether the category of that path is the selected one.
        std::function<bool(const std::string& path)> isSelected;
        // Selects and lists the category of that path, putting it in the tree where the tree
        // lost it; false when it cannot be found.
        std::function<bool(const std::string& path)> listCategory;
        // Opens the listed document of that name; false when the list holds none.
        std::function<bool(const std::string& name)> openDocument;
    };

    explicit SearchController(Window window) : window_(std::move(window)) {}

    // The Power Search window, which the program makes beside the main window.
    void SetSearchForm(QWidget* form) { form_ = form; }
    QWidget* SearchForm() const { return form_; }

    void s1Click();
    // Lists the category of a search hit and opens the hit.
    void ShowSearchHit(const std::string& categoryPath, const std::string& name);

  private:
    Window window_;
    QWidget* form_ = nullptr;
};
