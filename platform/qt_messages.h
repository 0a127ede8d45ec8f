// The real message boxes: QMessageBox and QInputDialog, each belonging to the window that
// raised it.
#pragma once

#include <functional>
#include <string>

#include "platform/messages.h"

namespace platform {

class QtMessages : public Messages {
  public:
    // title gives the application's title at the moment a box is shown.
    explicit QtMessages(std::function<std::string()> title) : title_(std::move(title)) {}

    Answer Ask(BoxKind kind, const std::string& text) override;
    Answer AskDefaultNo(BoxKind kind, const std::string& text) override;
    void Show(const std::string& text) override;
    void Inform(const std::string& text) override;
    void Error(const std::string& text) override;
    std::optional<std::string> Prompt(const std::string& caption, const std::string& label,
                                      const std::string& value) override;

  private:
    std::function<std::string()> title_;
};

}  // namespace platform
