// Feeds arbitrary bytes to the category tree file reader: it must build a tree or reject the
// file with the store's own errors, and a tree it builds must survive a save and a load.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fileio/file_env.h"
#include "store/category_tree.h"
#include "store/file_stream_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = (std::filesystem::temp_directory_path() / "fuzz_treeXXXXXX").string();
    const int fd = mkstemp(path.data());
    if (fd < 0) return 0;
    const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    if (written) {
        try {
            const std::vector<store::CategoryNode> tree =
                store::LoadTreeFromFile(fileio::FileEnv::Default(), path);
            std::vector<store::CategoryNode> again;
            store::TextToTree(store::TreeToText(tree), again);
            if (again != tree) {
                std::fprintf(stderr, "tree changed by a save and a load\n");
                std::abort();
            }
        } catch (const store::ETreeFormatError&) {
        } catch (const store::EFileStreamError&) {
        }
    }
    unlink(path.c_str());
    return 0;
}
