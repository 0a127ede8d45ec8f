// The message boxes the dial-up component and the dialer show, behind an interface: this
// library knows no user interface, so the program supplies the boxes and tests script them.
// Texts are UTF-8; a "\r" inside one separates the box's lines.
#pragma once

#include <string>

namespace netcomp {

class Prompts {
  public:
    virtual ~Prompts() = default;
    // A question box (question icon, Yes and No); true for Yes.
    virtual bool Confirm(const std::string& text) = 0;
    // An information box with OK; returns when the user has closed it.
    virtual void Inform(const std::string& text) = 0;
    // An error box with OK.
    virtual void Error(const std::string& text) = 0;
};

}  // namespace netcomp
