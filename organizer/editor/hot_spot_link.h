// What a clicked link of a document becomes before the desktop opens it: links typed without
// their scheme get it put in front, and file links become the file's path.
#pragma once

#include <string>

// The text of a hot spot with context `context` as it is handed to the desktop: "http://"
// before a "WWW." link, "mailto:" before an address found by "@" and "ftp://" before an
// "FTP." link, unless the scheme already occurs anywhere in it (in any letter case); a
// "FILE://" link loses every "file://" (in any letter case) and has its percent-escapes
// decoded, its letter case kept. Other links come back unchanged.
std::string CompletedLink(int context, const std::string& text);

// The link "Insert Hot Link to File" and dropped files put in a document for a path, behind
// "file://": a click on it opens exactly that path again. So "%" is written as its escape,
// as the click decodes every escape; so are blanks and the characters that would end the
// link or start another hot spot inside it ("<", ">", "[", "]", "#") and control
// characters, and every byte of a name that is not part of a UTF-8 letter. Other
// characters, letters of any script among them, stay as they are.
std::string FileLinkOf(const std::string& path);
