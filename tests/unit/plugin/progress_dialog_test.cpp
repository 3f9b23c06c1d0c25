/*
 * Drives the progress window through the calls a transfer makes: ShowProgress, then UpdateProgress
 * and UpdateTotalSize, then SetCompleted or SetError, checking its controls, its trace lines and
 * the cancel flag. Each case builds a fresh window through make_window from a set of texts and
 * frees it through FormRelease; the LogFolder collects traces so lines can be looked up with
 * lines_with. Button presses go through the real system message path and the message loop is
 * pumped, so state that changes only inside handlers is visible. Cancelled and Ended are read
 * after each step.
 */
#include "progress_dialog.h"
#include "progress_test_support.h"

#include <doctest/doctest.h>

#include <climits>
#include <commctrl.h>
#include <memory>
#include <string>

using namespace vcl;
using progress_test::LogFolder;

namespace {

// The constructor texts; single fields are changed to see which captions follow them.
struct Texts {
    UnicodeString title = L"Transfer pliku";
    UnicodeString preparing = L"Przygotowywanie...";
    UnicodeString cancel = L"Anuluj";
    UnicodeString close = L"Zamknij";
    UnicodeString completed = L"Zako\u0144czono";
    UnicodeString error = L"B\u0142\u0105d";
    UnicodeString cancelling = L"Anulowanie...";
};

// Forms are released with Free rather than delete, so the unique_ptr uses this deleter.
struct FormRelease {
    void operator()(TformProgressDialog* form) const { form->Free(); }
};
using Window = std::unique_ptr<TformProgressDialog, FormRelease>;

// Both leading pointers are null; the seven texts go in the order title, preparing, cancel, close,
// completed, error, cancelling.
Window make_window(const Texts& t = Texts())
{
    return Window(New<TformProgressDialog>(nullptr, nullptr, t.title, t.preparing, t.cancel, t.close, t.completed,
                                           t.error, t.cancelling));
}

// Reads the native window style, so it checks the bar control itself and not only the wrapper's
// Style property.
bool marquee_style(TformProgressDialog& form)
{
    return (GetWindowLongPtrW(form.progressBar->Handle(), GWL_STYLE) & PBS_MARQUEE) != 0;
}

// A click as the user makes it: the system button tells its parent, which hands it back to the control.
void click(TButton* button)
{
    // BM_CLICK goes to the button window; ProcessMessages then delivers the resulting
    // notifications so the handler has run on return.
    SendMessageW(button->Handle(), BM_CLICK, 0, 0);
    Application->ProcessMessages();
}

// CAPTURE shows narrow text, so captions are converted to UTF-8 first.
std::string utf8(const UnicodeString& text) { return std::string(UTF8String(text).c_str()); }

} // namespace

