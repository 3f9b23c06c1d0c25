/*
 * Keeps a registry of published classes with their property tables and reads and writes components
 * in the VCL's binary stream format. An object's class is the most derived registered class whose
 * isClassOf accepts it, and its properties are the tables of its parent chain, root first. TWriter
 * emits a signature, then the class and object name, then each stored property as a name followed
 * by a value tagged with a TValueType byte, closing each list with an end marker. TReader walks
 * the same structure, matching properties and children by name without regard to case. Unknown
 * names and values that do not fit go to OnError, which may let reading go on after the value is
 * skipped. A Depth counter bounds how deeply lists, collections and components may nest while
 * reading or skipping.
 */
#include "vcl/ClassesStreaming.h"

#include "vcl/SysUtils.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace vcl {

const wchar_t* const SInvalidPropertyValue = L"Invalid property value";

namespace {

// The parent is held by name and looked up when needed, so a parent may be registered after its
// child.
struct PublishedClass {
    std::string name;
    std::string parent;
    bool (*isClassOf)(const TPersistent*) = nullptr;
    std::vector<TPropInfo> properties;
};

std::vector<std::unique_ptr<PublishedClass>>& registry()
{
    // A function-local static is built on first use, so registrations made from other files'
    // static initializers find it ready.
    static std::vector<std::unique_ptr<PublishedClass>> classes;
    return classes;
}

const PublishedClass* findClass(const std::string& name)
{
    // The match is exact and case-sensitive, unlike property names.
    for (const auto& c : registry())
        if (c->name == name)
            return c.get();
    return nullptr;
}

// How deep the class derives: a parent that is named but not registered (yet) still counts, so a
// class registered under an unregistered framework class outranks TComponent.
int chainLength(const PublishedClass* c)
{
    int n = 0;
    // The 64 limit stops a parent cycle. A class whose parent is the registered TComponent counts
    // 1 + 1 = 2; one whose parent is named but unregistered also counts 2.
    for (; c && n < 64; c = findClass(c->parent))
        n += !c->parent.empty() && !findClass(c->parent) ? 2 : 1;
    return n;
}

bool sameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Only ASCII letters fold; other bytes, UTF-8 included, must match exactly.
        if ((x >= 'a' && x <= 'z' ? x - 32 : x) != (y >= 'a' && y <= 'z' ? y - 32 : y))
            return false;
    }
    return true;
}

bool isAscii(const std::string& s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::string narrow(const UnicodeString& s)
{
    // Names and text here are UTF-8 bytes.
    return UTF8String(s).str();
}

// The 80-bit extended format of the VCL's stream: a 64-bit mantissa with its integer bit, then
// the sign and a 15-bit exponent biased by 16383, little-endian.
void toExtended(double value, unsigned char out[10])
{
    std::uint64_t mantissa = 0;
    unsigned exponent = 0;
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (value != 0) {
        int e = 0;
        // For 1.0, frexp gives m = 0.5 and e = 1, so the mantissa is 2^63 (the integer bit) and
        // the exponent 0 + 16383.
        const double m = std::frexp(std::fabs(value), &e); // 0.5 <= m < 1
        mantissa = std::uint64_t(std::ldexp(m, 64));
        // Zero skips this branch: mantissa and exponent stay 0, and a negative zero keeps its sign
        // bit.
        exponent = unsigned(e - 1 + 16383);
    }
    // The mantissa is copied in the host's byte order.
    std::memcpy(out, &mantissa, 8);
    const unsigned top = exponent | (negative ? 0x8000u : 0u);
    out[8] = static_cast<unsigned char>(top & 0xFF);
    out[9] = static_cast<unsigned char>(top >> 8);
}

double fromExtended(const unsigned char in[10])
{
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, in, 8);
    const unsigned top = unsigned(in[8]) | (unsigned(in[9]) << 8);
    const bool negative = (top & 0x8000u) != 0;
    const int exponent = int(top & 0x7FFF);
    double value;
    if (exponent == 0x7FFF)
        value = (mantissa << 1) == 0 ? HUGE_VAL : std::nan("");
    else if (mantissa == 0)
        value = 0;
    else
        value = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return negative ? -value : value;
}

