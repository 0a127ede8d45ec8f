/*
 * Follows links one name at a time until it reaches a regular file or a free name. ReplacementMode
 * resolves its target the same way first, so the bits come from the file replaced and not from a
 * link.
 */
#include "fileio/replace_target.h"

#include <cerrno>

#include "fileio/file_path.h"

namespace fileio {

std::string ReplaceTargetOf(FileEnv& env, const std::string& path) {
    // As many links as the system itself follows before it gives up.
    constexpr int kMaxLinks = 40;
    std::string at = path;
    for (int links = 0;; ++links) {
        switch (env.KindOf(at)) {
            case EntryKind::kMissing:
            case EntryKind::kRegularFile:
                return at;
            case EntryKind::kOther:
                throw FileSystemError(kErrNotRegularFile, path,
                                      "replace " + path + (at == path ? "" : " (" + at + ")") +
                                          ": " + ErrorText(kErrNotRegularFile));
            case EntryKind::kLink:
                break;
        }
        // links counts those already followed: 40 pass, and a 41st in the chain is refused.
        if (links == kMaxLinks)
            throw FileSystemError(ELOOP, path, "replace " + path + ": " + ErrorText(ELOOP));
        const std::string text = env.ReadLink(at);
        // A relative link text counts from the folder of the link that holds it, not from the
        // working folder.
        at = !text.empty() && text.front() == '/' ? text : FolderOf(at) + "/" + text;
    }
}

unsigned ReplacementMode(FileEnv& env, const std::string& target, unsigned keepBits) {
    const std::string replaced = ReplaceTargetOf(env, target);
    // A file of mode 04750 with keepBits 0700: the mask 0777 leaves 0750, and the result is 0700.
    const unsigned mode =
        env.KindOf(replaced) == EntryKind::kRegularFile ? env.Mode(replaced) & 0777 : 0600;
    return mode & keepBits;
}

}  // namespace fileio
