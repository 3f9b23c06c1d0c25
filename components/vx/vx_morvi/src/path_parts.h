// A path split into drive, folder, name and extension, and merged again, by the rules of the run
// time's splitter and merger, for the fixed-buffer path functions. The run time's own pair has no
// length limit on any part (a long folder or name is written past its part's buffer, and a merge
// past the result's), so the parts live in strings here and only the finished path meets a
// fixed buffer, through put_path, which refuses a path that does not fit instead of cutting it.
#pragma once

#include <string>
#include <windows.h>

template <typename Char>
struct PathParts {
    using String = std::basic_string<Char>;
    String drive, dir, name, ext;

    // "X:" when the second character is a colon; the folder up to the last "\" or "/"; the
    // extension from the last point of the rest.
    explicit PathParts(const Char* path)
    {
        String rest = path ? String(path) : String();
        if (rest.size() >= 2 && rest[1] == Char(':')) {
            drive = rest.substr(0, 2);
            rest.erase(0, 2);
        }
        const size_t slash = rest.find_last_of(separators());
        if (slash != String::npos) {
            dir = rest.substr(0, slash + 1);
            rest.erase(0, slash + 1);
        }
        const size_t point = rest.rfind(Char('.'));
        if (point != String::npos) {
            ext = rest.substr(point);
            rest.erase(point);
        }
        name = rest;
    }

    // The drive's letter and a colon, the folder with a separator ensured after it, the name,
    // and the extension with a point ensured before it.
    String merged() const
    {
        String out;
        if (!drive.empty()) {
            out += drive[0];
            out += Char(':');
        }
        if (!dir.empty()) {
            out += dir;
            if (out.back() != Char('\\') && out.back() != Char('/'))
                out += Char('\\');
        }
        out += name;
        if (!ext.empty()) {
            if (ext[0] != Char('.'))
                out += Char('.');
            out += ext;
        }
        return out;
    }

private:
    static const Char* separators()
    {
        static const Char both[] = {Char('\\'), Char('/'), Char(0)};
        return both;
    }
};

// Copies `path` into a buffer of MAX_PATH characters. A path that does not fit (with its
// terminator) would name another file when cut, so the buffer is left empty and the answer is false.
template <typename Char>
bool put_path(Char* dst, const std::basic_string<Char>& path)
{
    if (path.size() >= size_t(MAX_PATH)) {
        dst[0] = Char(0);
        return false;
    }
    path.copy(dst, path.size());
    dst[path.size()] = Char(0);
    return true;
}
