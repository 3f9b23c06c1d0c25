/*
 * Runs the system's open and save file dialogs for TOpenDialog and TSaveDialog and routes the
 * dialog window's messages to the owning object. Execute builds an OPENFILENAMEW from the object's
 * properties, with the object itself in lCustData and DialogHook as the hook, and RunDialog picks
 * the open or save call. DialogHook binds the window to the object on WM_INITDIALOG through a
 * window property, passes each later message to WndProc and unbinds on WM_DESTROY. WndProc turns
 * CDN_INITDONE into OnShow and WM_DESTROY into OnClose. Once the call returns, Execute reads the
 * chosen paths back into FileName and Files.
 */
#include "vcl/Dialogs.h"

#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/SysInit.h"

#include <vector>

namespace vcl {

namespace {

// Window property that links the hooked window to its TCommonDialog for DialogHook.
constexpr const wchar_t* dialogProperty = L"VclCommonDialog";

// Builds the flag word row by row from the table; an option with no row in the table adds no flag.
DWORD option_flags(TOpenOptions options)
{
    static const struct {
        TOpenOption option;
        DWORD flag;
    } map[] = {
        {ofReadOnly, OFN_READONLY}, {ofOverwritePrompt, OFN_OVERWRITEPROMPT}, {ofHideReadOnly, OFN_HIDEREADONLY},
        {ofNoChangeDir, OFN_NOCHANGEDIR}, {ofShowHelp, OFN_SHOWHELP}, {ofNoValidate, OFN_NOVALIDATE},
        {ofAllowMultiSelect, OFN_ALLOWMULTISELECT}, {ofExtensionDifferent, OFN_EXTENSIONDIFFERENT},
        {ofPathMustExist, OFN_PATHMUSTEXIST}, {ofFileMustExist, OFN_FILEMUSTEXIST},
        {ofCreatePrompt, OFN_CREATEPROMPT}, {ofShareAware, OFN_SHAREAWARE},
        {ofNoReadOnlyReturn, OFN_NOREADONLYRETURN}, {ofNoTestFileCreate, OFN_NOTESTFILECREATE},
        {ofNoNetworkButton, OFN_NONETWORKBUTTON}, {ofNoLongNames, OFN_NOLONGNAMES},
        {ofNoDereferenceLinks, OFN_NODEREFERENCELINKS}, {ofEnableIncludeNotify, OFN_ENABLEINCLUDENOTIFY},
        {ofEnableSizing, OFN_ENABLESIZING}, {ofDontAddToRecent, OFN_DONTADDTORECENT},
        {ofForceShowHidden, OFN_FORCESHOWHIDDEN},
    };
    DWORD flags = 0;
    for (const auto& m : map)
        if (options.Contains(m.option))
            flags |= m.flag;
    return flags;
}

} // namespace

// ---- TCommonDialog ------------------------------------------------------------------------------

TCommonDialog::TCommonDialog(TComponent* owner) : TComponent(owner) {}

// Messages that arrive before WM_INITDIALOG find no property and return 0, which leaves them to
// the system. Exceptions from WndProc go to HandleWindowException so they do not unwind through
// the system's dialog code.
UINT_PTR CALLBACK TCommonDialog::DialogHook(HWND window, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (msg == WM_INITDIALOG) {
        // For WM_INITDIALOG the lparam is the request Execute built, and its lCustData carries the
        // dialog object.
        auto* request = reinterpret_cast<OPENFILENAMEW*>(lparam);
        auto* dialog = reinterpret_cast<TCommonDialog*>(request->lCustData);
        SetPropW(window, dialogProperty, dialog);
        dialog->handle_ = window;
    }
    auto* dialog = static_cast<TCommonDialog*>(GetPropW(window, dialogProperty));
    if (!dialog)
        return 0;
    // Result starts at 0, so a message WndProc leaves alone keeps the system's default handling.
    TMessage message{msg, wparam, lparam, 0};
    try {
        dialog->WndProc(message);
    } catch (const std::exception& error) {
        HandleWindowException(error);
    } catch (...) {
        HandleWindowException(Exception(L"Unknown exception"));
    }
    // Unbinding comes after WndProc, so DoClose and OnClose still see Handle.
    if (msg == WM_DESTROY) {
        RemovePropW(window, dialogProperty);
        dialog->handle_ = nullptr;
    }
    return UINT_PTR(message.Result);
}

void TCommonDialog::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_NOTIFY:
        // CDN_INITDONE arrives as WM_NOTIFY once the explorer dialog has finished its setup; it
        // raises OnShow.
        if (reinterpret_cast<NMHDR*>(message.LParam)->code == CDN_INITDONE)
            DoShow();
        break;
    case WM_DESTROY:
        DoClose();
        break;
    default:
        break;
    }
}

