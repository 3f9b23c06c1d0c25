// Forms made with the create-new constructor: built in code, with the form defaults, owned and
// freed like any component.
#include "ui_test_support.h"

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

using namespace vcl;

namespace {

// A dialog base with both constructors, as the library's dialogs have them.
class TCodeBuiltDialog : public TForm {
public:
    // Both constructors run build, so a dialog made either way has the same single OK button. The
    // int overload goes through TForm's create-new constructor, and its value is never used.
    explicit TCodeBuiltDialog(TComponent* owner) : TForm(owner) { build(); }
    TCodeBuiltDialog(TComponent* owner, int dummy) : TForm(owner, dummy) { build(); }
    TButton* ok = nullptr;

private:
    void build()
    {
        SetCaption(L"Built in code");
        ok = New<TButton>(this);
        ok->SetParent(this);
        ok->SetBounds(10, 10, 75, 25);
        // With mrOk as its modal result, a click on ok ends ShowModal with mrOk.
        ok->SetModalResult(mrOk);
    }
};

} // namespace

TEST_CASE("TForm::CreateNew makes an empty form with the form defaults, freed by its owner")
{
    TComponent* owner = New<TComponent>(nullptr);
    TForm* form = TForm::CreateNew(owner);
    CHECK(form->Owner() == owner);
    // The new form enters its owner's component list, so freeing the owner must free it too, as
    // OnDestroy shows below.
    CHECK(owner->ComponentCount() == 1);
    CHECK(form->ControlCount() == 0);
    CHECK(form->ComponentCount() == 0);
    CHECK_FALSE(form->Visible());
    CHECK(form->Color() == clBtnFace);
    CHECK(form->BorderStyle() == bsSizeable);

    form->SetCaption(L"New");
    form->Show();
    // Show gives the form a window, whose caption is then read back through Windows to check that
    // SetCaption reached it.
    CHECK(IsWindowVisible(form->Handle()));
    wchar_t caption[16] = {};
    GetWindowTextW(form->Handle(), caption, 16);
    CHECK(UnicodeString(caption) == L"New");

    bool destroyed = false;
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    owner->Free();
    CHECK(destroyed);
}

TEST_CASE("a dialog class built in code runs with the create-new constructor as with the other one")
{
    for (bool createNew : {true, false}) {
        CAPTURE(createNew);
        // createNew picks the two-argument constructor; the 0 only selects it.
        TCodeBuiltDialog* dialog = createNew ? New<TCodeBuiltDialog>(nullptr, 0) : New<TCodeBuiltDialog>(nullptr);
        CHECK(dialog->ControlCount() == 1);
        // Posted rather than sent, so the click arrives through ShowModal's message loop once the
        // form is up.
        dialog->OnShow = [&](TObject*) { PostMessageW(dialog->ok->Handle(), BM_CLICK, 0, 0); };
        ui_test::ModalWatchdog watchdog(dialog, 5000);
        CHECK(dialog->ShowModal() == mrOk);
        // The check that the watchdog did not fire confirms that the posted click, not the 5000 ms
        // limit, ended the modal loop.
        CHECK_FALSE(watchdog.fired());
        dialog->Free();
    }
}
