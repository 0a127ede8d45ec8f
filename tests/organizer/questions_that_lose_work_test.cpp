// Every question whose Yes gives up the user's work comes with No as its default button, so
// that Return keeps the work; answered No, nothing is lost.
#include <QTreeWidget>
#include <functional>

#include "organizer_fixture.h"

namespace organizer_testing {
namespace {

using platform::Answer;
using platform::BoxKind;

struct LosingQuestion {
    const char* name;
    // Selects what the command acts on (the category Work is listed).
    std::function<void(TForm1&)> select;
    std::function<void(TForm1&)> command;
    std::vector<std::pair<BoxKind, std::string>> questions;
};

const std::string kCategoryQuestion =
    "Delete Category \"Work\" including all Sub-Categories and documents contained within?";

const LosingQuestion kQuestions[] = {
    {"DeleteDocument",
     [](TForm1&) {},
     [](TForm1& form) { form.DocumentsArea().DeleteDocumentClick(); },
     {{BoxKind::kWarning, "Delete Document \"a\"?"}}},
    {"DeleteSelectedDocuments",
     [](TForm1& form) {
         form.ListState().SetSelected(0, true);
         form.ListState().SetSelected(1, true);
     },
     [](TForm1& form) { form.DocumentsArea().DeleteDocumentClick(); },
     {{BoxKind::kWarning, "Delete Selected Document(s)?"}}},
    {"DeleteCategory",
     [](TForm1&) {},
     [](TForm1& form) { form.CategoriesArea().DeleteCategoryClick(); },
     {{BoxKind::kWarning, kCategoryQuestion}}},
    {"DeleteCategoryAreYouSure",
     [](TForm1&) {},
     [](TForm1& form) { form.CategoriesArea().DeleteCategoryClick(); },
     {{BoxKind::kWarning, kCategoryQuestion},
      {BoxKind::kWarning, "ARE YOU SURE....\n" + kCategoryQuestion}}},
    {"RebuildCategories",
     [](TForm1&) {},
     [](TForm1& form) { form.CategoriesArea().RebuildCategories1Click(); },
     {{BoxKind::kInformation,
       "Would you like to rebuild the Category tree from the existing items in the "
       "database?"}}},
};

class LosingQuestionTest : public OrganizerTest,
                           public ::testing::WithParamInterface<LosingQuestion> {};

TEST_P(LosingQuestionTest, NoIsTheDefaultAndNoKeepsEverything) {
    const LosingQuestion& c = GetParam();
    WriteFile(TreeFile(), "Work\r\n Sub\r\n");
    StoreRecords(
        {{"Work_a", Record("a", "text a")}, {"Work_b", Record("b")}, {"Work_Sub_c", Record("c")}});
    WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=Work\r\n");
    TForm1& form = Start();
    c.select(form);
    // The first question is the one Return answers; answered Yes, the next must default to No
    // as well, and its No keeps everything.
    for (std::size_t i = 0; i < c.questions.size(); ++i) {
        const bool last = i + 1 == c.questions.size();
        messages_.ExpectAskDefaultNo(c.questions[i].first, c.questions[i].second,
                                     last ? Answer::kNo : Answer::kYes);
    }
    c.command(form);
    EXPECT_TRUE(messages_.Done());
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"Work_a", "Work_b", "Work_Sub_c"}));
    EXPECT_EQ(TreeOutline(Tree()), "Work\n Sub\n");
    EXPECT_EQ(RowCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Questions, LosingQuestionTest, ::testing::ValuesIn(kQuestions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace organizer_testing
