/*
 * Turns a file name from the platform into a bare name that Windows treats as an ordinary file, or
 * "" when it cannot, and joins that name with the user's temporary folder.
 */
#include "download_file_name.h"

#include "vcl/IOUtils.h"


namespace OrvApi {

using namespace vcl;

namespace {

bool reserved_device_name(const UnicodeString& name)
{
    // Windows opens the device for such a name in any folder, extension or not.
    const int dot = name.Pos(L".");
    // The base is the text before the first dot, with trailing blanks removed and in upper case.
    // For example, "nul .ifc" gives "NUL" and "Com1.txt" gives "COM1", and both match.
    const UnicodeString base = (dot ? name.SubString(1, dot - 1) : name).TrimRight().UpperCase();
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (base == device)
            return true;
    if (base.Length() == 4 && (base.SubString(1, 3) == L"COM" || base.SubString(1, 3) == L"LPT")) {
        const wchar_t digit = base[4];
        return (digit >= L'0' && digit <= L'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
    }
    return false;
}

} // namespace

UnicodeString SafeDownloadName(const UnicodeString& fileName)
{
    UnicodeString name = fileName;
    // LastDelimiter gives the 1-based position of the last separator, or 0 when there is none;
    // "..\a/b.ifc" becomes "b.ifc".
    if (const int last = name.LastDelimiter(L"\\/:"))
        name = name.SubString(last + 1, name.Length() - last);
    // Stripping trailing dots also empties "." and "..", so the empty check below refuses them.
    while (!name.IsEmpty() && (name[name.Length()] == L' ' || name[name.Length()] == L'.'))
        name.SetLength(name.Length() - 1);
    if (name.IsEmpty() || reserved_device_name(name))
        return UnicodeString();
    for (int i = 1; i <= name.Length(); ++i) {
        const wchar_t c = name[i];
        if (c < 0x20 || c == L'<' || c == L'>' || c == L'"' || c == L'|' || c == L'?' || c == L'*')
            return UnicodeString();
    }
    return name;
}

UnicodeString DownloadPathFor(const UnicodeString& fileName)
{
    const UnicodeString name = SafeDownloadName(fileName);
    if (name.IsEmpty())
        return UnicodeString();
    UnicodeString folder = TPath::GetTempPath();
    // Without a temporary folder the name alone would be a file in whatever the working folder is.
    if (folder.IsEmpty())
        return UnicodeString();
    if (folder[folder.Length()] != L'\\' && folder[folder.Length()] != L'/')
        folder += L'\\';
    return folder + name;
}

} // namespace OrvApi
