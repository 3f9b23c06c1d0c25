// Stand-in for the VCL's System unit: the string types, the exception base and TObject.
// UnicodeString is UTF-16 (wchar_t is 16-bit on Windows); character positions are 1-based as in
// the VCL. AnsiStringT<CP> holds 8-bit text in code page CP (0 = the system's ANSI code page).
#pragma once

#include <compare>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace vcl {

class UnicodeString;
template <unsigned CodePage> class AnsiStringT;

// 8-bit <-> UTF-16 through a Windows code page (0 = the system's ANSI code page).
std::wstring code_page_to_wide(const std::string& text, unsigned code_page);
std::string wide_to_code_page(const std::wstring& text, unsigned code_page);

class UnicodeString {
public:
    UnicodeString() = default;
    UnicodeString(const wchar_t* text) : s_(text ? text : L"") {}
    UnicodeString(const wchar_t* text, int length) : s_(text ? std::wstring(text, size_t(length)) : std::wstring()) {}
    UnicodeString(const std::wstring& text) : s_(text) {}
    UnicodeString(std::wstring&& text) : s_(std::move(text)) {}
    UnicodeString(wchar_t c) : s_(1, c) {}
    // 8-bit text is taken as the system's ANSI code page, as the VCL does.
    UnicodeString(const char* text) : s_(text ? code_page_to_wide(text, 0) : std::wstring()) {}
    template <unsigned CP> UnicodeString(const AnsiStringT<CP>& text);
    // Numbers become their decimal text.
    explicit UnicodeString(int value) : s_(std::to_wstring(value)) {}
    explicit UnicodeString(long long value) : s_(std::to_wstring(value)) {}

