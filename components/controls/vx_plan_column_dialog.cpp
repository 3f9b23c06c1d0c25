// The plan's column dialog, built in code: the list of columns with their state pictures, the
// tool buttons beside it and OK / Cancel below.
#include "vx_plan_column_dialog.h"

#include "vx_captionpanel.h"
#include "vx_custom_button.h"
#include "vx_plan.h"

#include <algorithm>
#include <vector>

namespace VX {

namespace {

// State images 2 and 3 mark the first column, which can be neither moved nor toggled; state % 2
// still tells shown from hidden.
constexpr int lockedState = 2;

int stateOf(vcl::TListItem* item) { return item->StateIndex(); }

VX_Panel* addPanel(vcl::TWinControl* parent, vcl::TAlign align, int size)
{
    // A panel is owned by the parent's owner when there is one, otherwise by the parent itself.
    auto* panel = vcl::New<VX_Panel>(parent->Owner() ? parent->Owner() : parent);
    panel->SetParent(parent);
    panel->SetBevelOuter(vcl::bvNone);
    panel->SetAlign(align);
    // Side panels take size as their width and top or bottom panels as their height; a client
    // panel ignores it.
    if (align == vcl::alLeft || align == vcl::alRight)
        panel->SetWidth(size);
    else if (align != vcl::alClient)
        panel->SetHeight(size);
    return panel;
}

VX_custom_button* addToolButton(vcl::TWinControl* parent, int top, int height, int image, const wchar_t* hint)
{
    // Unlike addPanel, the owner is taken from the parent with no fallback.
    auto* button = vcl::New<VX_custom_button>(parent->Owner());
    button->SetParent(parent);
    button->SetTop(top);
    button->SetHeight(height);
    // Buttons stack by alTop in the order of their top values, so each top is the sum of the
    // heights before it: 0, 28, 56 and 64.
    button->SetAlign(vcl::alTop);
    button->SetFlat(true);
    button->setImageIndex(image);
    if (hint) {
        button->SetHint(hint);
        button->SetShowHint(true);
    }
    return button;
}

} // namespace

TColumnDialog::TColumnDialog() : TSizeForm(true)
{
    SetBorderIcons(vcl::TBorderIcons{vcl::biSystemMenu});
    SetPosition(vcl::poMainFormCenter);
    SetCaption(L"Zarządzanie kolumnami");

    // Panels align in creation order: the OK/Cancel strip at the bottom, a 2-pixel lowered line
    // above it, the tool column at the right with its own 2-pixel line, and the list in what
    // remains.
    VX_Panel* bottom = addPanel(this, vcl::alBottom, 33);
    bottom->SetBorderWidth(4);
    bottom->SetParentColor(true);
    VX_Panel* buttons = addPanel(bottom, vcl::alRight, 195);
    // In the 195-wide strip, OK sits at x 0 and Anuluj at x 100, each 90 by 25; their modal
    // results close the form.
    auto addButton = [&](int left, const wchar_t* caption, vcl::TModalResult result) {
        auto* button = vcl::New<vcl::TButton>(this);
        button->SetParent(buttons);
        button->SetBounds(left, 0, 90, 25);
        button->SetCaption(caption);
        button->SetModalResult(result);
        return button;
    };
    addButton(0, L"OK", vcl::mrOk)->SetDefault(true);
    addButton(100, L"Anuluj", vcl::mrCancel)->SetCancel(true);

    addPanel(this, vcl::alBottom, 2)->SetBevelOuter(vcl::bvLowered);
    VX_Panel* tools = addPanel(this, vcl::alRight, 32);
    tools->SetBorderWidth(2);
    addPanel(this, vcl::alRight, 2)->SetBevelOuter(vcl::bvLowered);
    VX_Panel* client = addPanel(this, vcl::alClient, 0);

    list_ = vcl::New<vcl::TListView>(this);
    list_->SetParent(client);
    list_->SetAlign(vcl::alClient);
    list_->SetBorderStyle(vcl::bsNone);
    list_->SetViewStyle(vcl::vsReport);
    list_->SetRowSelect(true);
    list_->SetReadOnly(true);
    // Shown and hidden are drawn with state images (setCheckImages) rather than the list's check
    // boxes, and only listMouseUp changes them.
    list_->SetCheckboxes(false);
    list_->SetDoubleBuffered(true);
    vcl::TListColumn* state = list_->Columns()->Add();
    state->SetWidth(25);
    state->SetMinWidth(25);
    state->SetMaxWidth(25);
    vcl::TListColumn* name = list_->Columns()->Add();
    name->SetCaption(L"Nazwa");
    name->SetAutoSize(true);
    list_->OnSelectItem = [this](vcl::TObject*, vcl::TListItem*, bool) { updateButtons(); };
    // Press and release are paired, so a state image toggles only when both land on the same
    // item's image.
    list_->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState, int x, int y) {
        if (button == vcl::mbLeft)
            listMouseDown(x, y);
    };
    list_->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState, int x, int y) {
        if (button == vcl::mbLeft)
            listMouseUp(x, y);
    };

    up_ = addToolButton(tools, 0, 28, 2, L"Przesuń w górę|Przesuwa kolumnę w górę");
    up_->SetPosition(BP_LEFT);
    up_->SetVertical(true);
    up_->OnClick = [this](vcl::TObject*) { moveSelected(-1); };
    down_ = addToolButton(tools, 28, 28, 3, L"Przesuń w dół|Przesuwa kolumnę w dół");
    down_->SetPosition(BP_RIGHT);
    down_->SetVertical(true);
    down_->OnClick = [this](vcl::TObject*) { moveSelected(1); };
    // Image -1 and no hint give an 8-pixel disabled gap between the move buttons and the defaults
    // button.
    VX_custom_button* separator = addToolButton(tools, 56, 8, -1, nullptr);
    separator->setSeparator(true);
    separator->SetEnabled(false);
    defaults_ = addToolButton(tools, 64, 28, 4, L"Przywróć domyślne|Przywraca domyślne ustawienie kolumn");
    defaults_->OnClick = [this](vcl::TObject*) { restoreDefaults(); };
}

