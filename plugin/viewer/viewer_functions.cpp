/*
 * Binds the host executable's exported functions by name into typed pointers and exposes a wrapper
 * for each one. Binding runs in two passes, the main list and the optional list, and each pass
 * runs at most once per process. Until a pass has run, or when the host lacks an export, the
 * pointer stays null. The wrapper then returns a neutral answer instead of calling the host: zero
 * for generated wrappers, and a chosen value for hand-written ones.
 */
#include "viewer_functions.h"

#include <type_traits>
#include <windows.h>

namespace viewer {

// Each listed function gets a pointer with its exact signature, starting null.
#define VIEWER_DEFINE_POINTER(R, name, P, A) R(VIEWER_CALL* p_##name) P = nullptr;
VIEWER_HOST_FUNCTIONS(VIEWER_DEFINE_POINTER, VIEWER_DEFINE_POINTER)
VIEWER_OPTIONAL_FUNCTIONS(VIEWER_DEFINE_POINTER, VIEWER_DEFINE_POINTER)
#undef VIEWER_DEFINE_POINTER

} // namespace viewer

// Guards the optional pass; it is a global, unlike the main pass's function-local static flag.
bool initialized = false;

namespace {

// The host's functions are exported by the host executable, never by the plug-in library.
HMODULE host_module() { return GetModuleHandleW(nullptr); }

// GetProcAddress yields null for a name the host does not export, so that pointer stays null. The
// cast goes through void* to reach the typed pointer.
template <typename Pointer> void bind(Pointer& pointer, HMODULE module, const char* name)
{
    pointer = reinterpret_cast<Pointer>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

void load_viewer_functions()
{
    static bool bound = false;
    if (bound)
        return;
    // The flag is set before binding, so a repeated call returns at once, even if some names were
    // not found.
    bound = true;
    const HMODULE module = host_module();
// The stringized name must match the host's export letter for letter.
#define VIEWER_BIND(R, name, P, A) bind(viewer::p_##name, module, #name);
    VIEWER_HOST_FUNCTIONS(VIEWER_BIND, VIEWER_BIND)
#undef VIEWER_BIND
}

void load_viewer_plugin_vx_functions()
{
    if (initialized)
        return;
    initialized = true;
    const HMODULE module = host_module();
#define VIEWER_BIND(R, name, P, A) bind(viewer::p_##name, module, #name);
    VIEWER_OPTIONAL_FUNCTIONS(VIEWER_BIND, VIEWER_BIND)
#undef VIEWER_BIND
}

// `std::type_identity_t<R>()` is the zero of any result type, `void` included.
#define VIEWER_DEFINE_WRAPPER(R, name, P, A)                                                       \
    R name P                                                                                       \
    {                                                                                              \
        if (!viewer::p_##name)                                                                     \
            return std::type_identity_t<R>();                                                      \
        return viewer::p_##name A;                                                                 \
    }
#define VIEWER_SKIP(R, name, P, A)
// Only F entries get generated wrappers; C entries are skipped because their wrappers are defined
// by hand below.
VIEWER_HOST_FUNCTIONS(VIEWER_DEFINE_WRAPPER, VIEWER_SKIP)
VIEWER_OPTIONAL_FUNCTIONS(VIEWER_DEFINE_WRAPPER, VIEWER_SKIP)
#undef VIEWER_DEFINE_WRAPPER
#undef VIEWER_SKIP

int get_transparency(viewer::Handle h, viewer::ObjectId id)
{
    // The host's unsigned char result is widened to int; without the export the answer is 0.
    return viewer::p_get_transparency ? static_cast<int>(viewer::p_get_transparency(h, id)) : 0;
}

void zoom_to_in_view(viewer::Handle, viewer::ObjectId)
{
    // Deliberately never forwarded to the host.
}

double get_unit_factor(viewer::Handle h)
{
    // Without the export the factor is 1.0, so values scaled by it stay unchanged.
    return viewer::p_get_unit_factor ? viewer::p_get_unit_factor(h) : 1.0;
}

int draw_image(viewer::Handle h, const viewer::Vector3d* pos, int image, int width, int height)
{
    // Without the export this returns 1, not zero, as do the three image wrappers that follow.
    return viewer::p_draw_image ? viewer::p_draw_image(h, pos, image, width, height) : 1;
}

int draw_absolute_image(viewer::Handle h, int x, int y, int image, int width, int height)
{
    return viewer::p_draw_absolute_image ? viewer::p_draw_absolute_image(h, x, y, image, width, height) : 1;
}

int draw_image_file(viewer::Handle h, const viewer::Vector3d* pos, const wchar_t* path, int width, int height)
{
    return viewer::p_draw_image_file ? viewer::p_draw_image_file(h, pos, path, width, height) : 1;
}

int draw_absolute_image_file(viewer::Handle h, int x, int y, const wchar_t* path, int width, int height)
{
    return viewer::p_draw_absolute_image_file ? viewer::p_draw_absolute_image_file(h, x, y, path, width, height)
                                              : 1;
}

void reset_timer(viewer::Handle h, int timer)
{
    // A null handle is also never passed to the host.
    if (h && viewer::p_reset_timer)
        viewer::p_reset_timer(h, timer);
}

namespace viewer {

void get_project_and_coordinate_center(Handle h, Vector3d* project, Vector3d* center)
{
    // Without the export both outputs are left untouched, so callers must initialise them.
    if (p_get_project_and_coordinate_center)
        p_get_project_and_coordinate_center(h, project, center);
}

void cross_sections_style(Handle h, int style, ColorRGB color, bool show)
{
    if (p_cross_sections_style)
        p_cross_sections_style(h, style, color, show);
}

} // namespace viewer
