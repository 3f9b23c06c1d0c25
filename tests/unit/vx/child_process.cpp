/*
 * Runs the test child program, found beside the test executable, with its standard output and
 * error sent into one pipe. A dialog robot can be attached to the child's process to answer its
 * dialogs. The child is created suspended, the robot (if any) is built, and only then is the child
 * resumed. Once the child has ended or been stopped, the pipe is drained and the exit code, output
 * and robot result are returned in ChildRun.
 */
#include "child_process.h"

#include <memory>

namespace {

// After 60 s the child is terminated with exit code 1000, and finished is reported as false.
constexpr DWORD child_time_limit_ms = 60000;

std::wstring child_path()
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    // rfind plus one keeps the folder with its trailing backslash. With no backslash, npos + 1
    // wraps to 0 and only the file name is left.
    return path.substr(0, path.rfind(L'\\') + 1) + L"vx_test_child.exe";
}

std::string read_all(HANDLE pipe)
{
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    // The loop ends when ReadFile fails, which happens once every write end of the pipe is closed,
    // normally when the child exits.
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    return output;
}

} // namespace

ChildRun run_child(const std::wstring& arguments, std::optional<int> answer)
{
    ChildRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0))
        return run;
    // The read end stays in this process only, so the child holds just the write end.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end;
    startup.hStdError = write_end;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring command = L"\"" + child_path() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    // Started suspended, so that the robot knows every dialog that was there before the child's.
    const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                                        nullptr, &startup, &process);
    // The parent's copy of the write end must be closed now, or read_all would never see the pipe
    // end and would block after the child exits.
    CloseHandle(write_end);
    if (!started) {
        CloseHandle(read_end);
        return run;
    }
    std::unique_ptr<ui_robot::DialogRobot> robot;
    if (answer) {
        ui_robot::Options options;
        options.button = *answer;
        // The robot is built while the child is still suspended, before ResumeThread, which is the
        // point of CREATE_SUSPENDED.
        robot = std::make_unique<ui_robot::DialogRobot>(ui_robot::Target::process(process.dwProcessId), options);
    }
    ResumeThread(process.hThread);
    run.finished = WaitForSingleObject(process.hProcess, child_time_limit_ms) == WAIT_OBJECT_0;
    if (!run.finished)
        TerminateProcess(process.hProcess, 1000);
    // After TerminateProcess, this waits up to 5 s for the process to be gone before its exit code
    // is read.
    WaitForSingleObject(process.hProcess, 5000);
    GetExitCodeProcess(process.hProcess, &run.exit_code);
    run.output = read_all(read_end);
    // The child's standard output is in text mode: its line ends arrive as CR LF.
    std::erase(run.output, '\r');
    // run.dialog is filled only when an answer was requested; otherwise it keeps its default
    // value.
    if (robot)
        run.dialog = robot->result();
    CloseHandle(read_end);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}
