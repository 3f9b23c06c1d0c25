// VxStr: the library's growable 8-bit string (Windows-1250 or the system's ANSI code page). One
// pointer wide, null until first used; the heap block holds a signed 32-bit capacity, a signed
// 32-bit length, then the characters and a NUL, and `text` points at the characters, so it can be
// handed to anything that takes a NUL-terminated char*. A VxStr without a block reads as "".
// Running out of memory ends the process through the library's out-of-memory report.
#pragma once

#include "vcl/System.h"

namespace vcl {
class TCustomEdit;
class TMemo;
} // namespace vcl

class VxStr {
public:
    char* text = nullptr;

    VxStr() = default;
    VxStr(const VxStr& other) { *this = other; }
    ~VxStr() { destroy(); }

    // ---- Setting the text (a source inside this string's own block is copied first) ----------
    void set(const char* s);                  // null or "" empties (the block stays)
    void set(vcl::AnsiString const& s);
    VxStr& operator=(VxStr const& other);     // a source without a block empties this one
    VxStr& operator=(const wchar_t* s);       // through the ANSI code page
    void set_size(const char* s, int n);      // n - 1 bytes and a NUL; n < 1 empties
    void set_substr(const char* s, int n);    // min(n, strlen(s)) characters; 0 leaves the text
    void set(double x);                       // "%lf"; the exponent form when that needs over 127
    void as_double(double x) { set(x); }
    void as_int(int n);                       // "%d"
    void sprintf(const char* fmt, ...);
    // The control's text (a memo's lines as one text) in the ANSI code page.
    void set(vcl::TCustomEdit* edit);
    void set(vcl::TMemo* memo);
    // UTF-8 through UTF-16 to the ANSI code page; with `br` each line feed becomes "<br>". Text
    // that cannot be converted leaves the string unchanged.
    void set_utf8(const char* utf8, bool br);
    // `first` and the null-terminated list after it; nothing changes when all are empty.
    void cpyncat(const char* first, ...);
    void reset();                             // empty text, block kept
    void reset(unsigned n);                   // empty text with room for n characters
    void destroy();                           // frees the block; text becomes null
    void move_into(VxStr& other);             // frees this block and takes the other's

    // ---- Appending ----------------------------------------------------------------------------
    void add(const char* s);
    void add(char c);                         // the character 0 is ignored
    void add(VxStr const& other);
    void add(const wchar_t* s);
    void add(const void* bytes, int n);       // n raw bytes and a NUL
    void add_sprintf(const char* fmt, ...);
    void ncat(const char* first, ...);

    // ---- Buffer control -----------------------------------------------------------------------
    void alloc_buff_size(int n);              // capacity at least n; the text is untouched
    void set_buff_len(int n);                 // room for n, length n, NUL at n
    void check_space(int n);                  // room for n more characters
    void delete_last_n_char(int n);
    void trim();                              // trailing then leading blanks (0x20 only)
    void trim_right();
    void delete_all_r_n_char(VxStr& dst) const;

    // ---- Comparing and querying ---------------------------------------------------------------
    int length() const { return text ? counters()[1] : 0; }
    int capacity() const { return text ? counters()[0] : 0; }
    const char* c_str() const { return text ? text : ""; }
    int compare(const char* s) const;         // lstrcmpA, a missing text as ""
    int compare(VxStr const& s) const;
    int compare(vcl::AnsiString& s) const;
    int compare_i(const char* s) const;       // lstrcmpiA
    int compare_i(VxStr const& s) const;
    int compare_i(vcl::AnsiString& s) const;
    int compare_i(vcl::UnicodeString& s) const;
    bool equals(const char* s) const { return compare(s) == 0; }
    bool equals_i(const char* s) const { return compare_i(s) == 0; }
    bool operator==(VxStr const& other) const;  // ordinal, missing texts as ""
    bool operator==(const char* s) const;       // false for null
    bool ends_with(const char* suffix) const;   // case-insensitive; false without a block
    const char* contains(const char* s) const;
    const char* contains(VxStr const& s) const;

    // Reallocates a raw block; the out-of-memory exit on failure.
    static int* vxstr_realloc(int* block, int size);

private:
    int* counters() const { return reinterpret_cast<int*>(text) - 2; }
    void reallocate(int bytes, int capacity);
    void replace(const char* s, int n);       // the replacing growth rule
    void append(const char* s, int k);        // the appending growth rule
    bool inside(const void* p) const;
    void vsprintf_(bool append, const char* fmt, va_list args);
};

// The free comparisons: a null or block-less right side equals exactly a block-less left side,
// otherwise ordinal equality (a missing left text as ""). C++ cannot tell a free operator== from
// the member one of the same arguments, so the free equality carries a name of its own; the free
// operator!= is its negation.
bool vxstr_eq(VxStr const& a, const char* s);
bool vxstr_eq(VxStr const& a, VxStr const& b);
bool operator!=(VxStr const& a, const char* s);
bool operator!=(VxStr const& a, VxStr const& b);

extern VxStr vxstr_none;
