// Loads plug-ins from a folder and walks them through the host's side of the interface.
#pragma once

#include "host_state.h"

#include <string>

// Loads every "*.dll" of the folder, asks each for its version and information (reported on
// standard output) and calls its on_plugin_load with the host handle and the main window.
void load_plugins(const std::wstring& folder, HWND main_window);

// on_plugin_unload, free_plugin, then the library is released.
void unload_plugins();
