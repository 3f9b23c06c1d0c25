// VX_number_edit: the numeric entry control. It shows its value formatted with a FormatFloat
// pattern, lets the user type the bare number (digits, a minus and, when CharRange holds one, the
// locale's decimal separator), parses the text back into a double and keeps the number of decimals
// typed. Leaving checks the value against Min and Max (both 0: no bounds): a value past a bound by a
// negligible amount is clamped, one clearly past it is refused with a message and the control keeps
// the focus with the value of its entry.
#pragma once

#include "vx_line_edit.h"
#include "vx_texts.h"

#include <functional>
#include <string>

// May rewrite the text shown for `value`.
using TVXFormatEvent = std::function<void(vcl::TObject* sender, double value, vcl::UnicodeString& text)>;
// May replace the bound check: clearing `goOn` makes `result` the answer.
using TVXPerformCheckEvent = std::function<void(vcl::TObject* sender, bool& goOn, bool& result)>;

class VX_number_edit : public VX_line_edit {
public:
    explicit VX_number_edit(vcl::TComponent* owner);

    double Min() const { return min_; }
    void SetMin(double value) { min_ = value; }
    double Max() const { return max_; }
    void SetMax(double value) { max_ = value; }

    // The parsed text (which also cleans the shown text).
    double get_value();
    // Shows x formatted (through OnFormat when assigned); the value itself is read back on the
    // next parse.
    void set_value(double x);
    double Value() { return get_value(); }
    void SetValue(double x) { set_value(x); }
    // Shows the number that the text parses as.
    void set_text(const vcl::UnicodeString& text);

    const vcl::UnicodeString& Format() const { return format_; }
    // Reformats the shown number with the new pattern.
    void set_format(const vcl::UnicodeString& format);
    // The first "," (else the first ".") of the range becomes the locale's decimal separator.
    void set_char_range(const vcl::UnicodeString& range);

    vcl::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(vcl::TAlignment alignment);

    // The value changed between the entry and the last accepted exit.
    bool ModifiedValue() const { return modifiedValue_; }

    TVXFormatEvent OnFormat;
    TVXPerformCheckEvent OnPerformCheck;

    // A copy of the shown text. Only the 32-bit build defines it.
    vcl::UnicodeString get_text();
    // `rect` one pixel smaller on every side when `shrink` is set. Only the 32-bit build defines it.
    vcl::TRect fit_rect(const vcl::TRect& rect, bool shrink);

    // The bound check of leaving: false when the value is refused (after the message).
    bool check_value();
    // Cuts the text after its first separator when CharRange has no decimal separator, drops the
    // characters CharRange lacks, and shows the result (Modified kept).
    void remove_empty_places(vcl::UnicodeString& text);
    // Parses text (cleaned first) into the current value and its decimals.
    double update_value(const vcl::UnicodeString& text);

    // "," and "." type the locale's separator, at most once.
    void check_char_range(wchar_t& key) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void DoEnter() override;
    void DoExit() override;
    bool restores_on_refused_exit() const override { return true; }

private:
    // The message of a value clearly past a bound; false.
    bool refuse(TextId text, double bound);

    double min_ = 0;
    double max_ = 0;
    double valueOnEntry_ = 0;
    double value_ = 0;
    bool modifiedValue_ = false;
    int decimalsOnEntry_ = 0;
    int decimals_ = 3;
    vcl::UnicodeString format_ = L"0.########";
    vcl::TAlignment alignment_ = vcl::taRightJustify;
};
