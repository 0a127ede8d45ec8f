// Message boxes for tests: each box the code under test shows must have been announced with
// an Expect call, in order; its answer comes from there. Any other box, or an announced box
// that never came, fails the running test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/messages.h"

namespace platform {

class ScriptedMessages : public Messages {
  public:
    enum class Kind { kAsk, kShow, kInform, kError, kPrompt };

    ~ScriptedMessages() override {
        for (const Box& box : expected_) {
            ADD_FAILURE() << "expected box never shown: " << Describe(box.kind, box.text);
        }
    }

    // An empty text matches any text.
    ScriptedMessages& ExpectAsk(BoxKind kind, std::string text, Answer answer) {
        expected_.push_back({Kind::kAsk, std::move(text), kind, answer, std::nullopt});
        return *this;
    }
    // A question whose Yes loses work: it must come with No as its default button.
    ScriptedMessages& ExpectAskDefaultNo(BoxKind kind, std::string text, Answer answer) {
        expected_.push_back({Kind::kAsk, std::move(text), kind, answer, std::nullopt, true});
        return *this;
    }
    ScriptedMessages& ExpectShow(std::string text) { return Expect(Kind::kShow, std::move(text)); }
    ScriptedMessages& ExpectInform(std::string text) {
        return Expect(Kind::kInform, std::move(text));
    }
    ScriptedMessages& ExpectError(std::string text) {
        return Expect(Kind::kError, std::move(text));
    }
    // Matches the prompt's caption; nothing as the answer means Cancel.
    ScriptedMessages& ExpectPrompt(std::string caption, std::optional<std::string> answer) {
        expected_.push_back(
            {Kind::kPrompt, std::move(caption), BoxKind::kWarning, Answer::kNo, std::move(answer)});
        return *this;
    }

    // Every box shown so far, as "Kind: text".
    const std::vector<std::string>& Shown() const { return shown_; }
    bool Done() const { return expected_.empty(); }

    Answer Ask(BoxKind kind, const std::string& text) override { return Asked(kind, text, false); }
    Answer AskDefaultNo(BoxKind kind, const std::string& text) override {
        return Asked(kind, text, true);
    }
    void Show(const std::string& text) override { Take(Kind::kShow, text); }
    void Inform(const std::string& text) override { Take(Kind::kInform, text); }
    void Error(const std::string& text) override { Take(Kind::kError, text); }
    std::optional<std::string> Prompt(const std::string& caption, const std::string&,
                                      const std::string&) override {
        auto box = Take(Kind::kPrompt, caption);
        return box ? box->promptAnswer : std::nullopt;
    }

  private:
    struct Box {
        Kind kind;
        std::string text;
        BoxKind boxKind;
        Answer answer;
        std::optional<std::string> promptAnswer;
        bool defaultNo = false;
    };

    Answer Asked(BoxKind kind, const std::string& text, bool defaultNo) {
        auto box = Take(Kind::kAsk, text);
        if (box && box->boxKind != kind) {
            ADD_FAILURE() << "question box of another kind: " << Describe(Kind::kAsk, text);
        }
        if (box && box->defaultNo && !defaultNo) {
            ADD_FAILURE() << "question with Yes as its default button: "
                          << Describe(Kind::kAsk, text);
        }
        return box ? box->answer : Answer::kNo;
    }

    ScriptedMessages& Expect(Kind kind, std::string text) {
        expected_.push_back({kind, std::move(text), BoxKind::kWarning, Answer::kNo, std::nullopt});
        return *this;
    }

    static std::string Describe(Kind kind, const std::string& text) {
        static const char* const names[] = {"Ask", "Show", "Inform", "Error", "Prompt"};
        return std::string(names[static_cast<int>(kind)]) + ": " + text;
    }

    std::optional<Box> Take(Kind kind, const std::string& text) {
        shown_.push_back(Describe(kind, text));
        if (expected_.empty()) {
            ADD_FAILURE() << "unexpected box: " << Describe(kind, text);
            return std::nullopt;
        }
        // A wrong box still uses up the one expected, so later boxes keep their places.
        Box box = expected_.front();
        expected_.pop_front();
        if (box.kind != kind || (!box.text.empty() && box.text != text)) {
            ADD_FAILURE() << "unexpected box: " << Describe(kind, text) << " (expected "
                          << Describe(box.kind, box.text) << ")";
            return std::nullopt;
        }
        return box;
    }

    std::deque<Box> expected_;
    std::vector<std::string> shown_;
};

}  // namespace platform
