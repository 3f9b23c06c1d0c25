/*
 * Records calls into the host as single lines in an optional file, flushing after each line so the
 * file is complete up to the last call. Each write and name lookup takes the mutex, so lines from
 * different threads never interleave.
 */
#include "journal.h"

#include <cstdint>

Journal& Journal::instance()
{
    static Journal journal;
    return journal;
}

void Journal::open_file(const std::wstring& path)
{
    std::lock_guard lock(mutex_);
    // Until a file is opened, or when it cannot be opened, write discards every line.
    file_ = _wfopen(path.c_str(), L"wb");
}

void Journal::name_handle(const void* handle, const std::string& name)
{
    std::lock_guard lock(mutex_);
    handle_names_[handle] = name;
}

void Journal::write(const std::string& line)
{
    std::lock_guard lock(mutex_);
    if (file_) {
        std::fputs(line.c_str(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
}

std::string Journal::quote(const std::string& text)
{
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"')
            result += '\\';
        if (c == '\n')
            result += "\\n";
        else
            result += c;
    }
    return result + "\"";
}

std::string Journal::pointer(const void* value)
{
    // A named handle prints as its name, any other pointer as a hex address, and null as null.
    if (!value)
        return "null";
    {
        std::lock_guard lock(mutex_);
        const auto named = handle_names_.find(value);
        if (named != handle_names_.end())
            return named->second;
    }
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(value)));
    return text;
}
