/*
 * Implements the JSON value tree declared in Json.h. Parsing runs RapidJSON's reader in place over
 * a UTF-16 copy of the input and feeds its events to TreeBuilder, which links each new value into
 * the innermost open object or array. Output goes the other way: each value appends its own text
 * through WriteTo, strings escaped by write_escaped and numbers written back as their lexeme. Path
 * lookups split a path into steps with next_step and walk down the tree. The typed GetValue
 * specialisations add the not-found and wrong-kind errors and, for integers, the strict conversion
 * in decimal_integer.
 */
#include "Json.h"

#include <rapidjson/encodings.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

#include <climits>
#include <memory>

namespace vcl {

namespace {

void write_escaped(std::wstring& out, const std::wstring& text)
{
    static const wchar_t hex[] = L"0123456789abcdef";
    out += L'"';
    for (wchar_t c : text) {
        switch (c) {
        case L'"': out += L"\\\""; break;
        case L'\\': out += L"\\\\"; break;
        case L'\b': out += L"\\b"; break;
        case L'\t': out += L"\\t"; break;
        case L'\n': out += L"\\n"; break;
        case L'\f': out += L"\\f"; break;
        case L'\r': out += L"\\r"; break;
        default:
            if (c < 0x20) {
                out += L"\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += L'"';
}

// Decimal integer text with an optional sign, nothing else, within [low, high].
long long decimal_integer(const UnicodeString& text, long long low, long long high)
{
    const std::wstring& s = text.str();
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == L'-' || s[i] == L'+'))
        negative = s[i++] == L'-';
    // An empty text or a lone sign is invalid; leading zeros are accepted, but a decimal point, an
    // exponent or a space is not.
    bool valid = i < s.size();
    unsigned long long magnitude = 0;
    // The limit is the largest magnitude allowed for the sign, computed unsigned so it cannot
    // overflow: for int it is 2147483647 when positive and 0 - INT_MIN, that is 2147483648, when
    // negative.
    const unsigned long long limit = negative ? 0ULL - (unsigned long long)low : (unsigned long long)high;
    for (; valid && i < s.size(); ++i) {
        // Checking before multiplying keeps the magnitude within the limit: for "2147483648" as
        // int, 214748364 exceeds (2147483647 - 8) / 10 = 214748363 and the text is refused, while
        // "-2147483648" passes because its limit is one higher.
        if (s[i] < L'0' || s[i] > L'9' || magnitude > (limit - unsigned(s[i] - L'0')) / 10) {
            valid = false;
            break;
        }
        magnitude = magnitude * 10 + unsigned(s[i] - L'0');
    }
    if (!valid)
        throw EConvertError(L"'" + text + L"' is not a valid integer value");
    // Negating in unsigned arithmetic lets the magnitude of the most negative value come back as
    // that value.
    return negative ? (long long)(0ULL - magnitude) : (long long)magnitude;
}

// Builds the tree from RapidJSON's events; numbers arrive as their lexemes.
class TreeBuilder {
public:
    using Ch = wchar_t;

    // A tree still held when parsing fails is freed here, together with everything linked into it.
    ~TreeBuilder() { delete root_; }
    TJSONValue* Release()
    {
        TJSONValue* root = root_;
        root_ = nullptr;
        return root;
    }

    bool Null() { return Add(new TJSONNull()); }
    bool Bool(bool value) { return Add(new TJSONBool(value)); }
    bool RawNumber(const Ch* text, rapidjson::SizeType length, bool)
    {
        return Add(TJSONNumber::FromLexeme(UnicodeString(text, int(length))));
    }
    bool String(const Ch* text, rapidjson::SizeType length, bool)
    {
        return Add(new TJSONString(UnicodeString(text, int(length))));
    }
    bool Key(const Ch* text, rapidjson::SizeType length, bool)
    {
        // The key is held until the member's value arrives, because Add pairs it with the next
        // value placed in an object.
        key_ = UnicodeString(text, int(length));
        return true;
    }
    bool StartObject() { return Open(new TJSONObject()); }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool StartArray() { return Open(new TJSONArray()); }
    bool EndArray(rapidjson::SizeType) { return Close(); }
    // Never called: kParseNumbersAsStringsFlag hands every number to RawNumber.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }

private:
    // Places a finished value into the open container (or makes it the root); the tree owns it
    // from then on, also when parsing fails later.
    bool Add(TJSONValue* value)
    {
        if (open_.empty()) {
            root_ = value;
        } else if (auto* object = dynamic_cast<TJSONObject*>(open_.back())) {
            object->AddPair(key_, value);
        } else {
            static_cast<TJSONArray*>(open_.back())->AddElement(value);
        }
        return true;
    }
    bool Open(TJSONValue* container)
    {
        // The container is linked into its parent before it becomes the innermost open one, so the
        // values that follow go inside it.
        Add(container);
        open_.push_back(container);
        // Once more than MaxDepth containers are open, returning false makes RapidJSON stop with
        // an error; the partial tree stays with the builder.
        return int(open_.size()) <= TJSONObject::MaxDepth;
    }
    bool Close()
    {
        open_.pop_back();
        return true;
    }

    TJSONValue* root_ = nullptr;
    std::vector<TJSONValue*> open_;
    UnicodeString key_;
};

// One step of a path: a member name, or an array index.
bool next_step(const std::wstring& path, size_t& at, std::wstring& name, long long& index)
{
    name.clear();
    index = -1;
    if (at < path.size() && path[at] == L'[') {
        const size_t close = path.find(L']', at);
        // An unclosed bracket or empty brackets "[]" make the path invalid.
        if (close == std::wstring::npos || close == at + 1)
            return false;
        index = 0;
        for (size_t i = at + 1; i < close; ++i) {
            // Only digits are accepted, and a value past INT_MAX / 10 before the next digit stops
            // the step, so "[12]" gives 12 and the index always fits the int used for the array
            // lookup.
            if (path[i] < L'0' || path[i] > L'9' || index > INT_MAX / 10)
                return false;
            index = index * 10 + (path[i] - L'0');
        }
        at = close + 1;
    } else {
        const size_t end = path.find_first_of(L".[", at);
        // A member name runs to the next '.' or '[': "a.b[0]" yields "a", then "b", then index 0.
        name = path.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
        at = end == std::wstring::npos ? path.size() : end;
    }
    // A single '.' after a step is skipped; a '[' is left for the next step.
    if (at < path.size() && path[at] == L'.')
        ++at;
    return true;
}

TJSONValue* found(const TJSONValue* from, const UnicodeString& path)
{
    TJSONValue* value = from->FindValue(path);
    if (!value)
        throw EJSONException(L"Value '" + path + L"' not found");
    return value;
}

template <typename Kind> Kind* of_kind(const TJSONValue* from, const UnicodeString& path, const wchar_t* kind)
{
    auto* value = dynamic_cast<Kind*>(found(from, path));
    if (!value)
        throw EJSONException(L"Value '" + path + L"' is not " + kind);
    return value;
}

} // namespace

// ---- TJSONValue -------------------------------------------------------------------------------

UnicodeString TJSONValue::ToString() const
{
    std::wstring out;
    WriteTo(out);
    return out;
}

TJSONValue* TJSONValue::FindValue(const UnicodeString& path) const
{
    const std::wstring& p = path.str();
    const TJSONValue* current = this;
    size_t at = 0;
    std::wstring name;
    long long index;
    // An empty path never enters the loop and so answers this value; a missing member or index, or
    // a step on a value of the wrong kind, makes current null and ends the walk.
    while (current && at < p.size()) {
        if (!next_step(p, at, name, index))
            return nullptr;
        if (index >= 0) {
            auto* array = dynamic_cast<const TJSONArray*>(current);
            current = array && index < array->Count() ? array->Items(int(index)) : nullptr;
        } else {
            auto* object = dynamic_cast<const TJSONObject*>(current);
            current = object ? object->GetValue(UnicodeString(name)) : nullptr;
        }
    }
    return const_cast<TJSONValue*>(current);
}

template <> UnicodeString TJSONValue::GetValue<UnicodeString>(const UnicodeString& path) const
{
    return found(this, path)->Value();
}

template <> int TJSONValue::GetValue<int>(const UnicodeString& path) const
{
    // The value's text is converted, so a string member "12" reads as 12 too, while an object, an
    // array, "true" or "1.5" raise EConvertError.
    return int(decimal_integer(found(this, path)->Value(), INT_MIN, INT_MAX));
}

template <> long long TJSONValue::GetValue<long long>(const UnicodeString& path) const
{
    return decimal_integer(found(this, path)->Value(), LLONG_MIN, LLONG_MAX);
}

template <> TJSONValue* TJSONValue::GetValue<TJSONValue*>(const UnicodeString& path) const
{
    return found(this, path);
}

template <> TJSONObject* TJSONValue::GetValue<TJSONObject*>(const UnicodeString& path) const
{
    return of_kind<TJSONObject>(this, path, L"an object");
}

template <> TJSONArray* TJSONValue::GetValue<TJSONArray*>(const UnicodeString& path) const
{
    return of_kind<TJSONArray>(this, path, L"an array");
}

// ---- scalars ----------------------------------------------------------------------------------

void TJSONString::WriteTo(std::wstring& out) const { write_escaped(out, value_.str()); }

TJSONNumber* TJSONNumber::FromLexeme(const UnicodeString& lexeme)
{
    auto* number = new TJSONNumber();
    // The lexeme goes in unchanged through the private default constructor, so "1.50" is written
    // back as "1.50".
    number->value_ = lexeme;
    return number;
}

int TJSONNumber::AsInt() const { return int(decimal_integer(value_, INT_MIN, INT_MAX)); }

long long TJSONNumber::AsInt64() const { return decimal_integer(value_, LLONG_MIN, LLONG_MAX); }

// ---- TJSONPair --------------------------------------------------------------------------------

TJSONPair::TJSONPair(const UnicodeString& name, TJSONValue* value)
    : name_(new TJSONString(name)), value_(value ? value : new TJSONNull())
{
}

TJSONPair::TJSONPair(const UnicodeString& name, const UnicodeString& value)
    : TJSONPair(name, new TJSONString(value))
{
}

TJSONPair::~TJSONPair()
{
    delete name_;
    delete value_;
}

UnicodeString TJSONPair::ToString() const
{
    std::wstring out;
    WriteTo(out);
    return out;
}

void TJSONPair::WriteTo(std::wstring& out) const
{
    // The name is written through a TJSONValue pointer because WriteTo is protected and the pair
    // is a friend only of TJSONValue; this adds the name's quotes and escapes.
    static_cast<const TJSONValue*>(name_)->WriteTo(out);
    out += L':';
    value_->WriteTo(out);
}

// ---- TJSONObject ------------------------------------------------------------------------------

TJSONObject::~TJSONObject()
{
    for (TJSONPair* pair : pairs_)
        delete pair;
}

TJSONValue* TJSONObject::ParseJSONValue(const UnicodeString& data)
{
    // Parsed in place in a copy: RapidJSON's copying parse writes a number's UTF-16 text over
    // the 8-bit text it is reading it from, which garbles every number of two or more digits.
    std::wstring text = data.str();
    size_t start = 0;
    if (!text.empty() && text[0] == 0xFEFF) // a byte-order mark left in front of the text is not part of the value
        start = 1;
    using UTF16 = rapidjson::UTF16<wchar_t>;
    rapidjson::GenericInsituStringStream<UTF16> stream(text.data() + start);
    rapidjson::GenericReader<UTF16, UTF16> reader;
    TreeBuilder builder;
    // Numbers arrive as text for RawNumber, and the iterative mode parses without recursion, so
    // nesting is bounded by MaxDepth and not by the call stack.
    constexpr unsigned flags =
        rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag;
    // On an error the builder's destructor frees whatever tree was built so far.
    if (reader.Parse<flags>(stream, builder).IsError())
        return nullptr;
    // The stream stops at a NUL: text after an embedded NUL is not part of any JSON value.
    if (start + stream.Tell() != text.size())
        return nullptr;
    // Ownership of the tree passes to the caller, and the builder is left with nothing to free.
    return builder.Release();
}

TJSONPair* TJSONObject::Pairs(int index) const
{
    if (index < 0 || index >= Count())
        throw EArgumentOutOfRangeException(L"Argument out of range");
    return pairs_[size_t(index)];
}

TJSONPair* TJSONObject::Get(const UnicodeString& name) const
{
    // A linear scan by exact comparison; with duplicate names only the first is reachable here,
    // though WriteTo still writes them all.
    for (TJSONPair* pair : pairs_)
        if (pair->JsonString()->Value() == name)
            return pair;
    return nullptr;
}

TJSONValue* TJSONObject::GetValue(const UnicodeString& name) const
{
    TJSONPair* pair = Get(name);
    return pair ? pair->JsonValue() : nullptr;
}

TJSONObject* TJSONObject::AddPair(const UnicodeString& name, TJSONValue* value)
{
    return AddPair(new TJSONPair(name, value));
}

TJSONObject* TJSONObject::AddPair(const UnicodeString& name, const UnicodeString& value)
{
    return AddPair(new TJSONPair(name, value));
}

TJSONObject* TJSONObject::AddPair(TJSONPair* pair)
{
    // A null pair is ignored, and the object is returned either way for chaining.
    if (pair)
        pairs_.push_back(pair);
    return this;
}

void TJSONObject::WriteTo(std::wstring& out) const
{
    out += L'{';
    for (size_t i = 0; i < pairs_.size(); ++i) {
        if (i)
            out += L',';
        pairs_[i]->WriteTo(out);
    }
    out += L'}';
}

// ---- TJSONArray -------------------------------------------------------------------------------

TJSONArray::~TJSONArray()
{
    for (TJSONValue* item : items_)
        delete item;
}

TJSONValue* TJSONArray::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EArgumentOutOfRangeException(L"Argument out of range");
    return items_[size_t(index)];
}

TJSONArray* TJSONArray::Add(const UnicodeString& value) { return AddElement(new TJSONString(value)); }

TJSONArray* TJSONArray::AddElement(TJSONValue* value)
{
    // A null element is replaced by a JSON null, so every slot holds a value that WriteTo can
    // write.
    items_.push_back(value ? value : new TJSONNull());
    return this;
}

void TJSONArray::WriteTo(std::wstring& out) const
{
    out += L'[';
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i)
            out += L',';
        items_[i]->WriteTo(out);
    }
    out += L']';
}

} // namespace vcl
