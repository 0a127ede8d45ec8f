// Message boxes and the one-line prompt, behind an interface so that tests can script the
// user's answers. Texts are UTF-8.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The icon and caption of a question box.
enum class BoxKind { kWarning, kInformation, kConfirmation };

enum class Answer { kYes, kNo };

class Messages {
  public:
    virtual ~Messages() = default;

    // A question with the buttons Yes and No; closing the box answers No.
    virtual Answer Ask(BoxKind kind, const std::string& text) = 0;
    // The same for a question whose Yes gives up the user's work: No is the default button,
    // so that Return keeps the work.
    virtual Answer AskDefaultNo(BoxKind kind, const std::string& text) { return Ask(kind, text); }
    // A plain box with OK, captioned with the application's title (refused input).
    virtual void Show(const std::string& text) = 0;
    // An information box with OK.
    virtual void Inform(const std::string& text) = 0;
    // The application's error box: an exception's message, captioned with the title.
    virtual void Error(const std::string& text) = 0;
    // A one-line prompt starting with value; nothing when the user cancels.
    virtual std::optional<std::string> Prompt(const std::string& caption, const std::string& label,
                                              const std::string& value) = 0;
};

}  // namespace platform
