// Push buttons, speed buttons, check boxes and radio buttons in their states.
#include "gallery_layout.h"

#include "vcl/ExtCtrls.h"

namespace gallery {

using namespace vcl;

namespace {

// A speed button drawn as while the mouse holds it down: its state is what Paint draws from.
class HeldSpeedButton : public TSpeedButton {
public:
    // Setting the state in the constructor makes the first paint already show the pressed face,
    // with no group index and no Down property involved, unlike the Down sample of the plain speed
    // row.
    explicit HeldSpeedButton(TComponent* owner) : TSpeedButton(owner) { state_ = bsDown; }
};

// The speed button rows leave column 1 (Focused) empty, so this fills it with a grey note placed 5
// pixels below the top of that row's cell.
void notFocusable(StateTable& table)
{
    const TRect cell = table.Cell(1);
    TLabel* note = AddCaption(table.Page(), cell.Left, cell.Top + 5, L"takes no focus");
    note->Font()->SetColor(clGrayText);
}

// The four buttons go into columns 0, 2, 3 and 4, so buttons[1] is the Disabled sample, buttons[2]
// the held one and buttons[3] the Other one. They all take the same glyph, which belongs to the
// caller.
void speedButtons(StateTable& table, bool flat, TBitmap& glyph)
{
    const wchar_t* caption = flat ? L"Flat" : L"Speed";
    TSpeedButton* buttons[] = {table.Add<TSpeedButton>(0, caption), table.Add<TSpeedButton>(2, caption),
                               table.Add<HeldSpeedButton>(3, caption), table.Add<TSpeedButton>(4, caption)};
    for (TSpeedButton* button : buttons) {
        button->SetGlyph(&glyph);
        button->SetFlat(flat);
    }
    buttons[1]->SetEnabled(false);
    notFocusable(table);
    if (flat) {
        // The hot look: what the button shows while the mouse is over it.
        buttons[3]->SetCaption(L"Hot");
        // The enter message is sent straight to the button, so it takes the hot look with the
        // mouse nowhere near it.
        buttons[3]->Perform(CM_MOUSEENTER, 0, LPARAM(buttons[3]));
    } else {
        buttons[3]->SetCaption(L"Down");
        // The group index is set before Down, since a speed button keeps its Down state as a
        // member of a group.
        buttons[3]->SetGroupIndex(1);
        buttons[3]->SetDown(true);
    }
}

// A radio button alone on a panel of its own, so that checking it unchecks no other sample.
TRadioButton* loneRadio(StateTable& table, int column, const wchar_t* caption)
{
    // The holder is the table cell, and its bevel is removed so that only the radio shows. The
    // radio is owned by the page but parented by the holder, and it fills the holder's whole
    // client area.
    TPanel* holder = table.Add<TPanel>(column, L"");
    holder->SetBevelOuter(bvNone);
    TRadioButton* radio = New<TRadioButton>(table.Page());
    radio->SetParent(holder);
    radio->SetBounds(0, 0, holder->Width(), holder->Height());
    radio->SetCaption(caption);
    return radio;
}

} // namespace

// The five columns are Normal, Focused, Disabled, Pressed and Other. Only one control can own the
// real focus, so the focused check box and radio get the look forced instead.
void FillButtonsPage(TWinControl* page)
{
    StateTable table(page, {L"Normal", L"Focused", L"Disabled", L"Pressed", L"Other"});

    table.Row(L"TButton", 40);
    table.Add<TButton>(0, L"Button", 25);
    TButton* focused = table.Add<TButton>(1, L"Focused", 25);
    table.Add<TButton>(2, L"Disabled", 25)->SetEnabled(false);
    TButton* pressed = table.Add<TButton>(3, L"Pressed", 25);
    // BM_SETSTATE with TRUE gives the button the highlighted face of a mouse held on it. It needs
    // the window handle, so that handle is created here.
    SendMessageW(pressed->Handle(), BM_SETSTATE, TRUE, 0);
    // This is 40 pixels high, against 25 for the others, so that the wrapped caption has room for
    // its second line.
    TButton* wrapped = table.Add<TButton>(4, L"A caption wrapped on two lines", 40);
    wrapped->SetWordWrap(true);

    // One green glyph serves every speed button on the page. It lives on the stack until the page
    // is filled.
    TBitmap glyph;
    MakeGlyph(glyph, clGreen);
    table.Row(L"TSpeedButton", 26);
    speedButtons(table, false, glyph);
    table.Row(L"TSpeedButton, flat", 26);
    speedButtons(table, true, glyph);

    table.Row(L"Glyph placement", 44);
    const struct {
        TButtonLayout layout;
        const wchar_t* caption;
    } layouts[] = {{blGlyphLeft, L"Left"}, {blGlyphRight, L"Right"}, {blGlyphTop, L"Top"}, {blGlyphBottom, L"Bottom"}};
    // The four layouts fill columns 0 to 3, and column 4 takes the margin sample.
    for (int column = 0; column < 4; ++column) {
        TSpeedButton* button = table.Add<TSpeedButton>(column, layouts[column].caption);
        button->SetGlyph(&glyph);
        button->SetLayout(layouts[column].layout);
    }
    TSpeedButton* margin = table.Add<TSpeedButton>(4, L"Margin 4");
    margin->SetGlyph(&glyph);
    // A margin of 4 sets the glyph 4 pixels in from the button's edge, instead of using the
    // default placement.
    margin->SetMargin(4);

    table.Row(L"TCheckBox", 20);
    table.Add<TCheckBox>(0, L"Unchecked");
    TCheckBox* focusedCheck = table.Add<TCheckBox>(1, L"Checked");
    focusedCheck->SetChecked(true);
    TCheckBox* disabledCheck = table.Add<TCheckBox>(2, L"Checked");
    disabledCheck->SetChecked(true);
    disabledCheck->SetEnabled(false);
    TCheckBox* pressedCheck = table.Add<TCheckBox>(3, L"Pressed");
    SendMessageW(pressedCheck->Handle(), BM_SETSTATE, TRUE, 0);
    TCheckBox* grayed = table.Add<TCheckBox>(4, L"Grayed");
    grayed->SetAllowGrayed(true);
    grayed->SetState(cbGrayed);

    table.Row(L"TRadioButton", 20);
    loneRadio(table, 0, L"Unchecked");
    TRadioButton* focusedRadio = loneRadio(table, 1, L"Checked");
    focusedRadio->SetChecked(true);
    TRadioButton* disabledRadio = loneRadio(table, 2, L"Checked");
    disabledRadio->SetChecked(true);
    disabledRadio->SetEnabled(false);
    SendMessageW(loneRadio(table, 3, L"Pressed")->Handle(), BM_SETSTATE, TRUE, 0);
    TRadioButton* left = loneRadio(table, 4, L"Text on the left");
    left->SetAlignment(taLeftJustify);
    left->SetChecked(true);

    // Only the Disabled and Other columns get a sample here, giving the disabled unchecked and
    // grayed looks that the row above lacks.
    table.Row(L"TCheckBox, disabled", 20);
    TCheckBox* disabledUnchecked = table.Add<TCheckBox>(2, L"Unchecked");
    disabledUnchecked->SetEnabled(false);
    TCheckBox* disabledGrayed = table.Add<TCheckBox>(4, L"Grayed");
    disabledGrayed->SetAllowGrayed(true);
    disabledGrayed->SetState(cbGrayed);
    disabledGrayed->SetEnabled(false);

    // Both are windows of the Windows "BUTTON" class, which is the class name passed. The plain
    // button gets the real focus last.
    ForceFocusLook(focusedCheck, L"BUTTON");
    ForceFocusLook(focusedRadio, L"BUTTON");
    GiveFocus(focused);
}

} // namespace gallery