bool isIntegerType(TValueType t)
{
    return t == vaInt8 || t == vaInt16 || t == vaInt32 || t == vaInt64;
}

bool isFloatType(TValueType t)
{
    // Integer tags count as floats, since ReadFloat converts them.
    return t == vaExtended || t == vaDouble || t == vaSingle || t == vaDate || isIntegerType(t);
}

bool isStringType(TValueType t)
{
    return t == vaString || t == vaLString || t == vaWString || t == vaUTF8String;
}

// A value that does not fit its property.
struct InvalidValue {
    // Thrown only inside readPropertyValue and caught by ReadProperty, which turns it into OnError
    // or EReadError.
    UnicodeString message;
};

} // namespace

// ---- Registry -------------------------------------------------------------------------------------

void RegisterPublished(const std::string& className, const std::string& parentName,
                       bool (*isClassOf)(const TPersistent*), std::vector<TPropInfo> properties)
{
    auto& classes = registry();
    for (auto& c : classes)
        if (c->name == className) {
            c->parent = parentName;
            c->isClassOf = isClassOf;
            c->properties = std::move(properties);
            return;
        }
    // Entries are held by unique_ptr, so pointers to them stay valid while the vector grows.
    auto c = std::make_unique<PublishedClass>();
    c->name = className;
    c->parent = parentName;
    c->isClassOf = isClassOf;
    c->properties = std::move(properties);
    classes.push_back(std::move(c));
}

namespace {
const PublishedClass* mostDerived(const TPersistent* object)
{
    const PublishedClass* best = nullptr;
    int bestLength = 0;
    if (object)
        for (const auto& c : registry())
            if (c->isClassOf && c->isClassOf(object)) {
                const int length = chainLength(c.get());
                // Strictly greater, so among classes of equal length the first registered wins; no
                // match leaves null.
                if (length > bestLength) {
                    best = c.get();
                    bestLength = length;
                }
            }
    return best;
}
} // namespace

std::string PublishedClassName(const TPersistent* object)
{
    const PublishedClass* c = mostDerived(object);
    // An unregistered object falls back to its C++ class name in UTF-8; a null object gives an
    // empty name.
    return c ? c->name : (object ? narrow(object->ClassName()) : std::string());
}

std::vector<const TPropInfo*> PublishedProperties(const TPersistent* object)
{
    std::vector<const PublishedClass*> chain;
    for (const PublishedClass* c = mostDerived(object); c && chain.size() < 64; c = findClass(c->parent))
        chain.insert(chain.begin(), c);
    std::vector<const TPropInfo*> out;
    for (const PublishedClass* c : chain)
        for (const TPropInfo& p : c->properties)
            out.push_back(&p);
    return out;
}

const TPropInfo* FindPublished(const TPersistent* object, const std::string& name)
{
    for (const TPropInfo* p : PublishedProperties(object))
        if (sameText(p->Name, name))
            return p;
    return nullptr;
}

// A getter-only class property: the writer descends into its object, and the reader reads only
// collections through it.
TPropInfo ObjectProperty(const std::string& name, std::function<TPersistent*(TPersistent*)> get)
{
    TPropInfo p;
    p.Name = name;
    p.Kind = pkClass;
    p.GetObject = std::move(get);
    return p;
}

namespace {
// TComponent publishes Tag (Name is written as the object's name, not as a property).
const bool componentRegistered = [] {
    TPropInfo tag;
    tag.Name = "Tag";
    tag.Kind = pkInteger;
    tag.GetOrd = [](TPersistent* o) { return std::int64_t(static_cast<TComponent*>(o)->Tag()); };
    tag.SetOrd = [](TPersistent* o, std::int64_t v) { static_cast<TComponent*>(o)->SetTag(std::intptr_t(v)); };
    tag.SetDefault(0);
    RegisterPublished<TComponent>("TComponent", "", {tag});
    return true;
}();
} // namespace

