/*
 * Keeps a process-wide list of secrets behind a lock and masks them in trace lines. RegisterSecret
 * and RegisterAddressSecret add to the list, and HideSecrets replaces each occurrence with
 * MessageUtils::MaskSecret's form. Trace and TraceToDebugger pass their text through HideSecrets
 * before writing it.
 */
#include "client_trace.h"

#include "plugin/message_utils.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include <windows.h>

namespace OrvApi {

namespace {

struct Secrets {
    std::mutex lock;
    std::vector<std::wstring> texts; // the longest first, so that a secret inside another is not masked first
};

Secrets& secrets()
{
    static Secrets* registry = new Secrets; // never freed: traces may come during shutdown
    return *registry;
}

} // namespace

void RegisterSecret(const UnicodeString& secret)
{
    if (secret.IsEmpty())
        return;
    Secrets& s = secrets();
    std::lock_guard guard(s.lock);
    if (std::find(s.texts.begin(), s.texts.end(), secret.str()) != s.texts.end())
        return;
    s.texts.push_back(secret.str());
    // Empty texts and duplicates are skipped above. Sorting longest first, e.g. "abcdef" before
    // "abc", masks the longer secret whole before its shorter part is looked for.
    std::stable_sort(s.texts.begin(), s.texts.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

void RegisterAddressSecret(const UnicodeString& address)
{
    const std::wstring text = address.str();
    const size_t scheme = text.find(L"://");
    const size_t host = scheme == std::wstring::npos ? 0 : scheme + 3;
    const size_t rest = text.find_first_of(L"/?#", host);
    if (scheme == std::wstring::npos || rest == std::wstring::npos) {
        // Not an address of the usual form: the whole text is the secret.
        RegisterSecret(address);
        return;
    }
    const std::wstring secret = text.substr(rest);
    RegisterSecret(secret);
    std::wstring escaped;
    for (const wchar_t c : secret)
        escaped += c == L'/' ? std::wstring(L"\\/") : std::wstring(1, c);
    RegisterSecret(escaped);
}

UnicodeString HideSecrets(const UnicodeString& text)
{
    std::wstring result = text.str();
    Secrets& s = secrets();
    std::lock_guard guard(s.lock);
    for (const std::wstring& secret : s.texts) {
        const std::wstring masked = MessageUtils::MaskSecret(secret).str();
        // The search resumes after the inserted mask, so a mask that happens to contain the secret
        // is not masked again.
        for (size_t at = result.find(secret); at != std::wstring::npos; at = result.find(secret, at + masked.size()))
            result.replace(at, secret.size(), masked);
    }
    return result;
}

void Trace(const UnicodeString& category, const UnicodeString& message)
{
    MessageUtils::ShowDebugInfo(category, HideSecrets(message));
}

void TraceToDebugger(const UnicodeString& text) { OutputDebugStringW(HideSecrets(text).c_str()); }

} // namespace OrvApi
