// Stand-in for the VCL's Registry unit: TRegistry, one open key of the Windows registry at a time,
// over advapi32.
//
// Key paths follow the VCL: a path that starts with "\" is taken from RootKey, any other from the
// key that is open (from RootKey when none is). Operations that answer bool report a refusal of
// the system that way (GetLastError holds its code); reads and writes of values raise
// ERegistryException where the VCL does, with its texts.
#pragma once

#include "vcl/System.h"

#include <windows.h>

namespace vcl {

VCL_EXCEPTION(ERegistryException, Exception);

// What a value holds, by its registry type (rdUnknown: any type but the four below).
enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry : public TObject {
public:
    // RootKey HKEY_CURRENT_USER, Access KEY_ALL_ACCESS.
    TRegistry();
    explicit TRegistry(REGSAM access);
    // Closes the open key.
    ~TRegistry() override;

    HKEY RootKey() const { return rootKey_; }
    // A new root closes the open key.
    void SetRootKey(HKEY root);
    // The rights with which OpenKey opens keys.
    REGSAM Access() const { return access_; }
    void SetAccess(REGSAM access) { access_ = access; }
    // The open key (null when none) and its path below RootKey, without the leading "\".
    HKEY CurrentKey() const { return currentKey_; }
    const UnicodeString& CurrentPath() const { return currentPath_; }

    // Opens key (created with its missing parents when create is true) and makes it the open key;
    // false, the open key unchanged, when the system refuses.
    bool OpenKey(const UnicodeString& key, bool create);
    // Opens an existing key for reading: KEY_READ, or failing that the narrower rights of a
    // user who may only look; Access becomes the rights it was opened with.
    bool OpenKeyReadOnly(const UnicodeString& key);
    void CloseKey();
    // Creates key without opening it: ERegistryException "Failed to create key <key>" when the
    // system refuses.
    bool CreateKey(const UnicodeString& key);
    // Deletes key with all its sub-keys; false when it could not be deleted.
    bool DeleteKey(const UnicodeString& key);
    bool KeyExists(const UnicodeString& key);

    // Values of the open key (name "" is the key's default value).
    bool ValueExists(const UnicodeString& name);
    // The value's size in bytes; -1 when there is no such value.
    int GetDataSize(const UnicodeString& name);
    TRegDataType GetDataType(const UnicodeString& name);
    bool DeleteValue(const UnicodeString& name);

    // Writes raise ERegistryException "Failed to set data for '<name>'" when the system refuses
    // (no key open, a key opened read-only).
    void WriteBinaryData(const UnicodeString& name, const void* buffer, int size);
    void WriteInteger(const UnicodeString& name, int value);
    void WriteString(const UnicodeString& name, const UnicodeString& value);

    // Copies a binary (or untyped) value into buffer and answers its size; 0 when there is no such
    // value; ERegistryException "Invalid data type for '<name>'" for a value of another type or
    // one larger than size.
    int ReadBinaryData(const UnicodeString& name, void* buffer, int size);
    // ERegistryException "Failed to get data for '<name>'" for a missing value (or one larger than
    // four bytes), "Invalid data type for '<name>'" for one that is not REG_DWORD.
    int ReadInteger(const UnicodeString& name);
    // The text of a string value up to its first zero; empty for a missing or empty value;
    // ERegistryException "Invalid data type for '<name>'" for a value that is not a string.
    UnicodeString ReadString(const UnicodeString& name);

private:
    // The key a path is taken from, and the path without its leading "\".
    HKEY BaseKey(bool relative) const;
    void ChangeKey(HKEY key, const UnicodeString& path);
    // The key opened with Access; null when the system refuses.
    HKEY GetKey(const UnicodeString& key);
    bool DataInfo(const UnicodeString& name, DWORD& type, DWORD& size);
    // Reads the value into buffer; ERegistryException "Failed to get data ..." when that fails.
    DWORD GetData(const UnicodeString& name, void* buffer, DWORD size, TRegDataType& type);
    void PutData(const UnicodeString& name, const void* buffer, DWORD size, DWORD type);

    HKEY rootKey_ = HKEY_CURRENT_USER;
    REGSAM access_ = KEY_ALL_ACCESS;
    HKEY currentKey_ = nullptr;
    UnicodeString currentPath_;
};

} // namespace vcl
