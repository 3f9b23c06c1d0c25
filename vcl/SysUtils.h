// Stand-in for the VCL's SysUtils unit: text encodings, number and date conversions, the format
// settings of the user's locale, paths and files, GUIDs and operating-system errors.
// Functions that convert text raise EConvertError on bad input, as the VCL does; file functions
// answer with a bool or an error code and raise only where the VCL raises.
#pragma once

#include "vcl/System.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace vcl {

using Byte = std::uint8_t;
using Word = std::uint16_t;
using TBytes = std::vector<Byte>;

// ---------------------------------------------------------------------------------------------
// Text encodings
// ---------------------------------------------------------------------------------------------

// An encoding between UTF-16 text and bytes. The standard encodings (ANSI, Default, UTF8,
// Unicode, BigEndianUnicode) are process-wide objects that exist from before any static
// constructor runs and are never freed; GetEncoding creates one that the caller frees.
class TEncoding : public TObject {
public:
    TBytes GetBytes(const UnicodeString& text) const;
    UnicodeString GetString(const TBytes& bytes) const;
    // The bytes from 0-based `index`, `count` of them; EEncodingError when they lie outside.
    UnicodeString GetString(const TBytes& bytes, int index, int count) const;
    // The byte-order mark written before text in this encoding (empty for code-page encodings).
    virtual TBytes GetPreamble() const = 0;
    virtual unsigned CodePage() const = 0;

    // With a null `encoding`: detects a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark at the
    // start of `buffer`, sets `encoding` to it and answers the mark's length; without a mark sets
    // `encoding` to `defaultEncoding` and answers 0. With an encoding given: the length of its
    // mark when the buffer starts with it, else 0.
    static int GetBufferEncoding(const TBytes& buffer, TEncoding*& encoding);
    static int GetBufferEncoding(const TBytes& buffer, TEncoding*& encoding, TEncoding* defaultEncoding);
    // A new encoding for a Windows code page (1200 and 1201 give UTF-16, 65001 UTF-8); the
    // caller frees it. EEncodingError for a code page that the system does not know.
    static TEncoding* GetEncoding(unsigned codePage);
    // True for the process-wide encodings, which must not be freed.
    static bool IsStandardEncoding(const TEncoding* encoding);

    static TEncoding* const ANSI;    // the system's ANSI code page
    static TEncoding* const Default; // the same as ANSI, as on Windows
    static TEncoding* const UTF8;
    static TEncoding* const Unicode; // UTF-16 little-endian
    static TEncoding* const BigEndianUnicode;

protected:
    constexpr TEncoding() = default;
    virtual std::wstring decode(const Byte* data, size_t size) const = 0;
    virtual TBytes encode(const wchar_t* text, size_t size) const = 0;
};

// 8-bit text in a Windows code page (0: the system's ANSI code page). Characters that the code
// page lacks become its default character ("?").
class TMBCSEncoding : public TEncoding {
public:
    constexpr explicit TMBCSEncoding(unsigned codePage) : codePage_(codePage) {}
    TBytes GetPreamble() const override { return {}; }
    unsigned CodePage() const override;

protected:
    std::wstring decode(const Byte* data, size_t size) const override;
    TBytes encode(const wchar_t* text, size_t size) const override;

private:
    unsigned codePage_;
};

// UTF-8. Bytes that are not UTF-8 raise EEncodingError rather than being dropped silently.
class TUTF8Encoding : public TMBCSEncoding {
public:
    constexpr TUTF8Encoding() : TMBCSEncoding(CP_UTF8) {}
    TBytes GetPreamble() const override { return {0xEF, 0xBB, 0xBF}; }

protected:
    std::wstring decode(const Byte* data, size_t size) const override;
};

// UTF-16 little-endian; an odd last byte is ignored.
class TUnicodeEncoding : public TEncoding {
public:
    constexpr TUnicodeEncoding() = default;
    TBytes GetPreamble() const override { return {0xFF, 0xFE}; }
    unsigned CodePage() const override { return 1200; }

protected:
    std::wstring decode(const Byte* data, size_t size) const override;
    TBytes encode(const wchar_t* text, size_t size) const override;
};

class TBigEndianUnicodeEncoding : public TUnicodeEncoding {
public:
    constexpr TBigEndianUnicodeEncoding() = default;
    TBytes GetPreamble() const override { return {0xFE, 0xFF}; }
    unsigned CodePage() const override { return 1201; }

protected:
    std::wstring decode(const Byte* data, size_t size) const override;
    TBytes encode(const wchar_t* text, size_t size) const override;
};

} // namespace vcl
