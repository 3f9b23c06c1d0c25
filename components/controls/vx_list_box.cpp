// The list box of the entry-control family and its virtual mode.
#include "vx_list_box.h"

#include <cwchar>

using namespace vcl;

void VX_list_box::set_virtual(bool value)
{
    // An unchanged value returns early so the window is not re-created needlessly.
    if (value == virtual_)
        return;
    virtual_ = value;
    // While the form stream is read the handle is left alone; CreateParams reads virtual_ whenever
    // the window is later created.
    if (!reading())
        RecreateWnd();
}

int VX_list_box::get_count() { return virtual_ ? virtualCount_ : Items()->Count(); }

void VX_list_box::set_count(int count)
{
    // Stored even without a window so CreateWnd can hand it on; set_count(-3) stores 0, so
    // LB_SETCOUNT never gets a negative count.
    virtualCount_ = count < 0 ? 0 : count;
    if (!reading() && virtual_ && HandleAllocated())
        SendMessageW(Handle(), LB_SETCOUNT, WPARAM(virtualCount_), 0);
}

AnsiString VX_list_box::GetString(int index, int column, TColor* colour)
{
    // Cleared first so a virtual list without OnGetData, or a non-virtual index outside the items,
    // gives an empty string.
    buffer_ = AnsiString();
    if (virtual_) {
        if (OnGetData)
            OnGetData(this, index, column, buffer_, colour);
    } else if (index >= 0 && index < Items()->Count()) {
        buffer_ = AnsiString(Items()->Strings(index));
    }
    return buffer_;
}

int VX_list_box::get_col_widths(int index) const
{
    // The range check protects colWidths_, which is indexed without bounds checking.
    return index >= 0 && index < ColCount() ? colWidths_[size_t(index)] : 0;
}

void VX_list_box::set_color(int index, TColor colour)
{
    // Update runs only when colors_.set answers true.
    if (colors_.set(index, colour, 4))
        Update();
}

TColor VX_list_box::get_color(int index) const { return index >= 0 && index < 4 ? colors_.slot[index] : clNone; }

void VX_list_box::Update()
{
    // Focus chooses the active or normal pair; DoEnter and DoExit call this so the colours follow
    // focus.
    const bool focused = Focused();
    Font()->SetColor(colors_.slot[focused ? vx_entry::ColorActvFrgr : vx_entry::ColorNormFrgr]);
    SetColor(colors_.slot[focused ? vx_entry::ColorActvBkgr : vx_entry::ColorNormBkgr]);
    TListBox::Update();
}

bool VX_list_box::reading() const
{
    return ComponentState().Contains(csReading) || ComponentState().Contains(csLoading);
}

void VX_list_box::CreateParams(TCreateParams& params)
{
    TListBox::CreateParams(params);
    if (virtual_)
        params.Style = (params.Style & ~DWORD(0x2072)) | 0x2030;
    else
        params.Style = (params.Style & ~DWORD(0x2040)) | 0x40;
}

void VX_list_box::CreateWnd()
{
    TListBox::CreateWnd();
    // A re-created window starts without the virtual count, so the stored one is handed over
    // again.
    if (virtual_)
        set_count(virtualCount_);
}

void VX_list_box::ResetContent()
{
    // In virtual mode this reset does nothing.
    if (!virtual_)
        TListBox::ResetContent();
}

void VX_list_box::DoEnter()
{
    Update();
    TListBox::DoEnter();
}

void VX_list_box::DoExit()
{
    Update();
    TListBox::DoExit();
}

void VX_list_box::KeyPress(wchar_t& key)
{
    // The base class sees the key first; Enter then moves to the next tab stop.
    TListBox::KeyPress(key);
    if (key == L'\r')
        select_next();
}

bool VX_list_box::checkTopIndex()
{
    const int top = TopIndex();
    // With the top unchanged, requests pass unless OnTopIndexChanged is running, so text requests
    // made from inside it get LB_ERR.
    if (top == lastTopIndex_)
        return !busy_;
    const int old = lastTopIndex_;
    // Stored before the handler runs, so requests the handler causes see an unchanged top and are
    // refused instead of calling it again.
    lastTopIndex_ = top;
    // A handler that throws must not leave the list blocked.
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(busy_);
    if (OnTopIndexChanged)
        OnTopIndexChanged(this, old, top);
    return true;
}

// The window is Unicode and every reader asks with SendMessageW (Wine passes LB_GETTEXT of a list
// without strings on unconverted, so an ANSI caller cannot be told apart): the owner's ANSI text
// is answered in UTF-16, its length in characters.
void VX_list_box::answerTextRequest(TMessage& message)
{
    message.Result = LB_ERR;
    const int index = int(message.WParam);
    // LB_ERR stays the answer when there is no handler, the index is outside 0 .. virtualCount_ -
    // 1 or LB_GETTEXT has no buffer.
    if (!OnGetData || index < 0 || index >= virtualCount_ || (message.Msg == LB_GETTEXT && !message.LParam))
        return;
    if (!checkTopIndex())
        return;
    buffer_ = AnsiString();
    OnGetData(this, index, 0, buffer_, nullptr);
    const UnicodeString text(buffer_);
    if (message.Msg == LB_GETTEXT)
        std::wmemcpy(reinterpret_cast<wchar_t*>(message.LParam), text.c_str(), size_t(text.Length()) + 1);
    message.Result = text.Length();
}

void VX_list_box::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
        if (virtual_) {
            answerTextRequest(message);
            return;
        }
        break;
    case CN_DRAWITEM:
        // Drawing an item also checks the top index, so scrolling is reported even when no text is
        // asked for.
        if (virtual_)
            checkTopIndex();
        break;
    default:
        break;
    }
    TListBox::WndProc(message);
}
