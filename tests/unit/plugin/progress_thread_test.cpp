/*
 * Tests of the progress thread and the transfer record it shows: a record is made and filled with
 * texts, `StartProgressThread` runs a thread procedure on it, and the test finds that thread's
 * window among this process's windows to drive it by setting the record's `finished`,
 * `currentSize` and `totalSize` or by clicking its button. Each test checks the window's captions,
 * the bar's state and the log lines, then waits until the window is gone and the thread has given
 * back its reference to the record. The record count taken at start-up is the baseline for that
 * wait. The text tests run against the `get_text` this program exports, which answers each key in
 * angle brackets.
 */
#include "file_download_thread_data.h"
#include "plugin.h"
#include "progress_test_support.h"
#include "progress_threads.h"
#include "viewer/viewer_functions.h"

#include <doctest/doctest.h>

#include <commctrl.h>
#include <mutex>
#include <set>
#include <string>

// Defined beside the exported `get_text`, which appends each key it is asked for and stores the
// handle it got, both under `hostTextsLock`; the tests clear and read them under the same lock.
extern std::mutex hostTextsLock;
extern std::vector<std::string> hostTextKeysAsked;
extern viewer::Handle hostTextsHandleSeen;

using progress_test::LogFolder;
using progress_test::pump_until;
using vcl::UnicodeString;

namespace {

// Taken at static initialisation, before any test creates a record, so `all_threads_ended(held)`
// can expect exactly `liveBefore + held` records alive: a test that still holds its own record
// passes 1.
const int liveBefore = FileDownloadThreadData::LiveRecordsForTesting();

// Only the file name and the nine progress texts are set, and every other text stays empty; the
// tests compare the window caption with the title, the button with the cancel text while running
// and with the close text once ended.
FileDownloadThreadData::Ptr record_with_texts(const wchar_t* fileName)
{
    auto record = FileDownloadThreadData::Create();
    record->fileName = fileName;
    record->progress_title = L"Transfer pliku";
    record->progress_preparing = L"Przygotowywanie...";
    record->progress_cancel = L"Anuluj";
    record->progress_close = L"Zamknij";
    record->progress_completed = L"Zako\u0144czono";
    record->progress_error = L"B\u0142\u0105d";
    record->progress_cancelling = L"Anulowanie...";
    record->progress_downloading = L"Pobieranie";
    record->progress_uploading = L"Wysy\u0142anie";
    return record;
}

// The progress window of the thread just started, once it is shown (null after 5 s).
HWND shown_progress_window()
{
    // A window can exist before it is shown, so only a visible one counts; if several are visible,
    // the last one enumerated is kept.
    HWND found = nullptr;
    pump_until([&] {
        for (HWND window : progress_test::progress_windows())
            if (IsWindowVisible(window))
                found = window;
        return found != nullptr;
    });
    return found;
}

// Every progress thread of the test has ended: its window is gone and its reference given back,
// so that only the `held` records of the test itself are alive.
bool all_threads_ended(int held = 0, unsigned milliseconds = 5000)
{
    // Both conditions are needed: the window can close before the thread drops its reference, so
    // an empty window list alone does not prove that the thread has ended.
    return pump_until(
        [held] {
            return progress_test::progress_windows().empty() &&
                   FileDownloadThreadData::LiveRecordsForTesting() == liveBefore + held;
        },
        milliseconds);
}

// The tests expect this style bit while the record has no total and expect it to be cleared once a
// total arrives.
bool marquee(HWND bar) { return (GetWindowLongPtrW(bar, GWL_STYLE) & PBS_MARQUEE) != 0; }

// Milliseconds since midnight of a log line's "[hh:nn:ss.zzz]".
int time_of(const std::string& line)
{
    // Characters 1–2 are hours, 4–5 minutes, 7–8 seconds and 10–12 milliseconds: for
    // "[01:02:03.456]" this is ((1*60+2)*60+3)*1000+456 = 3723456.
    return ((std::stoi(line.substr(1, 2)) * 60 + std::stoi(line.substr(4, 2))) * 60 + std::stoi(line.substr(7, 2))) * 1000 +
           std::stoi(line.substr(10, 3));
}

} // namespace

