// Message boxes for tests: every box is recorded, questions take scripted answers, and a
// question nobody scripted fails the test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "netcomp/prompts.h"

namespace netcomp::test {

class ScriptedPrompts : public Prompts {
  public:
    // Boxes as "kind: text".
    std::vector<std::string> shown;
    std::deque<bool> answers;
    // Runs while the information box is open.
    std::function<void()> whileInformOpen;

    bool Confirm(const std::string& text) override {
        shown.push_back("confirm: " + text);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Inform(const std::string& text) override {
        shown.push_back("inform: " + text);
        if (whileInformOpen) whileInformOpen();
    }
    void Error(const std::string& text) override { shown.push_back("error: " + text); }
};

}  // namespace netcomp::test
