/*
 * Claims a numbered slot by holding its lock file, and builds the lock, socket and gate paths from
 * one folder and key, so starts with the same pair meet at the same files.
 */
#include "desktop/instance_slot.h"

#include <QString>
#include <cstdio>

namespace desktop {

InstanceSlot::InstanceSlot(std::string folder, std::string programKey)
    : folder_(std::move(folder)), key_(std::move(programKey)) {}

bool InstanceSlot::TryAcquire(int first, int last) {
    for (int slot = first; slot < last; ++slot) {
        auto lock = std::make_unique<QLockFile>(QString::fromStdString(LockPath(slot)));
        // A zero timeout makes a held slot fail at once, so the next number is tried.
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            number_ = slot;
            return true;
        }
    }
    return false;
}

void InstanceSlot::Release() {
    lock_.reset();
    number_ = -1;
}

std::string InstanceSlot::LockPath(int slot) const {
    return folder_ + key_ + "." + std::to_string(slot) + ".lock";
}

std::string InstanceSlot::SocketPath(int slot) const {
    return folder_ + key_ + "." + std::to_string(slot) + ".sock";
}

std::string InstanceSlot::GatePath() const {
    return folder_ + key_ + ".gate";
}

std::string ProgramKey(const std::string& programID) {
    std::string key;
    // Unsigned, so bytes above 127 still print as two digits and fit the buffer; "a/b" becomes
    // "a%2Fb".
    for (unsigned char c : programID) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            key.push_back(static_cast<char>(c));
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            key += escaped;
        }
    }
    // A bare "%" matches no other identifier's key, since an escape carries two digits.
    return key.empty() ? std::string("%") : key;
}

}  // namespace desktop
