// The memo: a multi-line EDIT whose text is also seen as lines.
#include "vcl/StdCtrls.h"

namespace vcl {

// The memo's lines are its text's lines (the hard line breaks, not the word-wrapped rows of the
// window); every change writes the whole text back, each line ended by CR LF as TStrings::Text
// gives it.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo* memo) : memo_(memo) {}

    // Every query parses the memo's whole current text into a temporary list, so nothing is cached
    // and the lines always match edits typed in the window, at a cost that grows with the text.
    int Count() const override
    {
        TStringList list;
        load(list);
        return list.Count();
    }
    UnicodeString Strings(int index) const override
    {
        TStringList list;
        load(list);
        return list.Strings(index);
    }
    // Each edit loads all lines, changes one and writes the whole text back through store; index
    // checks are whatever TStringList applies.
    void SetStrings(int index, const UnicodeString& text) override
    {
        TStringList list;
        load(list);
        list.SetStrings(index, text);
        store(list);
    }
    void Insert(int index, const UnicodeString& text) override
    {
        TStringList list;
        load(list);
        list.Insert(index, text);
        store(list);
    }
    void Delete(int index) override
    {
        TStringList list;
        load(list);
        list.Delete(index);
        store(list);
    }
    // Clear and SetText skip the parse and set the memo's text directly.
    void Clear() override { memo_->SetText(L""); }
    void SetText(const UnicodeString& text) override { memo_->SetText(text); }

private:
    void load(TStringList& list) const { list.SetText(memo_->Text()); }
    void store(TStringList& list) { memo_->SetText(list.Text()); }

    TCustomMemo* memo_;
};

// The strings object gets this memo as its target and is owned by it; the destructor deletes it.
TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), lines_(new TMemoStrings(this))
{
    SetBounds(0, 0, 185, 89);
    SetAutoSize(false);
}

TCustomMemo::~TCustomMemo() { delete lines_; }

TStrings* TCustomMemo::Lines() { return lines_; }

// Only the text of `lines` is copied; Lines() still answers the memo's own object, and the caller
// keeps ownership of `lines`.
void TCustomMemo::SetLines(TStrings* lines) { SetText(lines->Text()); }

// The window is recreated because alignment, scroll bars and word wrap reach the window only as
// style bits in CreateParams.
void TCustomMemo::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    RecreateWnd();
}

void TCustomMemo::SetScrollBars(TScrollStyle scrollBars)
{
    scrollBars_ = scrollBars;
    RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool wordWrap)
{
    wordWrap_ = wordWrap;
    RecreateWnd();
}

// EM_GETSEL writes the selection start into `start`, EM_LINEFROMCHAR gives its 0-based line and
// EM_LINEINDEX that line's first character index; with start 12 on a line beginning at 10 the
// answer is (2, 1).
TPoint TCustomMemo::CaretPos()
{
    DWORD start = 0;
    SendMessageW(Handle(), EM_GETSEL, WPARAM(&start), 0);
    const int line = int(SendMessageW(Handle(), EM_LINEFROMCHAR, WPARAM(start), 0));
    const int lineStart = int(SendMessageW(Handle(), EM_LINEINDEX, WPARAM(line), 0));
    return TPoint(int(start) - lineStart, line);
}

void TCustomMemo::CreateParams(TCreateParams& params)
{
    TCustomEdit::CreateParams(params);
    params.Style |= ES_MULTILINE;
    // Without ES_AUTOHSCROLL the edit breaks lines at the window edge instead of scrolling
    // sideways.
    if (wordWrap_)
        params.Style &= ~DWORD(ES_AUTOHSCROLL);
    if (scrollBars_ == ssVertical || scrollBars_ == ssBoth)
        params.Style |= WS_VSCROLL;
    // A horizontal bar is added only without word wrap, since wrapped text never runs past the
    // edge.
    if ((scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) && !wordWrap_)
        params.Style |= WS_HSCROLL;
    params.Style |= alignment_ == taRightJustify ? ES_RIGHT : alignment_ == taCenter ? ES_CENTER : ES_LEFT;
}

void TCustomMemo::KeyPress(wchar_t& key)
{
    TCustomEdit::KeyPress(key);
    // The base handler runs first; clearing the key afterwards swallows Enter so no line break is
    // inserted.
    if (key == L'\r' && !wantReturns_)
        key = 0;
}

void TCustomMemo::WndProc(TMessage& message)
{
    if (message.Msg == WM_GETDLGCODE) {
        // The base control's dialog code comes first; the tab and all-keys bits are then forced to
        // match WantTabs and WantReturns, so without WantReturns the dialog receives Enter.
        TCustomEdit::WndProc(message);
        if (wantTabs_)
            message.Result |= DLGC_WANTTAB;
        else
            message.Result &= ~LRESULT(DLGC_WANTTAB);
        if (!wantReturns_)
            message.Result &= ~LRESULT(DLGC_WANTALLKEYS);
        return;
    }
    TCustomEdit::WndProc(message);
}

} // namespace vcl
