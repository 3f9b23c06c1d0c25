// The plug-in's binding of the host viewer's functions: one pointer per host function
// (viewer::p_<name>), bound by name from the host executable, and one wrapper per function under
// the function's plain name. A wrapper whose pointer is null does nothing and answers the zero of
// its result, so any part of the plug-in may call any host function at any time after attach.
#pragma once

#include "viewer_records.h"

#include "viewer_functions.def.h"

namespace viewer {

#define VIEWER_DECLARE_POINTER(R, name, P, A) extern R(VIEWER_CALL* p_##name) P;
VIEWER_HOST_FUNCTIONS(VIEWER_DECLARE_POINTER, VIEWER_DECLARE_POINTER)
VIEWER_OPTIONAL_FUNCTIONS(VIEWER_DECLARE_POINTER, VIEWER_DECLARE_POINTER)
#undef VIEWER_DECLARE_POINTER

// Wrappers that live in this namespace rather than at global scope.
void get_project_and_coordinate_center(Handle h, Vector3d* project, Vector3d* center);
void cross_sections_style(Handle h, int style, ColorRGB color, bool show);

} // namespace viewer

// Binds the host's functions from the process's main module, once per process.
void load_viewer_functions();
// Binds the three optional functions, once (guarded by `initialized`).
void load_viewer_plugin_vx_functions();

extern bool initialized;

#define VIEWER_DECLARE_WRAPPER(R, name, P, A) R name P;
#define VIEWER_SKIP(R, name, P, A)
VIEWER_HOST_FUNCTIONS(VIEWER_DECLARE_WRAPPER, VIEWER_SKIP)
VIEWER_OPTIONAL_FUNCTIONS(VIEWER_DECLARE_WRAPPER, VIEWER_SKIP)
#undef VIEWER_DECLARE_WRAPPER
#undef VIEWER_SKIP

// Wrappers whose answer without the host is not zero, or that never call the host.
int get_transparency(viewer::Handle h, viewer::ObjectId id);
void zoom_to_in_view(viewer::Handle h, viewer::ObjectId id);
double get_unit_factor(viewer::Handle h);
int draw_image(viewer::Handle h, const viewer::Vector3d* pos, int image, int width, int height);
int draw_absolute_image(viewer::Handle h, int x, int y, int image, int width, int height);
int draw_image_file(viewer::Handle h, const viewer::Vector3d* pos, const wchar_t* path, int width, int height);
int draw_absolute_image_file(viewer::Handle h, int x, int y, const wchar_t* path, int width, int height);
void reset_timer(viewer::Handle h, int timer);
