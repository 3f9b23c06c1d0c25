// Forms read from their resources: a fixture text with every value form, converted at build
// time and linked into this program, read into a test form whose probe component records what
// it was given (and when: csLoading while reading, references resolved before Loaded); then the
// bad inputs, each an exception naming the form and the item, with nothing of the half-built
// form left behind.
#include "vcl/ControlsPublished.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/GraphicsStreaming.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysInit.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Values of the probe's Mode property, registered by name below in this order, so "mdFast" in the
// text reads back as mdFast.
enum ProbeMode { mdSlow, mdFast };
// Elements of the Flags and NoFlags sets, registered as pfA, pfB and pfC in this order, so the
// text's [pfA, pfC] reads back as the set {pfA, pfC}.
enum ProbeFlag : unsigned char { pfA, pfB, pfC };
using ProbeFlags = Set<ProbeFlag>;

// Item class for the probe's Items collection; Width is its only registered property, so each item
// read from the text can set only this field.
struct ProbeItem : TCollectionItem {
    using TCollectionItem::TCollectionItem;
    int width = 0;
};

// Live TProbe and TCountedPanel instances: constructors raise it and destructors lower it. The
// bad-resource test resets it to 0 before each case and expects 0 afterwards, which shows that a
// failed read freed every component it had created.
int liveComponents = 0;

// Records every value it is given, and whether it was loading then.
class TProbe : public TComponent {
public:
    // The collection is given ProbeItem as its item class, so items read from the text are
    // ProbeItem objects and the static_casts in the first test hold.
    explicit TProbe(TComponent* owner) : TComponent(owner), items(CollectionItemClass<ProbeItem>()) { ++liveComponents; }
    ~TProbe() override { --liveComponents; }

    int small = 0, medium = 0, large = 0, hex = 0;
    long long huge = 0;
    double ratio = 0;
    UnicodeString text, coded, joined, longText;
    bool flag = false;
    ProbeMode mode = mdSlow;
    ProbeFlags flags() const { return flags_; }
    void setFlags(ProbeFlags f) { flags_ = f; }
    ProbeFlags noFlags() const { return noFlags_; }
    void setNoFlags(ProbeFlags f) { noFlags_ = f; }
    int shade = 0, background = 0, plain = 0, charset = 0, pointer = 0;
    std::vector<std::int64_t> widths;
    TCollection items;
    TComponent* target = nullptr;
    // Starts as a non-null value that is never dereferenced, so buddy == nullptr after the read
    // shows that the reader called setBuddy with nil rather than leaving the property alone.
    TComponent* buddy = reinterpret_cast<TComponent*>(1);
    TNotifyEvent OnPing;

    void setTarget(TComponent* c) { target = c; }
    void setBuddy(TComponent* c) { buddy = c; }
    // Set by the Small setter at the moment the reader assigns Small.
    bool loadingWhileRead = false;
    int loadedCalls = 0;
    bool targetBeforeLoaded = false;
    // Starts true, so if Loaded is never called the CHECK_FALSE on it fails instead of passing by
    // default.
    bool loadingInLoaded = true;

protected:
    // Records whether Target had already been set when Loaded runs, and whether csLoading is still
    // set once the base Loaded has returned.
    void Loaded() override
    {
        ++loadedCalls;
        targetBeforeLoaded = target != nullptr;
        TComponent::Loaded();
        // Read after TComponent::Loaded, so it reflects the state that the base call leaves
        // behind, not the state on entry.
        loadingInLoaded = ComponentState().Contains(csLoading);
    }

private:
    ProbeFlags flags_, noFlags_;
};

// A panel that counts its instances, so that a failed read shows it freed what it created.
class TCountedPanel : public TPanel {
public:
    explicit TCountedPanel(TComponent* owner) : TPanel(owner) { ++liveComponents; }
    ~TCountedPanel() override { --liveComponents; }
};

