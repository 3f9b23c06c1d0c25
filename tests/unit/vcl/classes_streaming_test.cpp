// Component streaming: the binary layout of the VCL's component format, a round trip with a
// property of every kind, defaults left out, the reader's error event, and damaged streams that
// must end in EReadError without reading outside the stream.
#include "vcl/Classes.h"
#include "vcl/ClassesStreaming.h"
#include "vcl_test_print.h"

#include <doctest/doctest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Written and read by name through EnumField, with the names in enumerator order.
enum Mode { mdOff, mdSlow, mdFast };
enum Flag : unsigned char { fgRed, fgGreen, fgBlue };

struct Line : TCollectionItem {
    using TCollectionItem::TCollectionItem;
    AnsiString id;
    int width = 0;
};

struct Inner : TPersistent {
    int depth = 7;
    UnicodeString label = L"in";
};

// Holds one field per property kind the stream handles; initial values match the registered
// defaults where one is set, so a fresh Sample writes none of those properties.
struct Sample : TComponent {
    // lines is a free-standing collection of Line items, reached as a property through
    // ObjectProperty.
    explicit Sample(TComponent* owner) : TComponent(owner), lines(CollectionItemClass<Line>()) {}
    int count = 5;
    long long big = 0;
    bool on = false;
    bool shown = true;
    Mode mode = mdOff;
    std::int64_t flags = 0;
    double ratio = 0;
    float part = 0;
    Currency money;
    double when = 0;
    AnsiString bytes;
    UnicodeString text;
    Inner inner;
    TCollection lines;
};

struct Small : TComponent {
    using TComponent::TComponent;
    int count = 0;
    int longName = 0;
};

// Runs once, during static initialisation of this file, so the classes are registered before any
// case streams them.
const bool registered = [] {
    RegisterPublished<Line>("Line", "", {Field("Id", &Line::id).SetDefault(0), Field("Width", &Line::width)});
    RegisterPublished<Inner>("Inner", "", {Field("Depth", &Inner::depth).SetDefault(7), Field("Label", &Inner::label)});
    // Flags is built by hand as a set property: Names lists the members, and GetOrd and SetOrd
    // move the value in and out of Sample::flags.
    TPropInfo flags;
    flags.Name = "Flags";
    flags.Kind = pkSet;
    flags.Names = {"fgRed", "fgGreen", "fgBlue"};
    flags.GetOrd = [](TPersistent* o) { return static_cast<Sample*>(o)->flags; };
    flags.SetOrd = [](TPersistent* o, std::int64_t v) { static_cast<Sample*>(o)->flags = v; };
    flags.SetDefault(0);
    RegisterPublished<Sample>("TSample", "TComponent",
                              {Field("Count", &Sample::count).SetDefault(5), Field("Big", &Sample::big),
                               Field("On", &Sample::on).SetDefault(0), Field("Shown", &Sample::shown).SetDefault(1),
                               EnumField("Mode", &Sample::mode, {"mdOff", "mdSlow", "mdFast"}), flags,
                               Field("Ratio", &Sample::ratio), Field("Part", &Sample::part),
                               Field("Money", &Sample::money), DateField("When", &Sample::when),
                               Field("Bytes", &Sample::bytes), Field("Text", &Sample::text),
                               ObjectProperty("Inner", [](TPersistent* o) -> TPersistent* { return &static_cast<Sample*>(o)->inner; }),
                               ObjectProperty("Lines", [](TPersistent* o) -> TPersistent* { return &static_cast<Sample*>(o)->lines; })});
    // A name longer than 21 bytes: its length byte is no value type.
    RegisterPublished<Small>("TSmall", "TComponent",
                             {Field("Count", &Small::count).SetDefault(0),
                              Field("ANameLongerThanTwentyOneBytes", &Small::longName).SetDefault(0)});
    return true;
}();

// Copies all of the stream's bytes, whatever its position.
std::string bytesOf(TMemoryStream& s)
{
    return std::string(reinterpret_cast<const char*>(s.Bytes().data()), s.Bytes().size());
}

