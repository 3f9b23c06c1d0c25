// Helper program of check_registry.py: TRegistry writes and reads keys that Python then checks,
// or has written, from outside the program. KEY is a path below HKEY_CURRENT_USER.
//   write KEY    the plan's column layout "Plan" (three columns), "Count" -7 and the text "Name"
//   read KEY     prints each value of KEY: "name type size content" (binary and texts in hex,
//                texts as UTF-16LE bytes), or "missing" when the key does not open
//   delete KEY   deletes KEY with everything below it; prints "deleted" or "refused"
#include "vcl/Registry.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace vcl;

namespace {

std::string hex(const void* data, size_t size)
{
    std::string text;
    char pair[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<const unsigned char*>(data)[i]);
        text += pair;
    }
    return text.empty() ? "-" : text;
}

int write(const UnicodeString& key)
{
    TRegistry registry;
    if (!registry.OpenKey(key, true))
        return 2;
    // Per column: index, width, visibility, as the plan keeps its layout.
    const std::int32_t plan[] = {2, 80, 1, 0, 40, 1, 1, 60, 0};
    registry.WriteBinaryData(L"Plan", plan, sizeof plan);
    registry.WriteInteger(L"Count", -7);
    registry.WriteString(L"Name", L"Zażółć gęślą jaźń \"cytat\" C:\\ścieżka");
    return 0;
}

int read(const UnicodeString& key)
{
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(key)) {
        std::printf("missing\n");
        return 0;
    }
    DWORD count = 0;
    RegQueryInfoKeyW(registry.CurrentKey(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                     nullptr, nullptr, nullptr);
    for (DWORD i = 0; i < count; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumValueW(registry.CurrentKey(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            continue;
        const UnicodeString value(name, int(length));
        std::string content;
        switch (registry.GetDataType(value)) {
        case rdInteger: content = std::to_string(registry.ReadInteger(value)); break;
        case rdString:
        case rdExpandString: {
            const UnicodeString text = registry.ReadString(value);
            content = hex(text.c_str(), size_t(text.Length()) * sizeof(wchar_t));
            break;
        }
        default: {
            std::vector<unsigned char> data(size_t(registry.GetDataSize(value)) + 1);
            const int size = registry.ReadBinaryData(value, data.data(), int(data.size()));
            content = hex(data.data(), size_t(size));
        }
        }
        std::printf("%s %d %d %s\n", hex(value.c_str(), size_t(value.Length()) * sizeof(wchar_t)).c_str(),
                    int(registry.GetDataType(value)), registry.GetDataSize(value), content.c_str());
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    try {
        if (mode == L"write" && argc == 3)
            return write(argv[2]);
        if (mode == L"read" && argc == 3)
            return read(argv[2]);
        if (mode == L"delete" && argc == 3) {
            TRegistry registry;
            std::printf(registry.DeleteKey(argv[2]) ? "deleted\n" : "refused\n");
            return 0;
        }
    } catch (const Exception& e) {
        std::printf("error %s\n", e.what());
        return 3;
    }
    std::fprintf(stderr, "usage: registry_child write|read|delete KEY\n");
    return 1;
}
