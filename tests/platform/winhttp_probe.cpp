// Asks the mock platform for /__control/info through WinHTTP, as a Windows program would, at the
// origin in ORVANTA_MOCK_URL. With --expect-refused it succeeds only when WinHTTP refuses the
// connection (an https origin whose certificate Wine does not trust).
#include <windows.h>
#include <winhttp.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    const bool expect_refused = argc > 1 && std::wcscmp(argv[1], L"--expect-refused") == 0;
    const wchar_t* origin = _wgetenv(L"ORVANTA_MOCK_URL");
    wchar_t host[256] = {};
    URL_COMPONENTS url{};
    url.dwStructSize = sizeof(url);
    url.lpszHostName = host;
    url.dwHostNameLength = 256;
    if (!origin || !WinHttpCrackUrl(origin, 0, 0, &url)) {
        std::puts("ORVANTA_MOCK_URL is not an address");
        return 2;
    }
    HINTERNET session = WinHttpOpen(L"winhttp_probe", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
    HINTERNET connection = WinHttpConnect(session, host, url.nPort, 0);
    HINTERNET request = WinHttpOpenRequest(connection, L"GET", L"/__control/info", nullptr, nullptr, nullptr,
                                           url.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
    const bool answered =
        WinHttpSendRequest(request, nullptr, 0, nullptr, 0, 0, 0) && WinHttpReceiveResponse(request, nullptr);
    const DWORD error = answered ? 0 : GetLastError();
    DWORD status = 0, size = sizeof(status);
    if (answered)
        WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr, &status, &size,
                            nullptr);
    WinHttpCloseHandle(request);
    WinHttpCloseHandle(connection);
    WinHttpCloseHandle(session);
    std::printf(answered ? "status %lu\n" : "error %lu\n", answered ? status : error);
    return expect_refused ? (answered ? 1 : 0) : (answered && status == 200 ? 0 : 1);
}
