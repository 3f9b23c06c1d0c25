// Stand-in for the VCL's SysUtils unit: text encodings, number and date conversions, the format
// settings of the user's locale, paths and files, GUIDs and operating-system errors.
// Functions that convert text raise EConvertError on bad input, as the VCL does; file functions
// answer with a bool or an error code and raise only where the VCL raises.
#pragma once

#include "vcl/System.h"

#include <windows.h>

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vcl {

using Byte = std::uint8_t;
using Word = std::uint16_t;
using TBytes = std::vector<Byte>;

// ---------------------------------------------------------------------------------------------
// Text encodings
// ---------------------------------------------------------------------------------------------

// An encoding between UTF-16 text and bytes. The standard encodings (ANSI, Default, UTF8,
// Unicode, BigEndianUnicode) are process-wide objects that exist from before any static
// constructor runs and are never freed; GetEncoding creates one that the caller frees.
class TEncoding : public TObject {
public:
    TBytes GetBytes(const UnicodeString& text) const;
    UnicodeString GetString(const TBytes& bytes) const;
    // The bytes from 0-based `index`, `count` of them; EEncodingError when they lie outside.
    UnicodeString GetString(const TBytes& bytes, int index, int count) const;
    // The byte-order mark written before text in this encoding (empty for code-page encodings).
    virtual TBytes GetPreamble() const = 0;
    virtual unsigned CodePage() const = 0;

    // With a null `encoding`: detects a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark at the
    // start of `buffer`, sets `encoding` to it and answers the mark's length; without a mark sets
    // `encoding` to `defaultEncoding` and answers 0. With an encoding given: the length of its
    // mark when the buffer starts with it, else 0.
    static int GetBufferEncoding(const TBytes& buffer, TEncoding*& encoding);
    static int GetBufferEncoding(const TBytes& buffer, TEncoding*& encoding, TEncoding* defaultEncoding);
    // A new encoding for a Windows code page (1200 and 1201 give UTF-16, 65001 UTF-8); the
    // caller frees it. EEncodingError for a code page that the system does not know.
    static TEncoding* GetEncoding(unsigned codePage);
    // True for the process-wide encodings, which must not be freed.
    static bool IsStandardEncoding(const TEncoding* encoding);

    static TEncoding* const ANSI;    // the system's ANSI code page
    static TEncoding* const Default; // the same as ANSI, as on Windows
    static TEncoding* const UTF8;
    static TEncoding* const Unicode; // UTF-16 little-endian
    static TEncoding* const BigEndianUnicode;

protected:
    constexpr TEncoding() = default;
    virtual std::wstring decode(const Byte* data, size_t size) const = 0;
    virtual TBytes encode(const wchar_t* text, size_t size) const = 0;
};

// 8-bit text in a Windows code page (0: the system's ANSI code page). Characters that the code
// page lacks become its default character ("?").
class TMBCSEncoding : public TEncoding {
public:
    constexpr explicit TMBCSEncoding(unsigned codePage) : codePage_(codePage) {}
    TBytes GetPreamble() const override { return {}; }
    unsigned CodePage() const override;

protected:
    std::wstring decode(const Byte* data, size_t size) const override;
    TBytes encode(const wchar_t* text, size_t size) const override;

private:
    unsigned codePage_;
};

// UTF-8. Bytes that are not UTF-8 raise EEncodingError rather than being dropped silently.
class TUTF8Encoding : public TMBCSEncoding {
public:
    constexpr TUTF8Encoding() : TMBCSEncoding(CP_UTF8) {}
    TBytes GetPreamble() const override { return {0xEF, 0xBB, 0xBF}; }

protected:
    std::wstring decode(const Byte* data, size_t size) const override;
};

// UTF-16 little-endian; an odd last byte is ignored.
class TUnicodeEncoding : public TEncoding {
public:
    constexpr TUnicodeEncoding() = default;
    TBytes GetPreamble() const override;
    unsigned CodePage() const override { return bigEndian_ ? 1201 : 1200; }

protected:
    constexpr explicit TUnicodeEncoding(bool bigEndian) : bigEndian_(bigEndian) {}
    std::wstring decode(const Byte* data, size_t size) const override;
    TBytes encode(const wchar_t* text, size_t size) const override;

private:
    bool bigEndian_ = false;
};

// UTF-16 big-endian.
class TBigEndianUnicodeEncoding : public TUnicodeEncoding {
public:
    constexpr TBigEndianUnicodeEncoding() : TUnicodeEncoding(true) {}
};

// ---------------------------------------------------------------------------------------------
// Format settings of the locale
// ---------------------------------------------------------------------------------------------

// The separators, formats and names that the conversions below use ([0] of the month names is
// January, of the day names Sunday). The global FormatSettings holds the user's locale, read
// once at start-up; code and tests may change its fields, and every conversion also has an
// overload that takes settings of its own. A TFormatSettings made without Create holds the
// run time's neutral defaults: ".", ",", English names.
struct TFormatSettings {
    wchar_t DecimalSeparator = L'.';
    wchar_t ThousandSeparator = L',';
    wchar_t DateSeparator = L'/';
    wchar_t TimeSeparator = L':';
    UnicodeString ShortDateFormat = L"m/d/yy";
    UnicodeString LongDateFormat = L"mmmm d, yyyy";
    UnicodeString ShortTimeFormat = L"h:mm AMPM";
    UnicodeString LongTimeFormat = L"h:mm:ss AMPM";
    UnicodeString TimeAMString = L"am";
    UnicodeString TimePMString = L"pm";
    std::array<UnicodeString, 12> ShortMonthNames = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                                     L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    std::array<UnicodeString, 12> LongMonthNames = {L"January", L"February", L"March",     L"April",
                                                    L"May",     L"June",     L"July",      L"August",
                                                    L"September", L"October", L"November", L"December"};
    std::array<UnicodeString, 7> ShortDayNames = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
    std::array<UnicodeString, 7> LongDayNames = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                                 L"Thursday", L"Friday", L"Saturday"};

    // The settings of the user's locale (GetLocaleInfoEx), or of a named locale such as
    // "pl-PL"; a name that the system does not know gives the user's locale.
    static TFormatSettings Create();
    static TFormatSettings Create(const UnicodeString& localeName);
};