// Every key must be distinct and must map to its own member: lookup by name gives a pointer or
// null, and lookup by index gives a reference and throws past the end.
TEST_CASE("the transfer record's 61 texts: distinct keys, each naming its own text, in the host's order")
{
    std::set<std::string> keys(std::begin(FileDownloadThreadData::textKeys), std::end(FileDownloadThreadData::textKeys));
    CHECK(keys.size() == 61);
    auto record = FileDownloadThreadData::Create();
    CHECK(record->text("title_error") == &record->title_error);
    CHECK(record->text("progress_title") == &record->progress_title);
    CHECK(record->text("ifc_selected_file") == &record->ifc_selected_file);
    CHECK(&record->text(0) == &record->title_error);
    CHECK(&record->text(60) == &record->ifc_selected_file);
    // Name lookup is exact and case-sensitive, and a name outside the table (or a null name) gives
    // null rather than a member.
    CHECK(record->text("Title_Error") == nullptr);
    CHECK(record->text("loading_files") == nullptr);
    CHECK(record->text(nullptr) == nullptr);
    // Index 61 is one past the last text, and the index form throws there instead of returning
    // anything.
    CHECK_THROWS(record->text(61));
    std::set<const UnicodeString*> texts;
    for (int i = 0; i < FileDownloadThreadData::textCount; ++i)
        texts.insert(&record->text(i));
    // Sixty-one different addresses over all indices show that no two indices share a member.
    CHECK(texts.size() == 61);
    // A new record is zero-filled.
    CHECK(record->api == nullptr);
    CHECK(record->finished.load() == 0);
    CHECK(record->cancelled.load() == 0);
    CHECK(record->currentSize.load() == 0);
    CHECK(record->totalSize.load() == 0);
    CHECK(record->fileName.IsEmpty());
}

// Each key of `textKeys` must reach the host once, in table order, with the plug-in's own handle;
// because the host here wraps the key, each text becomes "<key>".
TEST_CASE("initializeThreadDataTexts asks the host once for each text, in key order")
{
    // Binds `p_get_text` to the `get_text` this program exports; without it the loop below would
    // see no calls.
    load_viewer_functions();
    REQUIRE(bool(viewer::p_get_text));
    Plugin plugin(GetModuleHandleW(nullptr));
    // A handle value the host service stores, checked against `hostTextsHandleSeen` to prove the
    // plug-in passes its own handle.
    plugin.hostHandle = reinterpret_cast<viewer::Handle>(0x5150);
    auto record = FileDownloadThreadData::Create();
    {
        // Keys from earlier calls stay recorded, so the list is cleared before the call that is
        // counted.
        std::lock_guard lock(hostTextsLock);
        hostTextKeysAsked.clear();
    }
    plugin.initializeThreadDataTexts(record.get());
    {
        std::lock_guard lock(hostTextsLock);
        REQUIRE(hostTextKeysAsked.size() == 61);
        for (int i = 0; i < 61; ++i)
            CHECK(hostTextKeysAsked[size_t(i)] == FileDownloadThreadData::textKeys[i]);
        CHECK(hostTextsHandleSeen == plugin.hostHandle);
    }
    CHECK(record->title_error == L"<title_error>");
    CHECK(record->progress_cancelling == L"<progress_cancelling>");
    CHECK(record->ifc_selected_file == L"<ifc_selected_file>");

    SUBCASE("a host without a text service leaves every text empty")
    {
        auto bound = viewer::p_get_text;
        // With the binding removed, even a text that already held a value ends up empty; the
        // binding is put back before the checks so that a failed check cannot leave it cleared for
        // later tests.
        viewer::p_get_text = nullptr;
        auto empty = FileDownloadThreadData::Create();
        empty->title_error = L"stale";
        plugin.initializeThreadDataTexts(empty.get());
        viewer::p_get_text = bound;
        for (int i = 0; i < FileDownloadThreadData::textCount; ++i)
            CHECK(empty->text(i).IsEmpty());
    }
}

