// Lets doctest show wide strings in failed checks (as UTF-8).
#pragma once

#include "vcl/System.h"

#include <doctest/doctest.h>

#include <string>

namespace doctest {
template <> struct StringMaker<std::wstring> {
    static String convert(const std::wstring& text) { return vcl::wide_to_code_page(text, 65001).c_str(); }
};
template <> struct StringMaker<vcl::UnicodeString> {
    static String convert(const vcl::UnicodeString& text) { return vcl::wide_to_code_page(text.str(), 65001).c_str(); }
};
} // namespace doctest
