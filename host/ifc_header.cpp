/*
 * Finds the schema a model declares: the first quoted name after FILE_SCHEMA, read from at most
 * the file's first 64 KiB and returned as wide text.
 */
#include "ifc_header.h"

#include "text_encoding.h"

#include <fstream>
#include <vector>

std::string ifc_schema_of(const std::string& header)
{
    const auto entry = header.find("FILE_SCHEMA");
    if (entry == std::string::npos)
        return {};
    const auto open = header.find('\'', entry);
    const auto end = header.find(';', entry);
    // A quote past the entry's closing ';' belongs to a later entry, so the schema counts as
    // missing. For example, FILE_SCHEMA(('IFC4')); gives IFC4.
    if (open == std::string::npos || (end != std::string::npos && open > end))
        return {};
    const auto close = header.find('\'', open + 1);
    if (close == std::string::npos)
        return {};
    return header.substr(open + 1, close - open - 1);
}

std::wstring read_ifc_schema(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file)
        return {};
    std::vector<char> head(64 * 1024);
    file.read(head.data(), std::streamsize(head.size()));
    return from_utf8(ifc_schema_of(std::string(head.data(), size_t(file.gcount()))));
}
