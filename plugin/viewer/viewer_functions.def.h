// The host viewer's exported functions, one line each: result, name (letter for letter as the host
// exports it), parameters, and the argument list that forwards them. Types the plug-in never relies
// on are this project's choice. Expand with two macros: F for functions whose plug-in wrapper is
// the plain forwarding one, C for those whose wrapper is written by hand (a neutral answer other
// than zero, or a wrapper that must not call the host).
//
// Included by the plug-in's binding (plugin/viewer) and by the stand-in host (host/).
// No include guard: it is meant to be expanded several times.

#define VIEWER_HOST_FUNCTIONS(F, C) \
    /* selection, colour, visibility */ \
    F(viewer::ObjectId, get_selected_id, (viewer::Handle h), (h)) \
    F(viewer::ObjectId, get_all_objects_id, (viewer::Handle h), (h)) \
    F(void, set_color, (viewer::Handle h, viewer::ObjectId id, int color), (h, id, color)) \
    F(void, set_color_object, (viewer::Handle h, viewer::ObjectId id, int color), (h, id, color)) \
    F(void, set_default_color, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(void, use_selection_color, (viewer::Handle h, bool use), (h, use)) \
    F(void, treat_openings_as_normal_objects, (viewer::Handle h, bool treat), (h, treat)) \
    F(void, set_visible, (viewer::Handle h, viewer::ObjectId id, bool visible), (h, id, visible)) \
    F(void, set_visible_object, (viewer::Handle h, viewer::ObjectId id, bool visible), (h, id, visible)) \
    F(void, set_visible_many, (viewer::Handle h, const viewer::ObjectId* ids, int count, bool visible), (h, ids, count, visible)) \
    F(void, set_visible_many_objects, (viewer::Handle h, const viewer::ObjectId* ids, int count, bool visible), (h, ids, count, visible)) \
    F(int, retrieve_color, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(void, assign_color, (viewer::Handle h, viewer::ObjectId id, int color), (h, id, color)) \
    F(void, deactivate_color, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(void, set_object_color, (viewer::Handle h, viewer::ObjectId id, int color), (h, id, color)) \
    F(void, set_object_color_rgb, (viewer::Handle h, viewer::ObjectId id, int r, int g, int b), (h, id, r, g, b)) \
    F(void, set_object_default_color, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(int, get_object_color, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(int, get_object_deafult_color, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(void, add_color_to_transparency_list, (viewer::Handle h, int color), (h, color)) \
    C(unsigned char, get_transparency, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(void, set_object_edge_color, (viewer::Handle h, viewer::ObjectId id, int color), (h, id, color)) \
    F(void, set_object_edge_default_color, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(void, set_object_visible, (viewer::Handle h, viewer::ObjectId id, bool visible), (h, id, visible)) \
    F(void, set_object_active, (viewer::Handle h, viewer::ObjectId id, bool active), (h, id, active)) \
    F(void, select, (viewer::Handle h, viewer::ObjectId id, bool selected), (h, id, selected)) \
    F(void, unselect_openings, (viewer::Handle h), (h)) \
    F(void, select_many, (viewer::Handle h, const viewer::ObjectId* ids, int count, bool selected), (h, ids, count, selected)) \
    F(void, apply_select_rules, (viewer::Handle h), (h)) \
    /* camera and view */ \
    F(void, zoom_to, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    C(void, zoom_to_in_view, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(void, zoom_to_box, (viewer::Handle h, const viewer::Vector3d* min, const viewer::Vector3d* max), (h, min, max)) \
    F(void, get_camera_pos, (viewer::Handle h, viewer::Vector3d* pos), (h, pos)) \
    F(void, set_camera_pos, (viewer::Handle h, const viewer::Vector3d* pos), (h, pos)) \
    F(void, get_direction_camera, (viewer::Handle h, viewer::Vector3d* dir), (h, dir)) \
    F(void, set_direction_camera, (viewer::Handle h, const viewer::Vector3d* dir), (h, dir)) \
    F(int, get_cutting_planes, (viewer::Handle h, double* planes, int max), (h, planes, max)) \
    F(void, set_cutting_planes, (viewer::Handle h, const double* planes, int count), (h, planes, count)) \
    F(void, invalidate, (viewer::Handle h), (h)) \
    F(double, get_draw_time, (viewer::Handle h), (h)) \
    /* object tree and object information */ \
    F(int, get_all_objects, (viewer::Handle h, viewer::ObjectId* ids, int max), (h, ids, max)) \
    F(int, get_selected, (viewer::Handle h, viewer::ObjectId* ids, int max), (h, ids, max)) \
    F(int, get_visible, (viewer::Handle h, viewer::ObjectId* ids, int max), (h, ids, max)) \
    F(int, get_active, (viewer::Handle h, viewer::ObjectId* ids, int max), (h, ids, max)) \
    F(viewer::ObjectId, get_current_product, (viewer::Handle h), (h)) \
    F(int, get_object_state, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(bool, is_visible, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(bool, is_transparent, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(bool, is_selected, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(bool, is_active, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(bool, has_representation, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(bool, get_bounds, (viewer::Handle h, viewer::ObjectId id, viewer::Vector3d* min, viewer::Vector3d* max), (h, id, min, max)) \
    F(void, get_offset, (viewer::Handle h, viewer::Vector3d* offset), (h, offset)) \
    F(void, set_offset, (viewer::Handle h, const viewer::Vector3d* offset), (h, offset)) \
    F(int, get_childs, (viewer::Handle h, viewer::ObjectId parent, viewer::ObjectId* ids, int max), (h, parent, ids, max)) \
    F(int, get_all_branch_childrens, (viewer::Handle h, viewer::ObjectId parent, viewer::ObjectId* ids, int max), (h, parent, ids, max)) \
    F(const wchar_t*, get_object_info, (viewer::Handle h, viewer::ObjectId id, int field), (h, id, field)) \
    F(void, set_user_data, (viewer::Handle h, viewer::ObjectId id, void* data), (h, id, data)) \
    F(void*, get_user_data, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(viewer::ObjectId, get_project, (viewer::Handle h), (h)) \
    F(viewer::ObjectId, get_building, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(viewer::ObjectId, get_storey, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(viewer::ObjectId, get_parent, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(const wchar_t*, get_object_info2, (viewer::Handle h, viewer::ObjectId id, const wchar_t* name), (h, id, name)) \
    F(const wchar_t*, get_object_materials, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(const wchar_t*, get_object_materials2, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(const wchar_t*, get_object_materials3, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(const wchar_t*, get_object_type_style, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(const wchar_t*, get_object_type_style2, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(int, get_layers, (viewer::Handle h, viewer::ObjectId* ids, int max), (h, ids, max)) \
    F(int, get_layer_objects, (viewer::Handle h, viewer::ObjectId layer, viewer::ObjectId* ids, int max), (h, layer, ids, max)) \
    F(int, get_zones, (viewer::Handle h, viewer::ObjectId* ids, int max), (h, ids, max)) \
    F(int, get_zones2, (viewer::Handle h, viewer::ObjectId* ids, int max), (h, ids, max)) \
    F(int, get_zone_objects, (viewer::Handle h, viewer::ObjectId zone, viewer::ObjectId* ids, int max), (h, zone, ids, max)) \
    F(int, get_systems, (viewer::Handle h, viewer::ObjectId* ids, int max), (h, ids, max)) \
    F(int, get_system_objects, (viewer::Handle h, viewer::ObjectId system, viewer::ObjectId* ids, int max), (h, system, ids, max)) \
    F(int, get_groups, (viewer::Handle h, viewer::ObjectId* ids, int max), (h, ids, max)) \
    F(int, get_all_groups1, (viewer::Handle h, viewer::ObjectId* ids, int max), (h, ids, max)) \
    F(int, get_group_objects, (viewer::Handle h, viewer::ObjectId group, viewer::ObjectId* ids, int max), (h, group, ids, max)) \
    /* properties */ \
    F(int, get_property_sets, (viewer::Handle h, viewer::ObjectId id, const wchar_t** names, int max), (h, id, names, max)) \
    F(int, get_properties, (viewer::Handle h, viewer::ObjectId id, const wchar_t* set, const wchar_t** names, int max), (h, id, set, names, max)) \
    F(int, get_properties2, (viewer::Handle h, viewer::ObjectId id, const wchar_t* set, const wchar_t** names, int max), (h, id, set, names, max)) \
    F(void, filter_properties, (viewer::Handle h, const wchar_t* filter), (h, filter)) \
    F(void, select_property, (viewer::Handle h, const wchar_t* set, const wchar_t* name), (h, set, name)) \
    F(const wchar_t*, get_object_properties, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(const wchar_t*, get_object_properties2, (viewer::Handle h, viewer::ObjectId id, int flags), (h, id, flags)) \
    F(const wchar_t*, get_material_properties, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(const wchar_t*, get_type_style_properties, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(bool, delete_object_property_or_set, (viewer::Handle h, viewer::ObjectId id, const wchar_t* set, const wchar_t* name), (h, id, set, name)) \
    F(bool, add_or_change_object_property, (viewer::Handle h, viewer::ObjectId id, const wchar_t* set, const wchar_t* name, const wchar_t* value), (h, id, set, name, value)) \
    F(void, on_property_change, (viewer::Handle h, viewer::Callback callback), (h, callback)) \
    /* classifications */ \
    F(int, get_classifications, (viewer::Handle h, const wchar_t** names, int max), (h, names, max)) \
    F(int, get_classification_references, (viewer::Handle h, int classification, const wchar_t** names, int max), (h, classification, names, max)) \
    F(int, get_object_classification_references, (viewer::Handle h, viewer::ObjectId id, const wchar_t** names, int max), (h, id, names, max)) \
    F(const wchar_t*, get_classification_data, (viewer::Handle h, int classification), (h, classification)) \
    F(const wchar_t*, get_classification_reference_data, (viewer::Handle h, int classification, int reference), (h, classification, reference)) \
    /* geometry and units */ \
    F(int, get_projects_offsets, (viewer::Handle h, viewer::Vector3d* offsets, int max), (h, offsets, max)) \
    C(double, get_unit_factor, (viewer::Handle h), (h)) \
    F(bool, first_geometry, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(void, get_total_geometry_bounds, (viewer::Handle h, viewer::Vector3d* min, viewer::Vector3d* max), (h, min, max)) \
    F(int, get_geometry, (viewer::Handle h, float* vertices, int max), (h, vertices, max)) \
    F(int, get_geometry_color, (viewer::Handle h), (h)) \
    F(int, get_geometry_edges, (viewer::Handle h, float* vertices, int max), (h, vertices, max)) \
    F(bool, next_geometry, (viewer::Handle h), (h)) \
    /* tab sheets (events) */ \
    F(void, on_tab_sheet_placement, (viewer::Handle h, viewer::TabSheetPlacementCallback callback), (h, callback)) \
    F(void, on_tab_sheet_change, (viewer::Handle h, viewer::TabSheetChangeCallback callback), (h, callback)) \
    /* measurement */ \
    F(void, on_measure_change, (viewer::Handle h, viewer::Callback callback), (h, callback)) \
    F(int, get_object_corners, (viewer::Handle h, viewer::ObjectId id, viewer::Vector3d* corners, int max), (h, id, corners, max)) \
    F(int, get_object_edges, (viewer::Handle h, viewer::ObjectId id, viewer::Vector3d* points, int max), (h, id, points, max)) \
    F(double, get_object_area, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(int, get_measure, (viewer::Handle h, double* values, int max), (h, values, max)) \
    F(int, get_measure_v1, (viewer::Handle h, double* values, int max), (h, values, max)) \
    F(int, get_measure_objects, (viewer::Handle h, viewer::ObjectId* ids, int max), (h, ids, max)) \
    F(int, get_measure_elements, (viewer::Handle h, viewer::Vector3d* points, int max), (h, points, max)) \
    F(void, clear_measure, (viewer::Handle h), (h)) \
    F(void, set_measure_type, (viewer::Handle h, int type), (h, type)) \
    F(double, get_volume, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(bool, get_centroid, (viewer::Handle h, viewer::ObjectId id, viewer::Vector3d* centroid), (h, id, centroid)) \
    F(double, get_total_area, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(int, get_measure_state, (viewer::Handle h), (h)) \
    F(void, set_measure_state, (viewer::Handle h, int state), (h, state)) \
    F(int, get_measure_count, (viewer::Handle h), (h)) \
    F(int, get_detailed_measure_state, (viewer::Handle h, int index), (h, index)) \
    F(void, set_detailed_measure_state, (viewer::Handle h, int index, int state), (h, index, state)) \
    F(int, construct_measure_state, (viewer::Handle h, int type, int flags), (h, type, flags)) \
    F(void, change_measure_state_density, (viewer::Handle h, int density), (h, density)) \
    /* plug-in status and messages */ \
    F(int, get_plugin_status, (viewer::Handle h, const wchar_t* name), (h, name)) \
    F(int, get_plugin_status2, (viewer::Handle h, const wchar_t* name, int what), (h, name, what)) \
    F(bool, send_plugin_massage, (viewer::Handle h, const wchar_t* receiver, viewer::PluginMessage* message), (h, receiver, message)) \
    F(void, on_plugin_message, (viewer::Handle h, viewer::PluginMessageCallback callback), (h, callback)) \
    /* loaded model files */ \
    F(const wchar_t*, get_loaded_ifc_path, (viewer::Handle h), (h)) \
    F(const wchar_t*, get_project_path, (viewer::Handle h), (h)) \
    F(bool, extract_file_from_lmf, (viewer::Handle h, const wchar_t* name, const wchar_t* target), (h, name, target)) \
    F(int, get_loaded_ifc_files_count, (viewer::Handle h), (h)) \
    F(const wchar_t*, get_loaded_ifc_filename, (viewer::Handle h, int index), (h, index)) \
    F(bool, load_ifc, (viewer::Handle h, const wchar_t* path), (h, path)) \
    F(bool, load_ifc_from_buffer, (viewer::Handle h, const void* data, int size, const wchar_t* name), (h, data, size, name)) \
    F(bool, add_ifc, (viewer::Handle h, const wchar_t* path), (h, path)) \
    F(viewer::ObjectId, calculate_object_id, (viewer::Handle h, int file, int entity), (h, file, entity)) \
    F(void, on_model_load, (viewer::Handle h, viewer::Callback callback), (h, callback)) \
    F(void, on_model_clear, (viewer::Handle h, viewer::Callback callback), (h, callback)) \
    F(void, on_main_form_close, (viewer::Handle h, viewer::Callback callback), (h, callback)) \
    F(bool, file_was_added, (viewer::Handle h), (h)) \
    /* the host's own model file and save state */ \
    F(bool, begin_read_lmf, (viewer::Handle h, const wchar_t* name), (h, name)) \
    F(int, read_lmf, (viewer::Handle h, void* buffer, int size), (h, buffer, size)) \
    F(int, get_lmf_size, (viewer::Handle h, const wchar_t* name), (h, name)) \
    F(void, on_save_lmf, (viewer::Handle h, viewer::Callback callback), (h, callback)) \
    F(bool, begin_write_lmf, (viewer::Handle h, const wchar_t* name), (h, name)) \
    F(int, write_lmf, (viewer::Handle h, const void* buffer, int size), (h, buffer, size)) \
    F(bool, begin_read_lmf_v2, (viewer::Handle h, const wchar_t* name), (h, name)) \
    F(std::int64_t, read_lmf_v2, (viewer::Handle h, void* buffer, std::int64_t size), (h, buffer, size)) \
    F(bool, save_lmf_sub_file_v2, (viewer::Handle h, const wchar_t* name, const wchar_t* target), (h, name, target)) \
    F(const wchar_t*, get_lmf_dir_file_list_v2, (viewer::Handle h, const wchar_t* dir), (h, dir)) \
    F(std::int64_t, get_lmf_size_v2, (viewer::Handle h, const wchar_t* name), (h, name)) \
    F(bool, begin_write_lmf_v2, (viewer::Handle h, const wchar_t* name), (h, name)) \
    F(std::int64_t, write_lmf_v2, (viewer::Handle h, const void* buffer, std::int64_t size), (h, buffer, size)) \
    F(bool, write_file_to_lmf_v2, (viewer::Handle h, const wchar_t* source, const wchar_t* name), (h, source, name)) \
    F(void, can_clear_model, (viewer::Handle h, viewer::BoolCallback callback), (h, callback)) \
    F(void, need_save_lmf, (viewer::Handle h), (h)) \
    F(bool, save_file, (viewer::Handle h), (h)) \
    F(bool, need_save_changes, (viewer::Handle h), (h)) \
    /* events, picking, hover */ \
    F(void, on_object_list_changed, (viewer::Handle h, viewer::Callback callback), (h, callback)) \
    F(void, on_selection_change, (viewer::Handle h, viewer::Callback callback), (h, callback)) \
    F(void, on_hover, (viewer::Handle h, viewer::Callback callback), (h, callback)) \
    F(bool, get_clicked_pos, (viewer::Handle h, viewer::Vector3d* pos), (h, pos)) \
    F(bool, get_clicked_normal, (viewer::Handle h, viewer::Vector3d* normal), (h, normal)) \
    F(bool, get_hovered_pos, (viewer::Handle h, viewer::Vector3d* pos), (h, pos)) \
    F(bool, get_dropped_pos, (viewer::Handle h, viewer::Vector3d* pos), (h, pos)) \
    F(void, set_hover_objects, (viewer::Handle h, const viewer::ObjectId* ids, int count), (h, ids, count)) \
    /* drawing and solids */ \
    F(void, on_draw, (viewer::Handle h, viewer::Callback callback), (h, callback)) \
    F(void, set_draw_object_id, (viewer::Handle h, unsigned id), (h, id)) \
    F(void, on_draw_object_click, (viewer::Handle h, viewer::Callback callback), (h, callback)) \
    F(unsigned, get_draw_object_id, (viewer::Handle h), (h)) \
    F(void, draw_point, (viewer::Handle h, const viewer::Vector3d* pos, int color, float size), (h, pos, color, size)) \
    F(void, draw_line, (viewer::Handle h, const viewer::Vector3d* from, const viewer::Vector3d* to, int color, float width), (h, from, to, color, width)) \
    F(void, draw_absolute_line, (viewer::Handle h, int x1, int y1, int x2, int y2, int color, float width), (h, x1, y1, x2, y2, color, width)) \
    C(int, draw_image, (viewer::Handle h, const viewer::Vector3d* pos, int image, int width, int height), (h, pos, image, width, height)) \
    C(int, draw_absolute_image, (viewer::Handle h, int x, int y, int image, int width, int height), (h, x, y, image, width, height)) \
    C(int, draw_image_file, (viewer::Handle h, const viewer::Vector3d* pos, const wchar_t* path, int width, int height), (h, pos, path, width, height)) \
    C(int, draw_absolute_image_file, (viewer::Handle h, int x, int y, const wchar_t* path, int width, int height), (h, x, y, path, width, height)) \
    F(void, draw_sphere, (viewer::Handle h, const viewer::Vector3d* center, double radius, int color), (h, center, radius, color)) \
    F(int, create_intersection_solid, (viewer::Handle h, viewer::ObjectId first, viewer::ObjectId second), (h, first, second)) \
    F(void, delete_solid, (viewer::Handle h, int solid), (h, solid)) \
    F(void, draw_solid, (viewer::Handle h, int solid, int color), (h, solid, color)) \
    F(double, get_solid_volume, (viewer::Handle h, int solid), (h, solid)) \
    F(double, get_solid_area, (viewer::Handle h, int solid), (h, solid)) \
    F(bool, get_solid_center_point, (viewer::Handle h, int solid, viewer::Vector3d* center), (h, solid, center)) \
    F(void, zoom_to_solids, (viewer::Handle h, const int* solids, int count), (h, solids, count)) \
    F(void, zoom_to_objects, (viewer::Handle h, const viewer::ObjectId* ids, int count), (h, ids, count)) \
    F(int, load_icon_image, (viewer::Handle h, const wchar_t* path), (h, path)) \
    F(void, draw_icon, (viewer::Handle h, const viewer::Vector3d* pos, int icon), (h, pos, icon)) \
    F(void, draw_label, (viewer::Handle h, const viewer::Vector3d* pos, const wchar_t* text, int color), (h, pos, text, color)) \
    F(bool, get_element_pos, (viewer::Handle h, viewer::ObjectId id, viewer::Vector3d* pos), (h, id, pos)) \
    F(void, set_drag_mode, (viewer::Handle h, int mode), (h, mode)) \
    /* language, user objects, texts */ \
    F(const wchar_t*, get_language, (viewer::Handle h), (h)) \
    F(viewer::ObjectId, create_user_object, (viewer::Handle h, const wchar_t* name, viewer::ObjectId parent), (h, name, parent)) \
    F(void, delete_user_object, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(bool, check_triangle, (viewer::Handle h, const viewer::Vector3d* a, const viewer::Vector3d* b, const viewer::Vector3d* c), (h, a, b, c)) \
    F(bool, add_geometry_user_object, (viewer::Handle h, viewer::ObjectId id, const float* vertices, int count, int color), (h, id, vertices, count, color)) \
    F(void, delete_geometry_user_object, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(void, set_geometry_edges_user_object, (viewer::Handle h, viewer::ObjectId id, const float* vertices, int count), (h, id, vertices, count)) \
    F(bool, save_file_as, (viewer::Handle h, const wchar_t* path), (h, path)) \
    F(bool, load_texts, (viewer::Handle h, const wchar_t* path), (h, path)) \
    F(const wchar_t*, get_text, (viewer::Handle h, const char* key), (h, key)) \
    F(const wchar_t*, get_text_global, (viewer::Handle h, const char* key), (h, key)) \
    F(const wchar_t*, get_entity_type_name, (viewer::Handle h, viewer::ObjectId id), (h, id)) \
    F(viewer::ObjectId, get_object_below_mouse, (viewer::Handle h), (h)) \
    /* ribbon: tab sheets, tabs, groups, buttons */ \
    F(int, create_tab_sheet, (viewer::Handle h, const wchar_t* caption), (h, caption)) \
    F(void, activate_tab_sheet, (viewer::Handle h, int sheet), (h, sheet)) \
    F(void, close_tab_sheet, (viewer::Handle h, int sheet), (h, sheet)) \
    F(void, show_tab_sheet, (viewer::Handle h, int sheet, bool show), (h, sheet, show)) \
    F(bool, is_active_tab_sheet, (viewer::Handle h, int sheet), (h, sheet)) \
    F(int, create_tab, (viewer::Handle h, const wchar_t* caption), (h, caption)) \
    F(int, create_group, (viewer::Handle h, int tab, const wchar_t* caption), (h, tab, caption)) \
    F(void, show_group, (viewer::Handle h, int group, bool show), (h, group, show)) \
    F(int, create_button, (viewer::Handle h, int group, viewer::Callback callback), (h, group, callback)) \
    F(int, create_small_button, (viewer::Handle h, int group, viewer::Callback callback), (h, group, callback)) \
    F(int, create_checkbox, (viewer::Handle h, int group, viewer::Callback callback), (h, group, callback)) \
    F(int, create_radio_button, (viewer::Handle h, int group, viewer::Callback callback), (h, group, callback)) \
    F(int, create_dropdown_button, (viewer::Handle h, int group, viewer::Callback callback), (h, group, callback)) \
    F(int, create_sub_button, (viewer::Handle h, int parent, viewer::Callback callback), (h, parent, callback)) \
    F(int, create_sub_button2, (viewer::Handle h, int parent, viewer::Callback callback, int flags), (h, parent, callback, flags)) \
    F(int, create_separator, (viewer::Handle h, int group), (h, group)) \
    F(void, add_button, (viewer::Handle h, int dropdown, int button), (h, dropdown, button)) \
    F(void, add_separator, (viewer::Handle h, int dropdown), (h, dropdown)) \
    F(void, set_button_text, (viewer::Handle h, int button, const wchar_t* text, const wchar_t* hint), (h, button, text, hint)) \
    F(void, set_button_image, (viewer::Handle h, int button, const wchar_t* path), (h, button, path)) \
    F(void, set_button_small_image, (viewer::Handle h, int button, const wchar_t* path), (h, button, path)) \
    F(void, set_button_shortcut, (viewer::Handle h, int button, const wchar_t* shortcut), (h, button, shortcut)) \
    F(void, set_button_state, (viewer::Handle h, int button, bool enabled, bool flag), (h, button, enabled, flag)) \
    F(void, set_button_down, (viewer::Handle h, int button, bool down), (h, button, down)) \
    F(void, set_button_guid, (viewer::Handle h, int button, const wchar_t* guid), (h, button, guid)) \
    F(void, enable_button, (viewer::Handle h, int button, bool enabled), (h, button, enabled)) \
    F(void, show_button, (viewer::Handle h, int button, bool show), (h, button, show)) \
    F(int, clicked_button, (viewer::Handle h), (h)) \
    F(void, begin_control_group, (viewer::Handle h, int group), (h, group)) \
    /* context menus and galleries */ \
    F(void, on_context_menu, (viewer::Handle h, viewer::Callback callback), (h, callback)) \
    F(int, add_context_button, (viewer::Handle h, const wchar_t* text, viewer::Callback callback), (h, text, callback)) \
    F(int, add_context_button_with_separator, (viewer::Handle h, const wchar_t* text, viewer::Callback callback), (h, text, callback)) \
    F(void, clear_context_menu, (viewer::Handle h), (h)) \
    F(int, create_gallery_button, (viewer::Handle h, int group, viewer::Callback callback), (h, group, callback)) \
    F(void, set_gallery_style, (viewer::Handle h, int gallery, int style), (h, gallery, style)) \
    F(int, create_gallery_category, (viewer::Handle h, int gallery, const wchar_t* caption), (h, gallery, caption)) \
    F(void, set_gallery_category_text, (viewer::Handle h, int category, const wchar_t* text), (h, category, text)) \
    F(void, set_gallery_category_style, (viewer::Handle h, int category, int style), (h, category, style)) \
    F(void, delete_gallery_category, (viewer::Handle h, int category), (h, category)) \
    F(int, create_gallery_item, (viewer::Handle h, int category, const wchar_t* caption), (h, category, caption)) \
    F(void, set_gallery_item_text, (viewer::Handle h, int item, const wchar_t* text), (h, item, text)) \
    F(void, set_gallery_item_image, (viewer::Handle h, int item, const wchar_t* path), (h, item, path)) \
    F(void, delete_gallery_item, (viewer::Handle h, int item), (h, item)) \
    F(void, clear_gallery, (viewer::Handle h, int gallery), (h, gallery)) \
    F(void, on_gallery_item_context_menu, (viewer::Handle h, viewer::Callback callback), (h, callback)) \
    /* active tab and interface colours */ \
    F(bool, is_center_view, (viewer::Handle h), (h)) \
    F(int, get_active_tab, (viewer::Handle h), (h)) \
    F(void, on_tab_change, (viewer::Handle h, viewer::Callback callback), (h, callback)) \
    F(int, get_gui_color, (viewer::Handle h, int element), (h, element)) \
    F(int, get_gui_theme, (viewer::Handle h), (h)) \
    /* message box, file dialogs, progress bar */ \
    F(int, message_box, (viewer::Handle h, const wchar_t* caption, const wchar_t* text, int flags), (h, caption, text, flags)) \
    F(void, set_open_dialog_params, (viewer::Handle h, const wchar_t* filter, const wchar_t* folder, bool multiple), (h, filter, folder, multiple)) \
    F(bool, open_file_dialog, (viewer::Handle h), (h)) \
    F(int, get_open_dialog_file_count, (viewer::Handle h), (h)) \
    F(const wchar_t*, get_open_dialog_file_nr, (viewer::Handle h, int index), (h, index)) \
    F(void, set_save_dialog_params, (viewer::Handle h, const wchar_t* filter, const wchar_t* name), (h, filter, name)) \
    F(void, set_save_dialog_default_extension, (viewer::Handle h, const wchar_t* extension), (h, extension)) \
    F(bool, save_dialog, (viewer::Handle h), (h)) \
    F(const wchar_t*, get_save_dialog_name, (viewer::Handle h), (h)) \
    F(void, show_progress_bar, (viewer::Handle h, bool show, const wchar_t* caption), (h, show, caption)) \
    F(void, update_progress_bar, (viewer::Handle h, int percent), (h, percent)) \
    /* view, grids, ribbon state, screenshots, cross sections, application */ \
    F(void, get_view_rect, (viewer::Handle h, int* rect), (h, rect)) \
    F(void, show_ifc_structure_grid, (viewer::Handle h, bool show), (h, show)) \
    F(void, set_ribbon_state, (viewer::Handle h, int state), (h, state)) \
    F(void, set_grids_state, (viewer::Handle h, int state), (h, state)) \
    F(int, get_grids_state, (viewer::Handle h), (h)) \
    F(int, item_command, (viewer::Handle h, const wchar_t* item, int command), (h, item, command)) \
    F(void, set_item_value, (viewer::Handle h, const wchar_t* item, double value), (h, item, value)) \
    F(double, get_item_value, (viewer::Handle h, const wchar_t* item), (h, item)) \
    F(void, register_on_button_click, (viewer::Handle h, const wchar_t* guid, viewer::Callback callback), (h, guid, callback)) \
    F(bool, is_touch_mode, (viewer::Handle h), (h)) \
    F(const wchar_t*, get_view_state, (viewer::Handle h), (h)) \
    F(void, set_view_state, (viewer::Handle h, const wchar_t* state), (h, state)) \
    F(bool, render_screenshot, (viewer::Handle h, const wchar_t* path, int width, int height), (h, path, width, height)) \
    F(void, set_screenshot_style, (viewer::Handle h, int style), (h, style)) \
    F(bool, get_2d_bounds, (viewer::Handle h, viewer::ObjectId id, int* rect), (h, id, rect)) \
    F(bool, project_to_2d, (viewer::Handle h, const viewer::Vector3d* pos, int* x, int* y), (h, pos, x, y)) \
    F(void, recalc_cross_sections, (viewer::Handle h), (h)) \
    C(void, cross_sections_style, (viewer::Handle h, int style, viewer::ColorRGB color, bool show), (h, style, color, show)) \
    F(void, close_application, (viewer::Handle h), (h)) \
    /* undo, debugging, archive functions, timers */ \
    F(void, register_undo_action, (viewer::Handle h, const wchar_t* name), (h, name)) \
    F(int, debug_test, (viewer::Handle h, int what), (h, what)) \
    F(bool, lm_zip_add, (viewer::Handle h, const wchar_t* archive, const wchar_t* file), (h, archive, file)) \
    F(bool, lm_zip_get, (viewer::Handle h, const wchar_t* archive, const wchar_t* name, const wchar_t* target), (h, archive, name, target)) \
    F(std::int64_t, lm_zip_get_file_length, (viewer::Handle h, const wchar_t* archive, const wchar_t* name), (h, archive, name)) \
    F(std::int64_t, lm_zip_read_buffer, (viewer::Handle h, const wchar_t* archive, const wchar_t* name, void* buffer, std::int64_t size), (h, archive, name, buffer, size)) \
    F(bool, lm_zip_write_buffer, (viewer::Handle h, const wchar_t* archive, const wchar_t* name, const void* buffer, std::int64_t size), (h, archive, name, buffer, size)) \
    F(int, set_new_timer, (viewer::Handle h, int interval, viewer::Callback callback), (h, interval, callback)) \
    C(void, reset_timer, (viewer::Handle h, int timer), (h, timer))

// Bound in a second pass, once per process.
#define VIEWER_OPTIONAL_FUNCTIONS(F, C) \
    C(void, get_project_and_coordinate_center, (viewer::Handle h, viewer::Vector3d* project, viewer::Vector3d* center), (h, project, center)) \
    F(int, get_properties3, (viewer::Handle h, viewer::ObjectId id, const wchar_t* set, const wchar_t** names, int max), (h, id, set, names, max)) \
    F(bool, add_del_or_change_property, (viewer::Handle h, viewer::ObjectId id, const wchar_t* set, const wchar_t* name, const wchar_t* value, int action), (h, id, set, name, value, action))
