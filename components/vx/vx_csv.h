// The CSV reader: Csv_Buffer splits one line of delimited 8-bit text into fields (a chosen
// separator, double-quoted fields with doubled quotes, a backslash escape for the separator, a
// strict mode for quotes) and reads fields as numbers; Csv_File reads such records from a file,
// joining physical lines while a quoted field is still open. The code page is not interpreted.
//
// Fields are split by their positions: no byte of the data is set aside as a marker, so every
// byte value (0xBA included) is data.
#pragma once

#include "dptr_vct.h"

#include <cstddef>
#include <cstdio>

class Csv_Buffer {
public:
    static constexpr int line_size = 0xFC00;   // characters of the line buffer (plus a terminator)

    bool quoting = true;        // double quotes delimit fields
    char quote = '"';
    bool strict;                // a quote inside a quoted field closes it only before a separator or line end
    char separator;
    bool escape = true;         // a backslash before the separator makes it an ordinary character
    char line[line_size + 1];
    Dptr_vct fields;            // pointers into `line` or into the caller's text for set_buffer

    Csv_Buffer(char separator, bool strict);
    Csv_Buffer(Csv_Buffer const&) = delete;
    Csv_Buffer& operator=(Csv_Buffer const&) = delete;
    virtual ~Csv_Buffer() = default;

    // Clears the fields and splits `text` in place (it receives terminators) unless null or empty.
    void set_buffer(char* text);
    // At most line_size characters of `text` into the line buffer, then clears and splits.
    void copy_into_buffer(const char* text);
    // The splitting step: fields are added to `fields`; a line ending in a separator has no
    // empty last field, an empty field between two separators counts.
    void cut_line_into_fields(char* text);
    // Removes a field's enclosing quotes and undoubles its inner quotes, in place.
    void strip_quotes(char* field);
    // One quote character at `at`: not strict, the state toggles; strict, a closed state opens and
    // an open one closes only when `separator`, a line end (CR LF or a lone LF) or the end of the
    // text follows.
    void update_quotes(const char* at, bool& open, char separator);

    std::size_t count() const { return fields.count; }
    char* Col(std::size_t i) const;                  // null when i is not below the field count
    int get_int(std::size_t i, int def);             // "%d"; def when missing or not a number
    double get_double(std::size_t i, double def);    // "," becomes "." in the field, then "%lf"
};

class Csv_File : public Csv_Buffer {
public:
    FILE* file = nullptr;
    int file_size = 0;          // measured when the file is opened
    int position = 0;           // stream position after the last record read

    Csv_File(char separator, bool strict) : Csv_Buffer(separator, strict) {}
    ~Csv_File() override { close_file(); }

    bool open_file(const wchar_t* path);            // binary reading; false when it cannot be opened
    void close_file();
    // The next record, split into fields; false at the end of the file and for a record whose
    // quotes never close before the end.
    bool get_line();
    // One record into the line buffer: *record is the line buffer or null at the end (or for a
    // record given up); the record's length without its line end.
    int try_get_line(char** record);
    // Whether a quoted field is still open at the end of `text`; a backslash before a quote is
    // first rewritten as a quote (so that strip_quotes later undoubles the pair).
    bool check_change_open_quotes(char* text);
    // Whether the last character of the first len that is not a space is the separator.
    bool is_separator_at_end(const char* text, int len);
    // Appends the next physical line at *len; false at the end or when nothing was added.
    bool read_another_line(int* len);
    // Removes a final CR LF pair or a final LF.
    void cut_cr_nl(int* len);
};
