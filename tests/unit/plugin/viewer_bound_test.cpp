// The binding against a host program that exports a few of the host functions: the wrappers
// forward to them, with the documented exceptions.
#include "viewer/viewer_functions.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

// Defined with the exports; `reset_timer` and `zoom_to_in_view` append a line to it each time they
// are called.
extern std::vector<std::string> calls;

// The wrappers reach the functions this program exports: the text and unit factor come back
// unchanged, and 200 must stay 200 rather than turn negative; `draw_image`, which is not exported
// here, still answers its neutral 1.
TEST_CASE("exported host functions are bound from the main module and forwarded")
{
    load_viewer_functions();
    viewer::Handle h = reinterpret_cast<viewer::Handle>(0x10);
    REQUIRE(bool(viewer::p_get_text));
    CHECK(std::wstring(::get_text(h, "button_login")) == L"Zaloguj");
    CHECK(::get_unit_factor(h) == 0.001);
    // The 8-bit answer is widened without sign.
    CHECK(::get_transparency(h, 1) == 200);
    // Not exported here: still neutral.
    CHECK(::draw_image(h, nullptr, 0, 1, 1) == 1);
}

// `zoom_to_in_view` is exported but is never forwarded, and `reset_timer` with a null handle is
// not forwarded either, so the only call recorded is `reset_timer 2`.
TEST_CASE("zoom_to_in_view never calls the host, reset_timer only with a handle")
{
    load_viewer_functions();
    calls.clear();
    ::zoom_to_in_view(reinterpret_cast<viewer::Handle>(0x10), 7);
    ::reset_timer(nullptr, 1);
    ::reset_timer(reinterpret_cast<viewer::Handle>(0x10), 2);
    CHECK(calls == std::vector<std::string>{"reset_timer 2"});
}

// A second load does not bind again: the cleared pointer stays null, and it is restored for the
// tests that follow.
TEST_CASE("the functions are bound once per process")
{
    load_viewer_functions();
    auto bound = viewer::p_get_text;
    viewer::p_get_text = nullptr;
    load_viewer_functions();
    CHECK(!viewer::p_get_text);
    viewer::p_get_text = bound;
}

// The optional function stays unbound until its own load, which binds it and sets `initialized`;
// the export writes 42 into `project.x`, and a second load leaves the cleared pointer null.
TEST_CASE("the optional functions are bound in their own pass, once")
{
    CHECK(!viewer::p_get_project_and_coordinate_center);
    load_viewer_plugin_vx_functions();
    REQUIRE(bool(viewer::p_get_project_and_coordinate_center));
    CHECK(initialized);
    viewer::Vector3d project{}, center{};
    viewer::get_project_and_coordinate_center(reinterpret_cast<viewer::Handle>(0x10), &project, &center);
    CHECK(project.x == 42);

    viewer::p_get_project_and_coordinate_center = nullptr;
    load_viewer_plugin_vx_functions();
    CHECK(!viewer::p_get_project_and_coordinate_center);
}
