/*
 * Builds and drives the progress window. The constructor reads the form resource, wires its
 * handlers and lays out a panel holding two labels, a bar, a status label and one button.
 * ShowProgress resets the per-transfer state, UpdateProgress and UpdateTotalSize move the bar, and
 * SetCompleted or SetError finish through ended(). The cancelled_ and ended_ flags decide what the
 * single button does, and the caller reads them. Each update ends by pumping the message queue so
 * the window repaints while the caller keeps working.
 */
#include "progress_dialog.h"

#include "message_utils.h"

#include "vcl/SysUtils.h"

#include <algorithm>

using namespace vcl;

namespace {

// Every step is written to the debug output under the "Progress" tag, sizes included.
void trace(const UnicodeString& message) { MessageUtils::ShowDebugInfo(L"Progress", message); }

} // namespace

TformProgressDialog::TformProgressDialog(TComponent* owner, void* hostHandle, const UnicodeString& title,
                                         const UnicodeString& preparing, const UnicodeString& cancel,
                                         const UnicodeString& close, const UnicodeString& completed,
                                         const UnicodeString& error, const UnicodeString& cancelling)
    : TForm(owner), hostHandle_(hostHandle), titleText_(title), preparingText_(preparing), cancelText_(cancel),
      closeText_(close), completedText_(completed), errorText_(error), cancellingText_(cancelling)
{
    // The names tie the resource's events to these members; the button and timer made below get
    // their handlers again through lambdas.
    ReadFormResource(L"TFORMPROGRESSDIALOG",
                     {Handler("buttonCancelClick", this, &TformProgressDialog::buttonCancelClick),
                      Handler("FormClose", this, &TformProgressDialog::FormClose),
                      Handler("timerUpdateTimer", this, &TformProgressDialog::timerUpdateTimer)},
                     {});

    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poScreenCenter);
    SetWidth(400);
    SetHeight(200);
    SetCaption(titleText_);

    panelMain = New<TPanel>(this);
    panelMain->SetParent(this);
    // The panel fills the client area less 8 pixels on each side, and inner leaves another 8 on
    // either side within the panel for each child.
    panelMain->SetBounds(8, 8, ClientWidth() - 16, ClientHeight() - 16);
    panelMain->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    panelMain->SetBevelOuter(bvNone);
    const int inner = panelMain->Width() - 16;

    labelOperation = New<TLabel>(this);
    labelOperation->SetParent(panelMain);
    labelOperation->SetBounds(8, 8, inner, labelOperation->Height());
    labelOperation->SetCaption(preparingText_);
    labelOperation->SetAnchors(TAnchors{akLeft, akTop, akRight});

    labelFileName = New<TLabel>(this);
    labelFileName->SetParent(panelMain);
    labelFileName->SetBounds(8, 28, inner, labelFileName->Height());
    labelFileName->SetCaption(L"");
    labelFileName->SetAnchors(TAnchors{akLeft, akTop, akRight});
    labelFileName->Font()->SetStyle(TFontStyles{fsBold});

    progressBar = New<TProgressBar>(this);
    progressBar->SetParent(panelMain);
    progressBar->SetBounds(8, 60, inner, 20);
    progressBar->SetAnchors(TAnchors{akLeft, akTop, akRight});
    // The bar works in whole percent, the range UpdateProgress computes into.
    progressBar->SetRange(0, 100);
    progressBar->SetPosition(0);
    progressBar->SetStyle(pbstNormal);

    labelProgress = New<TLabel>(this);
    labelProgress->SetParent(panelMain);
    labelProgress->SetBounds(8, 88, inner, labelProgress->Height());
    labelProgress->SetCaption(L"0% - " + preparingText_);
    labelProgress->SetAnchors(TAnchors{akLeft, akTop, akRight});

    buttonCancel = New<TButton>(this);
    buttonCancel->SetParent(panelMain);
    // Centred across the panel and 40 pixels above its bottom; anchored only to the bottom edge.
    buttonCancel->SetBounds((panelMain->Width() - 75) / 2, panelMain->Height() - 40, 75, 25);
    buttonCancel->SetCaption(cancelText_);
    buttonCancel->SetAnchors(TAnchors{akBottom});
    buttonCancel->OnClick = [this](TObject* sender) { buttonCancelClick(sender); };

    timerUpdate = New<TTimer>(this);
    // Off until ShowProgress; each 100 ms tick only pumps messages so the window stays responsive
    // between updates.
    timerUpdate->SetEnabled(false);
    timerUpdate->SetInterval(100);
    timerUpdate->OnTimer = [this](TObject* sender) { timerUpdateTimer(sender); };
}