// ---- TWriter ------------------------------------------------------------------------------------

void TWriter::WriteSignature()
{
    // The four bytes ReadSignature checks.
    Write("TPF0", 4);
}

void TWriter::WriteValue(TValueType value)
{
    const auto b = static_cast<unsigned char>(value);
    Write(&b, 1);
}

void TWriter::WriteStr(const std::string& value)
{
    // The length is stored in one byte, so longer names cannot be written.
    if (value.size() > 255)
        throw EWriteError(L"A short string longer than 255 bytes");
    const auto n = static_cast<unsigned char>(value.size());
    Write(&n, 1);
    Write(value.data(), int(n));
}

void TWriter::WriteInteger(std::int64_t value)
{
    // The smallest tag that holds the value: 100 takes vaInt8, 200 and -129 take vaInt16, 40000
    // takes vaInt32.
    if (value >= -128 && value <= 127) {
        WriteValue(vaInt8);
        const auto v = static_cast<std::int8_t>(value);
        Write(&v, 1);
    } else if (value >= -32768 && value <= 32767) {
        WriteValue(vaInt16);
        const auto v = static_cast<std::int16_t>(value);
        Write(&v, 2);
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
        WriteValue(vaInt32);
        const auto v = static_cast<std::int32_t>(value);
        Write(&v, 4);
    } else {
        WriteValue(vaInt64);
        Write(&value, 8);
    }
}

void TWriter::WriteFloat(double value)
{
    unsigned char bytes[10];
    toExtended(value, bytes);
    WriteValue(vaExtended);
    Write(bytes, 10);
}

void TWriter::WriteDouble(double value)
{
    WriteValue(vaDouble);
    Write(&value, 8);
}

void TWriter::WriteSingle(float value)
{
    WriteValue(vaSingle);
    Write(&value, 4);
}

void TWriter::WriteCurrency(Currency value)
{
    WriteValue(vaCurrency);
    Write(&value.Val, 8);
}

void TWriter::WriteDate(double value)
{
    WriteValue(vaDate);
    Write(&value, 8);
}

void TWriter::WriteIdent(const std::string& ident)
{
    // Case is ignored, so "true" is also written as the one-byte vaTrue; ReadIdent gives back the
    // canonical spellings.
    if (sameText(ident, "False"))
        WriteValue(vaFalse);
    else if (sameText(ident, "True"))
        WriteValue(vaTrue);
    else if (sameText(ident, "Nil"))
        WriteValue(vaNil);
    else if (sameText(ident, "Null"))
        WriteValue(vaNull);
    else {
        WriteValue(vaIdent);
        WriteStr(ident);
    }
}

void TWriter::WriteString(const std::string& bytes)
{
    // Up to 255 bytes use a one-byte length; longer text uses vaLString with a 32-bit length.
    if (bytes.size() <= 255) {
        WriteValue(vaString);
        WriteStr(bytes);
    } else {
        WriteValue(vaLString);
        const auto n = static_cast<std::int32_t>(bytes.size());
        Write(&n, 4);
        Write(bytes.data(), n);
    }
}

void TWriter::WriteWideString(const UnicodeString& text)
{
    WriteValue(vaWString);
    // The length counts UTF-16 units, so 2 * n bytes follow.
    const std::int32_t n = text.Length();
    Write(&n, 4);
    Write(text.c_str(), n * 2);
}

void TWriter::WriteUTF8String(const std::string& utf8)
{
    WriteValue(vaUTF8String);
    const auto n = static_cast<std::int32_t>(utf8.size());
    Write(&n, 4);
    Write(utf8.data(), n);
}

void TWriter::WriteBinary(const void* data, int count)
{
    WriteValue(vaBinary);
    const std::int32_t n = count;
    Write(&n, 4);
    Write(data, count);
}

void TWriter::WriteSet(const std::vector<std::string>& elements)
{
    WriteValue(vaSet);
    for (const std::string& e : elements)
        WriteStr(e);
    // The empty name ends the set, which is where ReadSet stops.
    WriteStr({});
}

