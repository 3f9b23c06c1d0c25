// File search and file queries over the VCL's FindFirst: existence, size and time stamp, write
// and exclusive access, empty files, deleting the files of a folder, the CD-ROM drive.
#pragma once

#include "vcl/SysUtils.h"

// The C run time's DOS-style date and time records.
struct find_file_date {
    int da_year;
    char da_day;
    char da_mon;
};
struct find_file_time {
    unsigned char ti_min;
    unsigned char ti_hour;
    unsigned char ti_hund;
    unsigned char ti_sec;
};

// One search: the first entry at construction, Next for the following ones.
class Find_File {
public:
    Find_File(vcl::UnicodeString const& mask, int attr);
    virtual ~Find_File();
    Find_File(const Find_File&) = delete;
    Find_File& operator=(const Find_File&) = delete;

    bool Next();
    const wchar_t* get_name() const;   // null when nothing is found
    int get_size() const;              // the low 32 bits; -1 when nothing is found
    int get_attributes() const;        // 0 when nothing is found
    bool IsDirectory() const;
    // The last write time in local time; nothing for a null pointer.
    void GetDate(find_file_date* out) const;
    void GetTime(find_file_time* out) const;
    bool found() const { return found_; }

private:
    vcl::TSearchRec* rec_;
    bool found_;
    bool open_;
};

// Whether `path` is found and, when `attr` is not 0, has one of its attributes. No system box
// for an empty drive while it looks.
bool is_file(const wchar_t* path, int attr);
int file_size(const wchar_t* path, int attr);     // -1 when it does not match
int file_size_kb(const wchar_t* path, int attr);  // size / 1024, or -1
int file_size_date_time(const wchar_t* path, int attr, find_file_date* d, find_file_time* t);
// Renames the file to ".temp" and back: false when another program holds it or it is missing,
// and false (with a trace) when it cannot be renamed back.
bool file_enable_exclusive_open(const wchar_t* path);
// For a file open in the vxfl table: not opened read-only; otherwise whether it can be opened for
// appending (a file made by that test is deleted again).
bool has_write_access(const wchar_t* path);
bool create_file(const wchar_t* path);
// Deletes the normal files of `dir` (ending with "\") that match `mask`; false at the first that
// cannot be deleted.
bool remove_dir_files(const wchar_t* dir, const wchar_t* mask);
// The folder with everything in it, through the shell, not into the recycle bin.
bool remove_directory_with_files(vcl::UnicodeString const& path);
bool find_cd_rom(char& letter);
