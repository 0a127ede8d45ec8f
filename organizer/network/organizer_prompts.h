// The message boxes that the dial-up component and the modem dialler show, through the
// program's boxes (which tests script).
#pragma once

#include "netcomp/prompts.h"

class OrganizerPrompts : public netcomp::Prompts {
  public:
    bool Confirm(const std::string& text) override;
    void Inform(const std::string& text) override;
    void Error(const std::string& text) override;
};
