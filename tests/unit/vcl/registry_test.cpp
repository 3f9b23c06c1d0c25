// TRegistry against the registry of the Wine prefix: each test case works below a key of its own
// under HKEY_CURRENT_USER\Software, removed again at its end.
#include "vcl/Registry.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <functional>
#include <string>

using namespace vcl;

namespace {

// "Software\OrvantaTests\<name>.<process id>", and the tree below it removed with it.
class TestKey {
public:
    // Deletes any tree already at the path, so keys left from an earlier run that stopped before
    // its destructor cannot affect this case. The process id in the path gives each test process
    // its own key.
    explicit TestKey(const wchar_t* name)
        : path_(UnicodeString(L"Software\\OrvantaTests\\") + name + L"." + UnicodeString(int(GetCurrentProcessId())))
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }
    // Runs when the test case ends, whether normally or by an exception such as a failed REQUIRE,
    // because the object lives on the case's stack.
    ~TestKey()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
        // The common parent goes too once no test has a key in it (the system refuses otherwise).
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\OrvantaTests");
    }
    // Relative to HKEY_CURRENT_USER. It names the test key only when no key is open; otherwise it
    // is taken below the open key.
    const UnicodeString& path() const { return path_; }
    // The leading backslash makes TRegistry take the path from the root key, whatever key is open.
    UnicodeString absolute() const { return L"\\" + path_; }

private:
    UnicodeString path_;
};

// Returns the ERegistryException's message, or a text that matches no expected message when
// nothing was thrown. A CHECK then shows both texts. Exceptions of other types are not caught
// here.
template <typename F> UnicodeString registry_error(F&& operation)
{
    try {
        operation();
    } catch (const ERegistryException& e) {
        return e.Message;
    }
    return L"<no ERegistryException>";
}

} // namespace

TEST_CASE("a missing key and a missing value answer as the framework does")
{
    TestKey key(L"missing");
    TRegistry registry;
    CHECK(registry.RootKey() == HKEY_CURRENT_USER);
    CHECK(registry.Access() == KEY_ALL_ACCESS);

    CHECK_FALSE(registry.OpenKey(key.path(), false));
    // Read straight after OpenKey, before any other call can overwrite the last error.
    CHECK(GetLastError() == ERROR_FILE_NOT_FOUND);
    CHECK(registry.CurrentKey() == nullptr);
    CHECK(registry.CurrentPath() == L"");
    CHECK_FALSE(registry.KeyExists(key.path()));
    CHECK_FALSE(registry.OpenKeyReadOnly(key.path()));

    // Without an open key nothing is found and nothing can be written.
    CHECK_FALSE(registry.ValueExists(L"Width"));
    // -1 marks a missing value, distinct from the 0 of an empty binary value.
    CHECK(registry.GetDataSize(L"Width") == -1);
    CHECK(registry_error([&] { registry.WriteInteger(L"Width", 1); }) == L"Failed to set data for 'Width'");

    REQUIRE(registry.OpenKey(key.path(), true));
    CHECK(registry.KeyExists(key.absolute()));
    CHECK_FALSE(registry.ValueExists(L"Width"));
    CHECK(registry.GetDataSize(L"Width") == -1);
    CHECK(registry.GetDataType(L"Width") == rdUnknown);
    // A missing value makes ReadInteger raise, while ReadString and ReadBinaryData below return an
    // empty text and 0 bytes.
    CHECK(registry_error([&] { registry.ReadInteger(L"Width"); }) == L"Failed to get data for 'Width'");
    CHECK(registry.ReadString(L"Width") == L"");
    char buffer[12] = {};
    CHECK(registry.ReadBinaryData(L"Width", buffer, sizeof buffer) == 0);
    // Deleting a missing value returns false rather than raising.
    CHECK_FALSE(registry.DeleteValue(L"Width"));
}

