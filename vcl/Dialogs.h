// Stand-in for the VCL's Dialogs unit: the system's open and save dialogs (comdlg32, explorer
// style). A hook always runs, so a dialog object sees its window's messages in WndProc; a
// Template (a dialog resource) adds controls below the system's own.
#pragma once

#include "vcl/Classes.h"

#include <windows.h>
#include <commdlg.h>

namespace vcl {

struct TMessage;

class TCommonDialog : public TComponent {
public:
    explicit TCommonDialog(TComponent* owner);

    // The dialog's own window while it is shown (the child dialog that the hook serves, which
    // holds the Template's controls); null otherwise.
    HWND Handle() const { return handle_; }
    // A dialog resource of TemplateModule (null: this program's module) shown in the dialog.
    const UnicodeString& Template() const { return template_; }
    void SetTemplate(const UnicodeString& name) { template_ = name; }
    HINSTANCE TemplateModule() const { return templateModule_; }
    void SetTemplateModule(HINSTANCE module) { templateModule_ = module; }

    // Shows the dialog modally for `parent` (null: the active window); true when the user chose.
    virtual bool Execute(HWND parent = nullptr) = 0;

    // Messages of the dialog's window, before the system's handling of it (Result 0 lets the
    // system go on). Overrides call this first and then act.
    virtual void WndProc(TMessage& message);

    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

protected:
    virtual void DoShow();
    virtual void DoClose();
    static UINT_PTR CALLBACK DialogHook(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);

    HWND handle_ = nullptr;

private:
    UnicodeString template_;
    HINSTANCE templateModule_ = nullptr;
};

enum TOpenOption : unsigned char { ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp,
                                   ofNoValidate, ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist,
                                   ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
                                   ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog,
                                   ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent,
                                   ofForceShowHidden };
using TOpenOptions = Set<TOpenOption>;

class TOpenDialog : public TCommonDialog {
public:
    explicit TOpenDialog(TComponent* owner);
    ~TOpenDialog() override;

    const UnicodeString& FileName() const { return fileName_; }
    void SetFileName(const UnicodeString& name) { fileName_ = name; }
    // With ofAllowMultiSelect: every chosen file (full paths); else FileName alone.
    TStrings* Files() { return files_; }
    // "Description|*.ext|Description|*.a;*.b" pairs.
    const UnicodeString& Filter() const { return filter_; }
    void SetFilter(const UnicodeString& filter) { filter_ = filter; }
    // 1-based; after Execute, the filter the user left chosen.
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }
    const UnicodeString& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const UnicodeString& ext) { defaultExt_ = ext; }
    const UnicodeString& InitialDir() const { return initialDir_; }
    void SetInitialDir(const UnicodeString& dir) { initialDir_ = dir; }
    const UnicodeString& Title() const { return title_; }
    void SetTitle(const UnicodeString& title) { title_ = title; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions options) { options_ = options; }

    bool Execute(HWND parent = nullptr) override;

protected:
    // GetOpenFileNameW here, GetSaveFileNameW for the save dialog.
    virtual BOOL RunDialog(OPENFILENAMEW& request);

private:
    UnicodeString fileName_;
    TStrings* files_;
    UnicodeString filter_;
    int filterIndex_ = 1;
    UnicodeString defaultExt_;
    UnicodeString initialDir_;
    UnicodeString title_;
    TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

protected:
    BOOL RunDialog(OPENFILENAMEW& request) override;
};

} // namespace vcl
