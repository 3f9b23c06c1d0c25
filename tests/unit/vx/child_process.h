// Runs vx_test_child.exe (beside the test program) with a robot watching its dialogs.
#pragma once

#include "ui_robot.h"

#include <optional>
#include <string>

struct ChildRun {
    bool finished = false; // false: it did not end in time and was stopped
    DWORD exit_code = 0;
    std::string output;    // its standard output
    ui_robot::DialogSeen dialog;
};

// `arguments` follow the program name as they stand (quotes included). With `answer` a robot
// answers the first dialog of the child with that button.
ChildRun run_child(const std::wstring& arguments, std::optional<int> answer);