void TCommonDialog::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCommonDialog::DoClose()
{
    if (OnClose)
        OnClose(this);
}

// ---- TOpenDialog / TSaveDialog ------------------------------------------------------------------

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner), files_(new TStringList) {}

TOpenDialog::~TOpenDialog() { delete files_; }

BOOL TOpenDialog::RunDialog(OPENFILENAMEW& request) { return GetOpenFileNameW(&request); }

BOOL TSaveDialog::RunDialog(OPENFILENAMEW& request) { return GetSaveFileNameW(&request); }

bool TOpenDialog::Execute(HWND parent)
{
    // The filter with its bars as the system's zeros, ended by two zeros.
    std::wstring filter = filter_.str();
    // For example "Text|*.txt" becomes "Text", zero, "*.txt", and the appended zeros end the list.
    for (wchar_t& c : filter)
        if (c == L'|')
            c = L'\0';
    filter.append(2, L'\0');
    const bool multi = options_.Contains(ofAllowMultiSelect);
    // A multiple selection needs room for a folder and many names; copy writes at most size - 1
    // characters, so the buffer keeps a final zero and an overlong initial name is cut.
    std::vector<wchar_t> file(multi ? 0x10000 : MAX_PATH * 4, L'\0');
    fileName_.str().copy(file.data(), file.size() - 1);

    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = parent ? parent : GetActiveWindow();
    // A null TemplateModule falls back to this program's instance.
    request.hInstance = TemplateModule() ? TemplateModule() : HInstance();
    request.lpstrFilter = filter_.IsEmpty() ? nullptr : filter.c_str();
    request.nFilterIndex = DWORD(filterIndex_);
    request.lpstrFile = file.data();
    request.nMaxFile = DWORD(file.size());
    request.lpstrInitialDir = initialDir_.IsEmpty() ? nullptr : initialDir_.c_str();
    request.lpstrTitle = title_.IsEmpty() ? nullptr : title_.c_str();
    request.lpstrDefExt = defaultExt_.IsEmpty() ? nullptr : defaultExt_.c_str();
    // OFN_ENABLEHOOK is always set, so DialogHook runs for every dialog.
    request.Flags = option_flags(options_) | OFN_EXPLORER | OFN_ENABLEHOOK;
    request.lpfnHook = &TCommonDialog::DialogHook;
    request.lCustData = LPARAM(this);
    if (!Template().IsEmpty()) {
        request.Flags |= OFN_ENABLETEMPLATE;
        request.lpTemplateName = Template().c_str();
    }

    // The window is gone once RunDialog returns. Files is cleared even on cancel, while FileName
    // keeps its earlier value.
    const bool chosen = RunDialog(request) != FALSE;
    handle_ = nullptr;
    files_->Clear();
    if (!chosen)
        return false;
    filterIndex_ = int(request.nFilterIndex);
    // Copies the state of the dialog's read-only box back into Options.
    if (options_.Contains(ofReadOnly) != ((request.Flags & OFN_READONLY) != 0))
        options_ = (request.Flags & OFN_READONLY) ? options_ + TOpenOptions{ofReadOnly} : options_ - TOpenOptions{ofReadOnly};
    // Several files come as the folder and then the names, each ended by a zero.
    const wchar_t* part = file.data();
    // With one name chosen, even in multi mode, the buffer holds a full path followed by an empty
    // string, so *part is zero and the else branch runs. "C:\dir", "a.txt", "b.txt" gives
    // C:\dir\a.txt and C:\dir\b.txt.
    const std::wstring first = part;
    part += first.size() + 1;
    if (multi && *part) {
        std::wstring folder = first;
        // A root folder such as "C:\" already ends with a backslash.
        if (!folder.empty() && folder.back() != L'\\')
            folder += L'\\';
        for (; *part; part += wcslen(part) + 1)
            files_->Add(UnicodeString(folder + part));
        // FileName becomes the first of the listed files.
        fileName_ = files_->Strings(0);
    } else {
        fileName_ = UnicodeString(first);
        files_->Add(fileName_);
    }
    return true;
}

} // namespace vcl
