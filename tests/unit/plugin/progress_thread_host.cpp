// The host's text service as this test program exports it (the plug-in binds it by name): the
// text of a key is the key in angle brackets; the keys asked for are recorded in order.
#include "viewer/viewer_records.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

std::mutex hostTextsLock;
std::vector<std::string> hostTextKeysAsked;
viewer::Handle hostTextsHandleSeen = nullptr;

extern "C" __declspec(dllexport) const wchar_t* VIEWER_CALL get_text(viewer::Handle h, const char* key)
{
    static std::map<std::string, std::wstring> texts;
    std::lock_guard lock(hostTextsLock);
    hostTextKeysAsked.push_back(key);
    hostTextsHandleSeen = h;
    std::wstring& text = texts[key];
    if (text.empty())
        text = L"<" + std::wstring(key, key + std::char_traits<char>::length(key)) + L">";
    return text.c_str();
}
