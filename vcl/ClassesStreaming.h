// Component streaming: the published properties of a class (described and registered explicitly,
// C++ having no run-time type information of its own for them), and TWriter/TReader for the
// VCL's binary component format ("TPF0", short-string class and object names, property name and
// typed value pairs, value-type codes as in TValueType).
//
// What is written: the published properties of the object's most derived registered class, its
// ancestors' first, each unless it is not stored or holds its declared default; a property that
// holds an object writes that object's properties under "Property.Sub" names, a collection
// property its items (only when it has some). Owned components are not written (a TComponent
// names no children of its own).
//
// What is read is bounded by the stream: a count or length taken from the data is checked against
// the bytes that remain, and lists, collections and objects nest at most TReader::MaxDepth deep;
// a damaged stream raises EReadError. A property that does not exist or whose value does not fit
// is offered to OnError; when it is handled the value is passed over and reading goes on.
//
// Reading a component tree (a form resource): a child object that no owned component of that
// name stands for is created by its class name from the component class registry, owned by the
// root and placed in the enclosing component (SetParentComponent) before its properties are
// read. Every component read is csLoading (and csReading) until the whole stream has been read;
// then the references to other components are resolved and each component hears Loaded, the
// root first. Events are bound by name through the reader's handler table (the stand-in for
// published methods).
//
// Registration happens once, before reading: the registries are shared by every thread that
// reads (a progress window is read on its own thread while the user-interface thread may read a
// dialog), so reading only looks them up and keeps all its own state in the reader.
#pragma once

