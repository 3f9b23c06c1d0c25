// What the viewer reads from an IFC file's header before anything else: the schema it declares.
#pragma once

#include <string>

// The first schema name of the header's FILE_SCHEMA entry (for example "IFC2X3" or "IFC4");
// empty when the file cannot be read or its first 64 KiB declare no schema.
std::wstring read_ifc_schema(const std::wstring& path);

// The same from a header's text.
std::string ifc_schema_of(const std::string& header);