TEST_CASE("values are read back with their type, size and content")
{
    TestKey key(L"values");
    TRegistry registry;
    REQUIRE(registry.OpenKey(key.path(), true));

    const unsigned char layout[12] = {2, 0, 0, 0, 80, 0, 0, 0, 1, 0, 0, 0};
    registry.WriteBinaryData(L"Plan", layout, sizeof layout);
    registry.WriteInteger(L"Count", -7);
    registry.WriteString(L"Name", L"Zażółć gęślą jaźń");
    registry.WriteString(L"Empty", L"");
    registry.WriteBinaryData(L"Nothing", nullptr, 0);

    CHECK(registry.GetDataType(L"Plan") == rdBinary);
    CHECK(registry.GetDataSize(L"Plan") == 12);
    // The buffer is larger than the value, so the 12 returned is the stored size, not the buffer
    // size.
    unsigned char back[16] = {};
    CHECK(registry.ReadBinaryData(L"Plan", back, sizeof back) == 12);
    CHECK(std::string(back, back + 12) == std::string(layout, layout + 12));
    CHECK(registry.ReadBinaryData(L"Nothing", back, sizeof back) == 0);

    CHECK(registry.GetDataType(L"Count") == rdInteger);
    CHECK(registry.GetDataSize(L"Count") == 4);
    CHECK(registry.ReadInteger(L"Count") == -7);

    CHECK(registry.GetDataType(L"Name") == rdString);
    // Sizes count UTF-16 bytes including the terminating zero: (17 + 1) * 2 = 36.
    CHECK(registry.GetDataSize(L"Name") == 2 * (17 + 1));
    CHECK(registry.ReadString(L"Name") == L"Zażółć gęślą jaźń");
    CHECK(registry.ReadString(L"Empty") == L"");

    // Written by another program: an expandable text stays unexpanded, a text without its
    // terminating zero (or with an odd byte count) is read whole, a value of another kind has no type.
    RegSetValueExW(registry.CurrentKey(), L"Path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(L"%TEMP%\\x"), 18);
    // 6 bytes are three UTF-16 units with no terminating zero.
    RegSetValueExW(registry.CurrentKey(), L"Bare", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"abc"), 6);
    // 5 bytes end in half a character, so only the first two characters are checked.
    RegSetValueExW(registry.CurrentKey(), L"Odd", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"abc"), 5);
    // The literal holds a, 0, b, 0 and its own terminator: 5 wchar_t, 10 bytes.
    RegSetValueExW(registry.CurrentKey(), L"Multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(L"a\0b\0"), 10);
    CHECK(registry.GetDataType(L"Path") == rdExpandString);
    CHECK(registry.ReadString(L"Path") == L"%TEMP%\\x");
    CHECK(registry.ReadString(L"Bare") == L"abc");
    CHECK(registry.ReadString(L"Odd").SubString(1, 2) == L"ab");
    CHECK(registry.GetDataType(L"Multi") == rdUnknown);

    CHECK(registry.DeleteValue(L"Count"));
    CHECK_FALSE(registry.ValueExists(L"Count"));
}