// The record is marked finished right after the start, so the thread goes straight to its end
// state: the title shows, the button turns to the close text, and the thread then ends while the
// test still holds one reference.
TEST_CASE("a record marked finished at once: the window shows, completes and closes half a second later")
{
    LogFolder folder(L"progress-thread");
    // A window left over from an earlier test would otherwise be taken for this thread's window.
    REQUIRE(all_threads_ended());
    auto record = record_with_texts(L"\u0141adowanie plik\u00F3w");
    REQUIRE(StartProgressThread(record.get(), Plugin::ProgressBarThreadProc));
    record->finished.store(1);
    HWND window = shown_progress_window();
    REQUIRE(window);
    CHECK(progress_test::text_of(window) == L"Transfer pliku");
    HWND button = progress_test::child_of_class(window, L"TButton");
    REQUIRE(button);
    CHECK(pump_until([&] { return progress_test::text_of(button) == L"Zamknij"; }));
    CHECK(all_threads_ended(1));
    CHECK(record->cancelled.load() == 0);
    const auto shown = folder.lines_with("ShowProgress called");
    REQUIRE(shown.size() == 1);
    // `substr(15)` skips the "[hh:nn:ss.zzz] " time prefix; with no total, the line shows
    // totalSize 0 and the downloading text as the operation.
    CHECK(shown[0].substr(15) == "[DEBUG][Progress] ShowProgress called - operation: Pobieranie, fileName: "
                                 "\xC5\x81" "adowanie plik\xC3\xB3w, totalSize: 0");
}

// Without a total the bar runs as a marquee and the thread logs one update each period; after
// counts of 1500 of 2000 are written, the bar leaves marquee mode and stands at 75.
TEST_CASE("a download runs as a marquee, polled every 110 ms, until the client writes its counts")
{
    LogFolder folder(L"progress-thread");
    REQUIRE(all_threads_ended());
    auto record = record_with_texts(L"C:\\Temp\\budynek.ifc");
    REQUIRE(StartProgressThread(record.get(), Plugin::ProgressBarThreadProc));
    HWND window = shown_progress_window();
    REQUIRE(window);
    HWND bar = progress_test::child_of_class(window, L"TProgressBar");
    REQUIRE(bar);
    CHECK(pump_until([&] { return marquee(bar); }));
    // About 1200 ms at a period of about 110 ms allows roughly ten updates, which leaves room for
    // the four that are required.
    progress_test::pump_for(1200);

    // One poll, one update while there is no total: the updates are at least a period apart.
    const auto updates = folder.lines_with("UpdateProgress called - currentSize: 0, totalSize: 0");
    // Four lines give three gaps; each gap must be at least the poll period minus 10 ms.
    REQUIRE(updates.size() >= 4);
    for (size_t i = 1; i < updates.size(); ++i) {
        CAPTURE(updates[i]);
        CHECK(time_of(updates[i]) - time_of(updates[i - 1]) >= int(progressPollMilliseconds) - 10);
    }

    // The current size is written first, so that when the total appears the thread reads a
    // complete pair: 1500 * 100 / 2000 = 75.
    record->currentSize.store(1500);
    record->totalSize.store(2000);
    CHECK(pump_until([&] { return SendMessageW(bar, PBM_GETPOS, 0, 0) == 75 && !marquee(bar); }));
    CHECK_FALSE(folder.lines_with("UpdateTotalSize called - new totalSize: 2000").empty());
    CHECK_FALSE(folder.lines_with("Percentage calculated: 75%").empty());
    // The test keeps its record, so the wait expects one live record beyond the baseline.
    record->finished.store(1);
    CHECK(all_threads_ended(1));
    CHECK(record->cancelled.load() == 0);
}

