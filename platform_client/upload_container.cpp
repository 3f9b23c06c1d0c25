/*
 * Finds the container id inside the upload address of the contribution reply, checks its form, and
 * builds the upload and close addresses of the upload endpoint around it.
 */
#include "upload_container.h"

#include <string>

namespace OrvApi {

namespace {

const std::wstring marker = L"container=";

} // namespace

bool HasContainer(const UnicodeString& url) { return url.str().find(marker) != std::wstring::npos; }

UnicodeString ContainerIdFromUrl(const UnicodeString& url)
{
    const std::wstring& text = url.str();
    const size_t start = text.find(marker);
    if (start == std::wstring::npos)
        return UnicodeString();
    std::wstring id = text.substr(start + marker.size());
    // With no "&", find gives npos and substr keeps the rest whole.
    id = id.substr(0, id.find(L'&'));
    // The search resumes after the replaced slash, so "a\/b\/c" becomes "a/b/c".
    for (size_t at = id.find(L"\\/"); at != std::wstring::npos; at = id.find(L"\\/", at + 1))
        id.replace(at, 2, L"/");
    return UnicodeString(id).Trim();
}

bool IsValidContainerId(const UnicodeString& id)
{
    // A 36-character id with no "-" fails here, before the character scan.
    if (id.Length() != 36 || id.Pos(L"-") == 0)
        return false;
    for (wchar_t c : id.str())
        if (c <= L' ' || c == L'\x7F' || c == L'#')
            return false;
    return true;
}

UnicodeString ContainerUploadAddress(const UnicodeString& endpoint, const UnicodeString& id, int documentIndex)
{
    return endpoint + L"?container=" + id + L"&document_index=" + UnicodeString(documentIndex) +
           L"&endpoint=false&remove=false";
}

UnicodeString ContainerCloseAddress(const UnicodeString& endpoint, const UnicodeString& id)
{
    // Closing always names document 0 and sets endpoint to true.
    return endpoint + L"?container=" + id + L"&document_index=0&endpoint=true&remove=false";
}

} // namespace OrvApi
