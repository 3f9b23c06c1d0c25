// The library's message dialog: the system message box's flag word (button set in bits 0-3, icon
// in bits 4-7) and result numbers, drawn as a form of the library with Polish captions, extra
// buttons, caption overrides, an optional check box and a width fitted to the text.
//
// Button sets: 0 "OK"; 1 "OK", "Anuluj"; 3 "Tak", "Nie", "Anuluj"; 4 "Tak", "Nie". The other
// values of bits 0-3 (the system's Abort/Retry/Ignore, Retry/Cancel and the undefined ones) have
// no buttons of their own here and show as set 0, so every dialog has a button and a defined
// answer to Esc and Close.
// Results: OK and Yes 6, Cancel 7 in the OK sets, No 7, Cancel 2 in the Yes/No/Cancel set; the
// extra buttons -1, -2, ... in order. Esc and the system menu's Close give the cancel button's.
// Caption marks, taken from the front in this order: "#" the cancel (Esc) button, "$" the default
// (Enter) button, "~" the shield image.
#pragma once

#include "vx_sizeform.h"

#include "vcl/ExtCtrls.h"
#include "vcl/ExtCtrlsImage.h"
#include "vcl/StdCtrls.h"

#include <vector>

// Shows the dialog modally and answers the pressed button's result. text: the message, lines
// split at line feeds; caption: the title; extras: "|"-separated captions of extra buttons;
// captions: "|"-separated replacements of the standard captions (an empty entry keeps one);
// check: when given, a check box ticked as *check is shown and its state is stored back, labelled
// check_label or by default the library's "don't show again" / "remember my choice" text. Null
// texts are empty.
int MessageBoxVX(const wchar_t* text, const wchar_t* caption, int flags, const wchar_t* extras = nullptr,
                 const wchar_t* captions = nullptr, bool* check = nullptr, const wchar_t* check_label = nullptr);

// The colour that means "keep the form's own colours" for Execute's back.
constexpr vcl::TColor DLG_MESSAGE_NO_COLOR = 0x1FFFFFFF;

class Tdlg_message : public TSizeForm {
public:
    Tdlg_message();
    ~Tdlg_message() override;

    // Fills the dialog and shows it modally (see the unit's comment); answers the result. A back
    // colour other than DLG_MESSAGE_NO_COLOR colours the form and its plain panels.
    int Execute(const wchar_t* caption, const wchar_t* text, int flags, const wchar_t* extras, const wchar_t* captions,
                bool* check, const wchar_t* check_label, vcl::TColor back = DLG_MESSAGE_NO_COLOR);
    // Fills the dialog as Execute does, without showing it (the layout that depends on the
    // wrapped text is finished when it is shown). Once per dialog.
    void Prepare(const wchar_t* caption, const wchar_t* text, int flags, const wchar_t* extras, const wchar_t* captions,
                 bool* check, const wchar_t* check_label, vcl::TColor back = DLG_MESSAGE_NO_COLOR);

    // Shows the system icon that the icon bits name in `image`, or hides the icon panel.
    void SetDialogIcon(int icon_bits);
    // The system icon (IDI_...) of the icon bits; 0 for none.
    static LPCWSTR GetIconId(int icon_bits);
    // The check box's default label for the button set.
    static vcl::UnicodeString GetCheckboxCaption(int button_set);
    // The form's font becomes the system's message font, in clWindowText.
    void ResetFont();
    // Moves every button dx pixels to the right.
    void MoveButtons(int dx);
    // A new string list of the text's parts between separators (null: an empty list). The caller
    // frees it.
    static vcl::TStringList* SplitStringList(const wchar_t* text, wchar_t separator);
    // The "|" parts of text followed by n empty entries; the caller frees it.
    static vcl::TStringList* PrepareButtonNames(const wchar_t* text, int n);
    // A button placed as button `index` of `count`, named "Btn" + (index + 1), 25 high, with no
    // caption yet.
    vcl::TButton* CreateTemplateButton(int index, int count);
    // The template button with its caption (marks applied), width and result.
    vcl::TButton* CreateButton(int index, int count, const vcl::UnicodeString& caption, int result);
    // Stores the button's result and closes the dialog.
    void ButtonClick(vcl::TObject* sender);

    // The whole message as given to Execute, for the accessible object and tests.
    const vcl::UnicodeString& MessageText() const { return message_text; }
    int Result() const { return result; }
    // The system icon shown (IDI_...), null when the icon panel is hidden.
    LPCWSTR IconId() const { return icon_id; }
    int ButtonsWidth() const { return buttons_width; }
    int ButtonCount() const { return int(buttons.size()); }
    vcl::TButton* Button(int index) const { return buttons.at(std::size_t(index)); }
    vcl::TButton* DefaultButton() const { return default_button; }
    vcl::TButton* CancelButton() const { return cancel_button; }
    int LabelCount() const { return int(labels.size()); }
    vcl::TLabel* Label(int index) const { return labels.at(std::size_t(index)); }

    void WndProc(vcl::TMessage& message) override;

    // The form's controls.
    VX_Panel* pnl_btns = nullptr;
    vcl::TCheckBox* checkbox = nullptr;
    VX_Panel* pnl_line = nullptr;
    VX_Panel* pnl_main = nullptr;
    VX_Panel* pnl_icon = nullptr;
    vcl::TImage* image = nullptr;
    VX_Panel* pnl_message = nullptr;
    VX_Panel* pnl_space = nullptr;

protected:
    void FormActivate(vcl::TObject* sender);
    void FormShow(vcl::TObject* sender);

private:
    void PrepareButtons(int flags, const wchar_t* extras, const wchar_t* captions);
    void PrepareCheckbox(int button_set, bool* check, const wchar_t* check_label);
    void PrepareMessage(const wchar_t* text);
    // The back colour given to every panel under parent.
    void UpdateControlsParentColor(vcl::TWinControl* parent, vcl::TColor color);
    // Stacks the labels from top down, each 1 pixel below the one before; answers the last one's
    // bottom (top when there are none).
    int stack_labels(int top);
    // The caption's width in the font the buttons show.
    int measure_text(const vcl::UnicodeString& text);
    // The WM_GETOBJECT branch: the accessible object that reads the message out. True when it
    // answered the message.
    bool AnswerGetObject(vcl::TMessage& message);
    void ReleaseAccessible();

    std::vector<vcl::TButton*> buttons;
    vcl::TButton* default_button = nullptr;
    vcl::TButton* cancel_button = nullptr;
    vcl::TButton* last_standard_button = nullptr;
    int result = 0;
    std::vector<vcl::TLabel*> labels;
    int buttons_width = 0;
    int buttons_shift = 0; // how far the buttons were moved right
    int client_width = 0;
    vcl::UnicodeString message_text;
    bool closed_by_button = false;
    std::vector<bool> shields; // per button: "~" asked for the shield image
    LPCWSTR icon_id = nullptr;
    // The accessible object, made on the first request and released with the dialog.
    IUnknown* accessible = nullptr;
};
