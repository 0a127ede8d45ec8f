// Whether the clipboard holds text to paste, which the paste commands and buttons wait for.
#pragma once

bool ClipboardHoldsText();
