// The records and callback types of the host viewer's plug-in interface. The host lays them out;
// the plug-in fills or passes them. Shared by the plug-in and by the stand-in host (host/).
#pragma once

#include <cstdint>

// The 32-bit interface uses the standard-call convention for the host's functions, the plug-in's
// entry points and its callbacks; x86-64 has a single convention, where the keyword is ignored.
#define VIEWER_CALL __stdcall

namespace viewer {

using Handle = void*;
using ObjectId = std::int64_t;

struct ApiVersion {
    std::int32_t major;
    std::int32_t minor;
};

// Pointer-sized fields holding wide-string pointers, in the host's order.
struct PluginInfo {
    const wchar_t* name;
    const wchar_t* producer;
    const wchar_t* www;
    const wchar_t* email;
    const wchar_t* description;
    const wchar_t* files_dir;
};

struct Vector3d {
    double x, y, z;
};

struct ColorRGB {
    std::uint8_t r, g, b;
};

// Records the plug-in only passes through; their fields are the host's.
struct TabSheetPlacement {
    std::int32_t tab_sheet;
    std::int32_t placement;
};

struct TabSheetChange {
    std::int32_t tab_sheet;
    std::int32_t change;
};

struct PluginMessage {
    std::int32_t code;
    const void* data;
    std::int32_t size;
};

struct PropertyDef_1 {
    const wchar_t* set_name;
    const wchar_t* name;
    std::int32_t type;
};

struct PropertyData {
    ObjectId object;
    const wchar_t* value;
};

using Callback = void(VIEWER_CALL*)();
using BoolCallback = bool(VIEWER_CALL*)();
using TabSheetPlacementCallback = void(VIEWER_CALL*)(TabSheetPlacement*);
using TabSheetChangeCallback = void(VIEWER_CALL*)(TabSheetChange*);
using PluginMessageCallback = bool(VIEWER_CALL*)(const wchar_t* sender, PluginMessage* message);

} // namespace viewer

// The host reads these by layout, in both builds.
static_assert(sizeof(viewer::ApiVersion) == 8);
static_assert(sizeof(viewer::PluginInfo) == 6 * sizeof(void*));
static_assert(sizeof(viewer::Vector3d) == 24);