void TColumnDialog::setImages(vcl::TCustomImageList* images)
{
    for (VX_custom_button* button : {up_, down_, defaults_})
        button->setImageList(images);
}

void TColumnDialog::setCheckImages(vcl::TCustomImageList* images) { list_->SetStateImages(images); }

vcl::TListItem* TColumnDialog::addItem(int index, TColumn* column, int state)
{
    vcl::TListItem* item = list_->Items()->Insert(index);
    // The list shows one line per column.
    vcl::UnicodeString caption = column->Caption();
    for (int i = 1; i <= caption.Length(); ++i)
        if (caption[i] == L'\n')
            caption[i] = L' ';
    item->SubItems()->Add(caption);
    item->SetData(column);
    item->SetStateIndex(state);
    return item;
}

std::vector<TColumn*> TColumnDialog::itemColumns() const
{
    std::vector<TColumn*> columns;
    for (int i = 0; i < list_->Items()->Count(); ++i)
        columns.push_back(getColumn(list_->Items()->Item(i)));
    return columns;
}

void TColumnDialog::fillItems(const std::vector<TColumn*>& columns, bool defaults)
{
    list_->Items()->BeginUpdate();
    list_->Items()->Clear();
    for (size_t i = 0; i < columns.size(); ++i) {
        const bool shown = defaults ? columns[i]->DefaultVisible : columns[i]->Visible();
        // Example: a shown first column gets state 3, and a hidden third column gets 0.
        addItem(int(i), columns[i], (shown ? 1 : 0) + (i == 0 ? lockedState : 0));
    }
    list_->Items()->EndUpdate();
    if (list_->Items()->Count() > 0)
        list_->SetSelected(list_->Items()->Item(0));
    updateButtons();
}

void TColumnDialog::LoadColumns(TColumns* columns)
{
    columns_ = columns;
    std::vector<TColumn*> inOrder;
    for (int i = 0; i < columns->Count(); ++i)
        inOrder.push_back(columns->getItem(i));
    fillItems(inOrder, false);
    // 21 pixels per column plus 60: ten columns give a client height of 270.
    SetClientHeight(21 * columns->Count() + 60);
}

bool TColumnDialog::Execute() { return ShowModal() == vcl::mrOk; }

void TColumnDialog::SaveColumns()
{
    if (!columns_)
        return;
    // Ascending positions: each column taken to its place leaves the places before it alone.
    const std::vector<TColumn*> order = itemColumns();
    columns_->BeginUpdate();
    for (size_t i = 0; i < order.size(); ++i) {
        // The visibility comes from the item at the position the column is moved to, because the
        // order and the items share indexes.
        order[i]->SetIndex(int(i));
        order[i]->setVisible(stateOf(list_->Items()->Item(int(i))) % 2 == 1);
    }
    columns_->EndUpdate();
}

