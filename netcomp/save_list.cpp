/*
 * Builds the whole text in memory before one replacing call; an empty list gives an empty text.
 */
#include "netcomp/save_list.h"

#include "fileio/replace_file.h"

namespace netcomp {

void SaveListToFile(fileio::FileEnv& env, const std::vector<std::string>& lines,
                    const std::string& fileName) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    fileio::ReplaceFile(env, fileName, text);
}

}  // namespace netcomp