void TWriter::WriteCollection(TCollection* collection)
{
    WriteValue(vaCollection);
    // Each item is wrapped in its own list; a null collection is written as an empty one.
    for (int i = 0; collection && i < collection->Count(); ++i) {
        WriteListBegin();
        WriteProperties(collection->Items(i));
        WriteListEnd();
    }
    WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* instance, const std::string& path)
{
    for (const TPropInfo* info : PublishedProperties(instance))
        writeProperty(instance, *info, path);
}

void TWriter::writeProperty(TPersistent* instance, const TPropInfo& info, const std::string& path)
{
    // An unstored property writes neither its name nor its value.
    if (!info.Stored)
        return;
    // Nested object properties arrive with a dotted prefix such as "Font.", added at the pkClass
    // case below.
    const std::string name = path + info.Name;
    switch (info.Kind) {
    case pkInteger:
    case pkInt64:
    case pkBool:
    case pkEnum:
    case pkSet:
    case pkCurrency: {
        const std::int64_t v = info.GetOrd(instance);
        // A value equal to the default is left out, and the reader leaves the property as it is.
        if (info.HasDefault && v == info.Default)
            return;
        WriteStr(name);
        if (info.Kind == pkBool)
            WriteBoolean(v != 0);
        else if (info.Kind == pkEnum && v >= 0 && v < std::int64_t(info.Names.size()))
            WriteIdent(info.Names[size_t(v)]);
        else if (info.Kind == pkSet) {
            std::vector<std::string> elements;
            // Bit i stands for Names[i]: v = 5 with names a, b, c writes {a, c}.
            for (size_t i = 0; i < info.Names.size() && i < 64; ++i)
                if ((std::uint64_t(v) >> i) & 1)
                    elements.push_back(info.Names[i]);
            WriteSet(elements);
        } else if (info.Kind == pkCurrency)
            WriteCurrency(Currency{v});
        else
            WriteInteger(v);
        return;
    }
    case pkDouble:
    case pkSingle:
    case pkDate: {
        const double v = info.GetFloat(instance);
        if (info.HasDefault && v == double(info.Default))
            return;
        WriteStr(name);
        if (info.Kind == pkDouble)
            WriteFloat(v);
        else if (info.Kind == pkSingle)
            WriteSingle(float(v));
        else
            WriteDate(v);
        return;
    }
    case pkAnsiString:
    case pkString: {
        const std::string v = info.GetText(instance);
        // With a default, an empty string is left out, whatever Default holds.
        if (info.HasDefault && v.empty())
            return;
        WriteStr(name);
        // ASCII text and ANSI properties are written as bytes; other UTF-8 text is converted and
        // written as UTF-16.
        if (info.Kind == pkAnsiString || isAscii(v))
            WriteString(v);
        else
            WriteWideString(UnicodeString(UTF8String(v)));
        return;
    }
    case pkClass: {
        TPersistent* object = info.GetObject ? info.GetObject(instance) : nullptr;
        if (!object)
            return;
        // Only collections are written as values; any other object has its properties written into
        // the owner's list with a dotted prefix.
        if (auto* collection = dynamic_cast<TCollection*>(object)) {
            // A collection has no default: an empty one is stored as an empty collection.
            WriteStr(name);
            WriteCollection(collection);
        } else {
            WriteProperties(object, name + ".");
        }
        return;
    }
    }
}

void TWriter::WriteComponent(TComponent* component)
{
    // Class name, object name, then the property list and the (here empty) list of children, each
    // closed by its own end marker.
    WriteStr(PublishedClassName(component));
    WriteStr(narrow(component->Name()));
    WriteProperties(component);
    WriteListEnd();
    WriteListEnd();
}

// ---- TReader ------------------------------------------------------------------------------------

TReader::Depth::Depth(TReader& reader) : r(reader)
{
    // A constructor that throws gets no destructor call, so the increment is undone before
    // throwing.
    if (++r.depth_ > MaxDepth) {
        --r.depth_;
        throw EReadError(L"Objects, lists or collections nested too deeply");
    }
}

