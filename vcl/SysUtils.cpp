// SysUtils: integer conversions, case and comparison, GUIDs and system errors.
#include "vcl/SysUtils.h"

#include <objbase.h>

#include <cwchar>
#include <limits>
#include <optional>

namespace vcl {

namespace {

// The run time's integer syntax: blanks, a sign, then decimal digits or hexadecimal digits
// after "$", "0x" or "x", and nothing after them. Hexadecimal text may use the whole unsigned
// range of the type ("$FFFFFFFF" is -1), decimal text only the signed range.
template <typename Int> std::optional<Int> parse_integer(const UnicodeString& text)
{
    using Unsigned = std::make_unsigned_t<Int>;
    // Only the space character counts as a leading blank here, and trailing text of any kind fails
    // the parse.
    const std::wstring& s = text.str();
    size_t i = 0;
    while (i < s.size() && s[i] == L' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == L'-' || s[i] == L'+'))
        negative = s[i++] == L'-';
    unsigned base = 10;
    // The two-character "0x" needs the i + 1 bound check; a lone "$" or "x" takes one character.
    if (i < s.size() && (s[i] == L'$' || s[i] == L'x' || s[i] == L'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == L'0' && (s[i + 1] == L'x' || s[i + 1] == L'X')) {
        base = 16;
        i += 2;
    }
    // A text that ends after blanks, a sign or a prefix ("", "-", "$") is not a number.
    if (i == s.size())
        return std::nullopt;
    // For int the decimal limit is 2147483647, or 2147483648 with a minus sign, so "-2147483648"
    // parses; hexadecimal allows up to 4294967295.
    const Unsigned limit = base == 16 ? std::numeric_limits<Unsigned>::max()
                                      : Unsigned(std::numeric_limits<Int>::max()) + (negative ? 1 : 0);
    Unsigned magnitude = 0;
    for (; i < s.size(); ++i) {
        const wchar_t c = s[i];
        unsigned digit;
        if (c >= L'0' && c <= L'9')
            digit = unsigned(c - L'0');
        else if (base == 16 && c >= L'a' && c <= L'f')
            digit = unsigned(c - L'a' + 10);
        else if (base == 16 && c >= L'A' && c <= L'F')
            digit = unsigned(c - L'A' + 10);
        else
            return std::nullopt;
        // This tests magnitude * base + digit > limit without overflowing: for "2147483648",
        // 214748364 > (2147483647 - 8) / 10 = 214748363, so it fails, while with a minus sign the
        // limit gives 214748364 and it passes.
        if (magnitude > (limit - digit) / base)
            return std::nullopt;
        magnitude = Unsigned(magnitude * base + digit);
    }
    // Negation wraps in the unsigned type and the cast back gives the signed value, so "$FFFFFFFF"
    // becomes -1 and "-$1" also gives -1.
    return static_cast<Int>(negative ? Unsigned(0 - magnitude) : magnitude);
}

template <typename Int> Int to_integer(const UnicodeString& text)
{
    if (const auto value = parse_integer<Int>(text))
        return *value;
    throw EConvertError(L"'" + text + L"' is not a valid integer value");
}

// ASCII letters differ from their other case by 32; every other character is left as it is.
wchar_t ascii_upper(wchar_t c) { return c >= L'a' && c <= L'z' ? wchar_t(c - 32) : c; }
wchar_t ascii_lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c + 32) : c; }

} // namespace

int StrToInt(const UnicodeString& text) { return to_integer<int>(text); }

long long StrToInt64(const UnicodeString& text) { return to_integer<long long>(text); }

bool TryStrToInt(const UnicodeString& text, int& value)
{
    // On failure `value` is not written, so the caller's previous value stays.
    const auto parsed = parse_integer<int>(text);
    if (parsed)
        value = *parsed;
    return parsed.has_value();
}

int StrToIntDef(const UnicodeString& text, int defaultValue)
{
    return parse_integer<int>(text).value_or(defaultValue);
}

int UnicodeString::ToInt() const { return StrToInt(*this); }

int UnicodeString::ToIntDef(int defaultValue) const { return StrToIntDef(*this, defaultValue); }

UnicodeString UpperCase(const UnicodeString& text)
{
    std::wstring result = text.str();
    for (wchar_t& c : result)
        c = ascii_upper(c);
    return UnicodeString(std::move(result));
}

UnicodeString LowerCase(const UnicodeString& text)
{
    std::wstring result = text.str();
    for (wchar_t& c : result)
        c = ascii_lower(c);
    return UnicodeString(std::move(result));
}

UnicodeString Trim(const UnicodeString& text) { return text.Trim(); }
UnicodeString TrimLeft(const UnicodeString& text) { return text.TrimLeft(); }
UnicodeString TrimRight(const UnicodeString& text) { return text.TrimRight(); }

int CompareText(const UnicodeString& a, const UnicodeString& b)
{
    const std::wstring& x = a.str();
    const std::wstring& y = b.str();
    // Characters are compared upper-cased up to the shorter length; on a tie the length difference
    // decides, so "ab" against "ABC" gives -1.
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
        const int difference = int(ascii_upper(x[i])) - int(ascii_upper(y[i]));
        if (difference != 0)
            return difference;
    }
    return int(x.size()) - int(y.size());
}

bool SameText(const UnicodeString& a, const UnicodeString& b) { return CompareText(a, b) == 0; }

HRESULT CreateGUID(TGUID& guid) { return CoCreateGuid(&guid); }

UnicodeString GUIDToString(const TGUID& guid)
{
    // Thirty-eight characters of braces, hex digits and hyphens plus the terminating null.
    wchar_t text[39];
    std::swprintf(text, 39, L"{%08lX-%04hX-%04hX-%02hhX%02hhX-%02hhX%02hhX%02hhX%02hhX%02hhX%02hhX}",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return UnicodeString(text);
}

UnicodeString SysErrorMessage(unsigned errorCode)
{
    wchar_t* buffer = nullptr;
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    // With ALLOCATE_BUFFER the system allocates the text and stores its pointer through the cast
    // argument, which LocalFree releases below; on failure the length is 0 and the message empty.
    DWORD length = FormatMessageW(flags, nullptr, errorCode, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Strips the trailing CR LF, blanks and full stops that system messages end with.
    while (length > 0 && (buffer[length - 1] <= L' ' || buffer[length - 1] == L'.'))
        --length;
    UnicodeString message(buffer, int(length));
    LocalFree(buffer);
    return message;
}

void RaiseLastOSError() { RaiseLastOSError(int(GetLastError())); }

void RaiseLastOSError(int errorCode)
{
    if (errorCode == 0)
        throw EOSError(L"A call to an OS function failed");
    // Two spaces follow "Error.", and the system text comes on its own line after CR LF.
    throw EOSError(L"System Error.  Code: " + IntToStr(errorCode) + L".\r\n" + SysErrorMessage(unsigned(errorCode)));
}

} // namespace vcl
