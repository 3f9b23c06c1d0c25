/*
 * Thin wrappers over Win32, the C runtime and VCL strings for the rest of the library. The text
 * helpers convert between UnicodeString, wide and ANSI text, and the ANSI result lives in one
 * file-level string that every call replaces. The other helpers each make one system call or run a
 * short loop. The only state they keep is win_beep's first-call flag and is_wow_64's cached
 * answer. show_win_last_error reads GetLastError through get_last_error_message, which formats it
 * with get_windows_error_message, so nothing may reset the thread's last error between the failing
 * call and these.
 */
#include "vx_util.h"

#include "vx_format.h"

#include <climits>
#include <commdlg.h>
#include <malloc.h>
#include <shellapi.h>
#include <string>
#include <vector>

using vcl::UnicodeString;

namespace {

// Holds char_from_wchar's result: the returned pointer stays valid only until the next call of
// either conversion function, from any thread.
std::string shared_ansi_text;

// GetKeyState sets the high bit while the key is down; the low bit is the toggle state and is
// masked off.
bool key_down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

} // namespace

const char* char_from_wchar(const wchar_t* s)
{
    // Code page 0 is the system ANSI code page (CP_ACP); a null pointer yields an empty string.
    shared_ansi_text = s ? vcl::wide_to_code_page(s, 0) : std::string();
    return shared_ansi_text.c_str();
}

const char* char_from_string(UnicodeString const& s) { return char_from_wchar(s.c_str()); }

void remove_chars(UnicodeString& s, wchar_t a, wchar_t b)
{
    std::wstring text = s.str();
    std::erase_if(text, [a, b](wchar_t c) { return c == a || c == b; });
    s = UnicodeString(std::move(text));
}

UnicodeString string_printf(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::wstring text = vx_vformat(fmt, args);
    va_end(args);
    return UnicodeString(std::move(text));
}

UnicodeString number_to_letters(int n)
{
    // For n = 28: (28-1)%26 = 1 puts 'B', n becomes 27/26 = 1; then (1-1)%26 = 0 puts 'A' in
    // front, n becomes 0, giving "AB".
    std::wstring letters;
    // Bijective base 26: there is no zero digit, so each step takes one off before dividing.
    for (; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), wchar_t(L'A' + (n - 1) % 26));
    return UnicodeString(std::move(letters));
}

bool shell_execute_open(UnicodeString const& path, HWND owner)
{
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(owner, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW returns an HINSTANCE-typed status; 32 or less is an error code.
    return result > 32;
}

bool is_ctrl_pressed() { return key_down(VK_CONTROL); }
bool is_shift_pressed() { return key_down(VK_SHIFT); }
bool is_alt_pressed() { return key_down(VK_MENU); }

UnicodeString get_open_file_name(UnicodeString const& ext)
{
    // The filter is pairs of texts, each ended by a terminator, and one more terminator at the end.
    std::wstring filter = L"Plik " + ext.UpperCase().str();
    // For ext "xml" the text becomes "Plik XML", NUL, "*.xml", NUL; c_str supplies the NUL that
    // ends the list.
    filter += L'\0';
    filter += L"*." + ext.str();
    filter += L'\0';
    std::vector<wchar_t> file(32768, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = DWORD(file.size());
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // Cancel and a dialog error both give an empty string; they are not told apart.
    if (!GetOpenFileNameW(&ofn))
        return {};
    return UnicodeString(file.data());
}

UnicodeString get_windows_error_message(int code, bool with_number)
{
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // buffer, hence the pointer's address passed as the output; LocalFree releases it.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        DWORD(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    // A code with no system text gives "" even when with_number is set.
    if (text.empty())
        return {};
    if (with_number)
        text = std::to_wstring(code) + L": " + text;
    return UnicodeString(std::move(text));
}

// GetLastError is per thread and overwritten by many calls, so this must follow the failing call
// directly.
UnicodeString get_last_error_message(bool with_number) { return get_windows_error_message(int(GetLastError()), with_number); }

void show_win_last_error()
{
    const UnicodeString text = get_last_error_message(false);
    MessageBoxW(nullptr, text.c_str(), L"WinError", MB_OK);
}

size_t get_total_memory_usage()
{
    size_t used = 0;
    _HEAPINFO entry{};
    entry._pentry = nullptr;
    // Walks the C runtime heap from its start (null _pentry); any status other than _HEAPOK, the
    // end or an error, stops the walk with the total so far.
    while (_heapwalk(&entry) == _HEAPOK) {
        if (entry._useflag == _USEDENTRY)
            used += entry._size;
    }
    return used;
}

bool is_admin()
{
    SID_IDENTIFIER_AUTHORITY nt_authority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&nt_authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                  0, 0, &administrators))
        return false;
    BOOL member = FALSE;
    // A null token checks the calling thread's effective token; a failed check counts as not a
    // member.
    if (!CheckTokenMembership(nullptr, administrators, &member))
        member = FALSE;
    FreeSid(administrators);
    return member != FALSE;
}

bool is_wow_64()
{
    // A function-local static is initialised once, even under concurrent first calls.
    // IsWow64Process is looked up at run time, so a system without it answers false.
    static const bool answer = [] {
        using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
        const HMODULE kernel = GetModuleHandleW(L"kernel32");
        const auto test = kernel ? reinterpret_cast<IsWow64ProcessFunction>(
                                       reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")))
                                 : nullptr;
        BOOL wow = FALSE;
        return test && test(GetCurrentProcess(), &wow) && wow;
    }();
    return answer;
}

int cmp_int_int(int* a, int* b)
{
    // The plain difference overflows for values far apart (INT_MIN - 1) and then sorts them the
    // wrong way round; it is kept where it fits and clamped, sign intact, where it does not.
    const long long difference = static_cast<long long>(*a) - *b;
    return difference > INT_MAX ? INT_MAX : difference < INT_MIN ? INT_MIN : static_cast<int>(difference);
}

int cmp_int_int(const void* a, const void* b)
{
    return cmp_int_int(const_cast<int*>(static_cast<const int*>(a)), const_cast<int*>(static_cast<const int*>(b)));
}

void win_beep()
{
    static bool sounded = false;
    if (sounded)
        return;
    sounded = true;
    for (int i = 0; i < 100; ++i)
        MessageBeep(0xFFFFFFFF);
    // Beep blocks for each tone, so these take at least 1.5 seconds.
    Beep(1000, 500);
    Beep(500, 500);
    Beep(1500, 500);
}

// Zero or negative ms becomes Sleep(0), which only yields the rest of the time slice.
void vx_sleep(int ms) { Sleep(ms > 0 ? DWORD(ms) : 0); }
