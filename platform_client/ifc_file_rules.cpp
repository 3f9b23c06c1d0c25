/*
 * Applies the IFC name test, a software guess from the file name and the byte-size text shared by
 * the contribution scan and the file selector.
 */
#include "ifc_file_rules.h"

#include <cstdint>

namespace OrvApi {

using namespace vcl;

bool IsIfcName(const UnicodeString& name)
{
    // SubString is 1-based, so starting at Length - 3 takes the last four characters: "a.ifc"
    // gives SubString(2, 4) = ".ifc".
    return name.Length() >= 4 && name.SubString(name.Length() - 3, 4).LowerCase() == L".ifc";
}

UnicodeString SoftwareFromFileName(const UnicodeString& fileName)
{
    const UnicodeString name = fileName.LowerCase();
    if (name.Pos(L"archicad") || name.SubString(1, 2) == L"ac")
        return L"ArchiCAD";
    if (name.Pos(L"revit"))
        return L"Revit";
    if (name.Pos(L"tekla"))
        return L"Tekla";
    if (name.Pos(L"allplan"))
        return L"Allplan";
    return L"Unknown";
}

UnicodeString FileSizeText(const UnicodeString& fileSize, const TFormatSettings& settings)
{
    if (fileSize.IsEmpty())
        return UnicodeString();
    std::int64_t n = 0;
    try {
        n = StrToInt64(fileSize);
    } catch (const EConvertError&) {
        return fileSize;
    }
    // A size of exactly 1048576 stays in KB and reads "1024.0 KB"; 1536 bytes gives "1.5 KB".
    if (n >= 1048577)
        return FloatToStrF(double(n) / 1048576.0, ffFixed, 10, 1, settings) + L" MB";
    if (n >= 1025)
        return FloatToStrF(double(n) / 1024.0, ffFixed, 10, 1, settings) + L" KB";
    return UnicodeString(static_cast<long long>(n)) + L" B";
}

} // namespace OrvApi
