// Stand-in for the VCL's System.JSON unit: a tree of JSON values parsed with RapidJSON.
// Objects keep their members in the order written, and a number keeps its text exactly as written
// in the source (its lexeme): Value() of 1.50 or 1e3 is "1.50" or "1e3".
// A container owns its elements: freeing an object or array frees everything inside it, and a
// value handed to AddPair or AddElement belongs to the container from then on. ParseJSONValue
// hands its result to the caller, who frees it.
#pragma once

#include "vcl/System.h"

#include <string>
#include <vector>

namespace vcl {

// A path or a kind that a typed read (GetValue<T>) asked for and did not find.
VCL_EXCEPTION(EJSONException, Exception);

class TJSONObject;
class TJSONArray;

class TJSONValue : public TObject {
public:
    // The value's text: a string's content, a number's lexeme, "true" or "false", "null"; an
    // object or an array has no text of its own and gives "".
    virtual UnicodeString Value() const { return UnicodeString(); }
    // The JSON text without any white space, members in order. In strings only the characters
    // that JSON requires are escaped: the double quote and the backslash with a backslash,
    // control characters (below U+0020) as \b \t \n \f \r or \u00XX; everything else, non-ASCII
    // letters included, is written as it is.
    UnicodeString ToString() const;
    UnicodeString ToJSON() const { return ToString(); }
    // True for the JSON literal null.
    virtual bool Null() const { return false; }

    // The value at `path` below this one, or null. A path names members by name and array
    // elements by a 0-based index in brackets: "record.documents[0].id"; "" is this value.
    TJSONValue* FindValue(const UnicodeString& path) const;
    // The value at `path` read as T: UnicodeString (its text, as Value()), int or long long (its
    // text as a decimal integer of that width; EConvertError when it is not one), or a pointer to
    // TJSONValue, TJSONObject, TJSONArray (the value itself; EJSONException when it is of another
    // kind). EJSONException when nothing is at `path`.
    template <typename T> T GetValue(const UnicodeString& path = UnicodeString()) const;
    // The same, answering false instead of raising; `value` is left alone then.
    template <typename T> bool TryGetValue(const UnicodeString& path, T& value) const;
    template <typename T> bool TryGetValue(T& value) const { return TryGetValue(UnicodeString(), value); }

protected:
    TJSONValue() = default;
    // Appends the JSON text of this value.
    virtual void WriteTo(std::wstring& out) const = 0;
    friend class TJSONPair;
    friend class TJSONObject;
    friend class TJSONArray;
};

class TJSONString : public TJSONValue {
public:
    explicit TJSONString(const UnicodeString& value = UnicodeString()) : value_(value) {}
    UnicodeString Value() const override { return value_; }

protected:
    void WriteTo(std::wstring& out) const override;
    UnicodeString value_;
};

// A number, held as its text. Built from an integer it is that integer in decimal.
class TJSONNumber : public TJSONString {
public:
    explicit TJSONNumber(long long value) : TJSONString(UnicodeString(value)) {}
    explicit TJSONNumber(int value) : TJSONString(UnicodeString(value)) {}
    // A number read from JSON text: `lexeme` is kept as written.
    static TJSONNumber* FromLexeme(const UnicodeString& lexeme);
    // The lexeme as a decimal integer; EConvertError when it is not one or does not fit.
    int AsInt() const;
    long long AsInt64() const;

protected:
    void WriteTo(std::wstring& out) const override { out += value_.str(); }

private:
    TJSONNumber() = default;
};

class TJSONBool : public TJSONValue {
public:
    explicit TJSONBool(bool value) : value_(value) {}
    bool AsBoolean() const { return value_; }
    UnicodeString Value() const override { return value_ ? L"true" : L"false"; }

protected:
    void WriteTo(std::wstring& out) const override { out += value_ ? L"true" : L"false"; }

private:
    bool value_;
};

class TJSONNull : public TJSONValue {
public:
    TJSONNull() = default;
    UnicodeString Value() const override { return L"null"; }
    bool Null() const override { return true; }

protected:
    void WriteTo(std::wstring& out) const override { out += L"null"; }
};

// One member of an object: its name and its value, both owned.
class TJSONPair : public TObject {
public:
    TJSONPair(const UnicodeString& name, TJSONValue* value);
    TJSONPair(const UnicodeString& name, const UnicodeString& value);
    ~TJSONPair() override;
    TJSONString* JsonString() const { return name_; }
    TJSONValue* JsonValue() const { return value_; }
    // "name":value
    UnicodeString ToString() const;
    void WriteTo(std::wstring& out) const;

private:
    TJSONString* name_;
    TJSONValue* value_;
};

class TJSONObject : public TJSONValue {
public:
    TJSONObject() = default;
    ~TJSONObject() override;

