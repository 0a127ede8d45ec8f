// Handing a mail to the desktop's mail program through xdg-email, which opens its compose
// window filled in; the user sends from there. Arguments go to xdg-email as a list, never
// through a shell.
#pragma once

#include <QStringList>
#include <chrono>
#include <string>

inline constexpr const char* kDesktopMailProgram = "xdg-email";

// True when xdg-email is found on the PATH.
bool DesktopMailAvailable();

// xdg-email's arguments for a mail to `to` (none when empty) with this subject and body.
// Empty when `to` could be taken for an option or holds control characters.
QStringList DesktopMailArguments(const std::string& to, const std::string& subject,
                                 const std::string& body);

// Starts xdg-email and waits up to `patience` for its verdict, letting pending events run
// except user input. False when it could not start or ended with a failure; a program still
// running after `patience` has taken the mail over, and is left to it.
bool HandToDesktopMail(const QStringList& arguments, std::chrono::milliseconds patience);