TEST_CASE("the progress window is laid out as its form and its constructor say")
{
    LogFolder folder(L"progress-window");
    Window form = make_window();
    CHECK(form->Name() == L"formProgressDialog");
    CHECK(form->Caption() == L"Transfer pliku");
    CHECK(form->Width() == 400);
    CHECK(form->Height() == 200);
    CHECK(form->BorderStyle() == bsDialog);
    CHECK(form->BorderIcons() == TBorderIcons{biSystemMenu});
    CHECK(form->Position() == poScreenCenter);
    CHECK(form->Font()->Name() == L"Tahoma");
    CHECK(form->Font()->Height() == -11);
    CHECK_FALSE(form->Visible());

    TPanel* panel = form->panelMain;
    // The panel is inset by 8 pixels on every side and anchored on all four, so it grows with the
    // form.
    CHECK(panel->BoundsRect() == TRect(8, 8, form->ClientWidth() - 8, form->ClientHeight() - 8));
    CHECK(panel->BevelOuter() == bvNone);
    CHECK(panel->Anchors() == TAnchors{akLeft, akTop, akRight, akBottom});
    // Width left for controls inside the panel's 8-pixel margins.
    const int inner = panel->Width() - 16;

    CHECK(form->labelOperation->Parent() == panel);
    CHECK(form->labelOperation->Left() == 8);
    CHECK(form->labelOperation->Top() == 8);
    CHECK(form->labelOperation->Caption() == L"Przygotowywanie...");
    CHECK(form->labelFileName->Top() == 28);
    CHECK(form->labelFileName->Caption().IsEmpty());
    CHECK(form->labelFileName->Font()->Style() == TFontStyles{fsBold});
    CHECK(form->labelProgress->Top() == 88);
    // Before any ShowProgress the label joins 0% with the preparing text.
    CHECK(form->labelProgress->Caption() == L"0% - Przygotowywanie...");

    TProgressBar* bar = form->progressBar;
    CHECK(bar->BoundsRect() == TRect(8, 60, 8 + inner, 80));
    CHECK(bar->Min() == 0);
    CHECK(bar->Max() == 100);
    CHECK(bar->Position() == 0);
    CHECK(bar->Style() == pbstNormal);

    TButton* button = form->buttonCancel;
    // The 75-pixel button is centred horizontally, 40 to 15 pixels above the panel's bottom, and
    // anchored only at the bottom.
    CHECK(button->BoundsRect() == TRect((panel->Width() - 75) / 2, panel->Height() - 40, (panel->Width() - 75) / 2 + 75,
                                        panel->Height() - 15));
    CHECK(button->Caption() == L"Anuluj");
    CHECK(button->Anchors() == TAnchors{akBottom});
    // The refresh timer ticks every 100 ms but stays off until a transfer is shown.
    CHECK(form->timerUpdate->Interval() == 100);
    CHECK_FALSE(form->timerUpdate->Enabled());
    CHECK_FALSE(form->Cancelled());
}

TEST_CASE("ShowProgress shows the operation whole, the file name's last part and the bar at 0")
{
    LogFolder folder(L"progress-window");
    struct Case {
        const wchar_t* fileName;
        const wchar_t* shown;
    };
    // Only the part after the last backslash or drive colon is shown: "D:model.ifc" shows
    // "model.ifc"; a name with neither, or an empty one, is shown as is.
    for (const Case c : {Case{L"C:\\Users\\jan\\AppData\\Local\\Temp\\budynek A.ifc", L"budynek A.ifc"},
                         Case{L"D:model.ifc", L"model.ifc"}, Case{L"\u0141adowanie plik\u00F3w", L"\u0141adowanie plik\u00F3w"},
                         Case{L"", L""}}) {
        Window form = make_window();
        // The operation text keeps its backslash: only the file name is shortened.
        form->ShowProgress(L"Pobieranie: etap 1\\2", c.fileName, 0);
        CHECK(form->labelOperation->Caption() == L"Pobieranie: etap 1\\2");
        CHECK(form->labelFileName->Caption() == c.shown);
        // Once shown, the label drops the 0% part and keeps only the preparing text.
        CHECK(form->labelProgress->Caption() == L"Przygotowywanie...");
        CHECK(form->progressBar->Position() == 0);
        CHECK(form->timerUpdate->Enabled());
        CHECK(form->Showing());
        // Centred on the screen.
        CHECK(form->Left() == (Screen->Width() - form->Width()) / 2);
        CHECK(form->Top() == (Screen->Height() - form->Height()) / 2);
    }
    const auto traces = folder.lines_with("[DEBUG][Progress] ShowProgress called - operation: ");
    REQUIRE(traces.size() == 4);
    // substr(15) drops the 15-character timestamp and its space; index 1 is the "D:model.ifc"
    // case, traced with the full name although only part of it is shown.
    CHECK(traces[1].substr(15) ==
          "[DEBUG][Progress] ShowProgress called - operation: Pobieranie: etap 1\\2, fileName: D:model.ifc, totalSize: 0");
}

