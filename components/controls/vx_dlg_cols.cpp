/*
 * Builds the column chooser dialog in code and connects it to a VX_column_grid. The constructor
 * makes the image lists first, then the panels, tool buttons, check box and report list that use
 * them, and then sets the localised captions. executeColumnDialog creates the dialog, fills the
 * list from the grid, gives the dialog's own panels the grid's colours, and shows it modally;
 * afterwards it writes the columns to config and applies the align column check box. Each list
 * item holds its column's grid position in Data. Moves, check toggles and the default reset change
 * the grid at once, while the dialog is still open.
 */
#include "vx_dlg_cols.h"

#include "vx_captionpanel.h"
#include "vx_column_grid.h"
#include "vx_custom_button.h"
#include "vx_texts.h"

#include "vcl/Graphics.h"

#include <commctrl.h>
#include <typeinfo>

using namespace vcl;

namespace {

const wchar_t* text_of(TextId id)
{
    // A missing text becomes an empty string, so no caption or hint is set from a null pointer.
    const wchar_t* text = GetLocalizationText(id);
    return text ? text : L"";
}

template <class T> T* child(TComponent* owner, TWinControl* parent, const wchar_t* name, TAlign align)
{
    // The owner frees the control together with the dialog, and the parent is where it is shown
    // and aligned.
    T* control = New<T>(owner);
    control->SetName(name);
    control->SetAlign(align);
    control->SetParent(parent);
    return control;
}

VX_Panel* panel(TComponent* owner, TWinControl* parent, const wchar_t* name, TAlign align, int size, int border)
{
    VX_Panel* p = child<VX_Panel>(owner, parent, name, align);
    p->SetBevelOuter(bvNone);
    p->SetBorderWidth(border);
    p->SetCaption(L"");
    // The size goes to the height for top and bottom panels and to the width for left and right
    // panels; for alClient, as with pnl_main, neither is set.
    if (align == alTop || align == alBottom)
        p->SetHeight(size);
    else if (align == alLeft || align == alRight)
        p->SetWidth(size);
    return p;
}

// A 13 x 13 check image as the system draws a check box: checked or not, grey or not.
void add_check_image(TImageList* images, bool checked, bool grey)
{
    TBitmap image;
    image.SetSize(13, 13);
    TCanvas* canvas = image.Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(TRect(0, 0, 13, 13));
    RECT box{0, 0, 13, 13};
    UINT state = DFCS_BUTTONCHECK | DFCS_FLAT;
    if (checked)
        state |= DFCS_CHECKED;
    if (grey)
        state |= DFCS_INACTIVE;
    // DFCS_INACTIVE gives the greyed box used for columns that cannot be switched.
    DrawFrameControl(canvas->Handle(), &box, DFC_BUTTON, state);
    images->Add(&image);
}

// A 16 x 16 image of the move and default buttons: 0 the default layout (a square of columns),
// 1 an arrow up, 2 an arrow down.
void add_button_image(TImageList* images, int kind)
{
    TBitmap image;
    image.SetSize(16, 16);
    TCanvas* canvas = image.Canvas();
    // Fuchsia fills the background, and AddMasked turns it transparent.
    const TColor mask = clFuchsia;
    canvas->Brush()->SetColor(mask);
    canvas->FillRect(TRect(0, 0, 16, 16));
    canvas->Pen()->SetColor(TColor(0x404040));
    canvas->Brush()->SetColor(TColor(0x8B4513));
    if (kind == 0) {
        canvas->Brush()->SetColor(clWhite);
        canvas->Rectangle(2, 2, 14, 14);
        canvas->Brush()->SetColor(TColor(0x8B4513));
        canvas->Rectangle(2, 2, 14, 5);
        canvas->MoveTo(6, 5);
        canvas->LineTo(6, 14);
        canvas->MoveTo(10, 5);
        canvas->LineTo(10, 14);
    } else {
        const bool up = kind == 1;
        // The seven points form an arrow whose tip is at y 2 for up and at y 13 for down, with a
        // shaft from x 6 to x 10.
        const TPoint arrow[] = {
            TPoint(8, up ? 2 : 13), TPoint(14, up ? 8 : 7), TPoint(10, up ? 8 : 7), TPoint(10, up ? 13 : 2),
            TPoint(6, up ? 13 : 2), TPoint(6, up ? 8 : 7),  TPoint(2, up ? 8 : 7),
        };
        canvas->Polygon(arrow, 7);
    }
    images->AddMasked(&image, mask);
}

VX_custom_button* tool_button(TComponent* owner, TWinControl* parent, const wchar_t* name, int top, int image,
                              VX_BUTTON_POS position, TImageList* images)
{
    VX_custom_button* button = New<VX_custom_button>(owner);
    button->SetName(name);
    button->SetParent(parent);
    // The buttons are 28 square; the tops 2, 30 and 58 in buildControls stack them with no gap.
    button->SetBounds(2, top, 28, 28);
    button->SetVertical(true);
    button->setImageList(images);
    button->setImageIndex(image);
    button->SetPosition(position);
    button->SetShowHint(true);
    return button;
}

} // namespace

