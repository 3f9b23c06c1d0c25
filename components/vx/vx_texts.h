// The library's user-visible texts: one table of keyed texts with built-in Polish defaults. An
// application that wants another language installs a translator callback, which is then asked
// for every text by its ASCII key.
#pragma once

#include <string>

// Index into the table; the names follow the keys ("grid.print" -> grid_print). 53-55 are
// reserved and hold no row.
enum class TextId : int {
    common_close = 0,
    common_name = 1,
    grid_choose_columns = 2,
    grid_export_into_file = 3,
    grid_one_row_list = 4,
    grid_adjust_col_size = 5,
    grid_print = 6,
    grid_selection = 7,
    grid_calc_column = 8,
    grid_calc_columns = 9,
    grid_move_up = 10,
    grid_move_down = 11,
    grid_get_defaults = 12,
    grid_expand_all = 13,
    grid_collapse_all = 14,
    grid_cant_write_file = 15,
    editor_too_high_value = 16,
    editor_too_low_value = 17,
    warning_ok = 18,
    warning_cancel = 19,
    warning_ok_cancel = 20,
    warning_abort_retry_ignore = 21,
    warning_yes_no_cancel = 22,
    warning_yes_no = 23,
    warning_retry_cancel = 24,
    warning_fatal_error = 25,
    warning_error = 26,
    warning_warning = 27,
    warning_message = 28,
    warning_question = 29,
    warning_attention = 30,
    warning_auto_safe = 31,
    progress_please_wait = 32,
    progress_in_progress = 33,
    progress_break = 34,
    download_minutes_left = 35,
    download_kbytes_downloaded = 36,
    print_zoom = 37,
    print_page = 38,
    print_index = 39,
    print_index_hint = 40,
    print_first_page = 41,
    print_prev_page = 42,
    print_next_page = 43,
    print_last_page = 44,
    print_preview = 45,
    print_page_width = 46,
    print_whole_page = 47,
    print_page_range = 48,
    combo_show_menu = 49,
    check_dont_show_again = 50,
    check_remember_my_choice = 51,
    error_out_of_memory = 52,
    day_mo = 56,
    day_tu = 57,
    day_we = 58,
    day_th = 59,
    day_fr = 60,
    day_sa = 61,
    day_su = 62,
    schedule_day_no_short = 63,
    schedule_week_no_short = 64,
    schedule_week_no_long = 65,
    schedule_month_no_short = 66,
    schedule_month_no_long = 67,
    schedule_quarter_no_short = 68,
    schedule_quarter_no_long = 69,
    schedule_quarter_year_short = 70,
    month_january = 71,
    month_february = 72,
    month_march = 73,
    month_april = 74,
    month_may = 75,
    month_june = 76,
    month_july = 77,
    month_august = 78,
    month_september = 79,
    month_october = 80,
    month_november = 81,
    month_december = 82,
    number_first = 83,
    number_second = 84,
    number_third = 85,
    number_fourth = 86,
    open_open_in_default_app = 87,
};

inline constexpr int text_id_count = 88;

using LocalizationEvent = const wchar_t* (*)(const char* key);

// Installs the translator (null removes it).
void SetLocalizationEvent(LocalizationEvent callback);

// The translator's answer for the row's key, unchanged (null included), when one is installed;
// otherwise the row's default. A reserved or unknown id gives "".
const wchar_t* GetLocalizationText(TextId id);
// The translator's answer for `key` when one is installed, else `default_text`.
const wchar_t* GetLocalizationText(const char* key, const wchar_t* default_text);

// The row's key ("" for a reserved or unknown id).
const char* GetLocalizationKey(TextId id);

// A text to be used as a printf format: the translated text when its conversions take the same
// arguments as the default's (fewer, in the same order, is fine), otherwise the default. So a
// translation can never make a caller's arguments be read as another type or read arguments
// that were never passed.
const wchar_t* GetLocalizationFormat(TextId id);
const wchar_t* GetLocalizationFormat(const char* key, const wchar_t* default_format);
// The row's text formatted with the arguments of its default (through GetLocalizationFormat).
std::wstring FormatLocalizationText(TextId id, ...);

// True when `format` takes the same arguments as `reference`, or a leading part of them, and
// holds no "%n" and no positional arguments.
bool format_arguments_fit(const wchar_t* format, const wchar_t* reference);
