#include "utils.h"

#include "plugin.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

#define SECURITY_WIN32
#include <security.h>
#include <shellapi.h>

#include <cstdarg>
#include <cwchar>
#include <vector>

namespace utils {

namespace {

// The host's texts are formats in the Windows sense: "%s" takes a wide string, so they go
// through the system's own printf rather than C99's.
std::wstring format_host_text(const std::wstring& format, va_list arguments)
{
    va_list counting;
    va_copy(counting, arguments);
    const int length = _vscwprintf(format.c_str(), counting);
    va_end(counting);
    if (length < 0)
        return format;
    std::vector<wchar_t> buffer(size_t(length) + 1);
    _vsnwprintf(buffer.data(), buffer.size(), format.c_str(), arguments);
    return std::wstring(buffer.data(), size_t(length));
}

HWND main_window(PluginBase* plugin)
{
    auto* orvanta = dynamic_cast<Plugin*>(plugin);
    return orvanta ? orvanta->mainWindow : nullptr;
}

std::wstring host_text(PluginBase* plugin, const char* key) { return plugin ? plugin->get_text(key) : std::wstring(); }

} // namespace

bool askYesNoQuestion(PluginBase* plugin, const char* key, const std::wstring& argument)
{
    // The text comes from a language file: it is never used as a printf format (a stray "%n" or
    // "%d" in it, or a "%" in the file name, would read arguments that were never passed). Its one
    // "%s" is replaced by the argument as text.
    std::wstring question = host_text(plugin, key);
    if (const auto place = question.find(L"%s"); place != std::wstring::npos)
        question.replace(place, 2, argument);
    const std::wstring caption = getDialogCaptionPrefix(plugin);
    return MessageBoxW(main_window(plugin), question.c_str(), caption.c_str(), MB_ICONQUESTION | MB_YESNO) == IDYES;
}

std::wstring getDialogCaptionPrefix(PluginBase* plugin)
{
    if (!plugin)
        return {};
    // Room for one field more than the record has, all null, as hosts of later versions may write it.
    struct {
        viewer::PluginInfo info;
        const wchar_t* spare;
    } record{};
    plugin->get_plugin_info(&record.info);
    if (!record.info.name || !*record.info.name)
        return {};
    return std::wstring(record.info.name) + L" - ";
}

void showError(PluginBase* plugin, const char* key)
{
    const std::wstring text = host_text(plugin, key);
    const std::wstring caption = getDialogCaptionPrefix(plugin) + host_text(plugin, "text.Error");
    MessageBoxW(main_window(plugin), text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

void showWarning(PluginBase* plugin, const char* key, ...)
{
    va_list arguments;
    va_start(arguments, key);
    const std::wstring text = format_host_text(host_text(plugin, key), arguments);
    va_end(arguments);
    const std::wstring caption = getDialogCaptionPrefix(plugin) + host_text(plugin, "text.Warning");
    vcl::Application->MessageBox(text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
}

std::wstring getCurrentUser()
{
    wchar_t name[1000];
    ULONG size = 1000;
    if (!GetUserNameExW(NameDisplay, name, &size))
        return {};
    return std::wstring(name, size);
}

void setButtonWidthAndHeight(vcl::TButtonControl* button)
{
    const HWND window = button->Handle();
    const HDC dc = GetDC(window);
    {
        vcl::TCanvas canvas;
        canvas.SetHandle(dc);
        canvas.Font()->Assign(button->Font());
        const vcl::UnicodeString caption = button->Caption();
        button->SetWidth(canvas.TextWidth(caption) + button->Height() + 30);
        button->SetHeight(canvas.TextHeight(caption) + 2);
        canvas.SetHandle(nullptr);
    }
    ReleaseDC(window, dc);
}

bool openFileInDefaultProgram(HWND owner, const std::wstring& path)
{
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(owner, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

std::wstring replaceWithRegex(const std::wstring& text, const std::wstring& pattern, const std::wstring& replacement)
{
    const boost::wregex expression(pattern, boost::regex_constants::perl | boost::regex_constants::no_except);
    if (expression.status() != 0)
        return text; // a pattern that does not compile matches nothing
    return boost::regex_replace(text, expression, replacement);
}

boost::wregex* createRegex(const std::wstring& pattern, bool caseSensitive, bool wholeWords)
{
    std::wstring expression = replaceWithRegex(pattern, LR"([[\\\^\$\.\|\+\(\)\]\-\{\}])", LR"(\\$0)");
    expression = replaceWithRegex(expression, LR"(\?)", L".");
    expression = replaceWithRegex(expression, LR"(\*)", L".*?");
    expression = replaceWithRegex(expression, L"[ \t\u00A0]", LR"(\\s)");
    if (wholeWords)
        expression = L"\\b" + expression + L"\\b";
    auto flags = boost::regex_constants::perl | boost::regex_constants::no_except;
    if (!caseSensitive)
        flags |= boost::regex_constants::icase;
    return new boost::wregex(expression, flags);
}

} // namespace utils
