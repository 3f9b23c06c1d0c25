/*
 * TRegistry keeps one open key (currentKey_), its path from rootKey_, and the access rights used
 * to open keys. A path beginning with a backslash starts from the root key; any other starts from
 * the current key when one is open, else from the root. Value reads and writes act only on the
 * current key and raise ERegistryException when there is none or the system refuses. OpenKey,
 * OpenKeyReadOnly and DeleteKey answer false instead, leaving the system's code in GetLastError,
 * while CreateKey raises.
 */
#include "vcl/Registry.h"

#include <string>
#include <vector>

namespace vcl {

namespace {

// The rights that choose the 32- or 64-bit view of the registry: kept whatever else changes.
constexpr REGSAM viewFlags = KEY_WOW64_32KEY | KEY_WOW64_64KEY;

// A path starting with "\" is taken from the root key.
bool IsRelative(const UnicodeString& key)
{
    // UnicodeString indexes from 1, so key[1] is the first character.
    return key.IsEmpty() || key[1] != L'\\';
}

UnicodeString WithoutRoot(const UnicodeString& key)
{
    // "\Software\X" becomes "Software\X"; a relative path is returned as it is.
    return IsRelative(key) ? key : key.SubString(2, key.Length() - 1);
}

// The system's answer as bool; a refusal stays readable through GetLastError, as in the VCL.
bool Succeeded(LSTATUS status)
{
    if (status != ERROR_SUCCESS)
        SetLastError(DWORD(status));
    return status == ERROR_SUCCESS;
}

TRegDataType RegData(DWORD type)
{
    switch (type) {
    case REG_SZ: return rdString;
    case REG_EXPAND_SZ: return rdExpandString;
    case REG_DWORD: return rdInteger;
    case REG_BINARY: return rdBinary;
    default: return rdUnknown;
    }
}

[[noreturn]] void ReadError(const UnicodeString& name)
{
    throw ERegistryException(L"Invalid data type for '" + name + L"'");
}

// The system deletes only keys without sub-keys: those of key go first, deepest first.
void DeleteSubKeys(HKEY key, REGSAM access)
{
    // longest excludes the terminating zero, hence the buffer of longest + 1 characters.
    DWORD count = 0, longest = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr) != ERROR_SUCCESS)
        return;
    std::vector<std::wstring> names;
    std::vector<wchar_t> name(size_t(longest) + 1);
    // All names are collected before any deletion, because deleting would shift the enumeration
    // indices.
    for (DWORD i = 0; i < count; ++i) {
        DWORD length = DWORD(name.size());
        if (RegEnumKeyExW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
            names.emplace_back(name.data(), length);
    }
    for (const std::wstring& child : names) {
        HKEY opened = nullptr;
        if (RegOpenKeyExW(key, child.c_str(), 0, access, &opened) == ERROR_SUCCESS) {
            DeleteSubKeys(opened, access);
            RegCloseKey(opened);
        }
        // The deletion is tried even when the sub-key could not be opened; a refusal is passed
        // over.
        RegDeleteKeyW(key, child.c_str());
    }
}

} // namespace

TRegistry::TRegistry() = default;

TRegistry::TRegistry(REGSAM access) : access_(access) {}

TRegistry::~TRegistry()
{
    CloseKey();
}

void TRegistry::SetRootKey(HKEY root)
{
    // Setting the same root keeps the open key. A new root closes it, because its path belongs to
    // the old root.
    if (root == rootKey_)
        return;
    rootKey_ = root;
    CloseKey();
}

HKEY TRegistry::BaseKey(bool relative) const
{
    // A relative path with no key open falls back to the root.
    return currentKey_ && relative ? currentKey_ : rootKey_;
}

void TRegistry::ChangeKey(HKEY key, const UnicodeString& path)
{
    CloseKey();
    currentKey_ = key;
    currentPath_ = path;
}

void TRegistry::CloseKey()
{
    if (!currentKey_)
        return;
    RegCloseKey(currentKey_);
    currentKey_ = nullptr;
    currentPath_ = UnicodeString();
}

bool TRegistry::OpenKey(const UnicodeString& key, bool create)
{
    const bool relative = IsRelative(key);
    UnicodeString path = WithoutRoot(key);
    HKEY opened = nullptr;
    bool ok;
    // An empty path reopens the base key itself instead of creating anything.
    if (!create || path.IsEmpty()) {
        ok = Succeeded(RegOpenKeyExW(BaseKey(relative), path.c_str(), 0, access_, &opened));
    } else {
        ok = Succeeded(RegCreateKeyExW(BaseKey(relative), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_,
                                       nullptr, &opened, nullptr));
    }
    if (ok) {
        // The new path is joined to the current one: "Software\A" and "B" give "Software\A\B".
        if (currentKey_ && relative)
            path = currentPath_ + L"\\" + path;
        // The new key is opened from the current key before ChangeKey closes the current key, so
        // the order matters.
        ChangeKey(opened, path);
    }
    return ok;
}

bool TRegistry::OpenKeyReadOnly(const UnicodeString& key)
{
    const bool relative = IsRelative(key);
    UnicodeString path = WithoutRoot(key);
    const REGSAM view = access_ & viewFlags;
    // From the widest read access to the narrowest that still reads values.
    const REGSAM attempts[] = {KEY_READ | view, STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | view,
                               KEY_QUERY_VALUE | view};
    for (REGSAM rights : attempts) {
        HKEY opened = nullptr;
        if (Succeeded(RegOpenKeyExW(BaseKey(relative), path.c_str(), 0, rights, &opened))) {
            // The rights that worked become the rights for later opens.
            access_ = rights;
            if (currentKey_ && relative)
                path = currentPath_ + L"\\" + path;
            ChangeKey(opened, path);
            return true;
        }
    }
    return false;
}