std::int64_t TReader::Remaining()
{
    // A position past the end counts as nothing left.
    const std::int64_t rest = stream_->Size() - stream_->Position();
    return rest > 0 ? rest : 0;
}

void TReader::Read(void* buffer, int count)
{
    // Every read is checked against the bytes left and raises EReadError before touching the
    // stream.
    if (count < 0 || count > Remaining())
        throw EReadError(L"Stream read error");
    stream_->ReadBuffer(buffer, count);
}

void TReader::ReadSignature()
{
    char signature[4] = {};
    if (Remaining() < 4)
        throw EReadError(L"Invalid stream format");
    Read(signature, 4);
    if (std::memcmp(signature, "TPF0", 4) != 0)
        throw EReadError(L"Invalid stream format");
}

TValueType TReader::ReadValue()
{
    unsigned char b = 0;
    Read(&b, 1);
    // Bytes above vaDouble's value are not accepted as a tag.
    if (b > vaDouble)
        throw EReadError(L"Invalid stream format");
    return TValueType(b);
}

TValueType TReader::NextValue()
{
    const TValueType t = ReadValue();
    // Peeks: the tag is checked, then the stream steps back over it.
    stream_->Seek(-1, soCurrent);
    return t;
}

bool TReader::EndOfList()
{
    unsigned char b = 0;
    Read(&b, 1);
    stream_->Seek(-1, soCurrent);
    // A zero byte ends a list; the byte is peeked and not checked as a tag.
    return b == 0;
}

void TReader::ReadListBegin()
{
    if (ReadValue() != vaList)
        throw EReadError(L"Invalid stream format");
}

void TReader::ReadListEnd()
{
    if (ReadValue() != vaNull)
        throw EReadError(L"Invalid stream format");
}

std::string TReader::ReadStr()
{
    unsigned char n = 0;
    Read(&n, 1);
    // At most 255 bytes; Read raises if the stream is shorter.
    std::string s(n, '\0');
    Read(s.data(), n);
    return s;
}

std::int64_t TReader::ReadInt64()
{
    switch (ReadValue()) {
    case vaInt8: { std::int8_t v; Read(&v, 1); return v; }
    case vaInt16: { std::int16_t v; Read(&v, 2); return v; }
    case vaInt32: { std::int32_t v; Read(&v, 4); return v; }
    case vaInt64: { std::int64_t v; Read(&v, 8); return v; }
    default: throw EReadError(SInvalidPropertyValue);
    }
}

int TReader::ReadInteger()
{
    const TValueType t = NextValue();
    // Only vaInt64 is refused, since the smaller tags all fit in an int.
    if (t == vaInt64)
        throw EReadError(SInvalidPropertyValue);
    return int(ReadInt64());
}

bool TReader::ReadBoolean()
{
    const TValueType t = ReadValue();
    if (t != vaFalse && t != vaTrue)
        throw EReadError(SInvalidPropertyValue);
    return t == vaTrue;
}

double TReader::ReadFloat()
{
    const TValueType t = NextValue();
    if (isIntegerType(t))
        return double(ReadInt64());
    // Integer tags were handled by ReadInt64, which reads its own tag; every other type's tag is
    // consumed here.
    ReadValue();
    switch (t) {
    case vaExtended: { unsigned char b[10]; Read(b, 10); return fromExtended(b); }
    case vaDouble:
    // vaDate uses the same 8-byte layout as vaDouble.
    case vaDate: { double v; Read(&v, 8); return v; }
    case vaSingle: { float v; Read(&v, 4); return v; }
    default: throw EReadError(SInvalidPropertyValue);
    }
}

Currency TReader::ReadCurrency()
{
    if (ReadValue() != vaCurrency)
        throw EReadError(SInvalidPropertyValue);
    Currency c;
    Read(&c.Val, 8);
    return c;
}

std::string TReader::ReadIdent()
{
    switch (ReadValue()) {
    case vaIdent: return ReadStr();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    case vaNull: return "Null";
    default: throw EReadError(SInvalidPropertyValue);
    }
}

