// The progress window of a transfer: the operation, the file, a bar, a status line and one button
// that cancels while the transfer runs and closes the window once it has ended. It is created,
// driven and destroyed on a progress thread, which feeds it; it knows nothing of the transfer.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <cstdint>

class TformProgressDialog : public vcl::TForm {
public:
    using UnicodeString = vcl::UnicodeString;

    TformProgressDialog(vcl::TComponent* owner, void* hostHandle, const UnicodeString& title,
                        const UnicodeString& preparing, const UnicodeString& cancel, const UnicodeString& close,
                        const UnicodeString& completed, const UnicodeString& error, const UnicodeString& cancelling);

    // Shows the window for a new transfer: the bar at 0, the file name's last part, preparing.
    void ShowProgress(const UnicodeString& operation, const UnicodeString& fileName, std::int64_t totalSize);
    // The bar at the percentage of the total (truncated, at most 100), or running while there is
    // no total (0 or less).
    void UpdateProgress(std::int64_t currentSize);
    void UpdateTotalSize(std::int64_t totalSize);
    // The transfer has ended: the status line says how, and the button closes the window.
    void SetCompleted();
    void SetError(const UnicodeString& message);

    // Set when the user pressed Cancel while the transfer ran; the progress thread polls it.
    bool Cancelled() const { return cancelled_; }
    // Whether SetCompleted or SetError has ended the transfer shown.
    bool Ended() const { return ended_; }

    vcl::TPanel* panelMain = nullptr;
    vcl::TLabel* labelOperation = nullptr;
    vcl::TLabel* labelFileName = nullptr;
    vcl::TProgressBar* progressBar = nullptr;
    vcl::TLabel* labelProgress = nullptr;
    vcl::TButton* buttonCancel = nullptr;
    vcl::TTimer* timerUpdate = nullptr;

    void buttonCancelClick(vcl::TObject* sender);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
    void timerUpdateTimer(vcl::TObject* sender);

private:
    void ended();

    bool cancelled_ = false;
    bool ended_ = false;
    UnicodeString fileName_;
    UnicodeString operation_;
    std::int64_t totalSize_ = 0;
    std::int64_t currentSize_ = 0;
    void* hostHandle_ = nullptr; // kept, not used
    UnicodeString titleText_, preparingText_, cancelText_, closeText_, completedText_, errorText_,
        cancellingText_;
};
