/*
 * Shows the system save dialog with an extra check box and keeps openAfterSave_ in step with it.
 * The box's text and state are set each time the dialog is shown, and read back on every
 * WM_COMMAND.
 */
#include "vx_save_dialog.h"

#include "vcl/Controls.h"
#include "vx_texts.h"

using namespace vcl;

VX_save_dialog::VX_save_dialog(TComponent* owner) : TSaveDialog(owner)
{
    SetTemplate(L"VX_SAVE_DIALOG");
    SetOptions(Options() + TOpenOptions{ofOverwritePrompt});
}

void VX_save_dialog::WndProc(TMessage& message)
{
    TSaveDialog::WndProc(message);
    if (message.Msg == WM_SHOWWINDOW && message.WParam) {
        const wchar_t* text = GetLocalizationText(TextId::open_open_in_default_app);
        // A missing translation leaves the box without text.
        SetDlgItemTextW(Handle(), open_after_save_box, text ? text : L"");
        CheckDlgButton(Handle(), open_after_save_box, openAfterSave_ ? BST_CHECKED : BST_UNCHECKED);
    }
    if (message.Msg == WM_COMMAND)
        openAfterSave_ = IsDlgButtonChecked(Handle(), open_after_save_box) == BST_CHECKED;
}
