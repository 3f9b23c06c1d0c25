// The viewer's window as a person sees it: the ribbon strip with the plug-ins' groups and
// buttons (texts, images, enabled state; the hovered button's hint in a line below), and the list
// of loaded IFC files with the schema each file's header declares. A click on an enabled button
// calls its plug-in; a drop-down button's arrow opens its menu.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

// Registers the window classes and fills the main window with the ribbon and the model list.
// Redraws follow HostState::changed.
void create_viewer_window_parts(HWND main_window);
// Lays the parts out in the main window's client area.
void layout_viewer_window(HWND main_window);
// Releases the images (GDI+) at the end.
void close_viewer_window_parts();

// The lines of the model list as shown ("name  [schema]  path").
std::vector<std::wstring> model_list_lines();