// Registers the test classes with the streaming system once per process: the static local's
// initializer runs only on the first call, so every test can call this first without registering
// anything twice.
void registerTestClasses()
{
    static const bool done = [] {
        RegisterFormClasses();
        RegisterPublished<ProbeItem>("ProbeItem", "", {Field("Width", &ProbeItem::width)});
        // Small gets its own ordinal setter. Besides storing the value, it samples csLoading while
        // the reader is assigning it, which is how loadingWhileRead is captured.
        TPropInfo small = Field("Small", &TProbe::small);
        small.SetOrd = [](TPersistent* o, std::int64_t v) {
            auto* p = static_cast<TProbe*>(o);
            // The reader passes the ordinal as 64 bits; it is narrowed to the int field here.
            p->small = int(v);
            p->loadingWhileRead = p->ComponentState().Contains(csLoading);
        };
        // Widths is built by hand as an integer-list property with only a SetList callback. The
        // reader hands over the whole list in one call, for example {250, 200, -1} in the fixture.
        TPropInfo widths;
        widths.Name = "Widths";
        widths.Kind = pkIntList;
        widths.SetList = [](TPersistent* o, const std::vector<std::int64_t>& v) { static_cast<TProbe*>(o)->widths = v; };
        // Builds an int field whose text may also be an identifier, looked up by the given
        // function (colours, charsets or cursors). Plain uses the colour lookup too and is
        // expected back as the plain number 255.
        auto color = [](const char* name, int TProbe::*member, bool (*idents)(const std::string&, std::int64_t&)) {
            TPropInfo p = Field(name, member);
            p.IdentToInt = idents;
            return p;
        };
        // The property names here are the names the fixture text must use. Each entry connects a
        // name to a field, an accessor pair, an object, a component reference or an event.
        RegisterPublished<TProbe>(
            "TProbe", "TComponent",
            {small, Field("Medium", &TProbe::medium), Field("Large", &TProbe::large), Field("Huge", &TProbe::huge),
             Field("Hex", &TProbe::hex), Field("Ratio", &TProbe::ratio), Field("Text", &TProbe::text),
             Field("Coded", &TProbe::coded), Field("Joined", &TProbe::joined), Field("Long", &TProbe::longText),
             Field("Flag", &TProbe::flag), EnumField("Mode", &TProbe::mode, {"mdSlow", "mdFast"}),
             SetProperty("Flags", &TProbe::flags, &TProbe::setFlags, {"pfA", "pfB", "pfC"}),
             SetProperty("NoFlags", &TProbe::noFlags, &TProbe::setNoFlags, {"pfA", "pfB", "pfC"}),
             color("Shade", &TProbe::shade, IdentToColor), color("Background", &TProbe::background, IdentToColor),
             color("Plain", &TProbe::plain, IdentToColor), color("Charset", &TProbe::charset, IdentToCharset),
             color("Pointer", &TProbe::pointer, IdentToCursor), widths,
             ObjectProperty("Items", [](TPersistent* o) -> TPersistent* { return &static_cast<TProbe*>(o)->items; }),
             ComponentProperty("Target", &TProbe::setTarget), ComponentProperty("Buddy", &TProbe::setBuddy),
             EventProperty("OnPing", &TProbe::OnPing)});
        // Classes are registered by name so that the reader can create the class that the text
        // names. TCountedPanel adds no properties of its own and names TPanel as its base.
        RegisterComponentClass<TProbe>("TProbe");
        RegisterPublished<TCountedPanel>("TCountedPanel", "TPanel", {});
        RegisterComponentClass<TCountedPanel>("TCountedPanel");
        return true;
    }();
    (void)done;
}

// A form of this program read from the resource of the given name, with handlers of each shape
// and the fields the test asks for.
class TTestForm : public TForm {
public:
    // The resource is read inside the constructor, so a failed read throws out of construction.
    // The handler list maps the method names that the text gives to events onto this form's
    // methods, and fields names the pointers to fill by component name.
    TTestForm(TComponent* owner, const UnicodeString& resource, const TFieldTable& fields) : TForm(owner)
    {
        ReadFormResource(resource,
                         {Handler("FormClose", this, &TTestForm::FormClose),
                          Handler("PingHandler", this, &TTestForm::PingHandler),
                          Handler("ButtonClick", this, &TTestForm::ButtonClick),
                          Handler("GridSelectCell", this, &TTestForm::GridSelectCell)},
                         fields);
    }
    // The four handlers have different parameter lists; the bad-shape case expects FormClose to be
    // refused for a button's OnClick. Setting caFree lets a caller see that this handler ran.
    void FormClose(TObject*, TCloseAction& action) { action = caFree; closes++; }
    void PingHandler(TObject* sender) { pingedBy = sender; }
    void ButtonClick(TObject*) { clicks++; }
    void GridSelectCell(TObject*, int, int row, bool&) { selectedRow = row; }