extern TFormatSettings FormatSettings;

// ---------------------------------------------------------------------------------------------
// Integers
// ---------------------------------------------------------------------------------------------

// Decimal text of any integer.
template <std::integral T>
    requires(!std::same_as<T, bool>)
UnicodeString IntToStr(T value)
{
    if constexpr (std::is_signed_v<T>)
        return UnicodeString(std::to_wstring(static_cast<long long>(value)));
    else
        return UnicodeString(std::to_wstring(static_cast<unsigned long long>(value)));
}

// The whole text as an integer: blanks, an optional sign, then decimal digits or hexadecimal
// digits after "$", "0x" or "x". Anything else ("12a", "1.5", "", "null"), and a value out of
// range, raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(const UnicodeString& text);
long long StrToInt64(const UnicodeString& text);
// StrToInt's rule without the exception: false (value untouched) where it would raise.
bool TryStrToInt(const UnicodeString& text, int& value);
int StrToIntDef(const UnicodeString& text, int defaultValue);

// ---------------------------------------------------------------------------------------------
// Floating-point numbers (doubles: at most 15 significant digits, halves rounded away from zero)
// ---------------------------------------------------------------------------------------------

enum TFloatFormat {
    ffGeneral,  // the shortest of fixed and scientific ("1.5", "1E20", "1E-5")
    ffExponent, // scientific with `precision` digits and at least `digits` exponent digits ("1.500E+03")
    ffFixed,    // `digits` decimals ("1234.50"); scientific when the integer part needs more than `precision` digits
    ffNumber,   // as ffFixed, with thousands separators ("1,234.50")
};

// ffGeneral with 15 significant digits; "NAN", "INF" and "-INF" for the special values.
UnicodeString FloatToStr(double value);
UnicodeString FloatToStr(double value, const TFormatSettings& settings);
UnicodeString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
UnicodeString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings);

// Formats by a picture: "0" a digit that is always shown, "#" a digit shown when significant,
// "." the decimal separator, "," anywhere thousands separators, "E+0"/"E-0" scientific form,
// quoted text and other characters as they are; up to three sections "positive;negative;zero".
UnicodeString FormatFloat(const UnicodeString& format, double value);
UnicodeString FormatFloat(const UnicodeString& format, double value, const TFormatSettings& settings);

// The whole text as a number: blanks, an optional sign, digits with the settings' decimal
// separator, an optional exponent, blanks. Anything else, and an overflow, raises EConvertError
// "'<text>' is not a valid floating point value".
double StrToFloat(const UnicodeString& text);
double StrToFloat(const UnicodeString& text, const TFormatSettings& settings);

// ---------------------------------------------------------------------------------------------
// Format
// ---------------------------------------------------------------------------------------------