TEST_CASE("a value of another type or size raises the framework's errors")
{
    TestKey key(L"types");
    TRegistry registry;
    REQUIRE(registry.OpenKey(key.path(), true));
    // The byte counts matter: only a 4-byte value gets as far as the type check in ReadInteger.
    const unsigned char four[4] = {1, 2, 3, 4}, eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    registry.WriteBinaryData(L"Four", four, 4);
    registry.WriteBinaryData(L"Eight", eight, 8);
    registry.WriteInteger(L"Number", 5);
    registry.WriteString(L"Text", L"7");
    registry.WriteString(L"Long", L"seven");
    RegSetValueExW(registry.CurrentKey(), L"Multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(L"a\0b\0"), 10);

    unsigned char buffer[6] = {};
    struct Case {
        const char* what;
        std::function<void()> read;
        const wchar_t* error;
    };
    // The message depends on the size. "Four" and "Text" are 4 bytes, the size of an integer; "7"
    // plus its terminator makes two UTF-16 units. These are fetched and then fail the type check.
    // "Eight" and "seven" (12 bytes) do not fit 4 bytes, so the fetch itself fails. For
    // ReadBinaryData, a value larger than the buffer gives the type message.
    const Case cases[] = {
        {"binary of four bytes as integer", [&] { registry.ReadInteger(L"Four"); }, L"Invalid data type for 'Four'"},
        {"binary of eight bytes as integer", [&] { registry.ReadInteger(L"Eight"); },
         L"Failed to get data for 'Eight'"},
        {"one-character text as integer", [&] { registry.ReadInteger(L"Text"); }, L"Invalid data type for 'Text'"},
        {"longer text as integer", [&] { registry.ReadInteger(L"Long"); }, L"Failed to get data for 'Long'"},
        {"integer as text", [&] { registry.ReadString(L"Number"); }, L"Invalid data type for 'Number'"},
        {"binary as text", [&] { registry.ReadString(L"Four"); }, L"Invalid data type for 'Four'"},
        {"text as binary", [&] { registry.ReadBinaryData(L"Text", buffer, sizeof buffer); },
         L"Invalid data type for 'Text'"},
        {"integer as binary", [&] { registry.ReadBinaryData(L"Number", buffer, sizeof buffer); },
         L"Invalid data type for 'Number'"},
        {"binary larger than the buffer", [&] { registry.ReadBinaryData(L"Eight", buffer, sizeof buffer); },
         L"Invalid data type for 'Eight'"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        CHECK(registry_error(c.read) == c.error);
    }
    // A value of no known type reads as binary data.
    unsigned char larger[16] = {};
    // The 10 bytes of the REG_MULTI_SZ value come back whole into the 16-byte buffer.
    CHECK(registry.ReadBinaryData(L"Multi", larger, sizeof larger) == 10);
}

TEST_CASE("key paths: relative to the open key, or from the root with a leading backslash")
{
    TestKey key(L"paths");
    TRegistry registry;
    REQUIRE(registry.OpenKey(key.path(), true));
    CHECK(registry.CurrentPath() == key.path());

    // Opened below the open key.
    REQUIRE(registry.OpenKey(L"Columns", true));
    CHECK(registry.CurrentPath() == key.path() + L"\\Columns");
    registry.WriteInteger(L"Depth", 2);
    CHECK(registry.KeyExists(L"\\" + key.path() + L"\\Columns"));
    // From the root this names a key that was never made.
    CHECK_FALSE(registry.KeyExists(L"\\Columns"));

    // A key that cannot be opened leaves the open key as it was.
    CHECK_FALSE(registry.OpenKey(L"Missing", false));
    CHECK(registry.CurrentPath() == key.path() + L"\\Columns");
    CHECK(registry.ValueExists(L"Depth"));

    REQUIRE(registry.OpenKey(key.absolute(), false));
    CHECK(registry.CurrentPath() == key.path());
    CHECK(registry.KeyExists(L"Columns"));
    // CreateKey leaves the current key and path unchanged.
    CHECK(registry.CreateKey(L"Other\\Deeper"));
    CHECK(registry.CurrentPath() == key.path());
    CHECK(registry.KeyExists(L"Other\\Deeper"));

    registry.CloseKey();
    CHECK(registry.CurrentKey() == nullptr);
    CHECK(registry.CurrentPath() == L"");
    // With no key open, a relative path is taken from the root.
    REQUIRE(registry.OpenKeyReadOnly(key.path() + L"\\Columns"));
    CHECK(registry.CurrentPath() == key.path() + L"\\Columns");
    CHECK(registry.ReadInteger(L"Depth") == 2);

    // A new root closes the open key.
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    CHECK(registry.CurrentKey() == nullptr);
    CHECK(registry.CurrentPath() == L"");
    // The same path under HKEY_LOCAL_MACHINE does not exist, because the test key lives under
    // HKEY_CURRENT_USER.
    CHECK_FALSE(registry.KeyExists(key.path()));
}

TEST_CASE("a key opened read-only refuses writes, and Access keeps the read rights")
{
    TestKey key(L"readonly");
    {
        // Scoped so the writer's key is closed before the read-only open.
        TRegistry writer;
        REQUIRE(writer.OpenKey(key.path(), true));
        writer.WriteString(L"Name", L"kept");
    }
    TRegistry registry;
    REQUIRE(registry.OpenKeyReadOnly(key.path()));
    // After OpenKeyReadOnly, Access reports KEY_READ instead of the default KEY_ALL_ACCESS.
    CHECK(registry.Access() == KEY_READ);
    CHECK(registry.ReadString(L"Name") == L"kept");
    CHECK(registry_error([&] { registry.WriteString(L"Name", L"changed"); }) == L"Failed to set data for 'Name'");
    CHECK(registry_error([&] { registry.WriteBinaryData(L"Plan", "x", 1); }) == L"Failed to set data for 'Plan'");
    CHECK(registry.ReadString(L"Name") == L"kept");
    // OpenKey now asks for read rights only, as the framework's does after OpenKeyReadOnly.
    REQUIRE(registry.OpenKey(key.absolute(), false));
    CHECK(registry_error([&] { registry.WriteInteger(L"Count", 1); }) == L"Failed to set data for 'Count'");
}

TEST_CASE("DeleteKey removes a key with everything below it; CreateKey reports a refusal")
{
    TestKey key(L"delete");
    TRegistry registry;
    // A single OpenKey with create set makes A, B and C together.
    REQUIRE(registry.OpenKey(key.path() + L"\\A\\B\\C", true));
    registry.WriteInteger(L"Deep", 1);
    REQUIRE(registry.OpenKey(key.absolute() + L"\\A\\Side", true));
    registry.WriteString(L"Text", L"x");
    REQUIRE(registry.OpenKey(key.absolute(), false));

    // Removes A together with B, C, Side and their values.
    CHECK(registry.DeleteKey(L"A"));
    CHECK_FALSE(registry.KeyExists(L"A"));
    CHECK(registry.KeyExists(key.absolute()));
    // The second delete finds nothing and returns false.
    CHECK_FALSE(registry.DeleteKey(L"A"));
    // The open key stays usable.
    registry.WriteInteger(L"After", 3);
    CHECK(registry.ReadInteger(L"After") == 3);

    TRegistry refused;
    // With this root handle CreateKey fails, and the message names the path as it was given.
    refused.SetRootKey(reinterpret_cast<HKEY>(std::uintptr_t(0x12345678)));
    CHECK(registry_error([&] { refused.CreateKey(L"Software\\X"); }) == L"Failed to create key Software\\X");
}
