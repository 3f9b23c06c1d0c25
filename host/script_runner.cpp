/*
 * Parses and runs script steps on the user-interface thread. run_script creates a dialog watcher
 * and a progress watcher for the current thread and publishes them through file-scope pointers
 * that run_step uses for answer and progress steps. Between steps it pumps pending messages.
 * Afterwards any queued answers or presses left unused count as failures. read_script turns a
 * UTF-8 file into lines.
 */
#include "script_runner.h"

#include "dialog_watcher.h"
#include "host_state.h"
#include "journal.h"
#include "progress_watcher.h"
#include "text_encoding.h"
#include "ui_robot.h"
#include "window_query.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <windows.h>

namespace {

// Always false, so "done || fail(...)" reports only when the step did not succeed and yields
// false.
bool fail(const std::wstring& step, const std::string& why)
{
    say("script error: " + to_utf8(step) + ": " + why);
    return false;
}

// Non-null only while run_script runs; run_step dereferences them without checking.
DialogWatcher* watcher = nullptr;
ProgressWatcher* progress = nullptr;

bool run_step(const std::wstring& step)
{
    // The command runs up to the first space and the rest, spaces included, is the argument; with
    // no space the whole step is the command and the argument is empty.
    const auto space = step.find(L' ');
    const std::wstring command = step.substr(0, space);
    const std::wstring argument = space == std::wstring::npos ? L"" : step.substr(space + 1);
    auto& host = HostState::instance();

    if (command == L"click") {
        RibbonItem* button = host.find_button_by_text(argument);
        if (!button)
            return fail(step, "no button with that text");
        return host.click(button->id) || fail(step, "the button is disabled");
    }
    if (command == L"click-id")
        return host.click(_wtoi(argument.c_str())) || fail(step, "no enabled button with that id");
    if (command == L"answer") {
        if (argument.empty())
            return fail(step, "no button caption");
        int rows_down = 0;
        // When answer_button gives back something other than the argument, a row count must have
        // been parsed, and it has to be at least 1.
        if (answer_button(argument, rows_down) != argument && rows_down < 1)
            return fail(step, "no row count of 1 or more after \"down\"");
        watcher->queue_answer(argument);
        return true;
    }
    if (command == L"progress") {
        // For "Cancel when Saving" the caption is "Cancel" and the shown text is "Saving"; 6 is
        // the length of " when ".
        const auto when = argument.find(L" when ");
        const std::wstring caption = argument.substr(0, when);
        const std::wstring shown = when == std::wstring::npos ? L"" : argument.substr(when + 6);
        if (caption.empty() || (when != std::wstring::npos && shown.empty()))
            return fail(step, "no button caption or no text after \"when\"");
        progress->queue_press(caption, shown);
        return true;
    }
    if (command == L"progress-close") {
        // Accepted: an empty argument, or "when " followed by at least one character; "when" alone
        // fails.
        const bool when = argument.rfind(L"when ", 0) == 0 && argument.size() > 5;
        if (!argument.empty() && !when)
            return fail(step, "nothing or \"when <text>\" after it");
        progress->queue_close(when ? argument.substr(5) : L"");
        return true;
    }
    if (command == L"mark") {
        Journal::instance().call("mark", to_utf8(argument).c_str());
        return true;
    }
    if (command == L"wait") {
        // _wtoi gives 0 for text that is not a number, so such a wait only dispatches what is
        // pending.
        pump_messages(unsigned(_wtoi(argument.c_str())));
        return true;
    }
    if (command == L"screenshot") {
        // A short pump lets pending paints reach the screen before the picture is taken.
        pump_messages(50);
        return ui_robot::save_screenshot(host.main_window, argument) || fail(step, "no picture (is the window hidden?)");
    }
    if (command == L"dialog-pictures") {
        if (argument.empty())
            return fail(step, "no folder");
        watcher->save_pictures_in(argument);
        return true;
    }
    if (command == L"dump-ribbon") {
        std::fputs(to_utf8(host.dump_ribbon()).c_str(), stdout);
        std::fflush(stdout);
        return true;
    }
    if (command == L"open" || command == L"add") {
        if (GetFileAttributesW(argument.c_str()) == INVALID_FILE_ATTRIBUTES)
            return fail(step, "no such file");
        host.open_model(argument, command == L"add");
        return true;
    }
    return fail(step, "unknown step");
}

} // namespace

void pump_messages(unsigned milliseconds)
{
    // The deadline is fixed once; GetTickCount64 does not wrap, so the comparison below holds.
    const ULONGLONG end = GetTickCount64() + milliseconds;
    MSG message;
    for (;;) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return;
        // Sleeps until any input arrives or the deadline passes; the loop then dispatches and
        // checks again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now), QS_ALLINPUT);
    }
}

bool run_script(const std::vector<std::wstring>& steps)
{
    DialogWatcher dialogs(GetCurrentThreadId(), HostState::instance().main_window);
    ProgressWatcher transfers(GetCurrentThreadId());
    watcher = &dialogs;
    progress = &transfers;
    bool ok = true;
    for (const auto& step : steps) {
        if (step.empty() || step[0] == L'#')
            continue;
        if (step == L"quit")
            break;
        say("step: " + to_utf8(step));
        // The step runs before "&& ok" is evaluated, so later steps still run after a failure.
        ok = run_step(step) && ok;
        pump_messages(0);
    }
    if (const size_t unused = dialogs.unused_answers()) {
        say("script error: " + std::to_string(unused) + " answer(s) no dialog asked for");
        ok = false;
    }
    if (const size_t unused = transfers.unused_presses()) {
        say("script error: " + std::to_string(unused) + " progress press(es) or close(s) no window asked for");
        ok = false;
    }
    // Cleared before the watchers go out of scope at return, so no pointer outlives them.
    watcher = nullptr;
    progress = nullptr;
    return ok && dialogs.failures() == 0;
}

bool read_script(const std::wstring& path, std::vector<std::wstring>& steps)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file)
        return false;
    std::string line;
    while (std::getline(file, line)) {
        // Trailing carriage returns and spaces are stripped so CRLF files work; a line of spaces
        // becomes empty and is skipped as blank.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        steps.push_back(from_utf8(line));
    }
    return true;
}
