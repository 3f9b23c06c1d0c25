// The script runner's hand for progress windows: the visible top-level windows of the host's
// process that threads other than the user-interface thread show (the plug-in's transfer windows,
// which the dialog watcher leaves alone). Each one is numbered in the order it appears and written
// to standard output, when it has settled and again whenever what it shows changes, as
//   progress <n>: caption="..." label="..." ... button="..." [enabled=false]
// and "progress <n> closed" once it has gone (a window that goes before it settles, or changes
// between two readings and goes, is first written with what it showed last). A queued press is given to the next such window
// that shows an enabled button of its caption (and the text asked for, when one is): the line
// then ends with answer="<caption>" and the button is pressed as a click would. A queued close
// closes the next such window (showing the text, when one is asked for) with the close box of its
// title bar, the line ending with answer="close box".
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <windows.h>

class ProgressWatcher {
public:
    explicit ProgressWatcher(DWORD ui_thread);
    ~ProgressWatcher();
    ProgressWatcher(const ProgressWatcher&) = delete;
    ProgressWatcher& operator=(const ProgressWatcher&) = delete;

    // The next progress window with an enabled button of this caption ("&" and case ignored)
    // gets it pressed; with `shown` not empty, only a window one of whose texts contains it.
    void queue_press(const std::wstring& caption, const std::wstring& shown);
    // The next progress window (with `shown`, as above) is closed by its title bar's close box.
    void queue_close(const std::wstring& shown);
    // Presses and closes queued and not given yet.
    size_t unused_presses();

private:
    struct Press {
        std::wstring caption; // empty: the close box
        std::wstring shown;
    };
    struct Window {
        int number = 0;
        ULONGLONG appeared = 0;
        ULONGLONG pressed = 0;
        std::string reported; // the last line written
        std::string latest;   // what it showed when last read, settled or not
    };

    void run();
    void look_at(HWND window, Window& seen);

    DWORD ui_thread_;
    std::mutex mutex_;
    std::deque<Press> presses_;
    std::map<HWND, Window> windows_;
    int count_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
