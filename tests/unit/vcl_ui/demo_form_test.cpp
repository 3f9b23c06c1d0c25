// A demonstration form with each control of the stand-in, saved as a picture into the build
// tree (beside the test program, under "screenshots") for a person to look at.
#include "ui_robot.h"
#include "ui_test_support.h"

#include "vcl/Buttons.h"
#include "vcl/ComCtrlsDateTimePicker.h"
#include "vcl/ComCtrlsListView.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ExtCtrlsImage.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <fstream>

using namespace vcl;

namespace {

// Creates a control of type T owned by `owner` but placed on `parent`, so radio buttons sit inside
// the group box and are still freed with the form. The caption is set only when one is given;
// controls such as the memo or list keep their default.
template <typename T> T* add(TWinControl* parent, TComponent* owner, int left, int top, int width, int height,
                             const wchar_t* caption = nullptr)
{
    T* control = New<T>(owner);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    if (caption)
        control->SetCaption(caption);
    return control;
}

// Takes the test program's full path, cuts it after the last backslash and adds "screenshots". The
// folder is created if needed; if it already exists the create call fails and its result is
// ignored. The trailing backslash lets a file name be appended directly.
std::wstring screenshot_folder()
{
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder = exe;
    folder.resize(folder.find_last_of(L'\\') + 1);
    folder += L"screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\";
}

} // namespace

// Builds a dialog-style form holding one of each kind of control, shows it, then saves a capture
// of the window as a PNG beside the test program.
TEST_CASE("a demonstration form with each control is saved as a picture")
{
    TForm* form = New<TForm>(nullptr);
    form->SetCaption(L"Controls");
    form->SetBorderStyle(bsDialog);
    form->SetBounds(40, 40, 560, 520);
    form->SetColor(clBtnFace);

    add<TLabel>(form, form, 12, 12, 100, 17, L"&Name:");
    add<TEdit>(form, form, 80, 10, 160, 21, L"Edit text");
    auto* memo = add<TMemo>(form, form, 12, 40, 228, 70);
    memo->Lines()->Add(L"Memo, first line");
    memo->Lines()->Add(L"second line");
    auto* check = add<TCheckBox>(form, form, 12, 120, 110, 17, L"Check box");
    check->SetChecked(true);
    auto* group = add<TGroupBox>(form, form, 12, 145, 228, 70, L"Group box");
    // The group box is the parent, so these coordinates are relative to it; the form remains the
    // owner.
    auto* radio = add<TRadioButton>(group, form, 10, 20, 100, 17, L"Radio one");
    add<TRadioButton>(group, form, 10, 42, 100, 17, L"Radio two");
    // Checked only after both radio buttons exist inside the group.
    radio->SetChecked(true);
    auto* list = add<TListBox>(form, form, 260, 10, 130, 100);
    for (const wchar_t* item : {L"List item 1", L"List item 2", L"List item 3"})
        list->Items()->Add(item);
    list->SetItemIndex(1);
    auto* combo = add<TComboBox>(form, form, 260, 120, 130, 21);
    combo->Items()->Add(L"Combo box");
    combo->SetItemIndex(0);
    // An empty caption is still set, because only a null caption is skipped, so the panel shows no
    // text.
    auto* panel = add<TPanel>(form, form, 260, 150, 270, 65, L"");
    auto* speed = add<TSpeedButton>(panel, form, 8, 8, 90, 26, L"Speed");
    // 16 x 16 glyph: a fuchsia field with a green ellipse in the middle.
    TBitmap glyph(16, 16);
    glyph.Canvas()->Brush()->SetColor(clFuchsia);
    glyph.Canvas()->FillRect(TRect(0, 0, 16, 16));
    glyph.Canvas()->Brush()->SetColor(clGreen);
    glyph.Canvas()->Ellipse(2, 2, 14, 14);
    speed->SetGlyph(&glyph);
    auto* flat = add<TSpeedButton>(panel, form, 104, 8, 60, 26, L"Flat");
    flat->SetFlat(true);
    auto* image = add<TImage>(panel, form, 180, 8, 48, 48);
    TBitmap picture(48, 48);
    picture.Canvas()->Brush()->SetColor(clNavy);
    picture.Canvas()->FillRect(TRect(0, 0, 48, 48));
    picture.Canvas()->Brush()->SetColor(clYellow);
    picture.Canvas()->Ellipse(8, 8, 40, 40);
    image->Picture()->SetGraphic(&picture);
    add<TPanel>(form, form, 12, 230, 518, 60, L"Panel with a caption");
    // Report view with row selection; the first column is 120 wide and the second sizes itself
    // automatically.
    auto* view = add<TListView>(form, form, 12, 300, 300, 140);
    view->SetViewStyle(vsReport);
    view->SetRowSelect(true);
    view->Columns()->Add()->SetCaption(L"List view");
    view->Columns()->Items(0)->SetWidth(120);
    view->Columns()->Add()->SetCaption(L"Column");
    view->Columns()->Items(1)->SetAutoSize(true);
    for (const wchar_t* caption : {L"Report item 1", L"Report item 2"}) {
        TListItem* item = view->Items()->Add();
        item->SetCaption(caption);
        item->SubItems()->Add(L"sub-item");
    }
    auto* picker = add<TDateTimePicker>(form, form, 330, 300, 200, 21);
    picker->SetDateTime(EncodeDate(2026, 12, 12));
    auto* ok = add<TButton>(form, form, 360, 450, 80, 25, L"OK");
    ok->SetDefault(true);
    add<TButton>(form, form, 450, 450, 80, 25, L"Cancel");

    form->Show();
    // Gives the shown form 300 ms of message handling so the controls paint before the capture.
    ui_test::pump_for(300);
    const std::wstring path = screenshot_folder() + L"demo_form.png";
    // Removes any file from an earlier run, so the check below reads this run's file.
    DeleteFileW(path.c_str());
    // Stops the test if the capture could not be saved, since there would be no file to read.
    REQUIRE(ui_robot::save_screenshot(form->Handle(), path));
    std::ifstream file(path.c_str(), std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // The first eight bytes must match the standard PNG file signature.
    CHECK(std::string(signature, 8) == "\x89PNG\r\n\x1a\n");
    MESSAGE("demonstration form saved as " << ui_robot::utf8(path));
    // Freeing the form also frees the controls it owns.
    form->Free();
}
