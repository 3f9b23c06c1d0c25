// Text of the system (UTF-16) as the UTF-8 character data of a workbook part.
#pragma once

#include <cstddef>
#include <string>

namespace xlsx {

// XML 1.0 allows tab, line feed, carriage return, U+0020-U+D7FF, U+E000-U+FFFD and the
// supplementary planes: every other character is dropped (a reader refuses the part otherwise),
// and a surrogate without its partner becomes U+FFFD. The markup characters are escaped, and a
// carriage return is written as a reference so that the parser's line-end handling keeps it.
std::string xml_attribute(const std::wstring& text);

// A cell holds at most this many UTF-16 units of text.
inline constexpr size_t max_cell_text = 32767;

// The same for the text of a cell, cut after max_cell_text units. Readers also decode "_xHHHH_"
// in cell text as the character HHHH, so an underscore that starts such a sequence in the text
// itself is written as "_x005F_".
// `preserve` tells whether the text starts or ends with white space, which a reader keeps only
// under xml:space="preserve".
std::string xml_cell_text(const std::wstring& text, bool& preserve);

// The shortest decimal form that reads back as exactly `value` (finite values only).
std::string xml_number(double value);

} // namespace xlsx
