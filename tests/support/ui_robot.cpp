#include "ui_robot.h"

#include <algorithm>
#include <vector>

namespace ui_robot {

namespace {

constexpr int message_text_id = 0xFFFF;
constexpr int message_icon_id = 1088;
constexpr auto poll_interval = std::chrono::milliseconds(20);

bool is_dialog(HWND window)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return wcscmp(name, L"#32770") == 0;
}

struct Search {
    const Target* target;
    std::vector<HWND>* found;
};

BOOL CALLBACK collect(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    if (search->target->process_id) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != search->target->process_id)
            return TRUE;
    }
    if (is_dialog(window))
        search->found->push_back(window);
    return TRUE;
}

std::vector<HWND> dialogs_of(const Target& target)
{
    std::vector<HWND> found;
    Search search{&target, &found};
    if (target.thread_id)
        EnumThreadWindows(target.thread_id, collect, reinterpret_cast<LPARAM>(&search));
    else
        EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
    return found;
}

std::wstring window_text(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(size_t(length) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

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

std::string to_utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

} // namespace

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
    return "?";
}

std::string DialogSeen::describe() const
{
    if (!found)
        return "no dialog appeared";
    return "dialog \"" + to_utf8(caption) + "\": \"" + to_utf8(text) + "\", icon " + icon_name(icon);
}

std::wstring item_text(HWND dialog, int id)
{
    const HWND item = GetDlgItem(dialog, id);
    return item ? window_text(item) : std::wstring();
}

void set_item_text(HWND dialog, int id, const std::wstring& text) { SetDlgItemTextW(dialog, id, text.c_str()); }

DialogRobot::DialogRobot(Target target, Options options)
    : target_(target), options_(std::move(options)), existing_(dialogs_of(target_))
{
    thread_ = std::thread([this] { run(); });
}

DialogRobot::~DialogRobot()
{
    if (thread_.joinable())
        thread_.join();
}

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
        for (HWND candidate : dialogs_of(target_)) {
            const bool is_new = std::find(existing_.begin(), existing_.end(), candidate) == existing_.end();
            if (is_new && IsWindowVisible(candidate)) {
                dialog = candidate;
                break;
            }
        }
        if (!dialog)
            std::this_thread::sleep_for(poll_interval);
    }
    if (!dialog)
        return;
    seen_.found = true;
    seen_.window = dialog;
    seen_.caption = window_text(dialog);
    seen_.text = item_text(dialog, message_text_id);
    seen_.icon = icon_of(dialog);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (options_.before_press)
        options_.before_press(dialog);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(options_.button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, options_.button)));
}

} // namespace ui_robot
