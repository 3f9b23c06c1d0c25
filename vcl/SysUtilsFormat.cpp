// Format: the run time's "%" specifiers over a list of arguments.
#include "vcl/SysUtils.h"

#include <cwctype>
#include <optional>

namespace vcl {

namespace {

class Formatter {
public:
    // Holds references to the format, its text and the settings, so it must not outlive the call
    // that builds it; Format runs it at once.
    Formatter(const UnicodeString& format, std::initializer_list<TVarRec> args, const TFormatSettings& settings)
        : format_(format), f_(format.str()), args_(args), settings_(settings)
    {
    }

    std::wstring run()
    {
        std::wstring out;
        // i_ is shared with specifier, number and at, which move it through the format; the loop's
        // increment then steps past the type letter.
        for (i_ = 0; i_ < f_.size(); ++i_) {
            if (f_[i_] != L'%') {
                out += f_[i_];
            } else if (i_ + 1 < f_.size() && f_[i_ + 1] == L'%') {
                out += L'%';
                ++i_;
            } else {
                ++i_;
                out += specifier();
            }
        }
        return out;
    }

private:
    // One "%[index:][-][width][.precision]type", read from just after the "%".
    std::wstring specifier()
    {
        std::optional<int> width = number();
        // Digits followed by ':' are a 0-based argument index, not a width. "%1:s" reads argument
        // 1, and later specifiers go on from argument 2.
        if (width && at(L':')) {
            next_ = size_t(*width);
            ++i_;
            width.reset();
        }
        bool left = false;
        // The '-' for left alignment is read only while no width has been taken.
        if (!width && at(L'-')) {
            left = true;
            ++i_;
        }
        if (!width)
            width = number();
        std::optional<int> precision;
        if (at(L'.')) {
            ++i_;
            precision = number();
            if (!precision)
                throw invalid();
        }
        if (i_ >= f_.size())
            throw invalid();
        std::wstring text = convert(wchar_t(std::towlower(f_[i_])), argument(), precision);
        // A width of zero or less, which "*" can give, adds no padding.
        const size_t size = size_t(width.value_or(0) > 0 ? *width : 0);
        if (text.size() < size)
            text.insert(left ? text.size() : 0, size - text.size(), L' ');
        return text;
    }

    std::wstring convert(wchar_t type, const TVarRec& arg, std::optional<int> precision)
    {
        const bool integer = arg.kind() == TVarRec::Kind::Integer;
        switch (type) {
        case L'd': {
            if (!integer)
                throw invalid();
            const long long value = arg.integer();
            // Negating in unsigned arithmetic also gives the magnitude of the most negative value,
            // which has no positive long long.
            const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
            // Precision pads the digits with zeros; the sign does not count toward it.
            return (value < 0 ? L"-" : L"") + zero_padded(std::to_wstring(magnitude), precision);
        }
        case L'x': {
            if (!integer)
                throw invalid();
            unsigned long long value = static_cast<unsigned long long>(arg.integer());
            // Values not marked wide are shown as 32 bits, so -1 gives FFFFFFFF.
            if (!arg.wide())
                value &= 0xFFFFFFFFULL;
            std::wstring digits;
            do {
                digits.insert(digits.begin(), L"0123456789ABCDEF"[value % 16]);
                value /= 16;
            } while (value);
            return zero_padded(digits, precision);
        }
        case L'f':
            if (arg.kind() != TVarRec::Kind::Float)
                throw invalid();
            // Fixed form at precision 15, with two decimals when no precision is given.
            return FloatToStrF(arg.floating(), ffFixed, 15, precision.value_or(2), settings_).str();
        case L's':
            if (arg.kind() != TVarRec::Kind::Text)
                throw invalid();
            // A precision cuts the text to that many characters; a negative one, which only "*"
            // can give, is ignored.
            return precision && *precision >= 0 ? arg.text().SubString(1, *precision).str() : arg.text().str();
        default:
            throw invalid();
        }
    }

    static std::wstring zero_padded(std::wstring digits, std::optional<int> precision)
    {
        if (precision && size_t(*precision) > digits.size())
            digits.insert(0, size_t(*precision) - digits.size(), L'0');
        return digits;
    }

    // Decimal digits, or "*" for the next argument, which must be an integer.
    std::optional<int> number()
    {
        if (at(L'*')) {
            ++i_;
            const TVarRec& arg = argument();
            if (arg.kind() != TVarRec::Kind::Integer)
                throw invalid();
            return int(arg.integer());
        }
        if (i_ >= f_.size() || f_[i_] < L'0' || f_[i_] > L'9')
            return std::nullopt;
        int value = 0;
        // The digit loop stops once the value reaches 100000, which keeps it within an int.
        while (i_ < f_.size() && f_[i_] >= L'0' && f_[i_] <= L'9' && value < 100000)
            value = value * 10 + (f_[i_++] - L'0');
        return value;
    }

    const TVarRec& argument()
    {
        // Arguments are taken in order through next_, which an index specifier can reset; running
        // past the end raises EConvertError.
        if (next_ >= args_.size())
            throw EConvertError(L"No argument for format '" + format_ + L"'");
        return *(args_.begin() + next_++);
    }

    bool at(wchar_t c) const { return i_ < f_.size() && f_[i_] == c; }

    EConvertError invalid() const
    {
        return EConvertError(L"Format '" + format_ + L"' invalid or incompatible with argument");
    }

    const UnicodeString& format_;
    // Refers to format_'s own text.
    const std::wstring& f_;
    std::initializer_list<TVarRec> args_;
    const TFormatSettings& settings_;
    size_t i_ = 0;
    size_t next_ = 0;
};

} // namespace

UnicodeString Format(const UnicodeString& format, std::initializer_list<TVarRec> args)
{
    return Format(format, args, FormatSettings);
}

UnicodeString Format(const UnicodeString& format, std::initializer_list<TVarRec> args, const TFormatSettings& settings)
{
    return UnicodeString(Formatter(format, args, settings).run());
}

} // namespace vcl
