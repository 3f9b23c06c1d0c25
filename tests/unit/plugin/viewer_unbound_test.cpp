// The binding against a host program that exports none of the host functions: every wrapper
// answers its neutral value.
#include "viewer/viewer_functions.h"

#include <doctest/doctest.h>

// This program exports nothing, so both loads leave every pointer null; the wrappers must answer
// 1.0 for the unit factor, 1 for the draw functions, and null, zero or false otherwise, and the
// void wrappers must simply return.
TEST_CASE("with nothing exported every wrapper answers neutrally")
{
    load_viewer_functions();
    load_viewer_plugin_vx_functions();
    viewer::Handle h = reinterpret_cast<viewer::Handle>(0x10);

    CHECK(!viewer::p_get_text);
    CHECK(!viewer::p_get_properties3);

    CHECK(get_unit_factor(h) == 1.0);
    CHECK(draw_image(h, nullptr, 0, 1, 1) == 1);
    CHECK(draw_absolute_image(h, 0, 0, 0, 1, 1) == 1);
    CHECK(draw_image_file(h, nullptr, L"x.png", 1, 1) == 1);
    CHECK(draw_absolute_image_file(h, 0, 0, L"x.png", 1, 1) == 1);

    CHECK(get_text(h, "button_login") == nullptr);
    CHECK(get_language(h) == nullptr);
    CHECK_FALSE(load_texts(h, L"C:\\lang.en"));
    CHECK(create_button(h, -1, nullptr) == 0);
    CHECK(get_selected_id(h) == 0);
    CHECK(get_user_data(h, 1) == nullptr);
    CHECK(get_transparency(h, 1) == 0);
    CHECK(get_draw_time(h) == 0.0);
    CHECK(get_volume(h, 1) == 0.0);
    CHECK(get_total_area(h, 1) == 0.0);
    CHECK(get_solid_volume(h, 1) == 0.0);
    CHECK(get_solid_area(h, 1) == 0.0);
    CHECK(get_item_value(h, L"x") == 0.0);
    CHECK(lm_zip_get_file_length(h, L"a", L"b") == 0);
    CHECK_FALSE(add_del_or_change_property(h, 1, L"s", L"n", L"v", 0));

    viewer::Vector3d project{1, 2, 3}, center{4, 5, 6};
    viewer::get_project_and_coordinate_center(h, &project, &center);
    // With nothing bound, the output vectors are left as they were.
    CHECK(project.x == 1);
    viewer::cross_sections_style(h, 1, viewer::ColorRGB{1, 2, 3}, true);
    zoom_to_in_view(h, 1);
    reset_timer(nullptr, 1);
    set_button_state(h, 1, true, false);
}
