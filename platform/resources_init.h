// Registers the compiled-in resources (strings, pictures, sounds). Safe to call often.
#pragma once

namespace platform {
void InitResources();
}