#include "vcl/ClassesCollection.h"
#include "vcl/ClassesComponent.h"
#include "vcl/ClassesStreams.h"

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace vcl {

enum TValueType : unsigned char {
    vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue, vaBinary, vaSet,
    vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString, vaInt64, vaUTF8String, vaDouble,
};

// A currency amount: the value times 10,000, as the VCL keeps it.
struct Currency {
    std::int64_t Val = 0;
    friend bool operator==(Currency a, Currency b) { return a.Val == b.Val; }
};

enum TPropKind {
    pkInteger,    // 32-bit
    pkInt64,
    pkBool,       // written vaFalse / vaTrue
    pkEnum,       // written as the identifier of its value (Names)
    pkSet,        // the names of its elements (Names; bit i is element i)
    pkDouble,     // written as vaExtended
    pkSingle,
    pkCurrency,   // the value times 10,000 (Ordinal)
    pkDate,       // a TDateTime
    pkAnsiString, // 8-bit text
    pkString,     // UnicodeString
    pkClass,      // an object: a TCollection, or a persistent whose properties are written nested
    pkMethod,     // an event: read as the name of a handler of the reader's table (not written)
    pkComponent,  // a reference to a component of the root by name, resolved after the stream (not written)
    pkIntList,    // a list of integers ( 250 200 140 ) (not written)
};

// One published property. Ordinal kinds (integer, int64, bool, enum, set, currency) go through
// GetOrd/SetOrd; float kinds through GetFloat/SetFloat; texts through GetText/SetText (8-bit
// texts as their bytes, UnicodeString as UTF-8); pkClass through GetObject (read into in place).
struct TPropInfo {
    std::string Name;
    TPropKind Kind = pkInteger;
    bool Stored = true;
    // With a default, a property whose value equals it is not written (texts: the empty text).
    bool HasDefault = false;
    std::int64_t Default = 0;
    std::vector<std::string> Names;
    std::function<std::int64_t(TPersistent*)> GetOrd;
    std::function<void(TPersistent*, std::int64_t)> SetOrd;
    std::function<double(TPersistent*)> GetFloat;
    std::function<void(TPersistent*, double)> SetFloat;
    std::function<std::string(TPersistent*)> GetText;
    std::function<void(TPersistent*, const std::string&)> SetText;
    std::function<TPersistent*(TPersistent*)> GetObject;
    // pkInteger: the identifiers the property also takes for a value (clBtnFace, DEFAULT_CHARSET,
    // crHandPoint); false for one that is not among them.
    std::function<bool(const std::string& ident, std::int64_t& value)> IdentToInt;
    // pkMethod: takes a handler of the table; false when the handler has another shape.
    std::function<bool(TPersistent*, const std::any& handler)> SetHandler;
    // pkComponent: takes the component referred to (null for nil); false when it is of another class.
    std::function<bool(TPersistent*, class TComponent*)> SetComponent;
    // pkIntList: takes the integers of the list.
    std::function<void(TPersistent*, const std::vector<std::int64_t>&)> SetList;

    TPropInfo& SetDefault(std::int64_t value) { HasDefault = true; Default = value; return *this; }
    TPropInfo& NotStored() { Stored = false; return *this; }
};

// Registers the published properties of a class: its name, its parent's registered name (empty
// for none) and the properties it adds. `IsClassOf` tells whether an object belongs to the class;
// an object is described by the most derived registered class it belongs to.
void RegisterPublished(const std::string& className, const std::string& parentName,
                       bool (*isClassOf)(const TPersistent*), std::vector<TPropInfo> properties);
template <class T>
void RegisterPublished(const std::string& className, const std::string& parentName, std::vector<TPropInfo> properties)
{
    RegisterPublished(className, parentName,
                      [](const TPersistent* p) { return dynamic_cast<const T*>(p) != nullptr; }, std::move(properties));
}
// The published properties of the object's class (ancestors' first); empty when none registered.
std::vector<const TPropInfo*> PublishedProperties(const TPersistent* object);
// The name the object's class was registered with (its ClassName when none).
std::string PublishedClassName(const TPersistent* object);
// The property of that name (without regard to case), or null.
const TPropInfo* FindPublished(const TPersistent* object, const std::string& name);

// ---- Property descriptions of plain data members ------------------------------------------------
// Kinds by member type: int, long long, bool, double, float, Currency, AnsiString, UnicodeString;
// enumerations need their value names (EnumField), sets their element names (SetField).
template <class T, class M> TPropInfo Field(const std::string& name, M T::*member)
{
    TPropInfo p;
    p.Name = name;
    auto self = [member](TPersistent* o) -> M& { return static_cast<T*>(o)->*member; };
    if constexpr (std::is_same_v<M, bool>) {
        p.Kind = pkBool;
        p.GetOrd = [self](TPersistent* o) { return std::int64_t(self(o)); };
        p.SetOrd = [self](TPersistent* o, std::int64_t v) { self(o) = v != 0; };
    } else if constexpr (std::is_same_v<M, int>) {
        p.Kind = pkInteger;
        p.GetOrd = [self](TPersistent* o) { return std::int64_t(self(o)); };
        p.SetOrd = [self](TPersistent* o, std::int64_t v) { self(o) = int(v); };
    } else if constexpr (std::is_same_v<M, long long>) {
        p.Kind = pkInt64;
        p.GetOrd = [self](TPersistent* o) { return std::int64_t(self(o)); };
        p.SetOrd = [self](TPersistent* o, std::int64_t v) { self(o) = v; };
    } else if constexpr (std::is_same_v<M, Currency>) {
        p.Kind = pkCurrency;
        p.GetOrd = [self](TPersistent* o) { return self(o).Val; };
        p.SetOrd = [self](TPersistent* o, std::int64_t v) { self(o).Val = v; };
    } else if constexpr (std::is_same_v<M, double> || std::is_same_v<M, float>) {
        p.Kind = std::is_same_v<M, double> ? pkDouble : pkSingle;
        p.GetFloat = [self](TPersistent* o) { return double(self(o)); };
        p.SetFloat = [self](TPersistent* o, double v) { self(o) = M(v); };
    } else if constexpr (std::is_same_v<M, AnsiString>) {
        p.Kind = pkAnsiString;
        p.GetText = [self](TPersistent* o) { return self(o).str(); };
        p.SetText = [self](TPersistent* o, const std::string& v) { self(o) = AnsiString(v); };
    } else {
        static_assert(std::is_same_v<M, UnicodeString>, "no property kind for this member type");
        p.Kind = pkString;
        p.GetText = [self](TPersistent* o) { return UTF8String(self(o)).str(); };
        p.SetText = [self](TPersistent* o, const std::string& v) { self(o) = UnicodeString(UTF8String(v)); };
    }
    return p;
}
template <class T> TPropInfo DateField(const std::string& name, double T::*member)
{
    TPropInfo p = Field(name, member);
    p.Kind = pkDate;
    return p;
}
template <class T, class E> TPropInfo EnumField(const std::string& name, E T::*member, std::vector<std::string> names)
{
    TPropInfo p;
    p.Name = name;
    p.Kind = pkEnum;
    p.Names = std::move(names);
    p.GetOrd = [member](TPersistent* o) { return std::int64_t((static_cast<T*>(o)->*member)); };
    p.SetOrd = [member](TPersistent* o, std::int64_t v) { static_cast<T*>(o)->*member = E(v); };
    return p;
}
// An object property read into in place through `get`.
TPropInfo ObjectProperty(const std::string& name, std::function<TPersistent*(TPersistent*)> get);

// An integer property through a getter and a setter of the class, optionally taking identifiers.
template <class T, class V>
TPropInfo IntProperty(const std::string& name, V (T::*get)() const, void (T::*set)(V),
                      std::function<bool(const std::string&, std::int64_t&)> idents = {})
{
    TPropInfo p;
    p.Name = name;
    p.Kind = pkInteger;
    p.GetOrd = [get](TPersistent* o) { return std::int64_t((static_cast<T*>(o)->*get)()); };
    p.SetOrd = [set](TPersistent* o, std::int64_t v) { (static_cast<T*>(o)->*set)(V(v)); };
    p.IdentToInt = std::move(idents);
    return p;
}
// A bool property through a getter and a setter of the class.
template <class T>
TPropInfo BoolProperty(const std::string& name, bool (T::*get)() const, void (T::*set)(bool))
{
    TPropInfo p;
    p.Name = name;
    p.Kind = pkBool;
    p.GetOrd = [get](TPersistent* o) { return std::int64_t((static_cast<T*>(o)->*get)()); };
    p.SetOrd = [set](TPersistent* o, std::int64_t v) { (static_cast<T*>(o)->*set)(v != 0); };
    return p;
}
// An enumeration property through a getter and a setter, with its value names in order.
template <class T, class E>
TPropInfo EnumProperty(const std::string& name, E (T::*get)() const, void (T::*set)(E), std::vector<std::string> names)
{
    TPropInfo p;
    p.Name = name;
    p.Kind = pkEnum;
    p.Names = std::move(names);
    p.GetOrd = [get](TPersistent* o) { return std::int64_t((static_cast<T*>(o)->*get)()); };
    p.SetOrd = [set](TPersistent* o, std::int64_t v) { (static_cast<T*>(o)->*set)(E(v)); };
    return p;
}
// A set property (vcl::Set<E>) through a getter and a setter, with its element names in order.
template <class T, class S>
TPropInfo SetProperty(const std::string& name, S (T::*get)() const, void (T::*set)(S), std::vector<std::string> names)
{
    TPropInfo p;
    p.Name = name;
    p.Kind = pkSet;
    const size_t count = names.size();
    p.Names = std::move(names);
    p.GetOrd = [get, count](TPersistent* o) {
        const S s = (static_cast<T*>(o)->*get)();
        std::int64_t bits = 0;
        for (size_t i = 0; i < count; ++i)
            if (s.Contains(static_cast<typename S::element_type>(i)))
                bits |= std::int64_t(1) << i;
        return bits;
    };
    p.SetOrd = [set, count](TPersistent* o, std::int64_t v) {
        S s;
        for (size_t i = 0; i < count; ++i)
            if ((v >> i) & 1)
                s << static_cast<typename S::element_type>(i);
        (static_cast<T*>(o)->*set)(s);
    };
    return p;
}
// An event member (a std::function) bound to a handler of exactly its type.
template <class T, class E> TPropInfo EventProperty(const std::string& name, E T::*member)
{
    TPropInfo p;
    p.Name = name;
    p.Kind = pkMethod;
    p.Stored = false;
    p.SetHandler = [member](TPersistent* o, const std::any& handler) {
        const E* event = std::any_cast<E>(&handler);
        if (!event)
            return false;
        static_cast<T*>(o)->*member = *event;
        return true;
    };
    return p;
}
// A reference to a component of class C through a setter.
template <class T, class C> TPropInfo ComponentProperty(const std::string& name, void (T::*set)(C*))
{
    TPropInfo p;
    p.Name = name;
    p.Kind = pkComponent;
    p.Stored = false;
    p.SetComponent = [set](TPersistent* o, TComponent* component) {
        C* typed = dynamic_cast<C*>(component);
        if (component && !typed)
            return false;
        (static_cast<T*>(o)->*set)(typed);
        return true;
    };
    return p;
}

// ---- Identifiers for integers ------------------------------------------------------------------
// One identifier a stream may write for an integer value (clBtnFace, DEFAULT_CHARSET, crHandPoint).
struct TIdentMapEntry {
    std::int64_t Value;
    const char* Name;
};
// The value of the identifier in the map, compared without regard to case; false when it is not there.
bool IdentToInt(const std::string& ident, std::int64_t& value, const TIdentMapEntry* map, size_t count);
template <size_t N> bool IdentToInt(const std::string& ident, std::int64_t& value, const TIdentMapEntry (&map)[N])
{
    return IdentToInt(ident, value, map, N);
}

// ---- Classes created by name --------------------------------------------------------------------
using TComponentFactory = TComponent* (*)(TComponent* owner);
// Registers the class a stream names for a component to create; registering a name again replaces it.
void RegisterComponentClass(const std::string& className, TComponentFactory create);
template <class T> void RegisterComponentClass(const std::string& className)
{
    RegisterComponentClass(className, [](TComponent* owner) -> TComponent* { return New<T>(owner); });
}
// The factory registered for the name (exact case, as class names are written), or null.
TComponentFactory FindComponentClass(const std::string& className);

// ---- Handler tables -----------------------------------------------------------------------------
// One handler a form offers to its resource's events, under the name the resource uses.
struct THandler {
    std::string Name;
    std::any Function; // the event's std::function type exactly
};
using THandlerTable = std::vector<THandler>;
// The method of the form as a handler: an event of the same parameters takes it.
template <class F, class... A> THandler Handler(const std::string& name, F* form, void (F::*method)(A...))
{
    return {name, std::function<void(A...)>([form, method](A... args) { (form->*method)(std::forward<A>(args)...); })};
}

// ---- TWriter ------------------------------------------------------------------------------------
class TWriter {
public:
    // bufSize is accepted as in the VCL; the writer writes straight to the stream.
    TWriter(TStream* stream, int bufSize = 4096) : stream_(stream) { (void)bufSize; }

    void Write(const void* buffer, int count) { stream_->WriteBuffer(buffer, count); }
    void WriteSignature();                           // "TPF0"
    void WriteValue(TValueType value);
    // A short string: a length byte and at most 255 bytes; EWriteError for a longer one.
    void WriteStr(const std::string& value);
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    // The smallest of vaInt8, vaInt16, vaInt32 and vaInt64 that holds the value.
    void WriteInteger(std::int64_t value);
    void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
    void WriteFloat(double value);                   // vaExtended, 10 bytes
    void WriteDouble(double value);                  // vaDouble
    void WriteSingle(float value);
    void WriteCurrency(Currency value);
    void WriteDate(double value);
    // vaFalse, vaTrue, vaNil and vaNull for the identifiers False, True, nil and Null (any case).
    void WriteIdent(const std::string& ident);
    void WriteString(const std::string& bytes);      // vaString, or vaLString past 255 bytes
    void WriteWideString(const UnicodeString& text); // vaWString
    void WriteUTF8String(const std::string& utf8);   // vaUTF8String
    void WriteBinary(const void* data, int count);
    void WriteSet(const std::vector<std::string>& elements);
    void WriteCollection(TCollection* collection);
    // Published properties of the object (the names prefixed with `path`).
    void WriteProperties(TPersistent* instance, const std::string& path = {});
    // Class name, object name, properties, end of properties, end of (no) children.
    void WriteComponent(TComponent* component);
    // The signature and the component.
    void WriteDescendent(TComponent* root) { WriteSignature(); WriteComponent(root); }

private:
    void writeProperty(TPersistent* instance, const TPropInfo& info, const std::string& path);
    TStream* stream_;
};

// ---- TReader ------------------------------------------------------------------------------------
// OnError: a message and whether it is handled (false when it comes; set it to go on).
using TReaderError = std::function<void(class TReader* reader, const UnicodeString& message, bool& handled)>;

class TReader {
public:
    static constexpr int MaxDepth = 256;

    TReader(TStream* stream, int bufSize = 4096) : stream_(stream) { (void)bufSize; }

    TReaderError OnError;
    // The handlers that event properties name; without a table every event is an error.
    const THandlerTable* Handlers = nullptr;
    // Where the reader is, for messages: the name of the component and the path of the property
    // being read (empty between properties).
    const std::string& CurrentComponent() const { return currentComponent_; }
    const std::string& CurrentProperty() const { return currentProperty_; }

    void Read(void* buffer, int count);              // exactly count bytes, or EReadError
    void ReadSignature();                            // EReadError "Invalid stream format"
    TValueType ReadValue();                          // EReadError for an unknown code
    TValueType NextValue();                          // without moving
    // Whether the next byte ends a list; it may be the length of a name that follows instead.
    bool EndOfList();
    void ReadListBegin();
    void ReadListEnd();
    std::string ReadStr();
    std::int64_t ReadInt64();                        // any integer value
    int ReadInteger();                               // vaInt8/16/32
    bool ReadBoolean();
    double ReadFloat();                              // any float, date, or integer value
    float ReadSingle() { return float(ReadFloat()); }
    Currency ReadCurrency();
    double ReadDate() { return ReadFloat(); }
    std::string ReadIdent();                         // vaIdent, or the names of vaFalse ... vaNull
    std::string ReadString();                        // 8-bit texts as bytes, wide ones as UTF-8
    UnicodeString ReadWideString();
    std::vector<std::string> ReadSet();              // after vaSet was read
    // The prefix of an inherited, child-positioned or inline object (a byte 0xF0 | flags, and a
    // position for flag 2), when one comes before the class name.
    void ReadPrefix();
    // Passes over one value of any type.
    void SkipValue();
    // Offers the message to OnError: whether it was handled.
    bool Error(const UnicodeString& message);

    void ReadProperty(TPersistent* instance);
    void ReadCollection(TCollection* collection);
    // Reads the signature and the stream's object into root: its name, its properties and its
    // child objects (owned components found by name, others created by their class name; a
    // class not registered is offered to OnError and passed over); then the references are
    // resolved and every component read hears Loaded. When reading fails the components read
    // are left without csLoading and hear no Loaded. Returns root.
    TComponent* ReadRootComponent(TComponent* root);

    std::int64_t Remaining();

private:
    struct Depth {
        TReader& r;
        explicit Depth(TReader& reader);
        ~Depth() { --r.depth_; }
    };
    struct Fixup {
        TPersistent* instance;
        const TPropInfo* info;
        std::string target;
        std::string component;
        std::string property;
    };
    void readComponentBody(TComponent* component);
    void readChild(TComponent* parent);
    void beginLoading(TComponent* component);
    void resolveFixups();
    void skipComponent();
    void readPropertyValue(TPersistent* instance, const TPropInfo& info);
    TStream* stream_;
    int depth_ = 0;
    TComponent* root_ = nullptr;
    std::vector<TComponent*> loaded_;
    std::vector<Fixup> fixups_;
    std::string currentComponent_;
    std::string currentProperty_;
};

// The property path and the error text of a value that does not fit: "Invalid property value".
extern const wchar_t* const SInvalidPropertyValue;

} // namespace vcl
