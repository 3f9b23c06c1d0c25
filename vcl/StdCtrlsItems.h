// The items of a list box or a combo box (internal to StdCtrls): the window's own list while the
// window exists, a saved string list otherwise. The window's list is saved when the window is
// destroyed and given back to the next one, so items survive RecreateWnd.
#pragma once

#include "vcl/StdCtrls.h"

namespace vcl {

// The messages of one kind of system list (LB_* or CB_*).
struct ItemMessages {
    UINT getCount, getTextLen, getText, addString, insertString, deleteString, resetContent, getItemData,
        setItemData, findStringExact;
    LRESULT error;
    DWORD hasStringsStyle; // LBS_HASSTRINGS or CBS_HASSTRINGS
};

extern const ItemMessages listBoxMessages;
extern const ItemMessages comboBoxMessages;

class TControlItems : public TStrings {
public:
    TControlItems(TWinControl* control, const ItemMessages& messages, std::function<void()> resetContent);

    int Count() const override;
    UnicodeString Strings(int index) const override;
    TObject* Objects(int index) const override;
    void SetObjects(int index, TObject* object) override;
    int Add(const UnicodeString& text) override;
    void Insert(int index, const UnicodeString& text) override;
    void Delete(int index) override;
    void Clear() override;
    int IndexOf(const UnicodeString& text) const override;

    // The saved list sorts as the window would.
    void SetSorted(bool sorted) { saved_.SetSorted(sorted); }
    // Window -> saved list (before the window goes), saved list -> window (once it exists).
    void Save();
    void Restore();

private:
    bool live() const { return control_->HandleAllocated(); }
    LRESULT send(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) const;
    void checkIndex(int index) const;

    TWinControl* control_;
    const ItemMessages& messages_;
    std::function<void()> resetContent_;
    TStringList saved_;
};

} // namespace vcl