// A length byte followed by the text; the length fits one byte only below 256 bytes, which holds
// for every name here.
std::string shortStr(const std::string& s)
{
    return std::string(1, char(s.size())) + s;
}

// Sets every published property away from its default so the round trip writes all of them; the
// 300-character AnsiString is longer than one length byte can state, and the Tag lies outside 16
// bits.
Sample* filled()
{
    auto* s = New<Sample>(nullptr);
    s->SetName(L"S1");
    s->SetTag(-70000);
    s->count = 300;
    s->big = 0x123456789ll;
    s->on = true;
    s->shown = false;
    s->mode = mdFast;
    s->flags = 5;
    s->ratio = -1234.5678e-9;
    s->part = 0.25f;
    s->money.Val = 123456789;
    s->when = 45000.75;
    s->bytes = AnsiString(std::string(300, 'x'));
    s->text = L"Za\u017c\u00f3\u0142\u0107";
    s->inner.depth = 9;
    s->inner.label = L"deep";
    // Two lines: the second keeps its default id and has a negative width.
    auto* a = static_cast<Line*>(s->lines.Add());
    a->id = "a&b";
    a->width = 10;
    static_cast<Line*>(s->lines.Add())->width = -1;
    return s;
}

} // namespace

TEST_CASE("streaming: a small component byte for byte")
{
    auto* c = New<Small>(nullptr);
    c->SetName(L"S1");
    c->count = 300;
    TMemoryStream m;
    m.WriteComponent(c);
    // Signature, class name, component name, then the Count property name with its value bytes,
    // and two zero bytes ending the lists.
    const std::string want = std::string("TPF0") + shortStr("TSmall") + shortStr("S1") + shortStr("Count") +
                             std::string("\x03\x2C\x01", 3) + std::string("\0\0", 2);
    CHECK(bytesOf(m) == want);
    // With longName non-zero the long property name is written too, and reading must still recover
    // both values.
    c->longName = 3;
    TMemoryStream l;
    l.WriteComponent(c);
    l.SetPosition(0);
    auto* back = New<Small>(nullptr);
    l.ReadComponent(back);
    CHECK(back->count == 300);
    CHECK(back->longName == 3);
    back->Free();
    c->longName = 0;
    c->count = 0; // the default: not written
    TMemoryStream d;
    d.WriteComponent(c);
    // With both properties at their defaults, only the header and the two list ends remain.
    CHECK(bytesOf(d) == std::string("TPF0") + shortStr("TSmall") + shortStr("S1") + std::string("\0\0", 2));
    c->Free();
}

TEST_CASE("streaming: values in their VCL encodings")
{
    // Each case pairs one writer call with the exact bytes it must produce.
    struct Case {
        std::function<void(TWriter&)> write;
        std::string want;
    } cases[] = {
        {[](TWriter& w) { w.WriteInteger(-1); }, std::string("\x02\xFF", 2)},
        {[](TWriter& w) { w.WriteInteger(-129); }, std::string("\x03\x7F\xFF", 3)},
        {[](TWriter& w) { w.WriteInteger(40000); }, std::string("\x04\x40\x9C\x00\x00", 5)},
        {[](TWriter& w) { w.WriteInteger(1ll << 40); }, std::string("\x13\0\0\0\0\0\x01\0\0", 9)},
        {[](TWriter& w) { w.WriteFloat(1.5); }, std::string("\x05\0\0\0\0\0\0\0\xC0\xFF\x3F", 11)},
        {[](TWriter& w) { w.WriteFloat(-2); }, std::string("\x05\0\0\0\0\0\0\0\x80\x00\xC0", 11)},
        {[](TWriter& w) { w.WriteFloat(0); }, std::string("\x05\0\0\0\0\0\0\0\0\0\0", 11)},
        {[](TWriter& w) { w.WriteIdent("true"); }, std::string("\x09")},
        {[](TWriter& w) { w.WriteIdent("mdFast"); }, std::string("\x07\x06mdFast")},
        {[](TWriter& w) { w.WriteSet({"a", "bc"}); }, std::string("\x0B\x01" "a\x02" "bc\x00", 7)},
        {[](TWriter& w) { w.WriteWideString(L"\u0105"); }, std::string("\x12\x01\0\0\0\x05\x01", 7)},
        {[](TWriter& w) { w.WriteCurrency(Currency{25000}); }, std::string("\x10\xA8\x61\0\0\0\0\0\0", 9)},
    };
    for (const Case& c : cases) {
        TMemoryStream m;
        TWriter w(&m);
        c.write(w);
        CHECK(bytesOf(m) == c.want);
        // And back: every value is read whole.
        m.SetPosition(0);
        TReader r(&m);
        // SkipValue must consume exactly the written bytes, leaving nothing over.
        r.SkipValue();
        CHECK(r.Remaining() == 0);
    }
    TMemoryStream m;
    TWriter w(&m);
    // Floats read back equal to what was written, including the smallest denormal and a value near
    // the top of the double range.
    for (double v : {1.5, -2.0, 0.1, 1e300, -4.9e-324, 123456.789})
        w.WriteFloat(v);
    m.SetPosition(0);
    TReader r(&m);
    for (double v : {1.5, -2.0, 0.1, 1e300, -4.9e-324, 123456.789})
        CHECK(r.ReadFloat() == v);
}

