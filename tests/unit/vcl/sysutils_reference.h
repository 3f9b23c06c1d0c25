// The reference tables that sysutils_reference.py computes with Python, and their decoding.
#pragma once

#include "vcl/SysUtils.h"

#include <string>

namespace sysutils_reference {

struct EncodingReference {
    const char* units; // UTF-16 code units, four hexadecimal digits each
    const char* utf8;
    const char* utf16le;
    const char* utf16be;
    const char* cp1250; // nullptr: the code page cannot represent the text
    const char* cp1252;
};

struct CodePageReference {
    unsigned code_page;
    const char* bytes;
    const char* units;
};

struct DateReference {
    int year, month, day, serial, iso_weekday;
};

struct DateTimeReference {
    int year, month, day, hour, minute, second, millisecond;
    double serial;
    int iso_weekday;
};

#include "sysutils_reference.inc"

inline vcl::TBytes bytes_from_hex(const char* hex)
{
    vcl::TBytes bytes;
    for (const std::string text = hex; bytes.size() * 2 < text.size();)
        bytes.push_back(vcl::Byte(std::stoi(text.substr(bytes.size() * 2, 2), nullptr, 16)));
    return bytes;
}

inline vcl::UnicodeString text_from_hex(const char* hex)
{
    std::wstring units;
    for (const std::string text = hex; units.size() * 4 < text.size();)
        units.push_back(wchar_t(std::stoi(text.substr(units.size() * 4, 4), nullptr, 16)));
    return vcl::UnicodeString(units);
}

} // namespace sysutils_reference
