// Focus and tab order of windowed controls.
#include "vcl/Controls.h"

#include "vcl/ControlsInternal.h"
#include "vcl/Forms.h"

#include <algorithm>

namespace vcl {

using namespace detail;

// Keeps each parent's tabList_ as the tab order of its windowed children and moves focus along it.
// A child's index in its parent's list is its tab order. While loading, SetTabOrder also stores
// the requested value in readTabOrder_, and Loaded has fixUpTabOrders reapply these values once
// all children exist. FindNextControl walks the tree flattened by GetTabOrderList. SetFocus goes
// through the parent form when there is one.
int TWinControl::TabOrder() const
{
    if (!parent_)
        return -1;
    const auto& list = parent_->tabList_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    if (!parent_)
        return;
    if (ComponentState().Contains(csLoading))
        readTabOrder_ = order;
    auto& list = parent_->tabList_;
    list.erase(std::find(list.begin(), list.end(), this));
    // Removed first, so the clamp counts only the other children: an order past the end puts the
    // control last.
    order = std::clamp(order, 0, int(list.size()));
    list.insert(list.begin() + order, this);
}

void TWinControl::fixUpTabOrders()
{
    std::vector<TWinControl*> read;
    for (TWinControl* child : tabList_)
        if (child->readTabOrder_ >= 0)
            read.push_back(child);
    // Applied from the lowest read value up; equal values keep their current list order.
    std::stable_sort(read.begin(), read.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->readTabOrder_ < b->readTabOrder_; });
    for (TWinControl* child : read) {
        const int order = child->readTabOrder_;
        // Reset to -1 so a later fix-up does not apply it again.
        child->readTabOrder_ = -1;
        auto& list = tabList_;
        list.erase(std::find(list.begin(), list.end(), child));
        list.insert(list.begin() + std::clamp(order, 0, int(list.size())), child);
    }
}

void TWinControl::SetTabStop(bool tabStop)
{
    if (tabStop == tabStop_)
        return;
    tabStop_ = tabStop;
    // Without a window, CreateParams picks up tabStop_ when the window is made.
    if (handle_) {
        LONG style = GetWindowLongW(handle_, GWL_STYLE);
        SetWindowLongW(handle_, GWL_STYLE, tabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
    Perform(CM_TABSTOPCHANGED);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list)
{
    for (TWinControl* child : tabList_) {
        list.push_back(child);
        // Depth first: each child is followed by its own descendants before its next sibling.
        child->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent)
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const int count = int(list.size());
    int start = int(std::find(list.begin(), list.end(), current) - list.begin());
    // A control not in the list starts at the end going forward, so the first candidate is index
    // 0. Going backward it starts at 0, so the first candidate is the last control.
    if (start == count)
        start = goForward ? count - 1 : 0;
    int i = start;
    for (int step = 0; step < count; ++step) {
        // Wraps around: with 4 controls, forward from index 3 goes to 0.
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* candidate = list[size_t(i)];
        // Reaching the starting control again ends the search, so each other control is tried
        // once.
        if (candidate == current)
            break;
        if (candidate->CanFocus() && (!checkTabStop || candidate->TabStop()) &&
            (!checkParent || candidate->Parent() == this))
            return candidate;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    // Without tab-stop checking, only direct children are candidates.
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
        next->SetFocus();
}

bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_; }

bool TWinControl::CanFocus()
{
    for (TControl* control = this; control; control = control->Parent())
        if (!control->Visible() || !control->Enabled())
            return false;
    // Besides every control up the chain being visible and enabled, there must be a parent form or
    // a parent window.
    return GetParentForm(this) != nullptr || parentWindow_ != nullptr;
}

void TWinControl::SetFocus()
{
    // The form focuses the control itself, so that path returns here.
    if (TCustomForm* form = GetParentForm(this); form && form != this) {
        form->FocusControl(this);
        return;
    }
    if (Handle())
        ::SetFocus(handle_);
}

} // namespace vcl