TEST_CASE("streaming: a round trip keeps a property of every kind")
{
    Sample* s = filled();
    TMemoryStream m;
    m.WriteComponent(s);
    m.SetPosition(0);
    auto* t = New<Sample>(nullptr);
    std::vector<std::wstring> errors;
    TReader r(&m);
    // Collects without setting handled, so any error would show up in the list.
    r.OnError = [&](TReader*, const UnicodeString& message, bool&) { errors.push_back(message.str()); };
    r.ReadRootComponent(t);
    CHECK(errors.empty());
    // The whole stream is consumed, list ends included.
    CHECK(r.Remaining() == 0);
    CHECK(t->Name() == L"S1");
    CHECK(t->Tag() == -70000);
    CHECK(t->count == 300);
    CHECK(t->big == 0x123456789ll);
    CHECK(t->on);
    CHECK_FALSE(t->shown);
    CHECK(t->mode == mdFast);
    CHECK(t->flags == 5);
    CHECK(t->ratio == s->ratio);
    CHECK(t->part == 0.25f);
    CHECK(t->money.Val == 123456789);
    CHECK(t->when == 45000.75);
    CHECK(t->bytes == s->bytes);
    CHECK(t->text == s->text);
    CHECK(t->inner.depth == 9);
    CHECK(t->inner.label == L"deep");
    REQUIRE(t->lines.Count() == 2);
    CHECK(static_cast<Line*>(t->lines.Items(0))->id == AnsiString("a&b"));
    CHECK(static_cast<Line*>(t->lines.Items(0))->width == 10);
    CHECK(static_cast<Line*>(t->lines.Items(1))->width == -1);
    s->Free();
    t->Free();
}

