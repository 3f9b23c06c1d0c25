// Lets doctest show wide strings in failed checks (as UTF-8).
#pragma once

#include "vcl/System.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace doctest {
// Doctest uses this specialisation whenever a CHECK compares std::wstring values; the converted
// std::string is a temporary, so its text is copied into doctest's String before it goes away.
template <> struct StringMaker<std::wstring> {
    static String convert(const std::wstring& text) { return vcl::wide_to_code_page(text, 65001).c_str(); }
};
template <> struct StringMaker<vcl::UnicodeString> {
    // A UnicodeString is printed through its str() wide string, so it looks exactly like a
    // std::wstring.
    static String convert(const vcl::UnicodeString& text) { return vcl::wide_to_code_page(text.str(), 65001).c_str(); }
};
template <> struct StringMaker<std::vector<std::wstring>> {
    static String convert(const std::vector<std::wstring>& items)
    {
        // Items are quoted, comma-separated and wrapped in braces, for example {"a", "b"}; an
        // empty vector prints {}.
        std::string text = "{";
        for (const std::wstring& item : items)
            text += (text.size() > 1 ? ", \"" : "\"") + vcl::wide_to_code_page(item, 65001) + "\"";
        return (text + "}").c_str();
    }
};
} // namespace doctest