void TformProgressDialog::ShowProgress(const UnicodeString& operation, const UnicodeString& fileName,
                                       std::int64_t totalSize)
{
    // Every per-transfer field is reset, so the same window can show another transfer after
    // SetCompleted or SetError.
    operation_ = operation;
    fileName_ = fileName;
    totalSize_ = totalSize;
    currentSize_ = 0;
    cancelled_ = false;
    ended_ = false;
    trace(L"ShowProgress called - operation: " + operation + L", fileName: " + fileName +
          L", totalSize: " + IntToStr(totalSize));
    labelOperation->SetCaption(operation);
    // Only the last part of the path is shown; fileName_ keeps the full one.
    labelFileName->SetCaption(ExtractFileName(fileName));
    progressBar->SetPosition(0);
    labelProgress->SetCaption(preparingText_);
    buttonCancel->SetCaption(cancelText_);
    buttonCancel->SetEnabled(true);
    timerUpdate->SetEnabled(true);
    Show();
    Application->ProcessMessages();
}

void TformProgressDialog::UpdateProgress(std::int64_t currentSize)
{
    currentSize_ = currentSize;
    trace(L"UpdateProgress called - currentSize: " + IntToStr(currentSize) + L", totalSize: " + IntToStr(totalSize_));
    // A total of zero or less gives no percentage, so the bar runs in marquee style instead.
    if (totalSize_ <= 0) {
        progressBar->SetStyle(pbstMarquee);
        labelProgress->SetCaption(L"");
    } else {
        // Capped before the conversion, so that no size overflows the integer.
        const double exact = std::min(double(currentSize) * 100.0 / double(totalSize_), 100.0);
        const int percent = int(exact); // truncated towards zero
        // Example: 750 of 2000 gives 37.5, shown as 37; 2500 of 2000 is capped at 100.
        progressBar->SetPosition(percent);
        trace(L"Percentage calculated: " + IntToStr(percent) + L"%");
        labelProgress->SetCaption(L"");
    }
    Application->ProcessMessages();
}

void TformProgressDialog::UpdateTotalSize(std::int64_t totalSize)
{
    totalSize_ = totalSize;
    trace(L"UpdateTotalSize called - new totalSize: " + IntToStr(totalSize));
    // Once a total is known the bar leaves marquee style, then is redrawn from the last size
    // received.
    if (progressBar->Style() == pbstMarquee)
        progressBar->SetStyle(pbstNormal);
    UpdateProgress(currentSize_);
}

void TformProgressDialog::ended()
{
    ended_ = true;
    buttonCancel->SetCaption(closeText_);
    // A Cancel press disabled the button; it must work again now that it closes the window.
    buttonCancel->SetEnabled(true);
}

void TformProgressDialog::SetCompleted()
{
    // The timer stops, the window stays shown, and ended() turns the button into Close.
    timerUpdate->SetEnabled(false);
    progressBar->SetStyle(pbstNormal);
    progressBar->SetPosition(100);
    labelProgress->SetCaption(completedText_);
    ended();
    Application->ProcessMessages();
}

void TformProgressDialog::SetError(const UnicodeString& message)
{
    timerUpdate->SetEnabled(false);
    progressBar->SetStyle(pbstNormal);
    // The bar stays where it stopped; only the status line tells of the error.
    labelProgress->SetCaption(errorText_ + L": " + message);
    ended();
    Application->ProcessMessages();
}

void TformProgressDialog::buttonCancelClick(TObject*)
{
    // The window's own state tells Cancel from Close: comparing the caption with the close text
    // would take a Cancel for a Close when the two texts are equal (or both missing), and the
    // transfer would never hear of the cancel.
    if (ended_) {
        // Close runs FormClose, which hides the window rather than freeing it.
        Close();
    } else {
        // Only the flag is set: the transfer stops when its caller polls Cancelled(), and the
        // button stays disabled until ended() enables it again.
        cancelled_ = true;
        buttonCancel->SetEnabled(false);
        labelProgress->SetCaption(cancellingText_);
    }
    Application->ProcessMessages();
}

void TformProgressDialog::FormClose(TObject*, TCloseAction& action)
{
    timerUpdate->SetEnabled(false);
    // caHide only hides the form, so whoever created it still has to free it.
    action = caHide;
}

// Reads no progress; it only keeps messages flowing.
void TformProgressDialog::timerUpdateTimer(TObject*) { Application->ProcessMessages(); }
