/*
 * Gives a list box or combo box its items as a TStrings, using the message set chosen at
 * construction. While the control has a window, each operation is sent to the window. Without a
 * window, it goes to the saved TStringList. Save copies the window's strings and item data into
 * the saved list before the window goes. Restore adds them to the next window and empties the
 * saved list as it hands them over. Clear runs the callback the owning control supplies rather
 * than sending a message.
 */
#include "vcl/StdCtrlsItems.h"

#include "vcl/ClassesErrors.h"

namespace vcl {

const ItemMessages listBoxMessages{LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_ADDSTRING, LB_INSERTSTRING,
                                   LB_DELETESTRING, LB_RESETCONTENT, LB_GETITEMDATA, LB_SETITEMDATA,
                                   LB_FINDSTRINGEXACT, LB_ERR, LBS_HASSTRINGS};
const ItemMessages comboBoxMessages{CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_ADDSTRING, CB_INSERTSTRING,
                                    CB_DELETESTRING, CB_RESETCONTENT, CB_GETITEMDATA, CB_SETITEMDATA,
                                    CB_FINDSTRINGEXACT, CB_ERR, CBS_HASSTRINGS};

TControlItems::TControlItems(TWinControl* control, const ItemMessages& messages, std::function<void()> resetContent)
    : control_(control), messages_(messages), resetContent_(std::move(resetContent))
{
}

LRESULT TControlItems::send(UINT msg, WPARAM wparam, LPARAM lparam) const
{
    return SendMessageW(control_->Handle(), msg, wparam, lparam);
}

void TControlItems::checkIndex(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
}

int TControlItems::Count() const
{
    if (!live())
        return saved_.Count();
    const LRESULT count = send(messages_.getCount);
    // An error reply to the count message reads as an empty list, so loops over Count do nothing.
    return count == messages_.error ? 0 : int(count);
}

UnicodeString TControlItems::Strings(int index) const
{
    if (!live())
        return saved_.Strings(index);
    checkIndex(index);
    const LRESULT length = send(messages_.getTextLen, WPARAM(index));
    // An error or a zero length returns an empty string without asking for the text at all.
    if (length == messages_.error || length <= 0)
        return UnicodeString();
    // The buffer has one character more than the reported length to hold the terminator. The
    // resize below trims to wherever the terminator actually landed.
    std::wstring text(size_t(length) + 1, L'\0');
    send(messages_.getText, WPARAM(index), LPARAM(text.data()));
    text.resize(wcslen(text.c_str()));
    return UnicodeString(text);
}

TObject* TControlItems::Objects(int index) const
{
    if (!live())
        return saved_.Objects(index);
    checkIndex(index);
    // The item data slot holds the object pointer itself, cast to and from the message result.
    return reinterpret_cast<TObject*>(send(messages_.getItemData, WPARAM(index)));
}

void TControlItems::SetObjects(int index, TObject* object)
{
    if (!live()) {
        saved_.SetObjects(index, object);
        return;
    }
    checkIndex(index);
    send(messages_.setItemData, WPARAM(index), LPARAM(object));
}

int TControlItems::Add(const UnicodeString& text)
{
    if (!live())
        return saved_.Add(text);
    const LRESULT index = send(messages_.addString, 0, LPARAM(text.c_str()));
    // Any negative reply counts as a failure here, not just the error value in messages_.
    if (index < 0)
        throw EOutOfMemory(L"Cannot add an item to the list");
    return int(index);
}

void TControlItems::Insert(int index, const UnicodeString& text)
{
    if (!live()) {
        // A sorted saved list would refuse a place; the window's list takes one.
        if (saved_.Sorted())
            saved_.Add(text);
        else
            saved_.Insert(index, text);
        return;
    }
    // Index equal to Count is accepted and inserts at the end. For example, with 3 items, index 3
    // appends and index 4 raises.
    if (index < 0 || index > Count())
        RaiseListIndexError(index);
    if (send(messages_.insertString, WPARAM(index), LPARAM(text.c_str())) < 0)
        throw EOutOfMemory(L"Cannot insert an item into the list");
}

void TControlItems::Delete(int index)
{
    if (!live()) {
        saved_.Delete(index);
        return;
    }
    checkIndex(index);
    send(messages_.deleteString, WPARAM(index));
}

void TControlItems::Clear()
{
    if (!live()) {
        saved_.Clear();
        return;
    }
    resetContent_();
}

int TControlItems::IndexOf(const UnicodeString& text) const
{
    if (!live())
        return saved_.IndexOf(text);
    // The system's search ignores case, as TStrings does.
    const LRESULT index = send(messages_.findStringExact, WPARAM(-1), LPARAM(text.c_str()));
    // Not found maps to -1, the TStrings convention.
    return index == messages_.error ? -1 : int(index);
}

void TControlItems::Save()
{
    // Count is read after this Clear but while the window still exists, so it comes from the
    // window and not from the saved list.
    saved_.Clear();
    const int count = Count();
    // A list without strings of its own (LBS_NODATA) has nothing to save.
    if (count == 0 || !(GetWindowLongW(control_->Handle(), GWL_STYLE) & messages_.hasStringsStyle))
        return;
    // Sorting is switched off during Assign so the saved list keeps the window's order and
    // indices. The flag is put back afterwards.
    const bool sorted = saved_.Sorted();
    saved_.SetSorted(false);
    TStringList list;
    for (int i = 0; i < count; ++i)
        list.AddObject(Strings(i), Objects(i));
    saved_.Assign(&list);
    saved_.SetSorted(sorted);
}

// The window must already exist, because items are sent directly rather than through Add.
void TControlItems::Restore()
{
    if (saved_.Count() == 0)
        return;
    TStringList list;
    list.Assign(&saved_);
    // Clearing before the adds leaves the saved list empty once the window holds the items.
    saved_.Clear();
    for (int i = 0; i < list.Count(); ++i) {
        const LRESULT index = send(messages_.addString, 0, LPARAM(list.Strings(i).c_str()));
        // An item the window refused is skipped, along with its object.
        if (index >= 0)
            send(messages_.setItemData, WPARAM(index), LPARAM(list.Objects(i)));
    }
}

} // namespace vcl
