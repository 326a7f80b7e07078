#pragma once

#include <optional>

namespace tarvelo::gui {

struct KeyboardLocks {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The lock states where the platform tells them (the keyboard LEDs the
// kernel exposes); nothing where it does not, as under a virtual display.
std::optional<KeyboardLocks> readKeyboardLocks();

} // namespace tarvelo::gui