// One argument of Format: an integer, a floating-point number or text.
class TVarRec {
public:
    enum class Kind { Integer, Float, Text };
    TVarRec(int value) : kind_(Kind::Integer), integer_(value), wide_(false) {}
    TVarRec(unsigned value) : kind_(Kind::Integer), integer_(value), wide_(false) {}
    TVarRec(long value) : kind_(Kind::Integer), integer_(value), wide_(false) {}
    TVarRec(unsigned long value) : kind_(Kind::Integer), integer_(static_cast<long long>(value)), wide_(false) {}
    TVarRec(long long value) : kind_(Kind::Integer), integer_(value), wide_(true) {}
    TVarRec(unsigned long long value) : kind_(Kind::Integer), integer_(static_cast<long long>(value)), wide_(true) {}
    TVarRec(double value) : kind_(Kind::Float), float_(value) {}
    TVarRec(const UnicodeString& value) : kind_(Kind::Text), text_(value) {}
    TVarRec(const wchar_t* value) : kind_(Kind::Text), text_(value) {}
    TVarRec(wchar_t value) : kind_(Kind::Text), text_(value) {}
    TVarRec(const char* value) : kind_(Kind::Text), text_(value) {}
    template <unsigned CP> TVarRec(const AnsiStringT<CP>& value) : kind_(Kind::Text), text_(value) {}
    // A flag is no number for Format, as in the VCL.
    TVarRec(bool) = delete;

    Kind kind() const { return kind_; }
    long long integer() const { return integer_; }
    // Whether the integer came as a 64-bit value (its hexadecimal form has 16 digits at most, else 8).
    bool wide() const { return wide_; }
    double floating() const { return float_; }
    const UnicodeString& text() const { return text_; }

private:
    Kind kind_;
    long long integer_ = 0;
    bool wide_ = false;
    double float_ = 0;
    UnicodeString text_;
};

// Fills `format`'s specifiers "%[index:][-][width][.precision]type" with the arguments in order:
// d (integer), x (integer, upper-case hexadecimal), f (number, `precision` decimals, 2 by default)
// and s (text); "*" takes a width or precision from the arguments; "%%" is a percent sign. A
// missing argument or one of the wrong kind raises EConvertError.
UnicodeString Format(const UnicodeString& format, std::initializer_list<TVarRec> args);
UnicodeString Format(const UnicodeString& format, std::initializer_list<TVarRec> args, const TFormatSettings& settings);

template <typename... Args>
    requires(sizeof...(Args) > 0 && (std::constructible_from<TVarRec, const Args&> && ...))
UnicodeString Format(const UnicodeString& format, const Args&... args)
{
    return Format(format, {TVarRec(args)...});
}

// ---------------------------------------------------------------------------------------------
// Case, blanks and comparison
// ---------------------------------------------------------------------------------------------

// Only the ASCII letters change case, as the VCL's UpperCase and LowerCase do
// (UnicodeString::UpperCase converts every letter).
UnicodeString UpperCase(const UnicodeString& text);
UnicodeString LowerCase(const UnicodeString& text);
// Characters up to U+0020 count as blanks.
UnicodeString Trim(const UnicodeString& text);
UnicodeString TrimLeft(const UnicodeString& text);
UnicodeString TrimRight(const UnicodeString& text);
// Ordinal comparison that ignores the case of ASCII letters: < 0, 0 or > 0.
int CompareText(const UnicodeString& a, const UnicodeString& b);
bool SameText(const UnicodeString& a, const UnicodeString& b);

// ---------------------------------------------------------------------------------------------
// Date and time
// ---------------------------------------------------------------------------------------------

// Days since 1899-12-30, the time of day as the fraction. Before that day the fraction still
// counts forward from midnight: -1.25 is 1899-12-29 06:00.
using TDateTime = double;

TDateTime Now();  // the local date and time
TDateTime Date(); // the local date at midnight
TDateTime Time(); // the local time of day
// EConvertError "Invalid argument to date encode" outside 0001-01-01 .. 9999-12-31.
TDateTime EncodeDate(Word year, Word month, Word day);
// EConvertError "Invalid argument to time encode" outside 00:00:00.000 .. 23:59:59.999.
TDateTime EncodeTime(Word hour, Word minute, Word second, Word millisecond);
// Both round to the nearest millisecond first; days before 0001-01-01 give 0, 0, 0.
void DecodeDate(TDateTime value, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime value, Word& hour, Word& minute, Word& second, Word& millisecond);