    int Length() const { return int(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    // Never null: an empty string gives "".
    const wchar_t* c_str() const { return s_.c_str(); }
    const wchar_t* w_str() const { return s_.c_str(); }
    wchar_t* data() { return s_.data(); }
    const std::wstring& str() const { return s_; }

    // 1-based character access.
    wchar_t operator[](int index) const { return s_.at(size_t(index - 1)); }
    wchar_t& operator[](int index) { return s_.at(size_t(index - 1)); }

    // Up to `count` characters from 1-based `start`; out-of-range parts are clipped.
    UnicodeString SubString(int start, int count) const;
    // 1-based position of the first occurrence, 0 when absent (or for an empty needle).
    int Pos(const UnicodeString& needle) const;
    int LastDelimiter(const UnicodeString& delimiters) const;
    UnicodeString& Insert(const UnicodeString& text, int index);
    UnicodeString& Delete(int index, int count);
    UnicodeString& SetLength(int length);
    UnicodeString UpperCase() const;
    UnicodeString LowerCase() const;
    // Characters up to U+0020 count as blanks.
    UnicodeString Trim() const;
    UnicodeString TrimLeft() const;
    UnicodeString TrimRight() const;
    bool IsDelimiter(const UnicodeString& delimiters, int index) const;
    // The text as an integer by StrToInt's rule (SysUtils): EConvertError when it is not one,
    // or the default.
    int ToInt() const;
    int ToIntDef(int defaultValue) const;

    UnicodeString& operator+=(const UnicodeString& other) { s_ += other.s_; return *this; }
    UnicodeString& operator+=(wchar_t c) { s_ += c; return *this; }
    friend UnicodeString operator+(UnicodeString a, const UnicodeString& b) { return a += b; }
    friend UnicodeString operator+(UnicodeString a, const wchar_t* b) { return a += UnicodeString(b); }
    friend UnicodeString operator+(const wchar_t* a, const UnicodeString& b) { return UnicodeString(a) += b; }
    friend UnicodeString operator+(UnicodeString a, wchar_t b) { return a += b; }
    friend bool operator==(const UnicodeString& a, const UnicodeString& b) { return a.s_ == b.s_; }
    friend bool operator==(const UnicodeString& a, const wchar_t* b) { return a.s_ == (b ? b : L""); }
    friend std::strong_ordering operator<=>(const UnicodeString& a, const UnicodeString& b) { return a.s_ <=> b.s_; }

private:
    std::wstring s_;
};

template <unsigned CodePage> class AnsiStringT {
public:
    AnsiStringT() = default;
    AnsiStringT(const char* text) : s_(text ? text : "") {}
    AnsiStringT(const char* text, int length) : s_(text ? std::string(text, size_t(length)) : std::string()) {}
    AnsiStringT(const std::string& bytes) : s_(bytes) {}
    AnsiStringT(const UnicodeString& text) : s_(wide_to_code_page(text.str(), CodePage)) {}
    AnsiStringT(const wchar_t* text) : AnsiStringT(UnicodeString(text)) {}
    template <unsigned Other>
    AnsiStringT(const AnsiStringT<Other>& other)
        : s_(Other == CodePage ? other.str() : wide_to_code_page(code_page_to_wide(other.str(), Other), CodePage))
    {
    }

    static constexpr unsigned code_page = CodePage;
    int Length() const { return int(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    const char* c_str() const { return s_.c_str(); }
    char* data() { return s_.data(); }
    const std::string& str() const { return s_; }
    char operator[](int index) const { return s_.at(size_t(index - 1)); }
    char& operator[](int index) { return s_.at(size_t(index - 1)); }
    AnsiStringT SubString(int start, int count) const
    {
        if (start < 1) { count += start - 1; start = 1; }
        if (count <= 0 || start > Length()) return {};
        return AnsiStringT(s_.substr(size_t(start - 1), size_t(count)));
    }
    int Pos(const AnsiStringT& needle) const
    {
        if (needle.IsEmpty()) return 0;
        const auto at = s_.find(needle.s_);
        return at == std::string::npos ? 0 : int(at) + 1;
    }
    AnsiStringT& operator+=(const AnsiStringT& other) { s_ += other.s_; return *this; }
    friend AnsiStringT operator+(AnsiStringT a, const AnsiStringT& b) { return a += b; }
    friend bool operator==(const AnsiStringT& a, const AnsiStringT& b) { return a.s_ == b.s_; }
    friend auto operator<=>(const AnsiStringT& a, const AnsiStringT& b) { return a.s_ <=> b.s_; }

private:
    std::string s_;
};

using AnsiString = AnsiStringT<0>;
using UTF8String = AnsiStringT<65001>;
using RawByteString = AnsiStringT<0xFFFF>;
using String = UnicodeString;

template <unsigned CP>
UnicodeString::UnicodeString(const AnsiStringT<CP>& text) : s_(code_page_to_wide(text.str(), CP))
{
}

// The VCL's exception base: a message, and what() gives it as UTF-8.
class Exception : public std::exception {
public:
    explicit Exception(const UnicodeString& message) : Message(message) {}
    // The message as UTF-8 (taken when asked: Message may have been changed since).
    const char* what() const noexcept override;
    UnicodeString Message;

private:
    mutable std::string what_;
};

#define VCL_EXCEPTION(Name, Base)                                                                  \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
    }

VCL_EXCEPTION(EConvertError, Exception);
VCL_EXCEPTION(EArgumentException, Exception);
VCL_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
VCL_EXCEPTION(EInOutError, Exception);
VCL_EXCEPTION(EOutOfMemory, Exception);
VCL_EXCEPTION(EAbort, Exception);
VCL_EXCEPTION(EStreamError, Exception);
VCL_EXCEPTION(EFileStreamError, EStreamError);
VCL_EXCEPTION(EFCreateError, EFileStreamError);
VCL_EXCEPTION(EFOpenError, EFileStreamError);
VCL_EXCEPTION(EReadError, EStreamError);
VCL_EXCEPTION(EWriteError, EStreamError);
VCL_EXCEPTION(EResNotFound, Exception);
VCL_EXCEPTION(EListError, Exception);
VCL_EXCEPTION(EStringListError, Exception);
VCL_EXCEPTION(EEncodingError, Exception);
VCL_EXCEPTION(EInvalidOperation, Exception);
VCL_EXCEPTION(EComponentError, Exception);
VCL_EXCEPTION(EOSError, Exception);
VCL_EXCEPTION(EInvalidGraphic, Exception);

// Root of the VCL's class tree. As in the VCL, AfterConstruction runs once the most derived
// constructor has finished and BeforeDestruction before the most derived destructor starts: in
// C++ that needs one creation path and one destruction path, New<T>() and Free(). Objects of
// classes that rely on these hooks are created with New and released with Free (or by their
// owner, which uses Free).
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}

    // BeforeDestruction, then delete (vcl::Free(p) also accepts a null pointer).
    void Free()
    {
        BeforeDestruction();
        delete this;
    }
};

template <typename T, typename... Args> T* New(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    object->AfterConstruction();
    return object;
}

inline void Free(TObject* object)
{
    if (object)
        object->Free();
}

} // namespace vcl
