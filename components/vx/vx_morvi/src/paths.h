// Paths, folders and temporary files, in two generations: vcl::UnicodeString functions over the
// shell's known folders and the path class, and functions on fixed wide buffers of 260
// characters (MAX_PATH) that split and merge paths by the run time's rules. Windows paths with "\".
// A fixed-buffer result that would not fit its 260 characters is never cut (a cut path names
// another file): the buffer is left empty instead, and the functions that answer a number or a
// truth value answer failure.
// The current directory and extract_from_path's buffer are process-wide: one thread at a time.
#pragma once

#include "vcl/SysUtils.h"

#include <cstddef>

// ---- Known folders and composing (UnicodeString) ----------------------------------------------

enum AppDataType : int { APP_DATA_LOCAL = 0, APP_DATA_ROAMING = 1, APP_DATA_COMMON = 2 };

extern const vcl::UnicodeString Path_Ext_temp; // ".temp"

// The shell folder without a trailing separator; "" (and the assertion report "false") when
// the shell cannot give it.
vcl::UnicodeString get_known_folder_path(int csidl);
vcl::UnicodeString get_program_files_path();
vcl::UnicodeString get_program_files32_path();
vcl::UnicodeString get_common_documents_path();
// Local (28), roaming (26) or common (35) application data; another value is reported as
// "false" and taken as local.
vcl::UnicodeString get_app_data_path(AppDataType type);
// The application-data folder with each of the null-terminated const wchar_t* sub-folders
// combined onto it, a trailing separator, and every missing folder created.
vcl::UnicodeString create_app_data_path(AppDataType type, ...);
vcl::UnicodeString combine_paths(vcl::UnicodeString const& a, vcl::UnicodeString const& b);
vcl::UnicodeString combine_and_create_paths(vcl::UnicodeString const& a, vcl::UnicodeString const& b);
// `dir` and `name` combined; a non-empty `ext` replaces the extension.
vcl::UnicodeString combine_filename(vcl::UnicodeString const& dir, vcl::UnicodeString const& name,
                                    vcl::UnicodeString const& ext);
// The folder of `path`, absolute, with a trailing backslash.
vcl::UnicodeString extract_file_dir(vcl::UnicodeString const& path);
vcl::UnicodeString get_temp_path();
// `prefix` ("temp" when empty) and eight hexadecimal digits in `dir` with `ext`. The file is
// created (empty) so that the name is reserved: callers running at the same time never receive
// the same name. "" when no file can be created there.
vcl::UnicodeString get_temp_filename(vcl::UnicodeString const& dir, vcl::UnicodeString const& ext,
                                     vcl::UnicodeString const& prefix);
// A GUID's text as the name; get_temp_filename when no GUID can be made.
vcl::UnicodeString get_guid_filename(vcl::UnicodeString const& dir, vcl::UnicodeString const& ext);
// The file name that a stream error quotes (between its first two double quotes), or "".
vcl::UnicodeString GetFilePath(vcl::EFileStreamError const& e);
// A new empty file with the prefix "tmp" in the temporary folder; "" on failure.
vcl::UnicodeString get_temporary_filename();

// ---- Fixed buffers of 260 characters ----------------------------------------------------------

// 0 when the folder exists (one trailing backslash ignored), else the result of creating it.
int make_dir(const wchar_t* path);
// Creates every missing folder of `path` (of its folder part with `with_file`).
bool make_directories(const wchar_t* path, bool with_file);
// `path` with its name replaced by `name` and its extension by `ext` (null keeps the part).
// The functions below that fill `dst` or a path in place leave it empty when the result would not fit.
wchar_t* change_file_and_ext(wchar_t* dst, const wchar_t* path, const wchar_t* name, const wchar_t* ext);
wchar_t* to_path(wchar_t* s);
wchar_t* get_current_dir(wchar_t* buf);
wchar_t* normalize_path(wchar_t* dst, const wchar_t* src);
// Selects the path's drive, then its folder: 0 done (or nothing to do), -1 failed.
int set_current_dir(const wchar_t* path);
int change_dir(const wchar_t* path);
wchar_t* add_dir(wchar_t* dst, const wchar_t* path, const wchar_t* sub);
// 8-bit: the last folder removed from the folder part; its name into `removed` (260 characters)
// when given. Both are left empty when either would not fit.
char* del_dir(char* dst, const char* path, char* removed);
// Parts: 1 drive, 2 folder, 4 name, 8 extension. Into `dst`, or the process-wide buffer.
wchar_t* extract_from_path(wchar_t* dst, const wchar_t* path, int parts);
wchar_t* extend_path_to_current(wchar_t* path);
// Removes "\.\" and "\x\..\" in place until nothing changes; a leading "\..\" stays.
wchar_t* repaire_path(wchar_t* path);
wchar_t* extend_filename_to_current_path(wchar_t* path);
bool drive_nb_ready(int drive); // 1 = A
bool drive_ready(char letter);
bool check_full_name_ready(const wchar_t* path);
// `path`\backup\ (created when missing) with the name of `name_of` and `ext`.
wchar_t* make_backup_dir_file_name(wchar_t* dst, const wchar_t* path, const wchar_t* name_of, const wchar_t* ext);
const wchar_t* get_file_name_ptr(const wchar_t* path);
bool get_temporary_filename(wchar_t* dst, const wchar_t* prefix);
// Carriage return, line feed, '"', '/', ':', '<', '>', '?', '\' and '|' become '_'.
wchar_t* strip_invalid_chars(wchar_t* name);
// Windows-1250 text converted into `max` wide characters; empty when it would not fit.
wchar_t* path_ansi_to_wide(wchar_t* dst, const char* src, int max);

// ---- Program-relative and raw files -----------------------------------------------------------

// The program's drive and folder with the name and extension of `name`.
wchar_t* make_full_file_name(wchar_t* dst, const wchar_t* name);
// -1 (errno ENAMETOOLONG) when the program-relative path would not fit.
int path_open(const wchar_t* name, int flags);
int path_sopen(const wchar_t* name, int flags, int share);
bool is_full_file_name(const wchar_t* path);
long std_lread(int fd, long offset, void* buf, size_t n);
long std_lwrite(int fd, long offset, const void* data, size_t n);
