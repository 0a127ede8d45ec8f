// What a stored link becomes when it is handed to the desktop: links typed in a document
// often lack their scheme ("WWW.example.com"), which the desktop would take for a file name.
#pragma once

#include <string>
#include <string_view>

// "http://" in front of a link that begins with "WWW.", "ftp://" in front of one that begins
// with "FTP." (either in any letter case); every other link unchanged.
std::string LinkTarget(std::string_view link);
