// The script runner's hand for dialogs: a thread that watches for new visible top-level windows
// of the host's user-interface thread (message boxes and the plug-in's modal forms; the progress
// windows run on threads of their own and are left alone), writes what each one shows to
// standard output and answers it with the next queued answer, pressing the button of that
// caption. A dialog with no answer queued, or without the button asked for, is reported as a
// script error and closed, so that a script never waits on a window nobody answers.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <windows.h>

// Splits an answer "<button> down <n>" into its button and n; an answer without " down " is all
// button, with n = 0.
std::wstring answer_button(const std::wstring& answer, int& rows_down);

class DialogWatcher {
public:
    // Starts watching the windows of `ui_thread`, other than `main_window`.
    DialogWatcher(DWORD ui_thread, HWND main_window);
    ~DialogWatcher();
    DialogWatcher(const DialogWatcher&) = delete;
    DialogWatcher& operator=(const DialogWatcher&) = delete;

    // The next dialog gets its button of this caption ("&" and case ignored) pressed; "#N" names
    // its N-th push button instead. "<button> down <n>" first moves the dialog's grid n rows down.
    void queue_answer(const std::wstring& caption);
    // Answers queued and not used yet.
    size_t unused_answers();
    // Dialogs that had no answer or not the button asked for.
    int failures() const { return failures_; }
    // From now on each dialog is also saved as a picture in this folder before it is answered.
    void save_pictures_in(const std::wstring& folder);

private:
    void run();
    void handle(HWND dialog);
    // True when the window has closed or hidden within the bound (it is then forgotten).
    bool wait_until_gone(HWND dialog);

    DWORD ui_thread_;
    HWND main_window_;
    std::mutex mutex_;
    std::deque<std::wstring> answers_;
    std::wstring picture_folder_;
    int pictures_ = 0;
    std::set<HWND> seen_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int> failures_{0};
    std::thread thread_;
};
