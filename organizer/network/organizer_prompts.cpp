#include "organizer/network/organizer_prompts.h"

#include <algorithm>

#include "platform/application.h"

namespace {

// The components separate a box's lines with CR alone, which a box would not break at.
std::string BoxText(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

platform::Messages& Boxes() {
    return platform::Application::Instance()->messages();
}

}  // namespace

bool OrganizerPrompts::Confirm(const std::string& text) {
    return Boxes().Ask(platform::BoxKind::kConfirmation, BoxText(text)) == platform::Answer::kYes;
}

void OrganizerPrompts::Inform(const std::string& text) {
    Boxes().Inform(BoxText(text));
}

void OrganizerPrompts::Error(const std::string& text) {
    Boxes().Error(BoxText(text));
}
