#include "progress_watcher.h"

#include "painted_text.h"
#include "text_encoding.h"
#include "window_query.h"

#include <cstdio>
#include <cwctype>
#include <vector>

namespace {

// The windows change state at most every tenth of a second; reading them repaints their texts.
constexpr DWORD pollMilliseconds = 100;
// A new window is read once it has had time to fill its texts.
constexpr ULONGLONG settleMilliseconds = 150;
// A pressed window is not given a second press before it has had time to take the first.
constexpr ULONGLONG afterPressMilliseconds = 400;
// Bound on every question to a window's thread.
constexpr unsigned answerMilliseconds = 1000;

std::wstring window_text(HWND window) { return ::window_text(window, answerMilliseconds); }

struct Search {
    DWORD process;
    DWORD ui_thread;
    std::vector<HWND> found;
};

// Enumeration callbacks are standard-call functions (the 32-bit build): no lambdas.
BOOL CALLBACK add_progress_window(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    const std::wstring name = class_of(window);
    if (process == search->process && thread != search->ui_thread && IsWindowVisible(window) &&
        !(GetWindowLongW(window, GWL_STYLE) & WS_CHILD) && name != L"#32768" && name != L"tooltips_class32")
        search->found.push_back(window);
    return TRUE;
}

BOOL CALLBACK add_button(HWND child, LPARAM list)
{
    if (is_push_button(child))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

struct Shown {
    std::wstring caption;
    std::vector<std::wstring> labels;
    std::vector<HWND> buttons;
    std::vector<std::wstring> button_captions;

    std::string describe() const
    {
        std::string line = "caption=" + quoted_utf8(caption);
        for (const auto& label : labels)
            line += " label=" + quoted_utf8(label);
        for (size_t i = 0; i < buttons.size(); ++i)
            line += " button=" + quoted_utf8(button_captions[i]) + (IsWindowEnabled(buttons[i]) ? "" : " enabled=false");
        return line;
    }

    bool shows(const std::wstring& text) const
    {
        if (caption.find(text) != std::wstring::npos)
            return true;
        for (const auto& label : labels)
            if (label.find(text) != std::wstring::npos)
                return true;
        return false;
    }

    HWND enabled_button(const std::wstring& wanted) const
    {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (IsWindowEnabled(buttons[i]) && plain_caption(button_captions[i]) == plain_caption(wanted))
                return buttons[i];
        return nullptr;
    }
};

Shown read(HWND window)
{
    Shown shown;
    shown.caption = window_text(window);
    shown.labels = painted_texts(window, answerMilliseconds);
    EnumChildWindows(window, add_button, reinterpret_cast<LPARAM>(&shown.buttons));
    for (HWND button : shown.buttons)
        shown.button_captions.push_back(window_text(button));
    return shown;
}

} // namespace

ProgressWatcher::ProgressWatcher(DWORD ui_thread) : ui_thread_(ui_thread)
{
    thread_ = std::thread([this] { run(); });
}

ProgressWatcher::~ProgressWatcher()
{
    // The watcher asks only windows of other threads than this one: it ends without help.
    stop_ = true;
    thread_.join();
}

void ProgressWatcher::queue_press(const std::wstring& caption, const std::wstring& shown)
{
    std::lock_guard<std::mutex> lock(mutex_);
    presses_.push_back({caption, shown});
}

void ProgressWatcher::queue_close(const std::wstring& shown)
{
    std::lock_guard<std::mutex> lock(mutex_);
    presses_.push_back({L"", shown});
}

size_t ProgressWatcher::unused_presses()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return presses_.size();
}

void ProgressWatcher::run()
{
    while (!stop_) {
        Search search{GetCurrentProcessId(), ui_thread_, {}};
        EnumWindows(add_progress_window, reinterpret_cast<LPARAM>(&search));
        // A window that has gone or hidden is reported once and forgotten, so that a handle the
        // system hands out again counts as a new window.
        for (auto it = windows_.begin(); it != windows_.end();) {
            bool still = false;
            for (HWND window : search.found)
                still = still || window == it->first;
            if (still) {
                ++it;
                continue;
            }
            // A window that closed before it settled, or changed since its last line, is still
            // described with what it showed last: a short-lived window keeps its number and its line.
            const Window& gone = it->second;
            if (!gone.latest.empty() && gone.latest != gone.reported)
                say("progress " + std::to_string(gone.number) + ": " + gone.latest);
            if (!gone.latest.empty())
                say("progress " + std::to_string(gone.number) + " closed");
            it = windows_.erase(it);
        }
        for (HWND window : search.found) {
            auto [entry, added] = windows_.try_emplace(window);
            if (added) {
                entry->second.number = ++count_;
                entry->second.appeared = GetTickCount64();
            }
            look_at(window, entry->second);
        }
        Sleep(pollMilliseconds);
    }
}

void ProgressWatcher::look_at(HWND window, Window& seen)
{
    const ULONGLONG now = GetTickCount64();
    const Shown shown = read(window);
    // Read while it closed: what it showed last stands.
    if (!IsWindow(window) || !IsWindowVisible(window))
        return;
    const std::string line = shown.describe();
    seen.latest = line;
    if (now < seen.appeared + settleMilliseconds)
        return;
    HWND button = nullptr;
    bool close = false;
    std::wstring caption;
    if (now >= seen.pressed + afterPressMilliseconds) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!presses_.empty() && (presses_.front().shown.empty() || shown.shows(presses_.front().shown))) {
            caption = presses_.front().caption;
            close = caption.empty();
            button = close ? nullptr : shown.enabled_button(caption);
        }
        if (button || close)
            presses_.pop_front();
    }
    const std::string prefix = "progress " + std::to_string(seen.number) + ": ";
    if (close) {
        say(prefix + line + " answer=\"close box\"");
        seen.pressed = now;
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (button) {
        say(prefix + line + " answer=" + quoted_utf8(caption));
        seen.pressed = now;
        PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    } else if (line != seen.reported) {
        say(prefix + line);
    }
    seen.reported = line;
}