bool TRegistry::CreateKey(const UnicodeString& key)
{
    const bool relative = IsRelative(key);
    HKEY created = nullptr;
    if (!Succeeded(RegCreateKeyExW(BaseKey(relative), WithoutRoot(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_ALL_ACCESS, nullptr, &created, nullptr)))
        throw ERegistryException(L"Failed to create key " + key);
    // The created key is closed at once; the current key does not change.
    RegCloseKey(created);
    return true;
}

HKEY TRegistry::GetKey(const UnicodeString& key)
{
    HKEY opened = nullptr;
    // Null on any failure; the caller closes the returned key.
    if (RegOpenKeyExW(BaseKey(IsRelative(key)), WithoutRoot(key).c_str(), 0, access_, &opened) != ERROR_SUCCESS)
        return nullptr;
    return opened;
}

bool TRegistry::DeleteKey(const UnicodeString& key)
{
    // Sub-keys are removed first, then the key itself from its base.
    if (HKEY doomed = GetKey(key)) {
        DeleteSubKeys(doomed, access_);
        RegCloseKey(doomed);
    }
    return Succeeded(RegDeleteKeyW(BaseKey(IsRelative(key)), WithoutRoot(key).c_str()));
}

bool TRegistry::KeyExists(const UnicodeString& key)
{
    // Existence needs only the right to look, whatever Access asks for.
    HKEY opened = nullptr;
    const REGSAM rights = STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | (access_ & viewFlags);
    if (RegOpenKeyExW(BaseKey(IsRelative(key)), WithoutRoot(key).c_str(), 0, rights, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

bool TRegistry::DataInfo(const UnicodeString& name, DWORD& type, DWORD& size)
{
    type = REG_NONE;
    size = 0;
    if (!currentKey_)
        return false;
    // With a null buffer the system reports only the type and the size in bytes.
    return Succeeded(RegQueryValueExW(currentKey_, name.c_str(), nullptr, &type, nullptr, &size));
}

bool TRegistry::ValueExists(const UnicodeString& name)
{
    DWORD type, size;
    return DataInfo(name, type, size);
}

int TRegistry::GetDataSize(const UnicodeString& name)
{
    DWORD type, size;
    return DataInfo(name, type, size) ? int(size) : -1;
}

TRegDataType TRegistry::GetDataType(const UnicodeString& name)
{
    DWORD type, size;
    return DataInfo(name, type, size) ? RegData(type) : rdUnknown;
}

bool TRegistry::DeleteValue(const UnicodeString& name)
{
    return currentKey_ && RegDeleteValueW(currentKey_, name.c_str()) == ERROR_SUCCESS;
}

DWORD TRegistry::GetData(const UnicodeString& name, void* buffer, DWORD size, TRegDataType& type)
{
    DWORD regType = REG_NONE;
    if (!currentKey_ ||
        !Succeeded(RegQueryValueExW(currentKey_, name.c_str(), nullptr, &regType, static_cast<BYTE*>(buffer), &size)))
        throw ERegistryException(L"Failed to get data for '" + name + L"'");
    type = RegData(regType);
    return size;
}

void TRegistry::PutData(const UnicodeString& name, const void* buffer, DWORD size, DWORD type)
{
    if (!currentKey_ ||
        !Succeeded(RegSetValueExW(currentKey_, name.c_str(), 0, type, static_cast<const BYTE*>(buffer), size)))
        throw ERegistryException(L"Failed to set data for '" + name + L"'");
}

void TRegistry::WriteBinaryData(const UnicodeString& name, const void* buffer, int size)
{
    // A negative size writes an empty binary value.
    PutData(name, buffer, DWORD(size < 0 ? 0 : size), REG_BINARY);
}

void TRegistry::WriteInteger(const UnicodeString& name, int value)
{
    PutData(name, &value, sizeof value, REG_DWORD);
}

void TRegistry::WriteString(const UnicodeString& name, const UnicodeString& value)
{
    // The size counts the terminating zero: "abc" takes 8 bytes.
    PutData(name, value.c_str(), DWORD((value.Length() + 1) * sizeof(wchar_t)), REG_SZ);
}

int TRegistry::ReadBinaryData(const UnicodeString& name, void* buffer, int size)
{
    DWORD type, stored;
    if (!DataInfo(name, type, stored))
        return 0;
    const TRegDataType data = RegData(type);
    // rdUnknown is accepted, so any type this layer does not map reads as raw bytes. The caller's
    // buffer must hold the whole stored size.
    if ((data != rdBinary && data != rdUnknown) || size < 0 || stored > DWORD(size))
        ReadError(name);
    TRegDataType read;
    return int(GetData(name, buffer, stored, read));
}

int TRegistry::ReadInteger(const UnicodeString& name)
{
    int value = 0;
    TRegDataType type;
    // The value's type is checked only after the read, and anything but REG_DWORD raises.
    GetData(name, &value, sizeof value, type);
    if (type != rdInteger)
        ReadError(name);
    return value;
}

UnicodeString TRegistry::ReadString(const UnicodeString& name)
{
    const int size = GetDataSize(name);
    // A missing value and an empty one both read as "".
    if (size <= 0)
        return UnicodeString();
    // Room for a text stored without its terminating zero, and for an odd byte count.
    std::wstring text(size_t(size) / sizeof(wchar_t) + 2, L'\0');
    TRegDataType type;
    GetData(name, text.data(), DWORD(size), type);
    if (type != rdString && type != rdExpandString)
        ReadError(name);
    text.resize(text.find(L'\0'));
    return UnicodeString(std::move(text));
}

} // namespace vcl
