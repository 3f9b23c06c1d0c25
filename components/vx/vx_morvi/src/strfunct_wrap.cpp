// Line wrapping into line arrays, and the line splitter.
#include "strfunct.h"

#include "vx_error.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// The greedy wrap of how_many_lines and cut_string_ext over `text`. Returns the number of lines;
// a word longer than `width` gives 0, or with `cut_long_words` is cut at the width by an inserted
// line feed.
int greedy_wrap(std::string& text, int width, int flags, bool cut_long_words)
{
    if (text.empty())
        return 0;
    const size_t max = width > 0 ? size_t(width) : 1;
    int lines = 1;
    size_t line_start = 0;
    size_t candidate = std::string::npos; // the last blank of the current line
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool at_end = i == text.size();
        if (!at_end && text[i] == '\n' && (flags & WRAP_LF_TO_SPACE))
            text[i] = ' ';
        const char c = at_end ? '\0' : text[i];
        const bool forced = c == '\n' && (flags & WRAP_LF_BREAKS);
        // Without flag 1 or 4 a line feed is measured as a blank and stays in the text.
        if (!at_end && c != ' ' && c != '\n')
            continue;
        // A word ends here: the line so far is line_start..i-1; break it while it is too long.
        while (i - line_start > max) {
            if (candidate != std::string::npos) {
                if (flags & WRAP_BREAK_TO_LF)
                    text[candidate] = '\n';
                line_start = candidate + 1;
                candidate = std::string::npos;
            } else if (cut_long_words) {
                text.insert(line_start + max, 1, '\n');
                line_start += max + 1;
                ++i;
            } else {
                return 0;
            }
            ++lines;
        }
        if (forced) {
            ++lines;
            line_start = i + 1;
            candidate = std::string::npos;
        } else if (!at_end) {
            candidate = i;
        }
    }
    return lines;
}

template <typename Char>
size_t text_length(const Char* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

template <typename Char>
Char** split_lines(int* count, int* longest, Char* text)
{
    int lines = 1;
    int widest = 0;
    int current = 0;
    for (Char* p = text;; ++p) {
        if (*p == Char('\n') || !*p) {
            if (current > widest)
                widest = current;
            current = 0;
            if (!*p)
                break;
            ++lines;
        } else {
            ++current;
        }
    }
    if (count)
        *count = lines;
    if (longest)
        *longest = widest;
    auto** array = static_cast<Char**>(std::malloc(size_t(lines) * sizeof(Char*)));
    if (!array)
        return nullptr;
    int index = 0;
    array[index++] = text;
    for (Char* p = text; *p; ++p) {
        if (*p == Char('\n')) {
            *p = Char(0);
            array[index++] = p + 1;
        }
    }
    return array;
}

// Hands `text` over as a heap block with `extra` spare units after its terminator, split into
// its lines.
template <typename Char>
Char** to_line_array(const std::basic_string<Char>& text, int* count, int extra)
{
    const size_t spare = extra > 0 ? size_t(extra) : 0;
    auto* copy = static_cast<Char*>(std::calloc(text.size() + 1 + spare, sizeof(Char)));
    if (!copy) {
        *count = 0;
        return nullptr;
    }
    std::memcpy(copy, text.data(), text.size() * sizeof(Char));
    int longest = 0;
    Char** lines = split_lines(count, &longest, copy);
    if (!lines) {
        std::free(copy);
        *count = 0;
    }
    return lines;
}

template <typename Char>
bool is_break(Char c, const Char* breaks)
{
    if (!breaks)
        return false;
    for (; *breaks; ++breaks) {
        if (*breaks == c)
            return true;
    }
    return false;
}

// The character wrap of cut_chr_string on a working copy.
template <typename Char>
void chr_wrap(std::basic_string<Char>& text, size_t maxlen, const Char* breaks)
{
    enum class Kind { none, blank, after };
    size_t line_start = 0;
    size_t candidate = 0;
    Kind kind = Kind::none;
    for (size_t i = 0; i < text.size();) {
        const Char c = text[i];
        if (c == Char('\n')) {
            line_start = ++i;
            kind = Kind::none;
            continue;
        }
        if (i - line_start == maxlen) {
            // This character would be one too many for the line.
            if (c == Char(' ')) {
                text[i] = Char('\n');
                line_start = ++i;
            } else if (kind == Kind::blank) {
                text[candidate] = Char('\n');
                line_start = candidate + 1;
            } else if (kind == Kind::after) {
                text.insert(candidate + 1, 1, Char('\n'));
                line_start = candidate + 2;
                ++i;
            } else {
                text.insert(i, 1, Char('\n'));
                line_start = ++i;
            }
            kind = Kind::none;
            continue;
        }
        if (c == Char(' ')) {
            candidate = i;
            kind = Kind::blank;
        } else if (is_break(c, breaks)) {
            candidate = i;
            kind = Kind::after;
        }
        ++i;
    }
}

template <typename Char>
Char** cut_chr(const Char* text, int maxlen, int* count, const Char* breaks, int extra)
{
    int ignored = 0;
    if (!count)
        count = &ignored;
    *count = 0;
    if (!VX_CHECK(maxlen>1))
        return nullptr;
    if (!text || !*text)
        return nullptr;
    std::basic_string<Char> copy(text, text_length(text));
    chr_wrap(copy, size_t(maxlen), breaks);
    return to_line_array(copy, count, extra);
}

template <typename Char>
void free_lines(Char** lines)
{
    if (!lines)
        return;
    std::free(lines[0]);
    std::free(lines);
}

} // namespace

int how_many_lines(char* text, int width, int flags)
{
    if (!text || !*text)
        return 0;
    std::string copy(text);
    const int lines = greedy_wrap(copy, width, flags, false);
    // Only line feeds and blanks change places, so the text keeps its length.
    if (lines > 0 && (flags & (WRAP_LF_TO_SPACE | WRAP_BREAK_TO_LF)))
        std::memcpy(text, copy.data(), copy.size());
    return lines;
}

char** cut_string(const char* text, int width, int* count) { return cut_string_ext(text, width, count, 3); }

char** cut_string_ext(const char* text, int width, int* count, int flags)
{
    int ignored = 0;
    if (!count)
        count = &ignored;
    *count = 0;
    if (!text || !*text)
        return nullptr;
    // A word longer than the width cannot be wrapped at a blank; it is cut at the width instead.
    std::string copy(text);
    greedy_wrap(copy, width, flags, true);
    return to_line_array(copy, count, 0);
}

char** cut_chr_string(const char* text, int maxlen, int* count, const char* breaks, int extra)
{
    return cut_chr(text, maxlen, count, breaks, extra);
}

wchar_t** cut_chr_string(const wchar_t* text, int maxlen, int* count, const wchar_t* breaks, int extra)
{
    return cut_chr(text, maxlen, count, breaks, extra);
}

void free_cut_string(char** lines) { free_lines(lines); }
void free_cut_string(wchar_t** lines) { free_lines(lines); }

char** line_no_length(int* count, int* longest, char* text) { return split_lines(count, longest, text); }
wchar_t** line_no_length(int* count, int* longest, wchar_t* text) { return split_lines(count, longest, text); }