std::string TReader::ReadString()
{
    const TValueType t = ReadValue();
    std::int32_t n = 0;
    switch (t) {
    case vaString: return ReadStr();
    case vaLString:
    case vaUTF8String: {
        Read(&n, 4);
        // The length is checked before the buffer is allocated, so a huge length fails without
        // allocating.
        if (n < 0 || n > Remaining())
            throw EReadError(L"Stream read error");
        std::string s(size_t(n), '\0');
        Read(s.data(), n);
        return s;
    }
    case vaWString: {
        Read(&n, 4);
        // Each unit takes two bytes, so n may be at most half the bytes left; the result is UTF-8.
        if (n < 0 || n > Remaining() / 2)
            throw EReadError(L"Stream read error");
        std::wstring w(size_t(n), L'\0');
        Read(w.data(), n * 2);
        return narrow(UnicodeString(std::move(w)));
    }
    default: throw EReadError(SInvalidPropertyValue);
    }
}

UnicodeString TReader::ReadWideString()
{
    const TValueType t = NextValue();
    const std::string s = ReadString();
    // vaString and vaLString bytes are ANSI; the other types come back from ReadString as UTF-8.
    if (t == vaString || t == vaLString)
        return UnicodeString(AnsiString(s));
    return UnicodeString(UTF8String(s));
}

std::vector<std::string> TReader::ReadSet()
{
    std::vector<std::string> names;
    for (;;) {
        std::string name = ReadStr();
        // The empty name written by WriteSet ends the set.
        if (name.empty())
            return names;
        names.push_back(std::move(name));
    }
}

void TReader::SkipValue()
{
    // Counts nesting through lists and collections, so deep input raises EReadError instead of
    // recursing further.
    Depth guard(*this);
    auto skip = [this](std::int64_t n) {
        if (n < 0 || n > Remaining())
            throw EReadError(L"Stream read error");
        // The bounds check comes first, so a seek never goes past the end.
        stream_->Seek(n, soCurrent);
    };
    auto count32 = [this] {
        std::int32_t n = 0;
        Read(&n, 4);
        return std::int64_t(n);
    };
    switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: return;
    case vaList:
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        return;
    case vaInt8: skip(1); return;
    case vaInt16: skip(2); return;
    case vaInt32:
    case vaSingle: skip(4); return;
    case vaInt64:
    case vaDouble:
    case vaCurrency:
    case vaDate: skip(8); return;
    case vaExtended: skip(10); return;
    case vaString:
    case vaIdent: ReadStr(); return;
    case vaLString:
    case vaUTF8String:
    case vaBinary: skip(count32()); return;
    // The count is widened to 64 bits before doubling; a negative count is refused by skip.
    case vaWString: skip(count32() * 2); return;
    case vaSet: ReadSet(); return;
    case vaCollection:
        while (!EndOfList()) {
            // An item may be preceded by an integer, which is dropped; the item itself is a vaList
            // skipped as one value.
            if (isIntegerType(NextValue()))
                ReadInt64();
            SkipValue();
        }
        ReadListEnd();
        return;
    }
}

bool TReader::Error(const UnicodeString& message)
{
    bool handled = false;
    if (OnError)
        OnError(this, message, handled);
    // false unless OnError sets handled, and the callers raise EReadError when it is false.
    return handled;
}

void TReader::ReadProperty(TPersistent* instance)
{
    const std::string path = ReadStr();
    TPersistent* target = instance;
    const TPropInfo* info = nullptr;
    size_t start = 0;
    // For "Font.Size" the loop finds Font on the instance, takes its object, then finds Size on
    // that object; a part that is not an object property makes the next lookup fail.
    for (;;) {
        const size_t dot = path.find('.', start);
        const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        info = target ? FindPublished(target, part) : nullptr;
        if (!info || dot == std::string::npos)
            break;
        target = info->Kind == pkClass && info->GetObject ? info->GetObject(target) : nullptr;
        start = dot + 1;
    }
    if (!info) {
        const UnicodeString message = L"Property " + UnicodeString(UTF8String(path)) + L" does not exist";
        if (!Error(message))
            throw EReadError(message);
        // When the error is handled, the value is skipped so the stream is at the next property.
        SkipValue();
        return;
    }
    try {
        readPropertyValue(target, *info);
    } catch (InvalidValue& e) {
        if (!Error(e.message))
            throw EReadError(e.message);
    }
}