Tdlg_cols::Tdlg_cols(VX_column_grid* grid) : TSizeForm(true), grid_(grid)
{
    SetName(L"dlg_cols");
    SetBorderIcons({biSystemMenu});
    SetPosition(poMainFormCenter);
    Font()->SetName(L"Tahoma");
    Font()->SetSize(8);
    SetClientWidth(352);
    SetClientHeight(332);
    set_min_dimentions(240, min_value_width);
    set_min_dimentions(212, min_value_height);
    // The images must exist before buildControls, because the list's state images and the tool
    // buttons take them.
    makeImages();
    buildControls();
    // Captions come after buildControls, because btn_ok and the list's columns exist only from
    // then on; column 1 is the name column.
    SetCaption(text_of(TextId::grid_choose_columns));
    btn_ok->SetCaption(text_of(TextId::common_close));
    list->Columns()->Items(1)->SetCaption(text_of(TextId::common_name));
    btn_move_up->SetHint(text_of(TextId::grid_move_up));
    btn_move_down->SetHint(text_of(TextId::grid_move_down));
    btn_default->SetHint(text_of(TextId::grid_get_defaults));
}

void Tdlg_cols::makeImages()
{
    images_checks = New<TImageList>(this, 13, 13);
    images_checks->SetName(L"images_checks");
    // The order off, on, grey off, grey on gives indices 0 to 3, so a state index is check_off or
    // check_on plus check_grey when the column is locked.
    add_check_image(images_checks, false, false);
    add_check_image(images_checks, true, false);
    add_check_image(images_checks, false, true);
    add_check_image(images_checks, true, true);
    images_cols = New<TImageList>(this, 16, 16);
    images_cols->SetName(L"images_cols");
    images_cols->SetColorDepth(cd32Bit);
    // Kinds 0, 1 and 2 become images 0 (default), 1 (up) and 2 (down), which are the indices
    // passed to tool_button.
    for (int kind = 0; kind < 3; ++kind)
        add_button_image(images_cols, kind);
}

void Tdlg_cols::buildControls()
{
    pnl_down = panel(this, this, L"pnl_down", alBottom, 33, 4);
    pnl_down_buttons = panel(this, pnl_down, L"pnl_down_buttons", alRight, 124, 0);
    btn_ok = New<TButton>(this);
    btn_ok->SetName(L"btn_ok");
    btn_ok->SetParent(pnl_down_buttons);
    // The button sits at the right of its 124 wide panel, at x 34, and the anchors keep it there.
    btn_ok->SetBounds(pnl_down_buttons->Width() - 90, 0, 90, 25);
    btn_ok->SetAnchors({akTop, akRight});
    // Default and Cancel are both set, so Enter and Esc both close the dialog with mrOk.
    btn_ok->SetDefault(true);
    btn_ok->SetCancel(true);
    btn_ok->SetModalResult(mrOk);

    pnl_hline = panel(this, this, L"pnl_hline", alBottom, 2, 0);
    pnl_hline->SetBevelOuter(bvLowered);
    // The button bar at the right edge, the line left of it.
    pnl_top = panel(this, this, L"pnl_top", alRight, 32, 0);
    VX_Panel1 = panel(this, this, L"VX_Panel1", alRight, 2, 0);
    VX_Panel1->SetBevelOuter(bvLowered);
    bar_left = panel(this, pnl_top, L"bar_left", alTop, 96, 2);
    bar_left->SetShowHint(true);
    btn_move_up = tool_button(this, bar_left, L"btn_move_up", 2, 1, BP_LEFT, images_cols);
    btn_move_down = tool_button(this, bar_left, L"btn_move_down", 30, 2, BP_CENTER, images_cols);
    btn_default = tool_button(this, bar_left, L"btn_default", 58, 0, BP_RIGHT, images_cols);
    btn_move_up->OnClick = [this](TObject* sender) { btn_move_up_click(sender); };
    btn_move_down->OnClick = [this](TObject* sender) { btn_move_down_click(sender); };
    btn_default->OnClick = [this](TObject* sender) { btn_default_click(sender); };

    // Created after the edge panels, pnl_main fills the space that is left.
    pnl_main = panel(this, this, L"pnl_main", alClient, 0, 4);
    pnl_check = panel(this, pnl_main, L"pnl_check", alBottom, 26, 0);
    btn_dolicz = New<TCheckBox>(this);
    btn_dolicz->SetName(L"btn_dolicz");
    btn_dolicz->SetParent(pnl_check);
    btn_dolicz->SetBounds(4, 5, 300, 17);
    // The caption stays empty until load_cols_to_list sets it.
    btn_dolicz->SetCaption(L"");

    list = child<TListView>(this, pnl_main, L"list", alClient);
    list->SetViewStyle(vsReport);
    list->SetReadOnly(true);
    list->SetRowSelect(true);
    list->SetColumnClick(false);
    list->SetDoubleBuffered(true);
    list->SetHideSelection(false);
    list->SetStateImages(images_checks);
    // The first column, fixed at 25, shows only the state image, and the autosized second column
    // shows the caption kept in SubItems 0.
    TListColumn* first = list->Columns()->Add();
    first->SetWidth(25);
    first->SetMinWidth(25);
    first->SetMaxWidth(25);
    list->Columns()->Add()->SetAutoSize(true);
    list->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { listMouseDown(s, b, sh, x, y); };
    list->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { listMouseUp(s, b, sh, x, y); };
    // Items in state 2 or 3 (grey) are drawn with grey text.
    list->OnCustomDrawItem = [](TCustomListView* sender, TListItem* item, TCustomDrawState, bool&) {
        if (item->StateIndex() >= check_grey)
            sender->Canvas()->Font()->SetColor(TColor(0x808080));
    };
}