// A click on the running window's button must set only `cancelled`; `finished` stays 0, and the
// window still reaches its end state.
TEST_CASE("Cancel in the window sets the record's flag; the window ends and the thread lets go")
{
    LogFolder folder(L"progress-thread");
    REQUIRE(all_threads_ended());
    auto record = record_with_texts(L"C:\\Temp\\budynek.ifc");
    REQUIRE(StartProgressThread(record.get(), Plugin::ProgressBarThreadProc));
    HWND window = shown_progress_window();
    REQUIRE(window);
    HWND button = progress_test::child_of_class(window, L"TButton");
    REQUIRE(button);
    CHECK(progress_test::text_of(button) == L"Anuluj");
    // `SendMessageW` waits until the window's own thread has handled the click, so the flag can be
    // polled right after.
    SendMessageW(button, BM_CLICK, 0, 0);
    CHECK(pump_until([&] { return record->cancelled.load() == 1; }));
    // The window's end state: the button closes now.
    CHECK(pump_until([&] { return progress_test::text_of(button) == L"Zamknij" || !IsWindow(button); }));
    CHECK(all_threads_ended(1));
    CHECK(record->finished.load() == 0);
}

// The upload procedure must log the uploading text as the operation, followed by the full path.
TEST_CASE("an upload's window names the upload")
{
    LogFolder folder(L"progress-thread");
    REQUIRE(all_threads_ended());
    auto record = record_with_texts(L"C:\\Modele\\most.ifc");
    REQUIRE(StartProgressThread(record.get(), Plugin::UploadProgressBarThreadProc));
    REQUIRE(shown_progress_window());
    record->finished.store(1);
    CHECK(all_threads_ended(1));
    const auto shown = folder.lines_with("ShowProgress called");
    REQUIRE(shown.size() == 1);
    CHECK(shown[0].find("operation: Wysy\xC5\x82" "anie, fileName: C:\\Modele\\most.ifc") != std::string::npos);
}

// `StartProgressThread` takes its own reference from the raw pointer: the count stays at baseline
// + 1 after the test drops its reference, and it returns to the baseline only after the thread
// ends.
TEST_CASE("the record outlives its progress thread when the handler lets go of it first")
{
    LogFolder folder(L"progress-thread");
    REQUIRE(all_threads_ended());
    auto record = record_with_texts(L"f.ifc");
    FileDownloadThreadData* seen = record.get();
    REQUIRE(StartProgressThread(seen, Plugin::ProgressBarThreadProc));
    REQUIRE(shown_progress_window());
    CHECK(FileDownloadThreadData::LiveRecordsForTesting() == liveBefore + 1);
    // A handler that leaves while the window runs (an exception, say) gives back its reference
    // only: the thread still reads the record, which lives until the thread lets go.
    record.reset();
    // This keeps the thread running for a while after the release, so that it goes on reading the
    // record the test has let go of.
    progress_test::pump_for(400);
    // (the record is not held by the test any more: only the thread keeps it)
    CHECK(FileDownloadThreadData::LiveRecordsForTesting() == liveBefore + 1);
    // The window is looked up again to click its button, since the earlier handle was not kept.
    HWND window = shown_progress_window();
    REQUIRE(window);
    SendMessageW(progress_test::child_of_class(window, L"TButton"), BM_CLICK, 0, 0);
    // With no reference held by the test, the thread's release must free the record: the baseline
    // plus zero.
    CHECK(all_threads_ended(0));
    (void)seen;
}

TEST_CASE("a host without texts: the window shows empty captions and still ends")
{
    LogFolder folder(L"progress-thread");
    REQUIRE(all_threads_ended());
    // `Create` leaves every text empty, which is what a host without a text service gives.
    auto record = FileDownloadThreadData::Create();
    REQUIRE(StartProgressThread(record.get(), Plugin::ProgressBarThreadProc));
    HWND window = shown_progress_window();
    REQUIRE(window);
    CHECK(progress_test::text_of(window).empty());
    CHECK(progress_test::text_of(progress_test::child_of_class(window, L"TButton")).empty());
    // Cancel and Close have the same (empty) text: the press still cancels.
    SendMessageW(progress_test::child_of_class(window, L"TButton"), BM_CLICK, 0, 0);
    CHECK(pump_until([&] { return record->cancelled.load() == 1; }));
    CHECK(all_threads_ended(1));
}

TEST_CASE("no thread without a record")
{
    // With a null record no thread is started, and the call answers false.
    CHECK_FALSE(StartProgressThread(nullptr, Plugin::ProgressBarThreadProc));
}
