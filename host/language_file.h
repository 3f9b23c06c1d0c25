// The host's language files: UTF-8 text, one "key=value" a line. Blank lines and lines starting
// with "#" are skipped; a value starts after the blanks that follow "=" and keeps its trailing
// blanks; in a value, "\n" stands for a line break and "\\" for a backslash.
#pragma once

#include <map>
#include <optional>
#include <string>

using TextTable = std::map<std::string, std::wstring>;

// The texts of the file, or nothing when it cannot be read.
std::optional<TextTable> read_language_file(const std::wstring& path);

// The texts of a language file's content.
TextTable parse_language_file(const std::string& content);