void Tdlg_cols::load_cols_to_list()
{
    // downItem_ is cleared because Clear frees the items it may point to.
    downItem_ = nullptr;
    list->Items()->BeginUpdate();
    list->Items()->Clear();
    const INIT_GRID& init = grid_->InitGridRecord();
    VX_columns* columns = grid_->Columns();
    for (int position = 0; position < grid_->ColCount(); ++position) {
        // get_col_id maps a display position to a column id; ids outside the column collection are
        // skipped.
        const int id = grid_->get_col_id(position);
        if (id < 0 || id >= columns->Count())
            continue;
        VX_column* column = columns->Items(id);
        // Invisible columns are not listed, so a list index can differ from a grid position; Data
        // keeps the position.
        if (!column->Visible())
            continue;
        std::wstring caption = column->Caption.str();
        // Line breaks become spaces, so that a multi-line header fits in one row.
        for (wchar_t& c : caption)
            if (c == L'\n')
                c = L' ';
        if (position == 0 && caption.empty())
            caption = text_of(TextId::grid_selection);
        TListItem* item = list->Items()->Add();
        item->SetCaption(L"");
        item->SubItems()->Add(UnicodeString(caption));
        item->SetData(reinterpret_cast<void*>(static_cast<intptr_t>(position)));
        int state = grid_->getColHidden(id) ? check_off : check_on;
        // Locked items are the align column, id 0, Disabled columns and columns with Align set;
        // for example, a hidden Disabled column gets 0 + 2 = 2.
        if (id == init.align_col || id == 0 || column->Disabled || column->Align)
            state += check_grey;
        item->SetStateIndex(state);
    }
    list->Items()->EndUpdate();

    // The check box is shown only when the record names an align column, and it is ticked when the
    // grid currently has one set.
    btn_dolicz->SetVisible(init.align_col != -1);
    btn_dolicz->SetChecked(grid_->getAlignColId() != -1);
    // A negative align_col gets the general text, and an id in range gets the column's caption; an
    // id at or past Count leaves the caption as it was.
    if (init.align_col < 0)
        btn_dolicz->SetCaption(text_of(TextId::grid_calc_columns));
    else if (init.align_col < columns->Count())
        btn_dolicz->SetCaption(UnicodeString(text_of(TextId::grid_calc_column)) + L" " + columns->Items(init.align_col)->Caption);
}

void Tdlg_cols::DoShow()
{
    TSizeForm::DoShow();
    list->SetColor(clWhite);
    int header = 0;
    // The header height is read from the header window's rectangle and stays 0 if there is no
    // header.
    if (HWND headerWindow = ListView_GetHeader(list->Handle())) {
        RECT r;
        GetWindowRect(headerWindow, &r);
        header = r.bottom - r.top;
    }
    int itemHeight = 0;
    if (list->Items()->Count() > 0) {
        // LVM_GETITEMRECT takes the LVIR code in the rectangle's left field; here it measures item
        // 0.
        RECT r{LVIR_BOUNDS, 0, 0, 0};
        if (SendMessageW(list->Handle(), LVM_GETITEMRECT, 0, LPARAM(&r)))
            itemHeight = r.bottom - r.top;
    }
    // For example, a header of 20, items of 17 and 10 items give 20 + 17 × 11 + 33 + 26 + 8 = 274,
    // which leaves one spare row.
    SetClientHeight(header + itemHeight * (list->Items()->Count() + 1) + pnl_down->Height() + pnl_check->Height() +
                    2 * pnl_main->BorderWidth());
}

