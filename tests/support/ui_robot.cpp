/*
 * Finds and answers a test's dialog from a background thread. The DialogRobot constructor records
 * the target's windows that already exist, then starts `run`, which polls every 20 ms until a new
 * visible window of the wanted class appears or the timeout passes. `run` then reads the window's
 * class, caption, message text, icon and visible children into `seen_`, may save a picture, checks
 * `expect`, runs `before_press` and presses a button by id or caption. Buttons are pressed by
 * posting WM_COMMAND, so the robot never waits on the dialog's thread. `result` and the destructor
 * join the thread, and `seen_` is only read after that join.
 */
#include "ui_robot.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ui_robot {

namespace {

constexpr int message_text_id = 0xFFFF;
constexpr int message_icon_id = 1088;
constexpr auto poll_interval = std::chrono::milliseconds(20);

// The buffer starts zeroed, so a failed GetClassNameW call gives an empty name, and longer class
// names are cut to 255 characters.
std::wstring class_of(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// Lets one LPARAM carry pointers to dialogs_of's locals through the enumeration callback; it is
// valid only during that call.
struct Search {
    const Target* target;
    const std::wstring* window_class;
    std::vector<HWND>* found;
};

// The process filter applies only when process_id is nonzero, and an empty class accepts any
// window. Returning TRUE every time lets the enumeration visit all windows.
BOOL CALLBACK collect(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    if (search->target->process_id) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != search->target->process_id)
            return TRUE;
    }
    if (search->window_class->empty() || class_of(window) == *search->window_class)
        search->found->push_back(window);
    return TRUE;
}

// A nonzero thread_id wins over process_id: only that thread's top-level windows are listed.
// Visibility is not checked here; `run` checks it.
std::vector<HWND> dialogs_of(const Target& target, const std::wstring& window_class)
{
    std::vector<HWND> found;
    Search search{&target, &window_class, &found};
    if (target.thread_id)
        EnumThreadWindows(target.thread_id, collect, reinterpret_cast<LPARAM>(&search));
    else
        EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
    return found;
}

// The reported length can be larger than the text, so the buffer is cut to the count actually
// copied. For "OK": length 2, buffer 3, GetWindowTextW returns 2, result "OK".
std::wstring window_text(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(size_t(length) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

// Icon handles are only compared inside this process. The check relies on LoadIconW(nullptr, ...)
// returning the same shared handle that the box shows; a shown icon that matches none of them is
// `other`.
Icon icon_of(HWND dialog)
{
    const HWND control = GetDlgItem(dialog, message_icon_id);
    if (!control)
        return Icon::none;
    const auto shown = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
    if (!shown)
        return Icon::none;
    DWORD process = 0;
    GetWindowThreadProcessId(dialog, &process);
    if (process != GetCurrentProcessId())
        return Icon::unknown;
    const struct {
        LPCWSTR id;
        Icon icon;
    } known[] = {
        {IDI_ERROR, Icon::error},
        {IDI_WARNING, Icon::warning},
        {IDI_INFORMATION, Icon::information},
        {IDI_QUESTION, Icon::question},
    };
    for (const auto& k : known) {
        if (LoadIconW(nullptr, k.id) == shown)
            return k.icon;
    }
    return Icon::other;
}

// What a control says it is (WM_GETDLGCODE), as the dialog manager asks it: this also knows a
// control that took a system class over under a name of its own (a VCL "TButton").
LRESULT dialog_code(HWND window)
{
    // SMTO_ABORTIFHUNG with one second keeps a hung window from stalling the robot. A failure
    // answers 0, so only the class name decides.
    DWORD_PTR code = 0;
    if (!SendMessageTimeoutW(window, WM_GETDLGCODE, 0, 0, SMTO_ABORTIFHUNG, 1000, &code))
        return 0;
    return LRESULT(code);
}

bool is_system_class(const ControlSeen& control, const wchar_t* name)
{
    return _wcsicmp(control.class_name.c_str(), name) == 0;
}

// A group box has the Button class but cannot be pressed, so its style excludes it, whichever test
// matched.
bool is_button(const ControlSeen& control, HWND window)
{
    const bool button = is_system_class(control, L"Button") ||
                        (dialog_code(window) & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON));
    if (!button)
        return false;
    return (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX;
}

bool is_edit(const ControlSeen& control)
{
    return is_system_class(control, L"Edit") || (dialog_code(control.window) & DLGC_HASSETSEL);
}

bool is_static(const ControlSeen& control)
{
    return is_system_class(control, L"Static") || (dialog_code(control.window) & DLGC_STATIC);
}

// Every '&' is dropped, so "Save && Exit" becomes "Save  Exit". Both sides of a comparison are
// stripped the same way.
std::wstring without_accelerators(const std::wstring& text)
{
    std::wstring result;
    for (wchar_t c : text)
        if (c != L'&')
            result += c;
    return result;
}

// EnumChildWindows visits descendants at any depth, so controls nested inside panels are collected
// too.
BOOL CALLBACK collect_child(HWND window, LPARAM param)
{
    auto* list = reinterpret_cast<std::vector<ControlSeen>*>(param);
    list->push_back({window, GetDlgCtrlID(window), class_of(window), window_text(window)});
    return TRUE;
}

} // namespace

// Two calls: the first measures the bytes, the second fills them; L"é" gives 2 bytes. Empty text
// returns early because a zero-length conversion reports 0.
std::string utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

std::vector<ControlSeen> child_controls(HWND window)
{
    std::vector<ControlSeen> list;
    EnumChildWindows(window, collect_child, reinterpret_cast<LPARAM>(&list));
    return list;
}

// GetDlgItem sees direct children only; the fallback searches any depth and returns the first
// match in enumeration order.
HWND find_item(HWND window, int id)
{
    if (HWND direct = GetDlgItem(window, id))
        return direct;
    for (const ControlSeen& control : child_controls(window))
        if (control.id == id)
            return control.window;
    return nullptr;
}

HWND find_button(HWND window, const std::wstring& caption)
{
    const std::wstring wanted = without_accelerators(caption);
    for (const ControlSeen& control : child_controls(window))
        if (is_button(control, control.window) && _wcsicmp(without_accelerators(control.text).c_str(), wanted.c_str()) == 0)
            return control.window;
    return nullptr;
}

// Posted rather than sent, so the caller does not wait while the handler runs a modal loop or
// destroys the dialog. The result says the message was queued, not that it was handled.
bool press_button(HWND button)
{
    if (!button)
        return false;
    return PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                        reinterpret_cast<LPARAM>(button)) != FALSE;
}

