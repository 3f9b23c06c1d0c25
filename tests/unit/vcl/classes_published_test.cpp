// A class that publishes an ancestor's property again (with a default of its own): one property,
// in the ancestor's place, with the descendant's default.
#include "vcl/ClassesStreaming.h"

#include <doctest/doctest.h>

#include <string>

using namespace vcl;

namespace {

struct Base : TComponent {
    using TComponent::TComponent;
    int size = 0;
    int width = 0;
};

struct Derived : Base {
    using Base::Base;
    int depth = 0;
};

const bool registered = [] {
    RegisterPublished<Base>("TRedeclBase", "TComponent",
                            {Field("Size", &Base::size).SetDefault(0), Field("Width", &Base::width).SetDefault(0)});
    // Redeclared under another case, as a name compares without regard to case.
    RegisterPublished<Derived>("TRedeclDerived", "TRedeclBase",
                               {Field("SIZE", static_cast<int Base::*>(&Base::size)).SetDefault(5),
                                Field("Depth", &Derived::depth).SetDefault(0)});
    return true;
}();

std::string written(TComponent* component)
{
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WriteDescendent(component);
    return std::string(reinterpret_cast<const char*>(stream.Bytes().data()), stream.Bytes().size());
}

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_CASE("a redeclared property replaces the ancestor's in its place and is written once")
{
    REQUIRE(registered);
    Derived* d = New<Derived>(nullptr);
    std::string names;
    for (const TPropInfo* p : PublishedProperties(d))
        names += p->Name + ";";
    CHECK(names == "Tag;SIZE;Width;Depth;");
    REQUIRE(FindPublished(d, "Size"));
    CHECK(FindPublished(d, "Size")->Default == 5);

    struct Case {
        int size;
        size_t times;
    };
    for (const Case& c : {Case{5, 0}, Case{0, 1}, Case{9, 1}}) {
        CAPTURE(c.size);
        d->size = c.size;
        const std::string stream = written(d);
        CHECK(count(stream, "\x04SIZE") + count(stream, "\x04Size") == c.times);
    }

    // The ancestor itself keeps its own default.
    Base* b = New<Base>(nullptr);
    CHECK(FindPublished(b, "Size")->Default == 0);
    b->size = 5;
    CHECK(count(written(b), "\x04Size") == 1);
    b->Free();
    d->Free();
}