    int closes = 0, clicks = 0, selectedRow = -1;
    TObject* pingedBy = nullptr;
};

// UTF-8 bytes of a UnicodeString, so the checks can compare against the UTF-8 literals in this
// source.
std::string utf8(const UnicodeString& text) { return UTF8String(text).str(); }

} // namespace

TEST_CASE("a form resource with every value form: each value as written, in its place")
{
    registerTestClasses();
    TProbe* probe = nullptr;
    TPanel* panelTop = nullptr;
    TLabel* labelTop = nullptr;
    TStringGrid* gridFixture = nullptr;
    TButton* buttonLater = nullptr;
    // Reads TFIXTUREFORM. Each FormField receives the component of that name, and the REQUIREs
    // stop the test if a field the checks rely on stayed null.
    auto* form = New<TTestForm>(nullptr, L"TFIXTUREFORM",
                                TFieldTable{FormField("probe", probe), FormField("panelTop", panelTop),
                                            FormField("labelTop", labelTop), FormField("gridFixture", gridFixture),
                                            FormField("buttonLater", buttonLater)});
    REQUIRE(probe);
    REQUIRE(gridFixture);

    SUBCASE("the probe's values: integers of every width, texts, sets, lists, collections, identifiers")
    {
        // Expected text of Long: 4 × 70 + 20 = 300 characters, more than 255, so reading it
        // exercises a long-string form rather than a short one.
        std::string longText;
        for (int i = 0; i < 4; ++i)
            longText += "0123456789012345678901234567890123456789012345678901234567890123456789";
        longText += "01234567890123456789";
        // Every value is widened to int64, so integers, booleans, enums and set comparisons share
        // one table; CAPTURE names the row that fails.
        struct Row {
            const char* what;
            std::int64_t got, expected;
        };
        const Row rows[] = {
            {"Small (8-bit)", probe->small, 7},
            {"Medium (16-bit, negative)", probe->medium, -300},
            {"Large (32-bit)", probe->large, 100000},
            {"Huge (64-bit)", probe->huge, 5000000000LL},
            {"Hex $7F", probe->hex, 127},
            {"Flag", probe->flag, 1},
            {"Mode mdFast", probe->mode, mdFast},
            {"Flags [pfA, pfC]", probe->flags() == ProbeFlags{pfA, pfC}, 1},
            {"NoFlags []", probe->noFlags().Empty(), 1},
            {"Shade clNavy", probe->shade, clNavy},
            {"Background clBtnFace", probe->background, clBtnFace},
            {"Plain 255", probe->plain, 255},
            {"Charset EASTEUROPE_CHARSET", probe->charset, EASTEUROPE_CHARSET},
            {"Pointer crHandPoint", probe->pointer, crHandPoint},
            {"Items count", probe->items.Count(), 2},
            {"first item's width", static_cast<ProbeItem*>(probe->items.Items(0))->width, 25},
            {"second item's width", static_cast<ProbeItem*>(probe->items.Items(1))->width, 300},
            {"Long's length (past 255)", std::int64_t(probe->longText.Length()), std::int64_t(longText.size())},
        };
        for (const Row& row : rows) {
            CAPTURE(row.what);
            CHECK(row.got == row.expected);
        }
        CHECK(probe->ratio == 2.5);
        CHECK(utf8(probe->text) == "Zażółć gęślą jaźń");
        CHECK(utf8(probe->coded) == "Błąd\r\nit's");
        CHECK(utf8(probe->joined) == "abcd");
        CHECK(utf8(probe->longText) == longText);
        // The -1 shows that negative list entries survive the read.
        CHECK(probe->widths == std::vector<std::int64_t>{250, 200, -1});
    }
    SUBCASE("references resolved after the whole stream, before Loaded; events bound; csLoading while read")
    {
        // Set only once the whole stream has been read, since the grid is created after the probe.
        CHECK(probe->target == gridFixture); // declared after the probe
        CHECK(probe->buddy == nullptr);      // nil
        CHECK(probe->targetBeforeLoaded);
        CHECK(probe->loadingWhileRead);
        // Loaded runs exactly once per component.
        CHECK(probe->loadedCalls == 1);
        CHECK_FALSE(probe->loadingInLoaded);
        CHECK_FALSE(form->ComponentState().Contains(csLoading));
        CHECK_FALSE(gridFixture->ComponentState().Contains(csLoading));
        REQUIRE(probe->OnPing);
        probe->OnPing(probe);
        CHECK(form->pingedBy == probe);
        // Starts as caHide, so caFree afterwards proves that FormClose ran through the bound
        // OnClose.
        TCloseAction action = caHide;
        REQUIRE(form->OnClose);
        form->OnClose(form, action);
        CHECK(action == caFree);
        buttonLater->Click();
        CHECK(form->clicks == 1);
        bool can = true;
        REQUIRE(gridFixture->OnSelectCell);
        gridFixture->OnSelectCell(gridFixture, 0, 1, can);
        CHECK(form->selectedRow == 1);
        // ActiveControl is also a reference by name, resolved after the read, to a component
        // declared after the form's own properties.
        CHECK(form->ActiveControl() == buttonLater);
    }
    SUBCASE("the form and its controls: owner, parent, bounds held for the final border style, alignment")
    {
        CHECK(utf8(form->Name()) == "fixtureForm");
        CHECK(utf8(form->Caption()) == "Zamknięcie: Zażółć gęślą jaźń");
        CHECK(form->BorderStyle() == bsDialog);
        // ClientWidth and ClientHeight came before BorderStyle: applied for the dialog frame.
        CHECK(form->ClientWidth() == 300);
        CHECK(form->ClientHeight() == 200);
        CHECK(form->Left() == 40);
        CHECK(form->Top() == 30);
        CHECK(form->Color() == clBtnFace);
        CHECK(utf8(form->Font()->Name()) == "Tahoma");
        CHECK(form->Font()->Height() == -11);
        CHECK(form->Font()->Charset() == EASTEUROPE_CHARSET);
        CHECK(form->Font()->Style() == TFontStyles{fsBold, fsItalic});
        // Every component in the text is owned by the form, whatever its parent; the label's
        // parent is the panel.
        for (TComponent* c : {static_cast<TComponent*>(probe), static_cast<TComponent*>(panelTop),
                              static_cast<TComponent*>(labelTop), static_cast<TComponent*>(gridFixture),
                              static_cast<TComponent*>(buttonLater)})
            CHECK(c->Owner() == form);
        CHECK(panelTop->Parent() == form);
        CHECK(labelTop->Parent() == panelTop);
        CHECK(gridFixture->Parent() == form);
        // The top panel was 10 wide in the text: aligned once the form had its final client size.
        CHECK(panelTop->BoundsRect() == TRect(0, 0, 300, 40));
        // The grid takes the rest of the 300 x 200 client area below the 40-high top panel.
        CHECK(gridFixture->BoundsRect() == TRect(0, 40, 300, 200));
        CHECK(utf8(labelTop->Caption()) == "Łódź");
        CHECK(labelTop->Font()->Color() == clNavy);
        CHECK_FALSE(labelTop->ParentFont());
        CHECK(gridFixture->ColWidths(0) == 60);
        // A width of -1 marks a hidden column and is read back unchanged.
        CHECK(gridFixture->ColWidths(1) == -1);
        CHECK(gridFixture->ColWidths(2) == 90);
        CHECK(gridFixture->FixedColor() == clInfoBk);
        CHECK(gridFixture->Options() == TGridOptions{goFixedVertLine, goRowSelect});
        CHECK(buttonLater->Default());
        CHECK(buttonLater->ModalResult() == mrOk);
        CHECK(buttonLater->Cursor() == crHandPoint);
        // Tab orders given out of order (2, 0, 1) end in that order.
        CHECK(gridFixture->TabOrder() == 0);
        CHECK(buttonLater->TabOrder() == 1);
        CHECK(panelTop->TabOrder() == 2);
    }
    // Freeing the form frees every component it owns, the probe included.
    form->Free();
}

