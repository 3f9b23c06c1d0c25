// TDateTime: encoding, decoding, the clock and FormatDateTime.
#include "vcl/SysUtils.h"

#include "vcl/SysUtilsTimeStamp.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <vector>

namespace vcl {

namespace {

// Milliseconds per day; to_time_stamp and EncodeTime scale a day fraction by it, so 0.5 becomes
// 43200000 ms, which is noon.
constexpr long long ms_per_day = 86400000;
// Day numbers: the run time counts 0001-01-01 as day 1 (its time-stamp date), which is also
// Python's ordinal; 1899-12-30 (serial 0) is day 693594 and 1970-01-01 day 719163.
constexpr long long serial_zero_day = 693594;
// Adding this converts the 1970-based counts of days_from_civil and civil_from_days to time-stamp
// days: 2000-01-01 is 10957 days after 1970-01-01, so it becomes day 730120.
constexpr long long unix_epoch_day = 719163;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long days_from_civil(long long y, unsigned m, unsigned d)
{
    // Moves January and February into the previous year, so each computed year starts on March 1
    // and a leap day falls last; for 2000-01-15, y becomes 1999.
    y -= m <= 2;
    // era counts 400-year cycles; subtracting 399 first makes the division round negative years
    // down rather than toward zero.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // doy is the day counted from March 1; (153 * mp + 2) / 5 gives the days before month mp in
    // the 31/30 pattern, so January 15 has mp 10 and gives 306 + 14 = 320.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    // Adds a leap day every fourth year but not every hundredth; yoe stays below 400, so the
    // 400-year leap day is carried by the 146097 days of each era.
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era is 4 and doe is 135080, which sums to 719468; subtracting 719468 makes
    // that date day 0.
    return era * 146097 + (long long)doe - 719468;
}

// Inverse of days_from_civil; day 0 gives era 4, doe 135080, yoe 369, doy 306, mp 10, and so
// 1970-01-01.
void civil_from_days(long long z, long long& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The three divisions remove the leap days from doe so that dividing by 365 gives the year
    // within the era; the doe / 146096 term covers the last day of an era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // Months 1 and 2 (mp 10 and 11) belong to the civil year after the March-based one.
    y = (long long)yoe + era * 400 + (m <= 2);
}

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool is_leap_year(unsigned year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

unsigned days_in_month(unsigned year, unsigned month)
{
    // Callers must pass a month from 1 to 12, because it indexes the table unchecked; EncodeDate
    // and TryStrToDate check the month before calling.
    static const unsigned days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

struct Decoded {
    Word year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    int day_of_week = 0; // 1 Sunday .. 7 Saturday; 0 before 0001-01-01
};

// Splits a serial into calendar fields through to_time_stamp; the date fields and day_of_week stay
// 0 unless the stamp's day is positive.
Decoded decode(TDateTime value)
{
    const TimeStamp stamp = to_time_stamp(value);
    Decoded d;
    // stamp.time is milliseconds into the day, so 45296789 gives 12:34:56.789.
    d.hour = Word(stamp.time / 3600000);
    d.minute = Word(stamp.time / 60000 % 60);
    d.second = Word(stamp.time / 1000 % 60);
    d.millisecond = Word(stamp.time % 1000);
    if (stamp.date > 0) {
        long long y;
        unsigned m, day;
        civil_from_days(stamp.date - unix_epoch_day, y, m, day);
        d.year = Word(y);
        d.month = Word(m);
        d.day = Word(day);
        // Day 1 (0001-01-01) gives 2, Monday; 1970-01-01 (day 719163) gives 5, Thursday.
        d.day_of_week = int(stamp.date % 7) + 1;
    }
    return d;
}

// Reads the clock once, so the date and time parts agree; a part that is not wanted adds 0.
TDateTime local_now(bool date, bool time)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return (date ? EncodeDate(now.wYear, now.wMonth, now.wDay) : 0) +
           (time ? EncodeTime(now.wHour, now.wMinute, now.wSecond, now.wMilliseconds) : 0);
}

// The picture interpreter of FormatDateTime, after the run time's: letters in either case, a
// count of repeated letters choosing the form, nested pictures at most two levels deep.
class DateTimeFormatter {
public:
    // The value is decoded once here; settings_ is only a reference, so the settings must outlive
    // the formatter.
    DateTimeFormatter(TDateTime value, const TFormatSettings& settings)
        : d_(decode(value)), settings_(settings)
    {
    }

    // An empty picture is treated as "C"; out_ keeps accumulating, so each formatter serves a
    // single run.
    std::wstring run(const std::wstring& format)
    {
        append(format.empty() ? L"C" : format);
        return out_;
    }

private:
    void append(const std::wstring& f)
    {
        // The top picture runs at level 1 and a nested one (from C, T, DDDDD or DDDDDD) at level
        // 2; a picture nested inside that is dropped, which ends recursion through the settings.
        if (level_ >= 2)
            return;
        ++level_;
        // Tracks the last letter seen, so an M right after an H (as in "hh:mm", where ':' is not a
        // letter) means minutes; any other letter in between resets this.
        wchar_t last_token = L' ';
        bool use_12_hour_clock = false;
        for (size_t i = 0; i < f.size();) {
            const wchar_t starter = f[i++];
            // Only ASCII letters are uppercased; starter keeps its case, so count only joins
            // letters of the same case and "Mm" is read as two separate M tokens.
            wchar_t token = starter >= L'a' && starter <= L'z' ? wchar_t(starter - 32) : starter;
            if (token >= L'A' && token <= L'Z') {
                if (token == L'M' && last_token == L'H')
                    token = L'N';
                last_token = token;
            }
            switch (token) {
            case L'Y':
                // One or two Y give the year modulo 100 in two digits; three or more give four
                // digits.
                if (count(f, i, starter) <= 2)
                    number(d_.year % 100, 2);
                else
                    number(d_.year, 4);
                break;
            case L'M': {
                // "m" gives 3, "mm" 03, "mmm" the short name and four or more the long name; with
                // no date, names print nothing.
                const int n = count(f, i, starter);
                if (n <= 2)
                    number(d_.month, n);
                else if (d_.month > 0)
                    out_ += (n == 3 ? settings_.ShortMonthNames : settings_.LongMonthNames)[size_t(d_.month - 1)].str();
                break;
            }
            case L'D': {
                const int n = count(f, i, starter);
                // One or two D give the day number, three or four a day name, five the short date
                // format and six or more the long one.
                if (n <= 2)
                    number(d_.day, n);
                else if (n <= 4)
                    day_name(n == 3);
                else
                    append((n == 5 ? settings_.ShortDateFormat : settings_.LongDateFormat).str());
                break;
            }
            case L'H': {
                const int n = count(f, i, starter);
                // The hour uses the 12-hour clock if an am/pm marker appeared earlier at this
                // level or follows before the next hour: 0 gives 12, 13 gives 1, 12 stays.
                use_12_hour_clock = use_12_hour_clock || has_am_pm_ahead(f, i);
                int hour = d_.hour;
                if (use_12_hour_clock)
                    hour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
                number(hour, std::min(n, 2));
                break;
            }
            case L'N':
                number(d_.minute, std::min(count(f, i, starter), 2));
                break;
            case L'S':
                number(d_.second, std::min(count(f, i, starter), 2));
                break;
            case L'Z':
                // "z" prints 5 ms as 5, "zzz" as 005; more letters still give three digits.
                number(d_.millisecond, std::min(count(f, i, starter), 3));
                break;
            case L'T':
                append((count(f, i, starter) == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat).str());
                break;
            case L'A':
                am_pm(f, i, starter, use_12_hour_clock);
                break;
            case L'C':
                // Repeated C letters are consumed and ignored; the time is added only when it is
                // not exactly midnight.
                count(f, i, starter);
                append(settings_.ShortDateFormat.str());
                if (d_.hour || d_.minute || d_.second || d_.millisecond) {
                    out_ += L' ';
                    append(settings_.LongTimeFormat.str());
                }
                break;
            case L'/':
                if (settings_.DateSeparator)
                    out_ += settings_.DateSeparator;
                break;
            case L':':
                if (settings_.TimeSeparator)
                    out_ += settings_.TimeSeparator;
                break;
            case L'\'':
            case L'"': {
                // Text up to the matching quote of the same kind is copied verbatim; an unclosed
                // quote copies the rest of the picture.
                const size_t end = f.find(starter, i);
                out_ += f.substr(i, (end == std::wstring::npos ? f.size() : end) - i);
                i = end == std::wstring::npos ? f.size() : end + 1;
                break;
            }
            default:
                // Unhandled characters, including unused letters, are copied in their original
                // case.
                out_ += starter;
            }
        }
        --level_;
    }

    // The number of times `starter` occurs from its first occurrence (just before `i`) on.
    static int count(const std::wstring& f, size_t& i, wchar_t starter)
    {
        // i enters just past the first letter and leaves past the whole run, so "yyyy" returns 4.
        int n = 1;
        while (i < f.size() && f[i] == starter) {
            ++i;
            ++n;
        }
        return n;
    }

    static bool starts_with_ci(const std::wstring& f, size_t at, const wchar_t* word)
    {
        for (size_t k = 0; word[k]; ++k)
            if (at + k >= f.size() || std::towupper(f[at + k]) != std::towupper(word[k]))
                return false;
        return true;
    }

    // Whether an am/pm marker follows before the next hour, outside quoted text.
    static bool has_am_pm_ahead(const std::wstring& f, size_t i)
    {
        // Either quote character toggles the quoted state; only the first unquoted a or A is
        // tested, so "h aaa am/pm" returns false.
        bool quoted = false;
        for (; i < f.size(); ++i) {
            const wchar_t c = f[i];
            if (c == L'\'' || c == L'"')
                quoted = !quoted;
            else if (!quoted && (c == L'h' || c == L'H'))
                return false;
            else if (!quoted && (c == L'a' || c == L'A'))
                return starts_with_ci(f, i, L"AM/PM") || starts_with_ci(f, i, L"A/P") || starts_with_ci(f, i, L"AMPM");
        }
        return false;
    }

    void am_pm(const std::wstring& f, size_t& i, wchar_t starter, bool& use_12_hour_clock)
    {
        // at points back to the 'a' itself, which append has already consumed.
        const size_t at = i - 1;
        const bool pm = d_.hour >= 12;
        if (starts_with_ci(f, at, L"AM/PM")) {
            // For "am/pm" and a PM hour this copies "pm"; i += 4 skips the four characters after
            // the consumed 'a'.
            out_ += f.substr(at + (pm ? 3 : 0), 2); // in the picture's own letter case
            i += 4;
            use_12_hour_clock = true;
        } else if (starts_with_ci(f, at, L"A/P")) {
            out_ += f[at + (pm ? 2 : 0)];
            i += 2;
            use_12_hour_clock = true;
        } else if (starts_with_ci(f, at, L"AMPM")) {
            out_ += (pm ? settings_.TimePMString : settings_.TimeAMString).str();
            i += 3;
            use_12_hour_clock = true;
        } else if (starts_with_ci(f, at, L"AAAA")) {
            day_name(false);
            i += 3;
        } else if (starts_with_ci(f, at, L"AAA")) {
            day_name(true);
            i += 2;
        } else {
            out_ += starter;
        }
    }

    void day_name(bool short_name)
    {
        if (d_.day_of_week > 0)
            out_ += (short_name ? settings_.ShortDayNames : settings_.LongDayNames)[size_t(d_.day_of_week - 1)].str();
    }

    // Pads with zeros only: 7 with 2 digits gives "07", while 123 with 2 digits stays "123".
    void number(int value, int digits)
    {
        std::wstring text = std::to_wstring(value);
        if (int(text.size()) < digits)
            text.insert(0, size_t(digits) - text.size(), L'0');
        out_ += text;
    }

    Decoded d_;
    const TFormatSettings& settings_;
    std::wstring out_;
    // Nesting depth of append calls.
    int level_ = 0;
};

} // namespace

TimeStamp to_time_stamp(TDateTime value)
{
    // Beyond about 2.7 million years (and for NaN) there is no date to speak of.
    if (!(std::fabs(value) < 1e9))
        return {};
    // Rounds to the nearest millisecond; the day uses truncating division and the time the
    // absolute remainder, so -1.25 gives day 693593 (1899-12-29) at 06:00.
    const long long ms = std::llrint(value * double(ms_per_day));
    return {ms / ms_per_day + serial_zero_day, int((ms < 0 ? -ms : ms) % ms_per_day)};
}

TDateTime Now() { return local_now(true, true); }
TDateTime Date() { return local_now(true, false); }
TDateTime Time() { return local_now(false, true); }

TDateTime EncodeDate(Word year, Word month, Word day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
        throw EConvertError(L"Invalid argument to date encode");
    // 2000-01-01 gives 10957 + 719163 - 693594 = 36526.
    return TDateTime(days_from_civil(year, month, day) + unix_epoch_day - serial_zero_day);
}

TDateTime EncodeTime(Word hour, Word minute, Word second, Word millisecond)
{
    if (hour > 23 || minute > 59 || second > 59 || millisecond > 999)
        throw EConvertError(L"Invalid argument to time encode");
    // Computed in double, so 12:00:00.000 gives exactly 0.5.
    return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / double(ms_per_day);
}

void DecodeDate(TDateTime value, Word& year, Word& month, Word& day)
{
    const Decoded d = decode(value);
    year = d.year;
    month = d.month;
    day = d.day;
}

void DecodeTime(TDateTime value, Word& hour, Word& minute, Word& second, Word& millisecond)
{
    const Decoded d = decode(value);
    hour = d.hour;
    minute = d.minute;
    second = d.second;
    millisecond = d.millisecond;
}

UnicodeString FormatDateTime(const UnicodeString& format, TDateTime value)
{
    // Uses the global FormatSettings.
    return FormatDateTime(format, value, FormatSettings);
}

UnicodeString FormatDateTime(const UnicodeString& format, TDateTime value, const TFormatSettings& settings)
{
    return UnicodeString(DateTimeFormatter(value, settings).run(format.str()));
}

bool TryStrToDate(const UnicodeString& text, TDateTime& value) { return TryStrToDate(text, value, FormatSettings); }

bool TryStrToDate(const UnicodeString& text, TDateTime& value, const TFormatSettings& settings)
{
    // The order of the parts: first appearance of each letter in the short date format.
    std::wstring order;
    // The part order comes from the first d, m and y in the short date format: "dd/MM/yyyy" gives
    // "dmy"; a format missing any of these falls back to "mdy".
    for (wchar_t c : settings.ShortDateFormat.str()) {
        const wchar_t lower = wchar_t(std::towlower(c));
        if ((lower == L'd' || lower == L'm' || lower == L'y') && order.find(lower) == std::wstring::npos)
            order += lower;
    }
    if (order.size() != 3)
        order = L"mdy";
    std::vector<int> numbers;
    const std::wstring& s = text.str();
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && s[i] == L' ')
            ++i;
    };
    skipBlanks();
    while (true) {
        const size_t start = i;
        long long n = 0;
        // At most five digits per number; a sixth digit is then not the separator, and parsing
        // fails.
        while (i < s.size() && s[i] >= L'0' && s[i] <= L'9' && i - start < 5)
            n = n * 10 + (s[i++] - L'0');
        // Fails on an empty number, such as a trailing separator in "1/2/", and on a fourth
        // number.
        if (i == start || numbers.size() == 3)
            return false;
        numbers.push_back(int(n));
        skipBlanks();
        if (i == s.size())
            break;
        if (s[i++] != settings.DateSeparator)
            return false;
        skipBlanks();
    }
    // With two numbers the year part is skipped and the current year is kept.
    if (numbers.size() < 2)
        return false;
    SYSTEMTIME now;
    GetLocalTime(&now);
    int day = 0, month = 0, year = now.wYear;
    size_t k = 0;
    for (wchar_t part : order) {
        if (part == L'y' && numbers.size() == 2)
            continue;
        const int n = numbers[k++];
        (part == L'd' ? day : part == L'm' ? month : year) = n;
    }
    // Any year below 100 is placed within 50 years of now: with a clock year of 2030 the threshold
    // is 1980, so 24 gives 2024 and 85 gives 1985.
    if (numbers.size() == 3 && year < 100) {
        const int threshold = now.wYear - 50;
        year += threshold / 100 * 100;
        if (year < threshold)
            year += 100;
    }
    // Everything is checked before EncodeDate, so the call below cannot throw.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > int(days_in_month(unsigned(year), unsigned(month))))
        return false;
    value = EncodeDate(Word(year), Word(month), Word(day));
    return true;
}

} // namespace vcl
