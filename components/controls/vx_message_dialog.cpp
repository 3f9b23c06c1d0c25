/*
 * Builds and runs a modal message dialog from a system-style flag word: MessageBoxVX creates a
 * Tdlg_message, runs Execute and frees the dialog even when Execute throws. Prepare fills the
 * dialog in a fixed order (icon, caption, colours, font, buttons, check box, message labels)
 * because later steps measure what earlier ones set: the check box's top uses the button panel's
 * height, and the message width uses buttons_width and the check box's width. Layout that needs
 * the height of the wrapped text waits for FormShow, which sizes the panels, right-aligns the
 * buttons and re-centres the form. A click stores the button's Tag as the result; any other way of
 * closing gives the cancel button's Tag in Execute.
 */
#include "vx_message_dialog.h"

#include "vx_captionpanel.h"
#include "vx_form_classes.h"
#include "vx_texts.h"

#include "vcl/ControlsPublished.h"

#include <algorithm>
#include <memory>

using namespace vcl;

namespace {

// Where the buttons of a set come from: their standard captions and results.
struct ButtonSet {
    // Number of used entries in captions and results; the entries past it are left null and 0.
    int count;
    const wchar_t* captions[3];
    int results[3];
};

const ButtonSet& button_set_of(int set)
{
    // Function-local statics are built once and returned by reference, so the caption pointers
    // stay valid for the whole program.
    static const ButtonSet ok{1, {L"OK"}, {6}};
    static const ButtonSet okCancel{2, {L"OK", L"Anuluj"}, {6, 7}};
    static const ButtonSet yesNoCancel{3, {L"Tak", L"Nie", L"Anuluj"}, {6, 7, 2}};
    static const ButtonSet yesNo{2, {L"Tak", L"Nie"}, {6, 7}};
    switch (set) {
    case 1:
        return okCancel;
    case 3:
        return yesNoCancel;
    case 4:
        return yesNo;
    default:
        // The sets without buttons of their own show one "OK": Esc and Close need a button
        // whose answer they give.
        return ok;
    }
}

// A column step is the 100-pixel minimum button width plus the 8-pixel margin; a row step is the
// 25-pixel height plus the margin.
constexpr int button_column_step = 108;
constexpr int button_row_step = 33;
constexpr int button_margin = 8;
constexpr int button_height = 25;
constexpr int button_min_width = 100;

const wchar_t* text_or_empty(const wchar_t* text) { return text ? text : L""; }

// The dialog's form resource holds a check box and an image besides the library's panels.
void register_message_dialog_classes()
{
    // The lambda runs only on the first call, so the classes are registered once however many
    // dialogs are made.
    static const bool registered = [] {
        RegisterVxFormClasses();
        RegisterPublished<TCustomCheckBox>(
            "TCustomCheckBox", "TWinControl",
            {BoolProperty("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked)});
        RegisterPublished<TCheckBox>("TCheckBox", "TCustomCheckBox", {});
        RegisterPublished<TImage>("TImage", "TControl",
                                  {BoolProperty("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize),
                                   BoolProperty("Center", &TImage::Center, &TImage::SetCenter),
                                   BoolProperty("Transparent", &TImage::Transparent, &TImage::SetTransparent)});
        RegisterComponentClass<TCheckBox>("TCheckBox");
        RegisterComponentClass<TImage>("TImage");
        return true;
    }();
    (void)registered;
}

} // namespace

int MessageBoxVX(const wchar_t* text, const wchar_t* caption, int flags, const wchar_t* extras,
                 const wchar_t* captions, bool* check, const wchar_t* check_label)
{
    auto* dialog = New<Tdlg_message>();
    int result = 0;
    try {
        result = dialog->Execute(caption, text, flags, extras, captions, check, check_label, DLG_MESSAGE_NO_COLOR);
    } catch (...) {
        // Freed on both paths; the rethrow passes the original exception on after the dialog is
        // gone.
        dialog->Free();
        throw;
    }
    dialog->Free();
    return result;
}

Tdlg_message::Tdlg_message() : TSizeForm()
{
    register_message_dialog_classes();
    ReadFormResource(L"TDLG_MESSAGE",
                     {Handler("FormActivate", this, &Tdlg_message::FormActivate),
                      Handler("FormShow", this, &Tdlg_message::FormShow)},
                     {FormField("pnl_btns", pnl_btns), FormField("checkbox", checkbox),
                      FormField("pnl_line", pnl_line), FormField("pnl_main", pnl_main),
                      FormField("pnl_icon", pnl_icon), FormField("image", image),
                      FormField("pnl_message", pnl_message), FormField("pnl_space", pnl_space)});
}

Tdlg_message::~Tdlg_message()
{
    ReleaseAccessible();
    for (TButton* button : buttons)
        vcl::Free(button);
    for (TLabel* label : labels)
        vcl::Free(label);
}

int Tdlg_message::Execute(const wchar_t* caption, const wchar_t* text, int flags, const wchar_t* extras,
                          const wchar_t* captions, bool* check, const wchar_t* check_label, TColor back)
{
    Prepare(caption, text, flags, extras, captions, check, check_label, back);
    ShowModal();
    // A close without a button click (Esc, the system menu's Close) answers the cancel button's
    // Tag; the 0 branch is only reached when no cancel button was set.
    if (!closed_by_button)
        result = cancel_button ? int(cancel_button->Tag()) : 0;
    // The check box state is written back however the dialog was closed.
    if (check)
        *check = checkbox->Checked();
    return result;
}

void Tdlg_message::Prepare(const wchar_t* caption, const wchar_t* text, int flags, const wchar_t* extras,
                           const wchar_t* captions, bool* check, const wchar_t* check_label, TColor back)
{
    // Only bits 4-7 reach the icon; bits 0-3 choose the buttons and the check box's default label.
    SetDialogIcon(flags & 0xF0);
    SetCaption(text_or_empty(caption));
    if (back != DLG_MESSAGE_NO_COLOR) {
        SetColor(back);
        UpdateControlsParentColor(this, back);
    }
    ResetFont();
    PrepareButtons(flags, extras, captions);
    PrepareCheckbox(flags & 0x0F, check, check_label);
    PrepareMessage(text);
    // Cleared after the preparation, so only a click from here on marks the dialog as closed by a
    // button.
    closed_by_button = false;
}

void Tdlg_message::UpdateControlsParentColor(TWinControl* parent, TColor color)
{
    for (int i = 0; i < parent->ControlCount(); ++i) {
        // Only panels are recoloured and descended into; a panel inside any other kind of
        // container is not reached.
        if (auto* panel = dynamic_cast<TPanel*>(parent->Controls(i))) {
            panel->SetColor(color);
            UpdateControlsParentColor(panel, color);
        }
    }
}

LPCWSTR Tdlg_message::GetIconId(int icon_bits)
{
    switch (icon_bits & 0xF0) {
    case 0x10:
        return IDI_HAND;
    case 0x20:
        return IDI_QUESTION;
    case 0x30:
        return IDI_EXCLAMATION;
    case 0x40:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

void Tdlg_message::SetDialogIcon(int icon_bits)
{
    const LPCWSTR id = GetIconId(icon_bits);
    // With a null instance LoadIconW loads a stock system icon; no icon bits or a failed load hide
    // the panel and leave icon_id unchanged.
    HICON icon = id ? LoadIconW(nullptr, id) : nullptr;
    if (!icon) {
        pnl_icon->Hide();
        return;
    }
    icon_id = id;
    // The icon is drawn onto a square bitmap pre-filled with the form's current colour, so its
    // transparent parts match the background.
    const int size = GetSystemMetrics(SM_CXICON);
    TBitmap* bitmap = image->Picture()->Bitmap();
    bitmap->SetSize(size, size);
    bitmap->Canvas()->Brush()->SetColor(Color());
    bitmap->Canvas()->FillRect(TRect(0, 0, size, size));
    DrawIconEx(bitmap->Canvas()->Handle(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    image->Picture()->SetGraphic(bitmap);
    pnl_icon->Show();
}

UnicodeString Tdlg_message::GetCheckboxCaption(int button_set)
{
    // Compares the standard caption, not any override: sets 0 and 1 and every fallback value get
    // "don't show again", the Yes/No sets get "remember my choice".
    const bool okSet = button_set_of(button_set).captions[0] == std::wstring_view(L"OK");
    return text_or_empty(GetLocalizationText(okSet ? TextId::check_dont_show_again : TextId::check_remember_my_choice));
}

void Tdlg_message::ResetFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    // If the system call fails the font keeps its current face and size; only the colour below is
    // still set.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        const LOGFONTW& message = metrics.lfMessageFont;
        Font()->SetName(message.lfFaceName);
        Font()->SetHeight(message.lfHeight);
        Font()->SetCharset(message.lfCharSet);
        TFontStyles style;
        // Weights below FW_BOLD are treated as regular.
        if (message.lfWeight >= FW_BOLD)
            style << fsBold;
        if (message.lfItalic)
            style << fsItalic;
        if (message.lfUnderline)
            style << fsUnderline;
        if (message.lfStrikeOut)
            style << fsStrikeOut;
        Font()->SetStyle(style);
    }
    Font()->SetColor(clWindowText);
}

void Tdlg_message::MoveButtons(int dx)
{
    for (TButton* button : buttons)
        button->SetLeft(button->Left() + dx);
}

TStringList* Tdlg_message::SplitStringList(const wchar_t* text, wchar_t separator)
{
    auto* list = new TStringList();
    // Null or empty text gives an empty list rather than one empty entry.
    if (!text || !*text)
        return list;
    const wchar_t* start = text;
    for (const wchar_t* at = text;; ++at) {
        if (*at == separator || !*at) {
            // A part is added at each separator and at the end, so "A||B" gives "A", "", "B" and
            // "A|" gives "A", "".
            list->Add(UnicodeString(start, int(at - start)));
            if (!*at)
                break;
            start = at + 1;
        }
    }
    return list;
}

TStringList* Tdlg_message::PrepareButtonNames(const wchar_t* text, int n)
{
    TStringList* list = SplitStringList(text, L'|');
    // Padding guarantees an entry for each standard button: "Yes" with n = 2 gives "Yes", "", "".
    for (int i = 0; i < n; ++i)
        list->Add(L"");
    return list;
}

TButton* Tdlg_message::CreateTemplateButton(int index, int count)
{
    // Four buttons form a 2 by 2 grid; any other count uses rows of three.
    const int perRow = count == 4 ? 2 : 3;
    const int row = index / perRow;
    const int column = index % perRow;
    int left = button_margin + button_column_step * column;
    const int inLastRow = count % perRow;
    // An incomplete last row below full ones is centred under them.
    if (count > 4 && inLastRow != 0 && row == count / perRow)
        left = button_margin + (button_column_step * perRow - button_column_step * inLastRow) / 2 +
               button_column_step * column;
    auto* button = New<TButton>(this);
    button->SetName(L"Btn" + IntToStr(index + 1));
    button->SetParent(pnl_btns);
    button->SetBounds(left, button_margin + button_row_step * row, button_min_width, button_height);
    button->SetCaption(L"");
    // Every button shares ButtonClick, which tells them apart by Tag alone.
    button->OnClick = [this](TObject* sender) { ButtonClick(sender); };
    return button;
}

TButton* Tdlg_message::CreateButton(int index, int count, const UnicodeString& caption, int buttonResult)
{
    TButton* button = CreateTemplateButton(index, count);
    UnicodeString text = caption;
    // UnicodeString indexes from 1. The marks are only recognised in the order #, $, ~:
    // "#$~Delete" sets all three and shows "Delete", while "$#Delete" shows "#Delete".
    if (text.Length() > 0 && text[1] == L'#') {
        text = text.SubString(2, text.Length() - 1);
        // When several captions carry the same mark, the last one created keeps the role.
        cancel_button = button;
    }
    if (text.Length() > 0 && text[1] == L'$') {
        text = text.SubString(2, text.Length() - 1);
        default_button = button;
    }
    bool shield = false;
    if (text.Length() > 0 && text[1] == L'~') {
        text = text.SubString(2, text.Length() - 1);
        shield = true;
    }
    button->SetCaption(text);
    button->SetTag(buttonResult);
    // Example: a caption measured at 130 pixels gives a 138-pixel button; anything up to 92 keeps
    // the 100-pixel minimum.
    button->SetWidth(std::max(button_min_width, measure_text(text) + 8));
    // Indexed in parallel with buttons; FormShow reads both at the same index.
    shields.push_back(shield);
    return button;
}

int Tdlg_message::measure_text(const UnicodeString& text)
{
    // The styles' screen font measures when the form has styles: it is the font the restyling
    // gives the buttons.
    TFont* font = (fnt_scr && fnt_scr->font) ? fnt_scr->font : Font();
    // A memory DC measures without needing the form's window; the previous font is selected back
    // before the DC is deleted.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font->Handle());
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), text.Length(), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx;
}

void Tdlg_message::PrepareButtons(int flags, const wchar_t* extras, const wchar_t* captions)
{
    const ButtonSet& set = button_set_of(flags & 0x0F);
    std::unique_ptr<TStringList> extraCaptions(SplitStringList(extras, L'|'));
    // Padded to set.count so Strings(i) exists for every standard button.
    std::unique_ptr<TStringList> overrides(PrepareButtonNames(captions, set.count));
    // Example: set 3 with extras "Help|More" gives five buttons, laid out as a row of three and a
    // centred row of two.
    const int count = set.count + extraCaptions->Count();

    default_button = cancel_button = last_standard_button = nullptr;
    for (int i = 0; i < count; ++i) {
        TButton* button;
        if (i < set.count) {
            const UnicodeString& override = overrides->Strings(i);
            // An empty override keeps the standard caption.
            button = CreateButton(i, count, override.IsEmpty() ? UnicodeString(set.captions[i]) : override,
                                  set.results[i]);
            last_standard_button = button;
        } else {
            const int extra = i - set.count;
            // The extra buttons answer -1, -2, ... in the order given.
            button = CreateButton(i, count, extraCaptions->Strings(extra), -(extra + 1));
        }
        buttons.push_back(button);
    }
    // Every set has at least one button, so buttons.front() and last_standard_button are never
    // null here.
    if (!default_button)
        default_button = buttons.front();
    if (!cancel_button)
        cancel_button = last_standard_button;
    default_button->SetDefault(true);
    cancel_button->SetCancel(true);

    // A caption wider than the column pushes the buttons after it on its row.
    int lowestTop = 0, rightEdge = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        TButton* button = buttons[i];
        if (i > 0) {
            const TButton* before = buttons[i - 1];
            // Only a button on the same row that overlaps the one before is pushed; as the loop
            // runs in order, one push can cascade along the row.
            if (before->Top() == button->Top() && button->Left() < before->Left() + before->Width())
                button->SetLeft(before->Left() + before->Width() + button_margin);
        }
        lowestTop = std::max(lowestTop, button->Top());
        rightEdge = std::max(rightEdge, button->Left() + button->Width());
    }
    // Tall enough for the lowest row plus one row step.
    pnl_btns->SetHeight(lowestTop + button_row_step);
    // Measured to the right edge of the buttons, not to the rightmost left + the column step: a
    // button wider than the column would end outside the dialog once right-aligned.
    buttons_width = rightEdge + button_margin + (ClientWidth() - pnl_btns->Width());
}

// Whether a check box shows depends only on check being non-null.
void Tdlg_message::PrepareCheckbox(int button_set, bool* check, const wchar_t* check_label)
{
    if (!check) {
        checkbox->Hide();
        return;
    }
    const UnicodeString label = check_label ? UnicodeString(check_label) : GetCheckboxCaption(button_set);
    checkbox->SetCaption(label);
    checkbox->SetChecked(*check);
    // Wide enough for its label (the default labels are longer than the 200 pixels of the form):
    // the dialog grows with it rather than cut the label off.
    checkbox->SetWidth(std::max(checkbox->Width(), measure_text(label) + GetSystemMetrics(SM_CXMENUCHECK) + 8));
    // Centred vertically within the button panel.
    checkbox->SetTop((pnl_btns->Height() - checkbox->Height()) / 2);
    checkbox->Show();
}

void Tdlg_message::PrepareMessage(const wchar_t* text)
{
    message_text = text_or_empty(text);
    std::vector<UnicodeString> lines;
    {
        std::unique_ptr<TStringList> parts(SplitStringList(message_text.c_str(), L'\n'));
        for (int i = 0; i < parts->Count(); ++i) {
            UnicodeString line = parts->Strings(i);
            // A text written with CR LF ends its lines with a CR that would show as a box.
            if (line.Length() > 0 && line[line.Length()] == L'\r')
                line = line.SubString(1, line.Length() - 1);
            lines.push_back(line);
        }
        // Trailing empty lines are dropped, so a text ending in a line feed gets no blank label.
        while (!lines.empty() && lines.back().IsEmpty())
            lines.pop_back();
    }

    const int border = pnl_message->BorderWidth();
    int widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto* label = New<TLabel>(this);
        label->SetName(L"Txt" + IntToStr(int(i) + 1));
        label->SetParent(pnl_message);
        label->SetParentFont(true);
        // Built unwrapped first so each label's Width is the width of its line on one row.
        label->SetWordWrap(false);
        label->SetAutoSize(true);
        label->SetLeft(12);
        label->SetTop(12);
        label->SetCaption(lines[i]);
        widest = std::max(widest, label->Width());
        labels.push_back(label);
    }

    // The client width at which the widest line fits in the message panel inside its borders.
    int width = ClientWidth() + 2 * border + widest - pnl_message->Width();
    width = std::min(width, GetSystemMetrics(SM_CXSCREEN) / 2);
    width = std::max(width, buttons_width);
    // The 520 cap comes after the buttons' width, so it wins: a 700-pixel line on a 1920-pixel
    // screen gives min(700, 960) = 700, max(700, buttons) = 700, then 520 and the label wraps.
    width = std::min(width, 520);
    if (checkbox->Visible()) {
        // With a check box the width may go past 520: at least 400 and enough for the check box
        // beside the buttons.
        width = std::max(width, 400);
        // The check box sits left of the right-aligned buttons, never under them.
        width = std::max(width, checkbox->Left() + checkbox->Width() + buttons_width);
    }
    client_width = width;
    SetClientWidth(width);

    // The labels now wrap at the panel's inner width and are anchored right so they follow a
    // resized form.
    const int labelWidth = pnl_message->ClientWidth() - 2 * border;
    for (TLabel* label : labels) {
        label->SetWordWrap(true);
        label->SetBounds(border, label->Top(), labelWidth, label->Height());
        label->SetAnchors(TAnchors{akLeft, akTop, akRight});
    }
    // Heights are provisional here; FormShow stacks the labels again once the wrapped heights are
    // known.
    stack_labels(pnl_space->Top() + pnl_space->Height() + 1);
}

int Tdlg_message::stack_labels(int top)
{
    // Starting at top means a dialog without labels answers top itself.
    int bottom = top;
    for (TLabel* label : labels) {
        label->SetTop(top);
        bottom = label->Top() + label->Height();
        top = bottom + 1;
    }
    return bottom;
}

void Tdlg_message::FormShow(TObject*)
{
    const int border = pnl_message->BorderWidth();
    // Heights for the wrapped text, stacked below the spacer.
    for (TLabel* label : labels) {
        label->SetWordWrap(true);
        // AutoSize is switched off and on so each label's height is worked out again for its
        // wrapped width.
        label->SetAutoSize(false);
        label->SetAutoSize(true);
    }
    // The spacer goes back to 1 pixel so every layout, including a repeated show, starts from the
    // same base.
    pnl_space->SetHeight(1);
    const int first = pnl_space->Top() + pnl_space->Height() + 1;
    const int bottom = stack_labels(first);
    const int textHeight = bottom - first;
    const int needed = bottom + border;
    const int iconArea = pnl_icon->Height();
    if (needed < iconArea) {
        // A short text is centred on the icon.
        pnl_main->SetHeight(iconArea);
        // Example: a 32-pixel image, 16 pixels of text and 4-pixel borders on both panels give a
        // spacer of (32 - 16) / 2 + 4 - 4 = 8; it never goes below 1.
        pnl_space->SetHeight(std::max(1, (image->Height() - textHeight) / 2 + pnl_icon->BorderWidth() - border));
        stack_labels(pnl_space->Top() + pnl_space->Height() + 1);
    } else {
        pnl_main->SetHeight(needed);
    }
    // Right-aligned once: a dialog shown again keeps its buttons where they are.
    const int shift = std::max(0, ClientWidth() - buttons_width);
    // Moving by the difference from the last shift keeps buttons shown a second time from being
    // moved twice.
    MoveButtons(shift - buttons_shift);
    buttons_shift = shift;
    // The form's height is the button panel plus the main panel.
    SetClientHeight(pnl_btns->Height() + pnl_main->Height());
    // The form was centred for the size it had before its text was laid out.
    if (Position() == poScreenCenter)
        SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (shields[i])
            SendMessageW(buttons[i]->Handle(), BCM_SETSHIELD, 0, TRUE);
    if (default_button)
        SetActiveControl(default_button);
}

void Tdlg_message::FormActivate(TObject*)
{
    // Accessibility clients are told that the dialog's client object took selection and focus.
    NotifyWinEvent(EVENT_OBJECT_SELECTION, Handle(), OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, CHILDID_SELF);
}

void Tdlg_message::ButtonClick(TObject* sender)
{
    auto* button = dynamic_cast<TButton*>(sender);
    if (!button)
        return;
    // The Tag holds the result CreateButton stored.
    result = int(button->Tag());
    closed_by_button = true;
    // mrOk only ends ShowModal; Execute answers result, not the modal result.
    SetModalResult(mrOk);
}

void Tdlg_message::WndProc(TMessage& message)
{
    // Only the client object is answered; other object requests get no answer at all.
    if (message.Msg == WM_GETOBJECT) {
        // A request that AnswerGetObject does not answer gets 0 and never reaches the base class.
        if (!AnswerGetObject(message))
            message.Result = 0;
        return;
    }
    TSizeForm::WndProc(message);
}
