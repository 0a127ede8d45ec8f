/*
 * Tells by their names which entries of a folder are temporaries and removes those left behind.
 * RemoveDeadTemporaries lists the folder and hands each name to OwnerOfTemporary, whose answer
 * picks the test: a positive process id is probed, 0 is judged by the file's age, and -1 leaves
 * the entry alone. An error on one entry does not stop the rest.
 */
#include "fileio/leftovers.h"

#include <signal.h>

#include <cctype>
#include <cerrno>
#include <chrono>

namespace fileio {
namespace {

// Empty text fails, so a name with a missing number is not accepted. The cast matters because the
// ctype functions do not allow negative values other than EOF.
bool AllOf(std::string_view text, int (*pred)(int)) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!pred(static_cast<unsigned char>(c))) return false;
    return true;
}

// A decimal process id, or -1.
long ParsePid(std::string_view digits) {
    // Nine digits keep the id at or below 999999999, which fits pid_t. An id of 0 is refused
    // below, since 0 tells callers that the name carries none.
    if (!AllOf(digits, ::isdigit) || digits.size() > 9) return -1;
    long pid = 0;
    for (const char c : digits) pid = pid * 10 + (c - '0');
    return pid > 0 ? pid : -1;
}

// ".<target>.<pid>.<n>" or ".<target>.XXXXXX".
long OwnerOfReplaceTemp(std::string_view name, const std::string& target) {
    const std::string head = "." + target + ".";
    if (name.substr(0, head.size()) != head) return -1;
    const std::string_view rest = name.substr(head.size());
    // For target "a.db", ".a.db.412.7" leaves "412.7" and gives 412. For target "a" it leaves
    // "db.412.7", whose tail "412.7" is not all digits, so the name is refused.
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos) return rest.size() == 6 && AllOf(rest, ::isalnum) ? 0 : -1;
    if (!AllOf(rest.substr(dot + 1), ::isdigit)) return -1;
    return ParsePid(rest.substr(0, dot));
}

// "<ABC><8 hex>-<pid>.tmp" or "<ABC><8 hex>.tmp".
long OwnerOfStoreTemp(std::string_view name, const std::string& prefix) {
    if (name.substr(0, prefix.size()) != prefix) return -1;
    std::string_view rest = name.substr(prefix.size());
    if (rest.size() < 12 || rest.substr(rest.size() - 4) != ".tmp") return -1;
    rest.remove_suffix(4);
    if (!AllOf(rest.substr(0, 8), ::isxdigit)) return -1;
    if (rest.size() == 8) return 0;
    if (rest[8] != '-') return -1;
    return ParsePid(rest.substr(9));
}

}  // namespace

bool ProcessIsGone(long pid) {
    // Signal 0 delivers nothing and only checks the id. EPERM means the process exists under
    // another user, so ESRCH alone counts as gone.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

long OwnerOfTemporary(std::string_view fileName, const TemporaryNames& names) {
    for (const std::string& target : names.replacedFiles)
        if (const long pid = OwnerOfReplaceTemp(fileName, target); pid >= 0) return pid;
    for (const std::string& prefix : names.prefixes)
        if (const long pid = OwnerOfStoreTemp(fileName, prefix); pid >= 0) return pid;
    return -1;
}

int RemoveDeadTemporaries(FileEnv& env, const std::string& folder, const TemporaryNames& names,
                          int64_t nowNs) {
    std::vector<std::string> entries;
    try {
        entries = env.List(folder);
    } catch (const FileSystemError&) {
        return 0;
    }
    int removed = 0;
    for (const std::string& name : entries) {
        const long pid = OwnerOfTemporary(name, names);
        if (pid < 0) continue;
        const std::string path = folder + "/" + name;
        try {
            if (pid > 0 && !ProcessIsGone(pid)) continue;
            if (pid == 0) {
                const FileStamp stamp = env.Stat(path);
                if (!stamp.exists || nowNs - stamp.mtimeNs < kUnownedTemporaryAgeNs) continue;
            }
            env.Remove(path);
            ++removed;
        } catch (const FileSystemError&) {
            // Somebody else's file or a vanished one: not ours to insist on.
        }
    }
    return removed;
}

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace fileio