bool press_button(HWND window, int id)
{
    // A message box's buttons are its direct children; a dialog's own button comes before a
    // template's control with the same id.
    HWND button = GetDlgItem(window, id);
    if (!button)
        button = find_item(window, id);
    if (!button) {
        // A box without that button still takes the command (IDCANCEL closes most of them).
        return PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0) != FALSE;
    }
    return press_button(button);
}

// A missing caption gives null and so false; unlike the id overload, no command is posted.
bool press_button(HWND window, const std::wstring& caption) { return press_button(find_button(window, caption)); }

// lParam 1 is a repeat count of one. The characters are queued in order, and this returns before
// the edit has handled them.
void type_text(HWND edit, const std::wstring& text)
{
    for (wchar_t c : text)
        PostMessageW(edit, WM_CHAR, WPARAM(c), 1);
}

// The size check comes before the pointer arithmetic, so names shorter than four characters are
// rejected. "TStringGrid" matches.
bool is_grid(const ControlSeen& control)
{
    const std::wstring suffix = L"grid";
    return control.class_name.size() >= suffix.size() &&
           _wcsicmp(control.class_name.c_str() + control.class_name.size() - suffix.size(), suffix.c_str()) == 0;
}

// Zero rows posts nothing; -3 posts three VK_UP down/up pairs.
void move_grid_row(HWND grid, int rows)
{
    const WPARAM key = rows < 0 ? VK_UP : VK_DOWN;
    for (int i = 0; i < std::abs(rows); ++i) {
        PostMessageW(grid, WM_KEYDOWN, key, 1);
        PostMessageW(grid, WM_KEYUP, key, 0xC0000001);
    }
}

