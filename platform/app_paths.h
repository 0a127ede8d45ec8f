// Where the programs find their files on this system: the program folder beside the running
// executable, the data folder for databases and word lists, and the settings file.
#pragma once

#include <string>

#include "store/temp_files.h"

namespace platform {

// Folder of the running executable, ending with "/" (programs, help page, dictionaries).
std::string ProgramDir();
// $XDG_DATA_HOME/corrim/ (default ~/.local/share/corrim/), made with mode 0700 when missing;
// ends with "/". Holds corrim.db, links.db, corrim.tre, corrim.key and CUSTOM.DIC.
std::string DataFolder();
// $XDG_CONFIG_HOME/corrim/ (default ~/.config/corrim/), made when missing; ends with "/".
std::string ConfigFolder();
// ConfigFolder() + "CV.INI".
std::string SettingsFilePath();
// This process's private temporary folder (mode 0700), made on first use.
inline std::string TempFolder() {
    return store::PrivateTempFolder();
}

}  // namespace platform