TEST_CASE("bad form resources: an error naming the form and the item, nothing of the form left")
{
    registerTestClasses();
    TCountedPanel* counted = nullptr;
    TButton* wrongClass = nullptr;
    struct Case {
        const wchar_t* resource;
        bool missing; // EResNotFound rather than EReadError
        const char* message;
        // Used only by the TPLAINFORM cases, whose resource reads fine and which fail on a field
        // table that does not match the form.
        TFieldTable fields;
    };
    // Messages take the form "Form <resource>, <component>.<property>: <reason>", or "field
    // <name>" for field-table failures. Each case's resource fails at the named item.
    const Case cases[] = {
        {L"TNOSUCHFORM", true, "Resource TNOSUCHFORM not found", {}},
        {L"TDAMAGEDFORM", false, "Form TDAMAGEDFORM, plain.Height: Stream read error", {}},
        {L"TBADCLASSFORM", false, "Form TBADCLASSFORM, stranger: Class TNoSuchControl not found", {}},
        {L"TBADPROPERTYFORM", false, "Form TBADPROPERTYFORM, counted.Bogus: Property Bogus does not exist", {}},
        {L"TBADHANDLERFORM", false, "Form TBADHANDLERFORM, button.OnClick: Handler NoSuchHandler not found", {}},
        {L"TBADSHAPEFORM", false, "Form TBADSHAPEFORM, button.OnClick: Handler FormClose does not fit the event", {}},
        {L"TBADVALUEFORM", false, "Form TBADVALUEFORM, counted.Align: Invalid property value", {}},
        {L"TBADREFERENCEFORM", false, "Form TBADREFERENCEFORM, badReference.ActiveControl: Unresolved reference to nowhere", {}},
        {L"TPLAINFORM", false, "Form TPLAINFORM, field missing: no component of that name",
         {FormField("counted", counted), FormField("missing", counted)}},
        {L"TPLAINFORM", false, "Form TPLAINFORM, field counted: the component TCountedPanel is not of the field's class",
         {FormField("counted", wrongClass)}},
    };
    // The form count is taken first, so each case can check that no half-built form stayed on the
    // screen's list.
    const int formsBefore = Screen->FormCount();
    for (const Case& c : cases) {
        CAPTURE(utf8(c.resource));
        // Reset for each case, so that a leak in one case is neither hidden by nor blamed on
        // another.
        liveComponents = 0;
        std::string message;
        bool missing = false;
        try {
            // If construction succeeds, the form is freed at once and message stays empty, which
            // fails the message check; every case must therefore throw.
            New<TTestForm>(nullptr, c.resource, c.fields)->Free();
        } catch (EResNotFound& e) {
            message = utf8(e.Message);
            missing = true;
        } catch (EReadError& e) {
            message = utf8(e.Message);
        }
        CHECK(message == c.message);
        CHECK(missing == c.missing);
        CHECK(liveComponents == 0);
        CHECK(Screen->FormCount() == formsBefore);
    }
}

TEST_CASE("TResourceStream: the resource's bytes, read-only; a missing one names itself")
{
    // Resource type 10 is RT_RCDATA in Windows, the type under which the form streams are linked
    // in.
    TResourceStream stream(HInstance(), L"TPLAINFORM", MAKEINTRESOURCEW(10));
    char signature[4] = {};
    CHECK(stream.Read(signature, 4) == 4);
    // The binary form stream starts with the TPF0 signature.
    CHECK(std::string(signature, 4) == "TPF0");
    CHECK(stream.Size() > 4);
    // Seeking to the end returns the new position, which equals the size; the Read that follows
    // then gets 0 bytes.
    CHECK(stream.Seek(0, soEnd) == stream.Size());
    CHECK(stream.Read(signature, 4) == 0);
    // The stream is read-only: writing throws instead of changing the resource.
    CHECK_THROWS_AS(stream.Write("x", 1), EStreamError);
    CHECK_THROWS_WITH_AS(TResourceStream(HInstance(), L"NOWHERE", MAKEINTRESOURCEW(10)), "Resource NOWHERE not found",
                         EResNotFound);
}