const char* icon_name(Icon icon)
{
    switch (icon) {
    case Icon::none: return "none";
    case Icon::error: return "error";
    case Icon::warning: return "warning";
    case Icon::information: return "information";
    case Icon::question: return "question";
    case Icon::other: return "other";
    case Icon::unknown: return "unknown";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

std::string DialogSeen::describe() const
{
    if (!found)
        return "no dialog appeared";
    std::string result = "window \"" + utf8(caption) + "\" (class " + utf8(window_class) + "): \"" + utf8(text) + "\", icon " +
                         icon_name(icon);
    for (const std::wstring& s : statics)
        result += "\n  text \"" + utf8(s) + "\"";
    for (const ControlSeen& b : buttons)
        result += "\n  button " + std::to_string(b.id) + " \"" + utf8(b.text) + "\"";
    for (const ControlSeen& e : edits)
        result += "\n  edit " + std::to_string(e.id) + " \"" + utf8(e.text) + "\"";
    for (const ControlSeen& g : grids)
        result += "\n  grid " + utf8(g.class_name);
    if (unexpected)
        result += "\n  (not the window the test expected: closed)";
    if (press_failed)
        result += "\n  (the button to press was not there: closed)";
    return result;
}

// A missing item and an empty one both give an empty string.
std::wstring item_text(HWND dialog, int id)
{
    const HWND item = GetDlgItem(dialog, id);
    return item ? window_text(item) : std::wstring();
}

void set_item_text(HWND dialog, int id, const std::wstring& text) { SetDlgItemTextW(dialog, id, text.c_str()); }

// Members start in declaration order: target_ and options_ come before existing_, which dialogs_of
// reads, and the thread starts only after all of them are set.
DialogRobot::DialogRobot(Target target, Options options)
    : target_(target), options_(std::move(options)), existing_(dialogs_of(target_, options_.window_class))
{
    thread_ = std::thread([this] { run(); });
}

// Joining keeps the thread from outliving `seen_` and `options_`. This can block for the whole
// timeout.
DialogRobot::~DialogRobot()
{
    if (thread_.joinable())
        thread_.join();
}

// After the first join, later calls return at once.
const DialogSeen& DialogRobot::result()
{
    if (thread_.joinable())
        thread_.join();
    return seen_;
}

void DialogRobot::run()
{
    const auto deadline = std::chrono::steady_clock::now() + options_.timeout;
    HWND dialog = nullptr;
    while (!dialog && std::chrono::steady_clock::now() < deadline) {
        for (HWND candidate : dialogs_of(target_, options_.window_class)) {
            // A handle that existed at construction is never taken, even if it becomes visible
            // later. The first new visible window in enumeration order wins.
            const bool is_new = std::find(existing_.begin(), existing_.end(), candidate) == existing_.end();
            if (is_new && IsWindowVisible(candidate)) {
                dialog = candidate;
                break;
            }
        }
        if (!dialog)
            std::this_thread::sleep_for(poll_interval);
    }
    // Timed out: `found` stays false and nothing is pressed.
    if (!dialog)
        return;
    seen_.found = true;
    seen_.window = dialog;
    // A dialog fills its controls while it starts: let it settle before reading it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    seen_.window_class = class_of(dialog);
    seen_.caption = window_text(dialog);
    seen_.text = item_text(dialog, message_text_id);
    seen_.icon = icon_of(dialog);
    // Each visible control goes into at most one list, tested in this order: button, edit, grid,
    // static. Only statics with text are kept.
    for (const ControlSeen& control : child_controls(dialog)) {
        if (!IsWindowVisible(control.window))
            continue;
        if (is_button(control, control.window))
            seen_.buttons.push_back(control);
        else if (is_edit(control))
            seen_.edits.push_back(control);
        else if (is_grid(control))
            seen_.grids.push_back(control);
        else if (is_static(control) && !control.text.empty())
            seen_.statics.push_back(control.text);
    }
    // Taken before expect and before any press, so the picture shows the window as it first
    // appeared. The path is recorded only when saving succeeded.
    if (!options_.screenshot_path.empty() && save_screenshot(dialog, options_.screenshot_path))
        seen_.screenshot = options_.screenshot_path;
    if (options_.expect && !options_.expect(seen_)) {
        seen_.unexpected = true;
        // Both IDCANCEL and WM_CLOSE are posted; the early return skips before_press.
        press_button(dialog, IDCANCEL);
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        return;
    }
    if (options_.before_press)
        options_.before_press(dialog);
    if (!options_.press)
        return;
    // An empty caption selects the press by id.
    const bool pressed = options_.press_caption.empty() ? press_button(dialog, options_.button)
                                                        : press_button(dialog, options_.press_caption);
    // The id path posts the command even without a button, so it fails only when posting fails.
    // The caption path fails when no button matches.
    if (!pressed) {
        seen_.press_failed = true;
        press_button(dialog, IDCANCEL);
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    }
}

} // namespace ui_robot
