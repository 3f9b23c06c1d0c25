/*
 * Parses language files into a table from key to text. Keys and lines are trimmed, values are kept
 * mostly as written with backslash escapes undone, and the UTF-8 bytes are turned into wide text.
 * Reading loads the whole file into memory and parses it in one pass. When a key repeats, the
 * later line wins.
 */
#include "language_file.h"

#include "text_encoding.h"

#include <fstream>
#include <sstream>

namespace {

std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string unescape(const std::string& value)
{
    std::string result;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            result += next == 'n' ? '\n' : next;
        } else {
            result += value[i];
        }
    }
    return result;
}

} // namespace

TextTable parse_language_file(const std::string& content)
{
    TextTable texts;
    std::istringstream lines(content);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        // A UTF-8 byte-order mark is stripped from the first line only, so it never ends up in the
        // first key.
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        first = false;
        const std::string stripped = trim(line);
        if (stripped.empty() || stripped[0] == '#')
            continue;
        const auto equals = stripped.find('=');
        if (equals == std::string::npos)
            continue;
        // A value keeps its trailing blanks: a text that the plug-in completes with a name ends
        // with the blank that separates the two.
        std::string value = line.substr(line.find('=') + 1);
        while (!value.empty() && value.back() == '\r')
            value.pop_back();
        value.erase(0, value.find_first_not_of(" \t"));
        texts[trim(stripped.substr(0, equals))] = from_utf8(unescape(value));
    }
    return texts;
}

std::optional<TextTable> read_language_file(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    return parse_language_file(content.str());
}