    // The JSON value that `data` holds (white space around it allowed), or null when `data` is not
    // exactly one JSON value (empty, malformed, something after the value, nested deeper than
    // MaxDepth). The caller frees the result.
    static TJSONValue* ParseJSONValue(const UnicodeString& data);
    static constexpr int MaxDepth = 512;

    int Count() const { return int(pairs_.size()); }
    // The member at 0-based `index`; EArgumentOutOfRangeException outside 0..Count()-1.
    TJSONPair* Pairs(int index) const;
    TJSONPair* Get(int index) const { return Pairs(index); }
    // The first member named `name` (exact, case-sensitive), or null.
    TJSONPair* Get(const UnicodeString& name) const;
    // The value of the first member named `name`, or null.
    TJSONValue* GetValue(const UnicodeString& name) const;
    TJSONValue* Values(const UnicodeString& name) const { return GetValue(name); }
    using TJSONValue::GetValue;

    // Appends a member; the object takes `value` (a null value is stored as JSON null).
    TJSONObject* AddPair(const UnicodeString& name, TJSONValue* value);
    TJSONObject* AddPair(const UnicodeString& name, const UnicodeString& value);
    TJSONObject* AddPair(TJSONPair* pair);

protected:
    void WriteTo(std::wstring& out) const override;

private:
    std::vector<TJSONPair*> pairs_;
};

class TJSONArray : public TJSONValue {
public:
    TJSONArray() = default;
    ~TJSONArray() override;

    int Count() const { return int(items_.size()); }
    // The element at 0-based `index`; EArgumentOutOfRangeException outside 0..Count()-1.
    TJSONValue* Items(int index) const;
    TJSONValue* Get(int index) const { return Items(index); }
    std::vector<TJSONValue*>::const_iterator begin() const { return items_.begin(); }
    std::vector<TJSONValue*>::const_iterator end() const { return items_.end(); }

    // Appends a string element.
    TJSONArray* Add(const UnicodeString& value);
    // Appends `value`; the array takes it (a null value is stored as JSON null).
    TJSONArray* AddElement(TJSONValue* value);

protected:
    void WriteTo(std::wstring& out) const override;

private:
    std::vector<TJSONValue*> items_;
};

template <> UnicodeString TJSONValue::GetValue<UnicodeString>(const UnicodeString& path) const;
template <> int TJSONValue::GetValue<int>(const UnicodeString& path) const;
template <> long long TJSONValue::GetValue<long long>(const UnicodeString& path) const;
template <> TJSONValue* TJSONValue::GetValue<TJSONValue*>(const UnicodeString& path) const;
template <> TJSONObject* TJSONValue::GetValue<TJSONObject*>(const UnicodeString& path) const;
template <> TJSONArray* TJSONValue::GetValue<TJSONArray*>(const UnicodeString& path) const;

template <typename T> bool TJSONValue::TryGetValue(const UnicodeString& path, T& value) const
{
    try {
        value = GetValue<T>(path);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace vcl