TColumn* TColumnDialog::getColumn(vcl::TListItem* item) const
{
    return item ? static_cast<TColumn*>(item->Data()) : nullptr;
}

vcl::TListItem* TColumnDialog::getLinkedItem(vcl::TListItem* item) const
{
    TColumn* column = getColumn(item);
    // A negative LinkedColumn means no partner. A column linked to its own ID finds nothing, since
    // its own item is skipped.
    if (!column || column->LinkedColumn < 0)
        return nullptr;
    for (int i = 0; i < list_->Items()->Count(); ++i) {
        vcl::TListItem* other = list_->Items()->Item(i);
        if (other != item && getColumn(other) && getColumn(other)->ID() == column->LinkedColumn)
            return other;
    }
    return nullptr;
}

void TColumnDialog::update_design()
{
    TSizeForm::update_design();
    list_->SetColor(vcl::clWhite);
    list_->Font()->SetSize(list_->Font()->Size() + 1);
}

void TColumnDialog::updateButtons()
{
    const int index = list_->ItemIndex();
    const int count = list_->Items()->Count();
    // Up needs index 2 or more, so nothing is moved onto index 0; down is off at index 0 and at
    // the last item. Example: with 4 items, index 1 allows only down and index 3 only up.
    up_->SetEnabled(index > 1);
    down_->SetEnabled(index > 0 && index < count - 1);
}

void TColumnDialog::moveSelected(int step)
{
    vcl::TListItem* item = list_->Selected();
    if (!item)
        return;
    const int from = item->Index();
    const int to = from + step;
    // The first column never moves, and nothing takes its place.
    if (from < 1 || to < 1 || to >= list_->Items()->Count())
        return;
    TColumn* column = getColumn(item);
    const int state = stateOf(item);
    // The item is deleted and inserted again rather than swapped; addItem rebuilds its caption,
    // data and state, and the new item becomes the selection.
    list_->Items()->Delete(from);
    list_->SetSelected(addItem(to, column, state));
    updateButtons();
}

void TColumnDialog::restoreDefaults()
{
    if (!columns_)
        return;
    std::vector<TColumn*> order = itemColumns();
    // Sorting by ID gives the creation order. Whichever column has the lowest ID then becomes the
    // locked first item in fillItems.
    std::stable_sort(order.begin(), order.end(), [](TColumn* a, TColumn* b) { return a->ID() < b->ID(); });
    fillItems(order, true);
    // Kept even when the dialog is cancelled.
    for (TColumn* column : order)
        column->UpdateWidth();
}

vcl::TListItem* TColumnDialog::stateItemAt(int x, int y)
{
    // Only a hit on the state icon counts; a click on the caption just selects the item.
    if (!list_->GetHitTestInfoAt(x, y).Contains(vcl::htOnStateIcon))
        return nullptr;
    return list_->GetItemAt(x, y);
}

void TColumnDialog::listMouseDown(int x, int y) { pressedItem_ = stateItemAt(x, y); }

void TColumnDialog::listMouseUp(int x, int y)
{
    vcl::TListItem* item = stateItemAt(x, y);
    vcl::TListItem* pressed = pressedItem_;
    pressedItem_ = nullptr;
    // A release off the pressed item, or a press outside any state image, changes nothing.
    if (!item || item != pressed)
        return;
    const int state = stateOf(item);
    if (state >= lockedState)
        return;
    // 1 - state flips 0 and 1. The partner takes that same value instead of flipping, so a pair
    // that differed is brought into line; a locked partner is left as it is.
    const int toggled = 1 - state;
    item->SetStateIndex(toggled);
    if (vcl::TListItem* linked = getLinkedItem(item); linked && stateOf(linked) < lockedState)
        linked->SetStateIndex(toggled);
}

void TColumns::ShowDialog()
{
    auto* dialog = vcl::New<TColumnDialog>();
    // Without a plan, the dialog runs without pictures.
    if (TPlan* plan = getPlan()) {
        dialog->setImages(plan->Images());
        dialog->setCheckImages(plan->CheckImages());
    }
    dialog->LoadColumns(this);
    // On Cancel nothing is saved and the plan is not repainted; the dialog is freed either way.
    if (dialog->Execute()) {
        dialog->SaveColumns();
        if (getPlan())
            getPlan()->Invalidate();
    }
    dialog->Free();
}

} // namespace VX
