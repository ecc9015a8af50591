#pragma once
// The composition root's window catalog: every screen the hub, the menus and
// the windows open by name, and the designer's hole canvas. main() registers
// it once before the first window is asked for; a test that opens windows by
// name does the same in its set-up. Nothing below the composition root
// includes this header.

namespace WindowCatalog {
// Registers every screen under its WindowNames constant and installs the
// designer's canvas factory; idempotent.
void registerAll();
}
