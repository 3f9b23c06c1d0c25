/*
 * Splits delimited 8-bit text into fields in place and reads such records from a file. Csv_Buffer
 * owns a fixed line buffer and a vector of pointers into it; set_buffer splits the caller's own
 * text, copy_into_buffer splits a copy, and both clear the previous fields first. Csv_File fills
 * the same buffer with fgets, appends physical lines while check_change_open_quotes reports a
 * quote still open, trims the line end and then calls cut_line_into_fields. Field pointers stay
 * valid only until the buffer is refilled or the caller's text changes.
 */
#include "vx_csv.h"

#include "vx_codepage.h"

#include <cstring>

Csv_Buffer::Csv_Buffer(char separator_, bool strict_) : strict(strict_), separator(separator_)
{
    line[0] = 0;
}

void Csv_Buffer::set_buffer(char* text)
{
    fields.clear();
    // Null or empty text yields zero fields, not one empty field.
    if (text && *text)
        cut_line_into_fields(text);
}

void Csv_Buffer::copy_into_buffer(const char* text)
{
    // strnlen caps the copy at line_size, so line[n] is always inside the buffer; a
    // 70,000-character text keeps its first 64,512 characters.
    const std::size_t n = text ? strnlen(text, line_size) : 0;
    if (n)
        std::memcpy(line, text, n);
    line[n] = 0;
    fields.clear();
    cut_line_into_fields(line);
}

void Csv_Buffer::update_quotes(const char* at, bool& open, char sep)
{
    // Not strict, every quote toggles the state, so "a""b" opens, closes, opens and closes again
    // and ends closed.
    if (!strict) {
        open = !open;
        return;
    }
    if (!open) {
        open = true;
        return;
    }
    // The reader accepts LF-only line ends, so a lone LF (and the end of the text) closes a strict
    // quote as CR LF does; otherwise a quoted last field of an LF-only file never closes.
    const char next = at[1];
    // Strict, the field "a"b",c stays open at the quote before b and closes only at the quote
    // before the comma.
    if (next == sep || next == '\n' || next == 0 || (next == '\r' && at[2] == '\n'))
        open = false;
}

void Csv_Buffer::cut_line_into_fields(char* text)
{
    if (!text)
        return;
    // One pass, rewriting in place behind the reading position: an escaped separator loses its
    // backslash, an unquoted separator becomes the end of its field. Fields are found by position,
    // so no byte value is reserved for marking them.
    char* field = text;
    char* w = text;
    bool open = false;
    // The write position never passes the read position, so rewriting in place is sound; with a
    // comma as separator, a,"b,c",d gives the fields a, "b,c" and d, and x\,y gives the single
    // field x,y.
    for (const char* r = text; *r;) {
        if (escape && r[0] == '\\' && r[1] == separator) {
            *w++ = separator;
            r += 2;
            continue;
        }
        if (quoting && *r == quote)
            update_quotes(r, open, separator);
        else if (*r == separator && !open) {
            *w++ = 0;
            ++r;
            fields.add(field);
            field = w;
            continue;
        }
        *w++ = *r++;
    }
    *w = 0;
    // A line ending in a separator leaves w at field, so "a," gives one field; ",b" gives an empty
    // first field and then b.
    if (w != field)
        fields.add(field);
    // Quotes are stripped only after splitting, because each field is already terminated and
    // shrinking one cannot move another.
    if (quoting)
        for (unsigned i = 0; i < fields.count; ++i)
            strip_quotes(static_cast<char*>(fields.items[i]));
}

void Csv_Buffer::strip_quotes(char* field)
{
    if (!field)
        return;
    std::size_t n = std::strlen(field);
    // "b,c" has n = 5: three inner bytes move to the front and the field becomes b,c; the
    // single-character field " is left alone by the n >= 2 test.
    if (n >= 2 && field[0] == quote && field[n - 1] == quote) {
        std::memmove(field, field + 1, n - 2);
        n -= 2;
        field[n] = 0;
    }
    char* w = field;
    for (const char* r = field; *r; ++r) {
        *w++ = *r;
        // A doubled quote keeps one copy: say ""hi"" becomes say "hi", whether or not the field
        // was enclosed.
        if (r[0] == quote && r[1] == quote)
            ++r;
    }
    *w = 0;
}

