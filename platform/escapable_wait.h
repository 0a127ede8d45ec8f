// One pass of a wait that the user may end with Esc: pending events are processed, but user
// input reaches no window while it runs (no command may start inside the wait). A key press of
// Esc runs the wait's cancel instead; every other key, click, wheel, touch or drag is dropped.
#pragma once

#include <functional>

namespace platform {

void ProcessMessagesOrEscape(const std::function<void()>& cancel);

}  // namespace platform
