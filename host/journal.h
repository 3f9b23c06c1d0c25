// The host's journal: every call the plug-in makes into the host, one line each, as
// "name(arg, arg, ...)", kept in memory and written to a file that tests read.
#pragma once

#include "text_encoding.h"
#include "viewer/viewer_records.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

// One process-wide journal. call formats each argument by its static type and writes one line.
// Handles given a name through name_handle appear by that name, so their lines do not depend on
// addresses.
class Journal {
public:
    static Journal& instance();

    void open_file(const std::wstring& path);
    void name_handle(const void* handle, const std::string& name);

    template <typename... Args> void call(const char* function, const Args&... args)
    {
        std::string line = function;
        line += '(';
        bool first = true;
        ((line += (first ? "" : ", "), line += format(args), first = false), ...);
        line += ')';
        write(line);
    }

    void write(const std::string& line);

private:
    // The case is chosen at compile time by the declared parameter type. bool is tested before the
    // integral case it would otherwise fall into, and function pointers before other pointers.
    // Wide strings are turned into UTF-8 before quoting, and any type with no case stops the
    // build.
    template <typename T> std::string format(const T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
            return value ? "true" : "false";
        else if constexpr (std::is_integral_v<T>)
            return std::to_string(value);
        else if constexpr (std::is_floating_point_v<T>)
            return std::to_string(value);
        else if constexpr (std::is_same_v<T, const wchar_t*>)
            return value ? quote(to_utf8(value)) : "null";
        else if constexpr (std::is_same_v<T, const char*>)
            return value ? quote(value) : "null";
        else if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>)
            return value ? "callback" : "null";
        else if constexpr (std::is_pointer_v<T>)
            return pointer(value);
        else if constexpr (std::is_same_v<T, viewer::ColorRGB>)
            return "rgb(" + std::to_string(value.r) + "," + std::to_string(value.g) + "," + std::to_string(value.b) + ")";
        else
            static_assert(sizeof(T) == 0, "no journal format for this argument type");
    }

    static std::string quote(const std::string& text);
    std::string pointer(const void* value);

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::map<const void*, std::string> handle_names_;
};