TEST_CASE("UpdateProgress puts the bar at the percentage of the total, truncated and at most 100")
{
    LogFolder folder(L"progress-window");
    struct Case {
        long long total;
        long long current;
        int percent;
    };
    // The position is the truncated share of the total, capped at 100: 1 of 3 gives 33, 2 of 3
    // gives 66, 150 of 100 gives 100, and even LLONG_MAX of 1 lands on 100.
    const Case cases[] = {
        {200, 50, 25},
        {3, 1, 33},                                    // 33.3 truncated
        {3, 2, 66},                                    // 66.6 truncated, not rounded
        {1000, 999, 99},
        {200, 0, 0},
        {100, 150, 100},                               // more than the total
        {5'000'000'000LL, 2'500'000'000LL, 50},        // sizes beyond 32 bits
        {1, LLONG_MAX, 100},                           // no overflow on the way to 100
    };
    for (const Case& c : cases) {
        CAPTURE(c.total);
        CAPTURE(c.current);
        Window form = make_window();
        form->ShowProgress(L"op", L"f.ifc", c.total);
        form->UpdateProgress(c.current);
        CHECK(form->progressBar->Position() == c.percent);
        CHECK(form->progressBar->Style() == pbstNormal);
        // With a known total the label is emptied.
        CHECK(form->labelProgress->Caption().IsEmpty());
    }
    const auto percent = folder.lines_with("[DEBUG][Progress] Percentage calculated: ");
    // One percentage trace per case, in case order.
    REQUIRE(percent.size() == std::size(cases));
    CHECK(percent[0].substr(15) == "[DEBUG][Progress] Percentage calculated: 25%");
    const auto update = folder.lines_with("[DEBUG][Progress] UpdateProgress called - ");
    REQUIRE(update.size() == std::size(cases));
    // Index 6 is the case beyond 32 bits; both sizes are traced in full.
    CHECK(update[6].substr(15) ==
          "[DEBUG][Progress] UpdateProgress called - currentSize: 2500000000, totalSize: 5000000000");
}

TEST_CASE("without a total the bar runs as a marquee until a total arrives")
{
    LogFolder folder(L"progress-window");
    // Zero and negative totals both mean no total is known.
    for (const long long noTotal : {0LL, -1LL}) {
        CAPTURE(noTotal);
        Window form = make_window();
        form->ShowProgress(L"op", L"f.ifc", noTotal);
        // A size without a total leaves the bar in marquee mode.
        form->UpdateProgress(1234);
        CHECK(form->progressBar->Style() == pbstMarquee);
        CHECK(marquee_style(*form));
        CHECK(form->labelProgress->Caption().IsEmpty());
        progress_test::pump_for(100); // the running bar keeps the window answering
        form->UpdateTotalSize(4936);
        CHECK(form->progressBar->Style() == pbstNormal);
        CHECK_FALSE(marquee_style(*form));
        // The last size is kept: 1234 of 4936 gives exactly 25% once the total arrives.
        CHECK(form->progressBar->Position() == 25);
    }
    // Each loop pass traces the new total once.
    CHECK(folder.lines_with("UpdateTotalSize called - new totalSize: 4936").size() == 2);
}

TEST_CASE("the end of a transfer: completed or failed, the button now closes")
{
    LogFolder folder(L"progress-window");
    SUBCASE("completed")
    {
        Window form = make_window();
        form->ShowProgress(L"op", L"f.ifc", 0);
        form->UpdateProgress(10);
        // Completion moves the bar to 100 and back to normal style, even from marquee.
        form->SetCompleted();
        CHECK(form->progressBar->Position() == 100);
        CHECK(form->progressBar->Style() == pbstNormal);
        CHECK_FALSE(marquee_style(*form));
        CHECK(form->labelProgress->Caption() == L"Zako\u0144czono");
        CHECK(form->buttonCancel->Caption() == L"Zamknij");
        CHECK_FALSE(form->timerUpdate->Enabled());
        CHECK(form->Ended());
    }
    SUBCASE("failed: the bar stays where it was")
    {
        Window form = make_window();
        form->ShowProgress(L"op", L"f.ifc", 200);
        form->UpdateProgress(50);
        form->SetError(L"brak po\u0142\u0105czenia");
        // The bar keeps the 25% from 50 of 200.
        CHECK(form->progressBar->Position() == 25);
        // The error label joins the error text, a colon and the message.
        CHECK(form->labelProgress->Caption() == L"B\u0142\u0105d: brak po\u0142\u0105czenia");
        CHECK(form->buttonCancel->Caption() == L"Zamknij");
        CHECK_FALSE(form->timerUpdate->Enabled());
        CHECK(form->Ended());
        CHECK_FALSE(form->Cancelled());
    }
}

