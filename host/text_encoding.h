// UTF-8 <-> UTF-16 for the host's files and its console.
#pragma once

#include <string>

std::string to_utf8(const std::wstring& text);
std::wstring from_utf8(const std::string& text);

// A text for the host's reports: UTF-8 in double quotes, line feeds as \n, quotes escaped.
std::string quoted_utf8(const std::wstring& text);
