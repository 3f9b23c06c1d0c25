// TEncoding and its standard instances.
#include "vcl/SysUtils.h"

#include <algorithm>

namespace vcl {

namespace {

// constinit: the encodings are in place before any static constructor can ask for them.
constinit TMBCSEncoding ansi_encoding(CP_ACP);
// These instances are static and shared; the TEncoding pointers below refer to them and they must
// never be deleted.
constinit TUTF8Encoding utf8_encoding;
constinit TUnicodeEncoding unicode_encoding;
constinit TBigEndianUnicodeEncoding big_endian_unicode_encoding;

bool starts_with(const TBytes& buffer, const TBytes& prefix)
{
    // An empty preamble never matches, so an encoding without a mark is never detected.
    return !prefix.empty() && buffer.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), buffer.begin());
}

std::wstring multi_byte_to_wide(unsigned code_page, DWORD flags, const Byte* data, size_t size)
{
    if (size == 0)
        return {};
    const auto bytes = reinterpret_cast<const char*>(data);
    // The first call measures and the second fills; a zero length means the conversion failed, and
    // with MB_ERR_INVALID_CHARS that includes invalid UTF-8.
    const int length = MultiByteToWideChar(code_page, flags, bytes, int(size), nullptr, 0);
    if (length == 0)
        throw EEncodingError(L"No mapping for the Unicode character exists in the target multi-byte code page");
    std::wstring text(size_t(length), L'\0');
    MultiByteToWideChar(code_page, flags, bytes, int(size), text.data(), length);
    return text;
}

} // namespace

TEncoding* const TEncoding::ANSI = &ansi_encoding;
// Default is the same object as ANSI.
TEncoding* const TEncoding::Default = &ansi_encoding;
TEncoding* const TEncoding::UTF8 = &utf8_encoding;
TEncoding* const TEncoding::Unicode = &unicode_encoding;
TEncoding* const TEncoding::BigEndianUnicode = &big_endian_unicode_encoding;

TBytes TEncoding::GetBytes(const UnicodeString& text) const { return encode(text.c_str(), size_t(text.Length())); }

UnicodeString TEncoding::GetString(const TBytes& bytes) const { return decode(bytes.data(), bytes.size()); }

UnicodeString TEncoding::GetString(const TBytes& bytes, int index, int count) const
{
    if (index < 0 || size_t(index) > bytes.size())
        throw EEncodingError(L"Start index out of bounds (" + UnicodeString(index) + L")");
    // index may equal the size only with count 0; index is checked first, so the subtraction
    // cannot wrap: 10 bytes, index 8 and count 3 throw.
    if (count < 0 || size_t(count) > bytes.size() - size_t(index))
        throw EEncodingError(L"Invalid count (" + UnicodeString(count) + L")");
    return decode(bytes.data() + index, size_t(count));
}

int TEncoding::GetBufferEncoding(const TBytes& buffer, TEncoding*& encoding)
{
    return GetBufferEncoding(buffer, encoding, Default);
}

int TEncoding::GetBufferEncoding(const TBytes& buffer, TEncoding*& encoding, TEncoding* defaultEncoding)
{
    // A given encoding is not replaced; only its own mark is tested, and the returned length is
    // the number of bytes to skip.
    if (encoding)
        return starts_with(buffer, encoding->GetPreamble()) ? int(encoding->GetPreamble().size()) : 0;
    // The first candidate whose mark the buffer starts with wins, and the mark's length is
    // returned.
    for (TEncoding* candidate : {UTF8, Unicode, BigEndianUnicode}) {
        if (starts_with(buffer, candidate->GetPreamble())) {
            encoding = candidate;
            return int(candidate->GetPreamble().size());
        }
    }
    // The default's own mark, if it has one, is not looked for: nothing was detected.
    encoding = defaultEncoding;
    return 0;
}

// Each call allocates a new object; unlike the standard instances, IsStandardEncoding reports it
// as not shared, so whoever receives it must delete it.
TEncoding* TEncoding::GetEncoding(unsigned codePage)
{
    switch (codePage) {
    case 1200:
        return new TUnicodeEncoding;
    case 1201:
        return new TBigEndianUnicodeEncoding;
    case CP_UTF8:
        return new TUTF8Encoding;
    default:
        if (codePage != CP_ACP && !IsValidCodePage(codePage))
            throw EEncodingError(L"Invalid code page (" + UnicodeString(int(codePage)) + L")");
        return new TMBCSEncoding(codePage);
    }
}

bool TEncoding::IsStandardEncoding(const TEncoding* encoding)
{
    return encoding == ANSI || encoding == Default || encoding == UTF8 || encoding == Unicode ||
           encoding == BigEndianUnicode;
}

// CP_ACP is resolved at each call to the system's current ANSI page.
unsigned TMBCSEncoding::CodePage() const { return codePage_ == CP_ACP ? GetACP() : codePage_; }

std::wstring TMBCSEncoding::decode(const Byte* data, size_t size) const
{
    return multi_byte_to_wide(codePage_, 0, data, size);
}

TBytes TMBCSEncoding::encode(const wchar_t* text, size_t size) const
{
    if (size == 0)
        return {};
    const int length = WideCharToMultiByte(codePage_, 0, text, int(size), nullptr, 0, nullptr, nullptr);
    // A failed conversion (length 0) yields an empty array instead of throwing.
    TBytes bytes(size_t(length > 0 ? length : 0));
    if (length > 0)
        WideCharToMultiByte(codePage_, 0, text, int(size), reinterpret_cast<char*>(bytes.data()), length, nullptr, nullptr);
    return bytes;
}

std::wstring TUTF8Encoding::decode(const Byte* data, size_t size) const
{
    return multi_byte_to_wide(CP_UTF8, MB_ERR_INVALID_CHARS, data, size);
}

TBytes TUnicodeEncoding::GetPreamble() const { return bigEndian_ ? TBytes{0xFE, 0xFF} : TBytes{0xFF, 0xFE}; }

std::wstring TUnicodeEncoding::decode(const Byte* data, size_t size) const
{
    // high is the index of the high byte within each pair: little-endian bytes 0x41 0x00 give
    // 0x0041.
    const int high = bigEndian_ ? 0 : 1;
    // An odd trailing byte is dropped.
    std::wstring text(size / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = wchar_t(data[2 * i + size_t(high)] << 8 | data[2 * i + size_t(1 - high)]);
    return text;
}

TBytes TUnicodeEncoding::encode(const wchar_t* text, size_t size) const
{
    const int high = bigEndian_ ? 0 : 1;
    // Two bytes per wchar_t; a surrogate pair is written as two separate units.
    TBytes bytes(size * 2);
    for (size_t i = 0; i < size; ++i) {
        bytes[2 * i + size_t(high)] = Byte(text[i] >> 8);
        bytes[2 * i + size_t(1 - high)] = Byte(text[i] & 0xFF);
    }
    return bytes;
}

} // namespace vcl
