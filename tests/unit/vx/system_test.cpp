// Fatal errors, assertions, out of memory, the command line and the console log, each watched in
// a child process so that its exit code and output can be seen.
#include "child_process.h"

#include <doctest/doctest.h>

#include <algorithm>

TEST_CASE("error_exit: OK ends the process with exit code 22")
{
    // Runs the scenario in a child process and presses the given button on its message box. With
    // OK the call never returns, so "returned" is never printed.
    const ChildRun run = run_child(L"error_exit", IDOK);
    INFO(run.dialog.describe());
    REQUIRE(run.finished);
    CHECK(run.exit_code == 22);
    CHECK(run.dialog.found);
    CHECK(run.dialog.caption == L"Error Exit");
    CHECK(run.dialog.text == L"Disk C: is full (99%)");
    CHECK(run.output.find("returned") == std::string::npos);
}

TEST_CASE("error_exit: Cancel returns 2 and the process goes on")
{
    // With Cancel the call returns 2, which the child prints before ending with its own exit code
    // 5.
    const ChildRun run = run_child(L"error_exit", IDCANCEL);
    INFO(run.dialog.describe());
    REQUIRE(run.finished);
    CHECK(run.dialog.found);
    CHECK(run.output == "returned 2\n");
    CHECK(run.exit_code == 5);
}

TEST_CASE("a failed assertion shows the expression, file and line; Cancel goes on safely")
{
    const ChildRun ok = run_child(L"assert", IDOK);
    INFO(ok.dialog.describe());
    REQUIRE(ok.finished);
    CHECK(ok.exit_code == 22);
    const std::wstring text = ok.dialog.text;
    // rfind at position 0 is a prefix test. The text opens with a line feed, followed by the
    // failed expression.
    CHECK(text.rfind(L"\nAssertion failed: (size_t)pos<strlen(string)\nfile ", 0) == 0);
    CHECK(text.find(L"strfunct_edit.cpp, line ") != std::wstring::npos);
    CHECK(ok.dialog.caption == L"Error Exit");

    const ChildRun cancel = run_child(L"assert", IDCANCEL);
    REQUIRE(cancel.finished);
    // After Cancel the child goes on and prints the text it kept.
    CHECK(cancel.output == "went on with abc\n");
    CHECK(cancel.exit_code == 6);
}

TEST_CASE("exhausted memory shows its box and ends with exit code 1")
{
    const ChildRun run = run_child(L"out_of_memory", IDOK);
    INFO(run.dialog.describe());
    REQUIRE(run.finished);
    CHECK(run.exit_code == 1);
    CHECK(run.dialog.caption == L"B\x0142\x0105" L"d");
    CHECK(run.dialog.text == L"Brak dost\x0119pnej pami\x0119" L"ci.");
}

TEST_CASE("a string size near 2^31 ends in the out-of-memory report, never in a wrapped size")
{
    // Each operation runs in its own child. "survived" would only appear if the operation had
    // returned.
    for (const wchar_t* operation : {L"reset", L"set_buff_len", L"alloc_buff_size", L"check_space", L"add_bytes",
                                     L"set_size"}) {
        const std::string name = ui_robot::utf8(operation);
        CAPTURE(name);
        const ChildRun run = run_child(std::wstring(L"vxstr_size ") + operation, IDOK);
        INFO(run.dialog.describe());
        INFO(run.output);
        REQUIRE(run.finished);
        CHECK(run.exit_code == 1);
        CHECK(run.dialog.text == L"Brak dost\x0119pnej pami\x0119" L"ci.");
        CHECK(run.output.find("survived") == std::string::npos);
    }
}

TEST_CASE("program arguments are split before the program runs")
{
    // std::nullopt runs the child without pressing any button. The first argument printed is the
    // scenario name, and argc also counts the program path. The list shows that "" gives an empty
    // argument and that a"b keeps its quote. "/xvalue" sets x to "value", "-y" sets y empty, and
    // "/zz" sets z to "z".
    const ChildRun run = run_child(L"args /xvalue -y \"quoted arg\" \"\" a\"b /zz", std::nullopt);
    REQUIRE(run.finished);
    CHECK(run.output == "argc 8\n[args]\n[/xvalue]\n[-y]\n[quoted arg]\n[]\n[a\"b]\n[/zz]\nx=value y= z=z\n");
    const ChildRun none = run_child(L"args", std::nullopt);
    // Options that are not given come out as "(null)".
    CHECK(none.output == "argc 2\n[args]\nx=(null) y=(null) z=(null)\n");
}

TEST_CASE("the console log prints only up to its level and once standard output is on")
{
    const ChildRun run = run_child(L"log", std::nullopt);
    REQUIRE(run.finished);
    // "hh:mm:ss  first 1" and so on; the time itself varies.
    const std::string& out = run.output;
    INFO(out);
    CHECK(out.find("hidden") == std::string::npos);
    REQUIRE(out.size() > 10);
    // The entry opens with an "hh:mm:ss" stamp. substr(8) skips it, and the continuation lines are
    // indented by ten spaces, the stamp plus two.
    CHECK(out[2] == ':');
    CHECK(out[5] == ':');
    CHECK(out.substr(8) .rfind("  first 1\n          second\n          third\n", 0) == 0);
    CHECK(out.find("  level two\n") != std::string::npos);
    // Exactly four lines: the three of the first entry and "level two". Anything above the level
    // printed nothing.
    CHECK(std::count(out.begin(), out.end(), '\n') == 4);
}