void Tdlg_cols::exchangeItems(int index, int other)
{
    TListItem* a = list->Items()->Item(index);
    TListItem* b = list->Items()->Item(other);
    // Data stays with each row, because a row's grid position does not change; only the columns at
    // those positions swap, so the state and caption swap with them.
    const int positionA = int(reinterpret_cast<intptr_t>(a->Data()));
    const int positionB = int(reinterpret_cast<intptr_t>(b->Data()));
    grid_->ExchangeColumns(positionA, positionB, true);
    const int stateA = a->StateIndex();
    a->SetStateIndex(b->StateIndex());
    b->SetStateIndex(stateA);
    const UnicodeString captionA = a->SubItems()->Strings(0);
    a->SubItems()->SetStrings(0, b->SubItems()->Strings(0));
    b->SubItems()->SetStrings(0, captionA);
    // The selection follows the moved column to its new row.
    list->SetSelected(b);
    b->SetFocused(true);
    b->MakeVisible(false);
}

void Tdlg_cols::btn_move_up_click(TObject*)
{
    TListItem* item = list->Selected();
    // Row 0 never moves, and row 1 may not move above it.
    if (!item || item->Index() <= 1)
        return;
    exchangeItems(item->Index(), item->Index() - 1);
}

void Tdlg_cols::btn_move_down_click(TObject*)
{
    TListItem* item = list->Selected();
    // Row 0 never moves, and the last row has nothing below it.
    if (!item || item->Index() == 0 || item->Index() >= list->Items()->Count() - 1)
        return;
    exchangeItems(item->Index(), item->Index() + 1);
}

void Tdlg_cols::btn_default_click(TObject*)
{
    grid_->set_to_default();
    // The list is rebuilt, since the reset changes positions and hidden states.
    load_cols_to_list();
}

TListItem* Tdlg_cols::checkImageItemAt(int x, int y)
{
    if (!list->GetHitTestInfoAt(x, y).Contains(htOnStateIcon))
        return nullptr;
    return list->GetItemAt(x, y);
}

void Tdlg_cols::listMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y)
{
    // The press remembers the item only when it lands on a check image; any other left press
    // leaves null.
    if (button == mbLeft)
        downItem_ = checkImageItemAt(x, y);
}

void Tdlg_cols::listMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y)
{
    if (button != mbLeft)
        return;
    TListItem* pressed = downItem_;
    downItem_ = nullptr;
    TListItem* item = checkImageItemAt(x, y);
    // A toggle happens only when the release is on the same item's check image as the press, and
    // the item is not grey.
    if (!item || item != pressed || item->StateIndex() >= check_grey)
        return;
    // shown is true when the item was off; for example, state 0 becomes 1 and the column is
    // unhidden.
    const bool shown = item->StateIndex() == check_off;
    item->SetStateIndex(shown ? check_on : check_off);
    const int id = grid_->get_col_id(int(reinterpret_cast<intptr_t>(item->Data())));
    // The grid is written only when its hidden state differs from the new check.
    if (grid_->getColHidden(id) == shown)
        grid_->setColHidden(id, !shown);
}

// ---- the grid's side ------------------------------------------------------------------------------

void VX_column_grid::executeColumnDialog()
{
    // The grid owns the dialog; on an exception the catch frees it and rethrows.
    Tdlg_cols* dialog = New<Tdlg_cols>(this);
    try {
        dialog->load_cols_to_list();
        dialog->SetColor(Colors()->GradientLo());
        // Only the form's direct child controls are visited.
        for (int i = 0; i < dialog->ControlCount(); ++i) {
            TControl* control = dialog->Controls(i);
            // Only the dialog's own panels take the grid's borders, not panels of derived classes.
            if (typeid(*control) == typeid(VX_Panel)) {
                auto* p = static_cast<VX_Panel*>(control);
                p->set_colors(1, Colors()->BorderHi());
                p->set_colors(0, Colors()->BorderLo());
            }
        }
        // The modal result is not read, because every change has already reached the grid.
        dialog->ShowModal();
        WriteColumnsToConfig();
        // The check box is visible only when the record has an align column, so its state is
        // applied only then.
        if (dialog->btn_dolicz->Visible()) {
            const int alignCol = InitGridRecord().align_col;
            if (dialog->btn_dolicz->Checked()) {
                setAlignColId(alignCol);
                // The minimum width is taken from the column only when the id is within Columns.
                if (alignCol >= 0 && alignCol < Columns()->Count())
                    SetAlignColMinWidth(Columns()->Items(alignCol)->Width);
            } else
                setAlignColId(-1);
        }
    } catch (...) {
        dialog->Free();
        throw;
    }
    dialog->Free();
    // The close callback runs after the dialog has been freed.
    if (OnColumnDialogClose)
        OnColumnDialogClose(this);
}
