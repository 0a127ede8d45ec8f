/*
 * Builds the command rows of the categories area, each joining a name, caption, shortcut and
 * enable rule to a lambda that calls the controller.
 */
#include "organizer/categories/categories_commands.h"

#include "organizer/categories/categories_controller.h"

std::vector<CommandRow> CategoriesCommands(
    const std::unique_ptr<CategoriesController>& categories) {
    using R = EnableRule;
    // The lambdas refer to the caller's unique_ptr itself, not to this local name. The controller
    // may therefore be created after the table, but the pointer must outlive the rows and be set
    // before one runs.
    const auto& c = categories;
    return {
        {"NewBaseCategory1", "NewBaseCategoryClick", "New &Base Category...", "Ctrl+N", R::kAlways,
         [&c] { c->NewBaseCategoryClick(); }},
        {"NewSubCategory1", "NewSubCategoryClick", "&New SubCategory...", "", R::kCategory,
         [&c] { c->NewSubCategoryClick(); }},
        {"DeleteCategory1", "DeleteCategoryClick", "&Delete Category...", "", R::kCategory,
         [&c] { c->DeleteCategoryClick(); }},
        {"RenameCategory1", "RenameCategoryClick", "&Rename Category", "", R::kAlways,
         [&c] { c->RenameCategoryClick(); }},
        {"RebuildCategories1", "RebuildCategories1Click", "Rebuild &Categories...", "", R::kAlways,
         [&c] { c->RebuildCategories1Click(); }},
        {"NewCategoryDropBtn", "NewCategoryDropBtnClick", "»", "", R::kAlways,
         [&c] { c->NewCategoryDropBtnClick(); }},
    };
}