// Reads the value whole before it is applied, so that a value that does not fit leaves the
// stream at the next property.
void TReader::readPropertyValue(TPersistent* instance, const TPropInfo& info)
{
    const TValueType t = NextValue();
    auto invalid = [&](bool consumed) {
        // A value not yet read is skipped first, so every rejection leaves the stream past the
        // value.
        if (!consumed)
            SkipValue();
        throw InvalidValue{SInvalidPropertyValue};
    };
    switch (info.Kind) {
    case pkInteger:
    case pkInt64: {
        if (!isIntegerType(t))
            invalid(false);
        const std::int64_t v = ReadInt64();
        // The range is checked after reading, so the value is already consumed.
        if (info.Kind == pkInteger && (v < INT32_MIN || v > INT32_MAX))
            invalid(true);
        info.SetOrd(instance, v);
        return;
    }
    case pkBool: {
        if (t == vaFalse || t == vaTrue) {
            info.SetOrd(instance, ReadBoolean() ? 1 : 0);
            return;
        }
        if (t != vaIdent)
            invalid(false);
        const std::string ident = ReadIdent();
        // Identifiers "True" and "False" are accepted for booleans, regardless of case.
        if (sameText(ident, "True"))
            info.SetOrd(instance, 1);
        else if (sameText(ident, "False"))
            info.SetOrd(instance, 0);
        else
            invalid(true);
        return;
    }
    case pkEnum: {
        if (isIntegerType(t)) {
            const std::int64_t v = ReadInt64();
            // An ordinal must index Names; the writer's fallback integer comes back through here.
            if (v < 0 || v >= std::int64_t(info.Names.size()))
                invalid(true);
            info.SetOrd(instance, v);
            return;
        }
        if (t != vaIdent)
            invalid(false);
        const std::string ident = ReadIdent();
        for (size_t i = 0; i < info.Names.size(); ++i)
            if (sameText(info.Names[i], ident)) {
                info.SetOrd(instance, std::int64_t(i));
                return;
            }
        invalid(true);
        return;
    }
    case pkSet: {
        if (t != vaSet)
            invalid(false);
        // Consumes the vaSet tag so ReadSet starts at the first name.
        ReadValue();
        std::uint64_t bits = 0;
        bool unknown = false;
        for (const std::string& name : ReadSet()) {
            bool found = false;
            for (size_t i = 0; i < info.Names.size() && i < 64; ++i)
                if (sameText(info.Names[i], name)) {
                    bits |= std::uint64_t(1) << i;
                    found = true;
                }
            unknown = unknown || !found;
        }
        // The whole set is read before an unknown name rejects it, so the stream is already past
        // the terminator.
        if (unknown)
            invalid(true);
        info.SetOrd(instance, std::int64_t(bits));
        return;
    }
    case pkCurrency:
        if (t == vaCurrency)
            info.SetOrd(instance, ReadCurrency().Val);
        else if (isIntegerType(t))
            info.SetOrd(instance, ReadInt64() * 10000);
        else if (isFloatType(t))
            info.SetOrd(instance, std::llround(ReadFloat() * 10000));
        else
            invalid(false);
        return;
    case pkDouble:
    case pkSingle:
    case pkDate:
        if (!isFloatType(t))
            invalid(false);
        info.SetFloat(instance, ReadFloat());
        return;
    case pkAnsiString:
    case pkString: {
        if (!isStringType(t))
            invalid(false);
        const std::string bytes = ReadString();
        if (info.Kind == pkAnsiString)
            info.SetText(instance, t == vaString || t == vaLString ? bytes : AnsiString(UnicodeString(UTF8String(bytes))).str());
        else
            info.SetText(instance, t == vaString || t == vaLString ? narrow(UnicodeString(AnsiString(bytes))) : bytes);
        return;
    }
    case pkClass: {
        TPersistent* object = info.GetObject ? info.GetObject(instance) : nullptr;
        auto* collection = dynamic_cast<TCollection*>(object);
        // Only collections are read through a class property; other objects' properties arrive as
        // dotted names.
        if (!collection || t != vaCollection)
            invalid(false);
        ReadValue();
        ReadCollection(collection);
        return;
    }
    }
}

