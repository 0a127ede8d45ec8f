/*
 * Checks how program identifiers become file name keys, how InstanceSlot objects compete for a
 * program's numbered slots, and how InstanceGate admits one holder at a time. The rivals here are
 * objects within one process, so the locks must exclude each other there as well as between
 * processes.
 */
#include "desktop/instance_slot.h"

#include <gtest/gtest.h>

#include <chrono>

#include "../common/temp_dir.h"
#include "desktop/instance_gate.h"

namespace desktop {
namespace {

TEST(InstanceSlot, ProgramKeysCannotLeaveTheFolder) {
    const std::pair<std::string, std::string> cases[] = {
        {"QKVRMTBNHE", "QKVRMTBNHE"},
        {"../x", "%2E%2E%2Fx"},
        {"a b", "a%20b"},
        {"", "%"},
    };
    for (const auto& [id, key] : cases) EXPECT_EQ(ProgramKey(id), key) << id;
}

TEST(InstanceSlot, EachSlotIsHeldByOneOnly) {
    TempDir dir;
    InstanceSlot first(dir.path() + "/", "P");
    InstanceSlot second(dir.path() + "/", "P");
    InstanceSlot other(dir.path() + "/", "Q");
    ASSERT_TRUE(first.TryAcquire(0, 1));
    EXPECT_EQ(first.Number(), 0);
    EXPECT_FALSE(second.TryAcquire(0, 1));
    EXPECT_EQ(second.Number(), -1);
    // Slot 0 is still held by `first`, so the wider range lets the search go on to slot 1.
    ASSERT_TRUE(second.TryAcquire(0, 3));
    EXPECT_EQ(second.Number(), 1);
    // Another program's slots are its own.
    ASSERT_TRUE(other.TryAcquire(0, 1));
    EXPECT_EQ(other.Number(), 0);
}

TEST(InstanceGate, ASecondStartWaitsBoundedly) {
    TempDir dir;
    InstanceGate held(dir.File("g"));
    ASSERT_TRUE(held.Held());
    auto started = std::chrono::steady_clock::now();
    InstanceGate waiting(dir.File("g"), std::chrono::milliseconds(50));
    EXPECT_FALSE(waiting.Held());
    // The wait is set to 50 ms; the far larger limit leaves room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    held.Release();
    InstanceGate after(dir.File("g"), std::chrono::milliseconds(50));
    EXPECT_TRUE(after.Held());
}

}  // namespace
}  // namespace desktop
