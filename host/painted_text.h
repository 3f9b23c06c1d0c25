// The texts a window draws itself rather than holding in child windows: the plug-in's window
// library paints its labels onto their parent, so they have no window whose text could be asked
// for. The window is asked to paint into a recording device context, and the text records are
// read back in the order in which they were drawn.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

// The non-empty texts that `window` and its child windows (buttons left out: their captions are
// their window texts) paint, in drawing order. The window's thread is waited for at most
// `milliseconds` per window; a window that does not answer in time contributes nothing.
std::vector<std::wstring> painted_texts(HWND window, unsigned milliseconds);
