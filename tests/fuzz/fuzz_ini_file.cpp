// Any bytes read as a settings file: reading never crashes, unchanged text is written back
// byte for byte, and a written value reads back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/ini_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    common::IniDocument ini(text);
    if (ini.Text() != text) std::abort();

    for (const char* section : {"Fonts", "Defaults", "Popup"}) {
        for (const std::string& key : ini.Keys(section)) {
            if (auto value = ini.Get(section, key)) (void)common::ParseIniInteger(*value);
        }
    }
    ini.Set("Fonts", "Size", "12");
    ini.Set("NewSection", "Key", "v");
    ini.DeleteKey("Defaults", "ShowHints");
    common::IniDocument again(ini.Text());
    if (again.Get("fonts", "size") != "12" || again.Get("newsection", "key") != "v") std::abort();
    again.EraseSection("Fonts");
    if (again.HasSection("FONTS")) std::abort();
    return 0;
}