TEST_CASE("streaming: the reader's error event")
{
    // Builds a stream by hand: signature, class name, an empty component name, the given
    // properties and two list ends. The stream is heap-allocated, and each subcase deletes it.
    auto build = [](auto props) {
        TMemoryStream* m = new TMemoryStream;
        TWriter w(m);
        w.WriteSignature();
        w.WriteStr("TSample");
        w.WriteStr("");
        props(w);
        w.WriteListEnd();
        w.WriteListEnd();
        m->SetPosition(0);
        return m;
    };
    // Four properties, three of them bad: an unknown name with a collection value, an identifier
    // that is no Mode name, and a string for the integer Count. The dotted Inner.Depth is valid
    // and reaches the nested object.
    auto writeProps = [](TWriter& w) {
        w.WriteStr("Nope");
        w.WriteCollection(nullptr);
        w.WriteStr("Mode");
        w.WriteIdent("mdWarp");
        w.WriteStr("Count");
        w.WriteString("text");
        w.WriteStr("Inner.Depth");
        w.WriteInteger(3);
    };
    SUBCASE("handled: every bad property passed over, the good ones read")
    {
        TMemoryStream* m = build(writeProps);
        auto* t = New<Sample>(nullptr);
        std::vector<std::wstring> errors;
        TReader r(m);
        r.OnError = [&](TReader*, const UnicodeString& message, bool& handled) {
            errors.push_back(message.str());
            handled = true;
        };
        r.ReadRootComponent(t);
        // Each error reaches OnError once; marking it handled skips that value and reading goes
        // on.
        CHECK(errors == std::vector<std::wstring>{L"Property Nope does not exist", L"Invalid property value",
                                                  L"Invalid property value"});
        // The refused values leave the defaults in place.
        CHECK(t->mode == mdOff);
        CHECK(t->count == 5);
        CHECK(t->inner.depth == 3);
        t->Free();
        delete m;
    }
    SUBCASE("not handled: EReadError with the message")
    {
        TMemoryStream* m = build(writeProps);
        auto* t = New<Sample>(nullptr);
        TReader r(m);
        // Without a handler, the first error is raised as EReadError with the same message, and
        // reading stops there.
        CHECK_THROWS_WITH_AS(r.ReadRootComponent(t), "Property Nope does not exist", EReadError);
        t->Free();
        delete m;
    }
}

TEST_CASE("streaming: damaged streams end in EReadError")
{
    Sample* s = filled();
    TMemoryStream m;
    m.WriteComponent(s);
    s->Free();
    const std::string whole = bytesOf(m);
    // Returns false only for EReadError; any other exception escapes the lambda and fails the
    // enclosing check.
    auto readBytes = [](const std::string& bytes) {
        TMemoryStream in;
        in.WriteBuffer(bytes.data(), int(bytes.size()));
        in.SetPosition(0);
        auto* t = New<Sample>(nullptr);
        TReader r(&in);
        // Every property error is marked handled, so only damage the reader cannot pass over ends
        // in EReadError.
        r.OnError = [](TReader*, const UnicodeString&, bool& handled) { handled = true; };
        bool ok = true;
        try {
            r.ReadRootComponent(t);
        } catch (EReadError&) {
            ok = false;
        }
        t->Free();
        return ok;
    };
    SUBCASE("cut short anywhere")
    {
        // Every proper prefix, down to the empty stream, must fail; only the complete stream
        // reads.
        for (size_t n = 0; n < whole.size(); ++n) {
            CAPTURE(n);
            CHECK_FALSE(readBytes(whole.substr(0, n)));
        }
        CHECK(readBytes(whole));
    }
    SUBCASE("any byte changed: no read outside the stream, no other exception")
    {
        for (size_t i = 0; i < whole.size(); ++i)
            for (unsigned char v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                std::string bytes = whole;
                bytes[i] = char(v);
                CAPTURE(i);
                CHECK_NOTHROW(readBytes(bytes));
            }
    }
    SUBCASE("huge lengths and deep nesting")
    {
        // A header up to the Text property name; each value after it claims a length far beyond
        // the few bytes that follow.
        const std::string head = std::string("TPF0") + shortStr("TSample") + shortStr("") + shortStr("Text");
        CHECK_FALSE(readBytes(head + std::string("\x0C\xFF\xFF\xFF\x7F" "abc", 8)));
        CHECK_FALSE(readBytes(head + std::string("\x12\xFF\xFF\xFF\x3F" "ab", 7)));
        CHECK_FALSE(readBytes(head + std::string("\x12\xFF\xFF\xFF\xFF", 5)));
        // A hundred thousand copies of one value byte after an unknown property, then as many zero
        // bytes; the reader must refuse this with EReadError.
        const std::string deep = std::string("TPF0") + shortStr("TSample") + shortStr("") + shortStr("Nope") +
                                 std::string(100000, '\x01') + std::string(100000, '\0');
        CHECK_FALSE(readBytes(deep));
        // A wrong signature alone is refused.
        CHECK_FALSE(readBytes("TPF1"));
    }
}
