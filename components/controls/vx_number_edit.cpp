// The number edit: cleaning, parsing, typing, entering, the bound check and leaving.
#include "vx_number_edit.h"

#include "vx_message_dialog.h"
#include "vx_number_format.h"

#include <cwchar>

using namespace vcl;

namespace {

wchar_t decimal_separator() { return FormatSettings.DecimalSeparator; }

// A value within this factor of a bound counts as on it (the factor multiplies the bound or the
// value, so its effect depends on the signs).
constexpr double bound_tolerance = 1.0000000000001;

// The text cut after its first occurrence of `c` (c kept); false when c does not occur.
bool cut_after(UnicodeString& text, wchar_t c)
{
    const int at = text.Pos(UnicodeString(c));
    if (at == 0)
        return false;
    text = text.SubString(1, at);
    return true;
}

} // namespace

VX_number_edit::VX_number_edit(TComponent* owner) : VX_line_edit(owner)
{
    SetCharRange(L"0123456789-");
    set_text(FloatToStr(min_));
}

void VX_number_edit::remove_empty_places(UnicodeString& text)
{
    const wchar_t sep = decimal_separator();
    const UnicodeString& range = CharRange();
    if (range.Pos(UnicodeString(sep)) == 0 && !cut_after(text, L',') && !cut_after(text, L'.'))
        cut_after(text, sep);
    std::wstring kept;
    for (int i = 1; i <= text.Length(); ++i)
        if (range.Pos(UnicodeString(text[i])) != 0)
            kept += text[i];
    text = UnicodeString(kept.c_str());
    const bool modified = Modified();
    SetText(text);
    SetModified(modified);
}

double VX_number_edit::update_value(const UnicodeString& text)
{
    UnicodeString copy = text;
    remove_empty_places(copy);
    if (copy.IsEmpty()) {
        value_ = 0;
        decimals_ = decimalsOnEntry_;
        return 0;
    }
    std::wstring bare;
    for (int i = 1; i <= copy.Length(); ++i)
        if (copy[i] != L' ' && copy[i] != L'\xA0')
            bare += copy[i];
    decimals_ = find_value_round(bare.c_str());
    const size_t sep = bare.find(decimal_separator());
    if (sep != std::wstring::npos)
        bare[sep] = L'.';
    value_ = std::wcstod(bare.c_str(), nullptr);
    return value_;
}

double VX_number_edit::get_value() { return update_value(Text()); }

void VX_number_edit::set_value(double x)
{
    UnicodeString text = FormatFloat(format_, x);
    if (OnFormat)
        OnFormat(this, x, text);
    SetText(text);
}

void VX_number_edit::set_text(const UnicodeString& text) { set_value(update_value(text)); }

void VX_number_edit::set_format(const UnicodeString& format)
{
    format_ = format;
    set_value(get_value());
}

void VX_number_edit::set_char_range(const UnicodeString& range)
{
    UnicodeString own = range;
    if (!ComponentState().Contains(csDesigning)) {
        int at = own.Pos(L",");
        if (at == 0)
            at = own.Pos(L".");
        if (at != 0)
            own[at] = decimal_separator();
    }
    SetCharRange(own);
}

void VX_number_edit::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    RecreateWnd();
}

void VX_number_edit::CreateParams(TCreateParams& params)
{
    VX_line_edit::CreateParams(params);
    if (alignment_ == taRightJustify)
        params.Style |= ES_RIGHT;
    else if (alignment_ == taCenter)
        params.Style |= ES_CENTER;
}

void VX_number_edit::check_char_range(wchar_t& key)
{
    const wchar_t sep = decimal_separator();
    if (key == L',' || key == L'.')
        key = sep;
    VX_line_edit::check_char_range(key);
    if (key == sep && Text().Pos(UnicodeString(sep)) != 0)
        key = 0;
}

void VX_number_edit::DoEnter()
{
    const bool modified = Modified();
    UnicodeString text = Text();
    remove_empty_places(text);
    if (save_pending()) {
        decimalsOnEntry_ = find_value_round(text.c_str());
        valueOnEntry_ = get_value();
    }
    VX_line_edit::DoEnter();
    SetModified(modified);
}

bool VX_number_edit::refuse(TextId text, double bound)
{
    // The translated text is the format: checked against the default's arguments, so a "%s" in a
    // translation can never read a double as a string.
    const std::wstring message = FormatLocalizationText(text, bound);
    MessageBoxVX(message.c_str(), GetLocalizationText(TextId::warning_error), 0, L"", L"", nullptr, nullptr);
    return false;
}

bool VX_number_edit::check_value()
{
    bool goOn = true, result = true;
    if (OnPerformCheck) {
        OnPerformCheck(this, goOn, result);
        if (!goOn)
            return result;
    }
    // No bounds: the handler's answer stands, as it does with bounds.
    if (min_ == 0 && max_ == 0)
        return result;
    if (get_value() > max_) {
        if (get_value() > max_ * bound_tolerance)
            return refuse(TextId::editor_too_high_value, max_);
        set_value(max_);
    }
    if (get_value() < min_) {
        if (get_value() * bound_tolerance < min_)
            return refuse(TextId::editor_too_low_value, min_);
        set_value(min_);
    }
    return result;
}

void VX_number_edit::DoExit()
{
    if (Aborted() || check_value()) {
        set_value(get_value());
        SetModified(valueOnEntry_ != value_ || decimalsOnEntry_ != decimals_);
        modifiedValue_ = valueOnEntry_ != value_;
        // The single-line edit's exit, not the line edit's: Modified is the value's, not the text's.
        VX_standard_edit::DoExit();
        return;
    }
    if (!Visible())
        Show();
    SetFocus();
    return_contents();
    value_ = valueOnEntry_;
    set_value(valueOnEntry_);
}