TEST_CASE("Cancel sets the flag while the transfer runs, whatever the button texts; then the button closes")
{
    LogFolder folder(L"progress-window");
    // Equal or missing Cancel and Close texts once made a Cancel press look like a Close: the
    // window hid and the transfer never heard of the cancel.
    struct Case {
        const wchar_t* cancel;
        const wchar_t* close;
    };
    // Identical and empty captions are included: a Cancel press must still be told apart from a
    // Close.
    for (const Case c : {Case{L"Anuluj", L"Zamknij"}, Case{L"OK", L"OK"}, Case{L"", L""}}) {
        CAPTURE(utf8(c.cancel));
        Texts texts;
        texts.cancel = c.cancel;
        texts.close = c.close;
        Window form = make_window(texts);
        form->ShowProgress(L"op", L"f.ifc", 0);
        click(form->buttonCancel);
        // While the transfer runs the press only sets the flag: the window stays, the button is
        // disabled against a second press and the label shows the cancelling text.
        CHECK(form->Cancelled());
        CHECK(form->Showing());
        CHECK_FALSE(IsWindowEnabled(form->buttonCancel->Handle()));
        CHECK(form->labelProgress->Caption() == L"Anulowanie...");

        // Ending with an error gives the button the close text and enables it again.
        form->SetError(L"Anulowanie...");
        CHECK(form->labelProgress->Caption() == L"B\u0142\u0105d: Anulowanie...");
        CHECK(form->buttonCancel->Caption() == c.close);
        CHECK(IsWindowEnabled(form->buttonCancel->Handle()));
        click(form->buttonCancel);
        // The second press hides the window; the pump waits up to 2000 ms for that, and the flag
        // set earlier stays set.
        CHECK(progress_test::pump_until([&] { return !form->Showing(); }, 2000));
        CHECK(form->Cancelled());
    }
}

TEST_CASE("Close after a completed transfer hides the window without a cancel")
{
    LogFolder folder(L"progress-window");
    Window form = make_window();
    form->ShowProgress(L"op", L"f.ifc", 0);
    form->SetCompleted();
    click(form->buttonCancel);
    CHECK(progress_test::pump_until([&] { return !form->Showing(); }, 2000));
    // After completion the same button closes the window without setting the cancel flag.
    CHECK_FALSE(form->Cancelled());
}

TEST_CASE("the close box hides the window during a transfer without setting the cancel flag")
{
    LogFolder folder(L"progress-window");
    Window form = make_window();
    form->ShowProgress(L"op", L"f.ifc", 0);
    // Posted rather than sent, so the close arrives through the message loop as a click on the
    // close box would.
    PostMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    CHECK(progress_test::pump_until([&] { return !form->Showing(); }, 2000));
    CHECK_FALSE(form->Visible());
    CHECK_FALSE(form->Cancelled());
    CHECK_FALSE(form->timerUpdate->Enabled());
    // Closing hides the form; its window handle still exists.
    CHECK(form->HandleAllocated()); // hidden, not freed
}

TEST_CASE("pictures of the window running and completed are saved beside the tests")
{
    LogFolder folder(L"progress-window");
    Window form = make_window();
    form->ShowProgress(L"Pobieranie pliku", L"C:\\Temp\\budynek A.ifc", 0);
    // The total arrives after the window is shown, so 420 of 1000 puts the bar at 42%.
    form->UpdateTotalSize(1000);
    form->UpdateProgress(420);
    // Pumping for 300 ms lets the window repaint before it is captured.
    progress_test::pump_for(300);
    CHECK(progress_test::save_window_picture(form->Handle(), L"progress_window_running.bmp") > 4);
    form->SetCompleted();
    progress_test::pump_for(300);
    CHECK(progress_test::save_window_picture(form->Handle(), L"progress_window_completed.bmp") > 4);
}