char* Csv_Buffer::Col(std::size_t i) const
{
    return i < fields.count ? static_cast<char*>(fields.items[i]) : nullptr;
}

int Csv_Buffer::get_int(std::size_t i, int def)
{
    const char* f = Col(i);
    int v;
    // %d skips leading spaces and stops at the first non-digit, so "12abc" gives 12 and "abc"
    // gives def.
    return f && std::sscanf(f, "%d", &v) == 1 ? v : def;
}

double Csv_Buffer::get_double(std::size_t i, double def)
{
    char* f = Col(i);
    if (!f)
        return def;
    // The comma is replaced inside the buffer itself, so Col(i) afterwards shows the dot; "3,5"
    // reads as 3.5.
    for (char* p = f; *p; ++p)
        if (*p == ',')
            *p = '.';
    double v;
    return std::sscanf(f, "%lf", &v) == 1 ? v : def;
}

// ---- Csv_File ------------------------------------------------------------------------------------

bool Csv_File::open_file(const wchar_t* path)
{
    // A previous file is closed first, so calling open_file again never leaks a stream.
    close_file();
    if (!path)
        return false;
    file = _wfopen(path, L"rb");
    if (!file)
        return false;
    // The size is taken by seeking to the end and rewinding; a size above the int range does not
    // fit in file_size.
    std::fseek(file, 0, SEEK_END);
    file_size = int(std::ftell(file));
    std::rewind(file);
    position = 0;
    return true;
}

void Csv_File::close_file()
{
    if (file)
        std::fclose(file);
    file = nullptr;
}

bool Csv_File::get_line()
{
    char* record = nullptr;
    try_get_line(&record);
    if (!record)
        return false;
    // ftell here gives the offset after every physical line joined into this record.
    position = int(std::ftell(file));
    fields.clear();
    cut_line_into_fields(record);
    return true;
}

int Csv_File::try_get_line(char** record)
{
    *record = nullptr;
    // fgets reads at most line_size characters, which fits the line_size + 1 buffer; a longer
    // physical line is split and its remainder is read as the next record.
    if (!file || !std::fgets(line, line_size + 1, file))
        return 0;
    int len = int(std::strlen(line));
    // Each pass rescans the whole buffer; "a, then an LF, then b" followed by another LF becomes
    // one record that keeps the inner line end. When no line can be appended, the record is
    // dropped and *record stays null.
    if (quoting)
        while (check_change_open_quotes(line))
            if (!read_another_line(&len))
                return 0;
    // Trimming happens only after joining, so the line ends between joined lines stay inside the
    // field.
    cut_cr_nl(&len);
    *record = line;
    return len;
}

bool Csv_File::check_change_open_quotes(char* text)
{
    bool open = false;
    for (char* p = text; p && *p; ++p) {
        // \" becomes "", which strip_quotes later turns into a single quote; outside strict mode,
        // the two quotes toggle twice and cancel out.
        if (p[0] == '\\' && p[1] == quote)
            p[0] = quote;
        if (*p == quote)
            update_quotes(p, open, separator);
    }
    return open;
}

bool Csv_File::is_separator_at_end(const char* text, int len)
{
    // The scan runs backwards past spaces; with a comma as separator, "a,b,  " gives true and a
    // text of only spaces gives false.
    for (int i = len - 1; i >= 0; --i)
        if (!w1250_is_space(static_cast<unsigned char>(text[i])))
            return text[i] == separator;
    return false;
}

bool Csv_File::read_another_line(int* len)
{
    // A full buffer stops the join, which makes try_get_line give up on the record.
    if (!file || *len >= line_size)
        return false;
    char* at = line + *len;
    // The size line_size - *len + 1 keeps the joined text within line_size characters and the
    // terminator within the buffer.
    if (!std::fgets(at, line_size - *len + 1, file))
        return false;
    const int added = int(std::strlen(at));
    // A line that begins with a NUL byte counts as nothing added and also ends the join.
    if (added == 0)
        return false;
    *len += added;
    return true;
}

void Csv_File::cut_cr_nl(int* len)
{
    // CR LF is removed as a pair; a lone CR at the end stays in the record.
    if (*len >= 2 && line[*len - 2] == '\r' && line[*len - 1] == '\n')
        *len -= 2;
    else if (*len >= 1 && line[*len - 1] == '\n')
        *len -= 1;
    line[*len] = 0;
}
