// VxStr: the library's growable 8-bit string (Windows-1250 or the system's ANSI code page). One
// pointer wide, null until first used; the heap block holds a signed 32-bit capacity, a signed
// 32-bit length, then the characters and a NUL, and `text` points at the characters, so it can be
// handed to anything that takes a NUL-terminated char*. A VxStr without a block reads as "".
// Running out of memory ends the process through the library's out-of-memory report.
#pragma once

#include "vcl/System.h"

#include <concepts>
#include <cstdarg>
#include <cstring>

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
    struct Growth {
        long long bytes, capacity;
    };
    int* counters() const { return reinterpret_cast<int*>(text) - 2; }
    void set_length(int n);                   // the length counter and the terminator
    // Resizes the block in place (the text kept); for operations whose sources lie elsewhere.
    void reallocate(Growth growth);
    // Moves the text to a new block and answers the old one, still readable, for the caller to
    // free once it has copied sources that may lie in it (null when there was none).
    int* move_to_new_block(Growth growth, bool keep_text);
    // Room for a text of n characters replacing this one, or for k characters appended, by the
    // growth rules; `fresh` asks for a new block even when the text fits (a source lies in it).
    // Answers the old block as move_to_new_block does, or null when the block stayed.
    bool fits_replacing(long long n) const;
    bool fits_appending(long long k) const;
    int* room_to_replace(long long n, bool fresh = false);
    int* room_to_append(long long k, bool fresh = false);
    void replace(const char* s, int n);       // one source, which may lie in this block
    void append(const char* s, int k);
    void format(bool append, const char* fmt, va_list args);
    void pieces(bool append, const char* first, va_list args);
    void add_ansi(bool append, const wchar_t* s, int length);
    bool inside(const void* p) const;
};

// The free equality: a null right side, or one without a block, equals exactly a left side
// without a block; otherwise ordinal equality (a missing left text as ""). It is reached by name,
// operator==(a, s): the expression a == s keeps choosing the member operator, which C++ prefers
// because the free one is a template (it would otherwise be ambiguous with the member of the
// same arguments). The free operator!= is its negation.
template <typename Str>
    requires std::same_as<Str, VxStr>
bool operator==(Str const& a, const char* s)
{
    return s ? std::strcmp(a.c_str(), s) == 0 : a.text == nullptr;
}
template <typename Str>
    requires std::same_as<Str, VxStr>
bool operator==(Str const& a, Str const& b)
{
    return operator==(a, static_cast<const char*>(b.text));
}
bool operator!=(VxStr const& a, const char* s);
bool operator!=(VxStr const& a, VxStr const& b);

extern VxStr vxstr_none;