// Formats by the VCL's date and time picture (letters in either case): d, dd, ddd (short day
// name), dddd (long day name), ddddd / dddddd (short / long date format), m, mm, mmm, mmmm
// (month, or minutes right after an hour), yy, yyyy, h, hh, n, nn, s, ss, z, zzz, t / tt (short
// / long time format), c (short date and long time), am/pm, a/p, ampm, "/" and ":" (the
// settings' separators), quoted text as it is. An empty picture is "c".
UnicodeString FormatDateTime(const UnicodeString& format, TDateTime value);
UnicodeString FormatDateTime(const UnicodeString& format, TDateTime value, const TFormatSettings& settings);
// The date of a text in the settings' short date order (the order of d, m and y in
// ShortDateFormat) with their DateSeparator: day, month and year, or day and month of this year;
// a year below 100 lies within 50 years of this one. False, value unchanged, for anything else.
bool TryStrToDate(const UnicodeString& text, TDateTime& value);
bool TryStrToDate(const UnicodeString& text, TDateTime& value, const TFormatSettings& settings);

// ---------------------------------------------------------------------------------------------
// Paths and files
// ---------------------------------------------------------------------------------------------

// The part after the last "\" or ":"; the part up to it (the delimiter included); the extension
// with its dot, or empty.
UnicodeString ExtractFileName(const UnicodeString& fileName);
UnicodeString ExtractFilePath(const UnicodeString& fileName);
UnicodeString ExtractFileExt(const UnicodeString& fileName);
// The name with its extension (from the last dot of the name part) replaced; `extension`
// carries its own dot, and an empty one removes the extension.
UnicodeString ChangeFileExt(const UnicodeString& fileName, const UnicodeString& extension);
UnicodeString IncludeTrailingPathDelimiter(const UnicodeString& path);
UnicodeString ExcludeTrailingPathDelimiter(const UnicodeString& path);

bool FileExists(const UnicodeString& fileName);      // an existing file (a folder is not one)
bool DirectoryExists(const UnicodeString& directory); // an existing folder
// <windows.h> makes DeleteFile a macro for DeleteFileW: declare ours under its own name, and
// under the macro's name as well so that calls written DeleteFile reach it either way.
#pragma push_macro("DeleteFile")
#undef DeleteFile
bool DeleteFile(const UnicodeString& fileName);
inline bool DeleteFileW(const UnicodeString& fileName) { return DeleteFile(fileName); }
#pragma pop_macro("DeleteFile")
bool RenameFile(const UnicodeString& oldName, const UnicodeString& newName);
bool CreateDir(const UnicodeString& directory);
// Creates the folder and every missing parent; true when the folder exists afterwards.
// EInOutError "Unable to create directory" for an empty path.
bool ForceDirectories(const UnicodeString& directory);
UnicodeString GetCurrentDir();

// Last write time of a file (not a folder) in local time: as a DOS date and time (high and low
// word), -1 when there is no such file; or to the millisecond, false when there is none.
int FileAge(const UnicodeString& fileName);
bool FileAge(const UnicodeString& fileName, TDateTime& fileDateTime);

// File attributes for FindFirst and TSearchRec::Attr.
constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faNormal = 0x80;
constexpr int faAnyFile = 0x1FF;

// One entry of a file search. Times are the last write time in local time.
struct TSearchRec {
    int Time = 0;         // DOS date (high word) and time (low word, two-second steps)
    long long Size = 0;   // bytes
    int Attr = 0;         // fa* attributes
    UnicodeString Name;   // name without its folder
    int ExcludeAttr = 0;  // hidden, system and folder attributes that the search skips
    HANDLE FindHandle = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW FindData{};
    TDateTime TimeStamp = 0; // to the millisecond
};

// Searches `path` (wildcards allowed). Hidden files, system files and folders are found only
// when `attr` names them; other files always. 0 when an entry is in `rec`, else the system's
// error code (ERROR_FILE_NOT_FOUND, ERROR_NO_MORE_FILES ...). Every FindFirst that answered 0
// needs a FindClose.
int FindFirst(const UnicodeString& path, int attr, TSearchRec& rec);
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

// ---------------------------------------------------------------------------------------------
// GUIDs and system errors
// ---------------------------------------------------------------------------------------------

using TGUID = GUID;
HRESULT CreateGUID(TGUID& guid);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
UnicodeString GUIDToString(const TGUID& guid);

// The system's text for an error code, without its trailing blanks and full stop.
UnicodeString SysErrorMessage(unsigned errorCode);
// EOSError "System Error.  Code: <code>.\r\n<text>" for the calling thread's last error (or the
// given code); "A call to an OS function failed" when the code is 0.
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseLastOSError(int errorCode);

} // namespace vcl
