// Host functions exported by this test program, kept apart from the plug-in's wrappers of the
// same names (their declarations would clash in one translation unit).
#include "viewer/viewer_records.h"

#include <string>
#include <vector>

std::vector<std::string> calls;

#define TEST_HOST_EXPORT extern "C" __declspec(dllexport)

TEST_HOST_EXPORT void VIEWER_CALL reset_timer(viewer::Handle, int timer) { calls.push_back("reset_timer " + std::to_string(timer)); }
TEST_HOST_EXPORT void VIEWER_CALL zoom_to_in_view(viewer::Handle, viewer::ObjectId) { calls.push_back("zoom_to_in_view"); }
TEST_HOST_EXPORT double VIEWER_CALL get_unit_factor(viewer::Handle) { return 0.001; }
TEST_HOST_EXPORT unsigned char VIEWER_CALL get_transparency(viewer::Handle, viewer::ObjectId) { return 200; }
TEST_HOST_EXPORT const wchar_t* VIEWER_CALL get_text(viewer::Handle, const char*) { return L"Zaloguj"; }
TEST_HOST_EXPORT void VIEWER_CALL get_project_and_coordinate_center(viewer::Handle, viewer::Vector3d* project, viewer::Vector3d*)
{
    project->x = 42;
}