void TReader::ReadCollection(TCollection* collection)
{
    Depth guard(*this);
    // Changes are batched into one report, and EndUpdate runs on both the normal and the exception
    // path.
    collection->BeginUpdate();
    try {
        // An empty stream collection keeps the existing items; otherwise they are cleared before
        // reading.
        if (!EndOfList())
            collection->Clear();
        while (!EndOfList()) {
            // The optional integer before an item is read and dropped.
            if (isIntegerType(NextValue()))
                ReadInt64();
            TCollectionItem* item = collection->Add();
            ReadListBegin();
            // The item's property list counts as one more level of nesting.
            Depth itemGuard(*this);
            while (!EndOfList())
                ReadProperty(item);
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        collection->EndUpdate();
        throw;
    }
    collection->EndUpdate();
}

// The prefix of an inherited, child-positioned or inline object: a byte 0xF0 | flags, and the
// position when flag 2 is set. Any other byte is the length of the class name.
void TReader::ReadPrefix()
{
    unsigned char b = 0;
    Read(&b, 1);
    if ((b & 0xF0) != 0xF0) {
        // Not a prefix: the byte is put back so ReadStr takes it as the class name's length.
        stream_->Seek(-1, soCurrent);
        return;
    }
    if (b & 2)
        ReadInt64();
}

void TReader::readComponentBody(TComponent* component)
{
    Depth guard(*this);
    // Properties up to the first end marker, then owned children up to the second.
    while (!EndOfList())
        ReadProperty(component);
    ReadListEnd();
    while (!EndOfList()) {
        ReadPrefix();
        ReadStr(); // the class name
        const std::string name = ReadStr();
        // Children are matched to existing owned components by name; none are created.
        TComponent* child = component->FindComponent(UnicodeString(UTF8String(name)));
        if (child) {
            readComponentBody(child);
            continue;
        }
        const UnicodeString message = L"Component " + UnicodeString(UTF8String(name)) + L" not found";
        if (!Error(message))
            throw EReadError(message);
        // When handled, the unknown child is skipped with all its properties and children.
        skipComponent();
    }
    ReadListEnd();
}

void TReader::skipComponent()
{
    Depth guard(*this);
    // Reads the same structure as readComponentBody without applying anything.
    while (!EndOfList()) {
        ReadStr();
        SkipValue();
    }
    ReadListEnd();
    while (!EndOfList()) {
        ReadPrefix();
        ReadStr();
        ReadStr();
        skipComponent();
    }
    ReadListEnd();
}

TComponent* TReader::ReadRootComponent(TComponent* root)
{
    ReadSignature();
    ReadPrefix();
    ReadStr(); // the class name
    const std::string name = ReadStr();
    // The root is renamed only when the stream names it differently; the class name is not
    // checked.
    if (!name.empty() && root->Name() != UnicodeString(UTF8String(name))) {
        try {
            // A rename error can be handled by OnError, and then reading continues under the old
            // name.
            root->SetName(UnicodeString(UTF8String(name)));
        } catch (Exception& e) {
            if (!Error(e.Message))
                throw;
        }
    }
    readComponentBody(root);
    return root;
}

// ---- TStream ------------------------------------------------------------------------------------

void TStream::WriteComponent(TComponent* instance)
{
    TWriter writer(this);
    writer.WriteDescendent(instance);
}

TComponent* TStream::ReadComponent(TComponent* instance)
{
    TReader reader(this);
    // Reads into the given instance and returns it; no component is created.
    return reader.ReadRootComponent(instance);
}

} // namespace vcl
