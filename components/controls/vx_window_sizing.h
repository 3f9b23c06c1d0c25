// Whether one of the library's resizable dialogs is being moved or sized right now. While it is,
// the self-drawn edits, buttons and panels skip their background painting, which would otherwise
// flicker at every step of the drag. Only the resizable dialog's window procedure changes it; it
// belongs to the user-interface thread like every other window.
#pragma once

extern bool is_window_sizing;
