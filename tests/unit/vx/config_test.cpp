// The settings store: a fixture's XML byte for byte, a component with a property of every kind
// saved and loaded back equal through any number of rounds, damaged files, a failed save that
// keeps the old file, the print settings' defaults, window geometry kept on the desktop, and the
// most-recently-used list.
#include "vx_config.h"
#include "vx_config_classes.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// The enumerator names given to EnumField are what the file holds, so mdSlow is written as the
// text "mdSlow" rather than a number, as the first test's expected XML shows.
enum Mode { mdOff, mdSlow, mdFast };

// A small config whose saved XML the first test compares byte for byte; its Property elements
// appear in the same order as its fields are registered below.
struct FixtureConfig : VX_config {
    using VX_config::VX_config;
    int Count = 0;
    bool Flag = false;
    AnsiString Text;
    Mode Mode_ = mdOff;
    double Ratio = 0;
    VX_windows_config Lines;
};

// One field per property kind the store handles. fill moves every one away from its starting value
// and check_equal compares them, so a kind that the store drops, truncates or rounds shows up as a
// failed check.
struct AllKinds : VX_config {
    // Both the filled reference and every object loaded from the file go through this constructor,
    // so they all start with this font colour.
    explicit AllKinds(UnicodeString const& path) : VX_config(path) { font.SetColor(clRed); }
    int Int = 5;
    long long Big = 0;
    bool Off = true;
    Mode Mode_ = mdOff;
    std::int64_t Flags = 0;
    double Ratio = 0;
    float Part = 0;
    Currency Money;
    double When = 0;
    AnsiString Bytes;
    UnicodeString Text;
    TFont font;
    VX_windows_config Windows;
};

// Runs during static initialisation, so both classes are registered before any test creates one.
// Each ObjectProperty lambda hands back a nested persistent object, whose own properties are then
// saved inside or beside the parent's.
const bool registered = [] {
    RegisterPublished<FixtureConfig>(
        "TFixture", "VX_config",
        {Field("Count", &FixtureConfig::Count), Field("Flag", &FixtureConfig::Flag), Field("Text", &FixtureConfig::Text),
         EnumField("Mode", &FixtureConfig::Mode_, {"mdOff", "mdSlow", "mdFast"}), Field("Ratio", &FixtureConfig::Ratio),
         ObjectProperty("Lines", [](TPersistent* o) -> TPersistent* { return &static_cast<FixtureConfig*>(o)->Lines; })});
    // The set property is built by hand. The position of each name in Names is its bit, so Flags =
    // 6 (binary 110) is written as "fgGreen, fgBlue", as the second test expects.
    TPropInfo flags;
    flags.Name = "Flags";
    flags.Kind = pkSet;
    flags.Names = {"fgRed", "fgGreen", "fgBlue"};
    flags.GetOrd = [](TPersistent* o) { return static_cast<AllKinds*>(o)->Flags; };
    flags.SetOrd = [](TPersistent* o, std::int64_t v) { static_cast<AllKinds*>(o)->Flags = v; };
    RegisterPublished<AllKinds>(
        "TAllKinds", "VX_config",
        {Field("Int", &AllKinds::Int), Field("Big", &AllKinds::Big), Field("Off", &AllKinds::Off),
         EnumField("Mode", &AllKinds::Mode_, {"mdOff", "mdSlow", "mdFast"}), flags, Field("Ratio", &AllKinds::Ratio),
         Field("Part", &AllKinds::Part), Field("Money", &AllKinds::Money), DateField("When", &AllKinds::When),
         Field("Bytes", &AllKinds::Bytes), Field("Text", &AllKinds::Text),
         ObjectProperty("Font", [](TPersistent* o) -> TPersistent* { return &static_cast<AllKinds*>(o)->font; }),
         ObjectProperty("Windows", [](TPersistent* o) -> TPersistent* { return &static_cast<AllKinds*>(o)->Windows; })});
    return true;
}();

// The folder name carries the process id, so two runs at once use different folders.
// GetTempPathW's result ends in a backslash and so does this one, so callers append file names
// directly.
std::wstring temp_folder()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"vx_config_test_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
}

// Removes the test's folder with everything in it when the program ends.
void remove_tree(std::wstring const& folder)
{
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((folder + L"*").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = d.cFileName;
            // FindFirstFileW lists "." and ".."; following them would recurse into the folder
            // itself or its parent.
            if (name == L"." || name == L"..")
                continue;
            if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                remove_tree(folder + name + L"\\");
            else
                DeleteFileW((folder + name).c_str());
        } while (FindNextFileW(h, &d));
        FindClose(h);
    }
    // RemoveDirectoryW removes only an empty folder, which is why every file and subfolder is
    // deleted first.
    RemoveDirectoryW(folder.c_str());
}

// This global object's destructor runs when the program exits, after every test, so the folder and
// anything the tests left behind are removed.
struct Cleanup {
    ~Cleanup() { remove_tree(temp_folder()); }
} cleanup;

// A missing file gives an empty string, so a save that produced no file fails the byte comparisons
// instead of stopping the test.
std::string file_bytes(std::wstring const& path)
{
    std::string out;
    if (FILE* f = _wfopen(path.c_str(), L"rb")) {
        char block[4096];
        size_t n;
        while ((n = std::fread(block, 1, sizeof block, f)) > 0)
            out.append(block, n);
        std::fclose(f);
    }
    return out;
}

void write_file(std::wstring const& path, std::string const& bytes)
{
    // Only the test folder itself is created, so the paths passed here must lie directly in it.
    CreateDirectoryW(temp_folder().c_str(), nullptr);
    if (FILE* f = _wfopen(path.c_str(), L"wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

void fill(AllKinds* a)
{
    a->Int = -70000;
    a->Big = -0x123456789ll;
    a->Off = false;
    a->Mode_ = mdFast;
    // Bits 1 and 2 set, so the set is written as its second and third names.
    a->Flags = 6;
    a->Ratio = 0.1 + 0.2; // needs 17 digits
    a->Part = 1.0f / 3;
    a->Money.Val = 123456789; // 12,345.6789
    a->When = 45000.123456789;
    // Leading and trailing spaces, every line-break style, XML special characters, high bytes and
    // a tab, all of which must come back unchanged.
    a->Bytes = AnsiString("  lead\r\nCRLF\nLF\rCR & <tag> \"q\" 'a' \xB9\xE6 tab\there ");
    a->Text = L"Za\u017c\u00f3\u0142\u0107 \u20ac \u4e2d";
    a->font.SetName(L"Courier New");
    a->font.SetHeight(-21);
    a->font.SetStyle({fsItalic, fsUnderline});
    a->font.SetCharset(238);
    // The first window item gets non-default geometry, state and Data. The second gets only an Id,
    // so an item left at its defaults must also survive the round trip.
    auto* w = static_cast<VX_window_config*>(a->Windows.Add());
    w->Id = "one";
    w->Left = -5;
    w->WindowState = wsMaximized;
    w->Data = "x=1;y=2";
    static_cast<VX_window_config*>(a->Windows.Add())->Id = "two";
}

// The CHECKs report every mismatch in one run. The REQUIRE on the window count stops the test
// first, so item(i) never indexes past the shorter list.
void check_equal(AllKinds* a, AllKinds* b)
{
    CHECK(b->Int == a->Int);
    CHECK(b->Big == a->Big);
    CHECK(b->Off == a->Off);
    CHECK(b->Mode_ == a->Mode_);
    CHECK(b->Flags == a->Flags);
    CHECK(b->Ratio == a->Ratio);
    CHECK(b->Part == a->Part);
    CHECK(b->Money.Val == a->Money.Val);
    CHECK(b->When == a->When);
    CHECK(b->Bytes.str() == a->Bytes.str());
    CHECK(b->Text == a->Text);
    CHECK(b->font.Name() == a->font.Name());
    CHECK(b->font.Height() == a->font.Height());
    CHECK(b->font.Style() == a->font.Style());
    CHECK(b->font.Charset() == a->font.Charset());
    CHECK(b->font.Color() == a->font.Color());
    REQUIRE(b->Windows.Count() == a->Windows.Count());
    for (int i = 0; i < a->Windows.Count(); ++i) {
        VX_window_config* x = a->Windows.item(i);
        VX_window_config* y = b->Windows.item(i);
        CHECK(y->Id == x->Id);
        CHECK(y->Left == x->Left);
        CHECK(y->Top == x->Top);
        CHECK(y->WindowState == x->WindowState);
        CHECK(y->Data == x->Data);
    }
}

} // namespace

TEST_CASE("settings store: the XML of a fixture byte for byte, and read back")
{
    // The test never creates the two nested folders, so the first save must create them itself.
    const std::wstring path = temp_folder() + L"fixture\\deeper\\fixture.xml";
    auto* c = New<FixtureConfig>(path);
    c->SetName(L"Fix");
    c->Count = 300;
    c->Flag = true;
    c->Text = "a&b";
    c->Mode_ = mdSlow;
    c->Ratio = 2.5;
    auto* w = static_cast<VX_window_config*>(c->Lines.Add());
    w->Id = "w1";
    w->Left = 10;
    w->Top = 20;
    w->Width = 300;
    w->Height = 200;
    CHECK(c->save_config(UnicodeString()));
    CHECK(c->save_ok);
    // Properties follow their registration order. The ampersand in Text is escaped and the enum is
    // written by name. The window list nests as Items/Item. WindowState and Data of the window
    // item are absent, and WindowState still reads back as wsNormal below.
    const std::string want = "<?xml version=\"1.0\"  encoding=\"none\"?>\n"
                             "\n"
                             "<Object Name=\"Fix\">\n"
                             "   <Property Name=\"Count\" Type=\"3\">300</Property>\n"
                             "   <Property Name=\"Flag\" Type=\"9\">1</Property>\n"
                             "   <Property Name=\"Text\" Type=\"6\">a&amp;b</Property>\n"
                             "   <Property Name=\"Mode\" Type=\"7\">mdSlow</Property>\n"
                             "   <Property Name=\"Ratio\" Type=\"5\">2.5</Property>\n"
                             "   <Property Name=\"Lines\" Type=\"14\">\n"
                             "      <Items>\n"
                             "         <Item>\n"
                             "            <Property Name=\"Id\" Type=\"6\">w1</Property>\n"
                             "            <Property Name=\"Left\" Type=\"2\">10</Property>\n"
                             "            <Property Name=\"Top\" Type=\"2\">20</Property>\n"
                             "            <Property Name=\"Width\" Type=\"3\">300</Property>\n"
                             "            <Property Name=\"Height\" Type=\"3\">200</Property>\n"
                             "         </Item>\n"
                             "      </Items>\n"
                             "   </Property>\n"
                             "</Object>";
    CHECK(file_bytes(path) == want);
    c->Free(); // saves again: the same bytes
    CHECK(file_bytes(path) == want);

    auto* d = New<FixtureConfig>(path);
    CHECK(d->Name() == L"Fix");
    CHECK(d->Count == 300);
    CHECK(d->Flag);
    CHECK(d->Text == AnsiString("a&b"));
    CHECK(d->Mode_ == mdSlow);
    CHECK(d->Ratio == 2.5);
    REQUIRE(d->Lines.Count() == 1);
    CHECK(d->Lines.item(0)->Width == 300);
    CHECK(d->Lines.item(0)->WindowState == wsNormal);
    d->file_name = UnicodeString();
    d->Free();

    // A true boolean reads back as true whatever its text.
    std::string edited = want;
    // The first ">1</Property>" is Flag's value, since Count's text is 300.
    edited.replace(edited.find(">1</Property>"), 13, ">0</Property>");
    write_file(path, edited);
    auto* e = New<FixtureConfig>(path);
    CHECK(e->Flag);
    e->file_name = UnicodeString();
    e->Free();
}

TEST_CASE("settings store: a property of every kind through any number of rounds")
{
    const std::wstring path = temp_folder() + L"all.xml";
    auto* a = New<AllKinds>(path);
    fill(a);
    a->Free();
    // The bytes that Free wrote from the filled object become the reference for every later round.
    const std::string first = file_bytes(path);
    CHECK(first.find("<Property Name=\"Money\" Type=\"16\">123456789</Property>") != std::string::npos);
    // -0x123456789 is -4886718345 in decimal, written in full without being cut to 32 bits.
    CHECK(first.find("<Property Name=\"Big\" Type=\"19\">-4886718345</Property>") != std::string::npos);
    CHECK(first.find("<Property Name=\"Off\" Type=\"8\">0</Property>") != std::string::npos);
    CHECK(first.find("<Property Name=\"Flags\" Type=\"11\">fgGreen, fgBlue</Property>") != std::string::npos);
    // Font is not nested: its properties are written as flat entries with dotted names such as
    // Font.Style.
    CHECK(first.find("<Property Name=\"Font.Style\" Type=\"11\">fsItalic, fsUnderline</Property>") != std::string::npos);
    // The wide Text property is expected as these raw bytes, under a Type code different from the
    // narrow Bytes field.
    CHECK(first.find("Type=\"18\">Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE2\x82\xAC \xE4\xB8\xAD</Property>") != std::string::npos);

    // A reference filled in memory only; it is never loaded from the file.
    auto* want = New<AllKinds>(UnicodeString());
    fill(want);
    // Each round loads the file, checks the values and frees the object, which writes the file
    // again. Equal bytes every time show that a load followed by a save is a fixed point.
    for (int round = 0; round < 3; ++round) {
        CAPTURE(round);
        auto* b = New<AllKinds>(path);
        check_equal(want, b);
        b->Free();
        CHECK(file_bytes(path) == first);
    }
    want->Free();
}

TEST_CASE("settings store: damaged and foreign files leave the defaults")
{
    const std::wstring path = temp_folder() + L"damaged.xml";
    // count is the Count expected after loading; Mode must stay mdOff in every case.
    struct Case {
        const char* what;
        std::string bytes;
        int count;
    } cases[] = {
        {"not XML", "garbage", 0},
        {"cut off", "<?xml version=\"1.0\"  encoding=\"none\"?>\n<Object><Property Name=\"Count\" Type=\"2\">7</Property>", 0},
        {"unknown property, bad values",
         "<Object><Property Name=\"Nope\" Type=\"2\">1</Property><Property Name=\"Count\" Type=\"2\">x</Property>"
         "<Property Name=\"Mode\" Type=\"7\">mdWarp</Property><Property Type=\"2\">4</Property>"
         "<Property Name=\"Flag\" Type=\"10\"></Property><Property Name=\"Lines\" Type=\"6\">s</Property>"
         "<Property Name=\"Count\" Type=\"3\">9</Property></Object>",
         9},
        {"out of range and unknown types",
         "<Object><Property Name=\"Count\" Type=\"4\">99999999999</Property><Property Name=\"Count\" Type=\"99\">1</Property>"
         "<Property Name=\"Text\" Type=\"1\"><Property Type=\"2\">1</Property></Property></Object>",
         0},
        {"an owned object that is not there", "<Object><Object Name=\"Ghost\"><Property Name=\"A\" Type=\"2\">1</Property>"
                                              "</Object><Property Name=\"Count\" Type=\"2\">3</Property></Object>",
         3},
    };
    // The cut-off document holds a valid Count of 7, yet 0 is expected, so an unfinished document
    // yields no values at all. The third case is complete: it skips the unknown name, the
    // unparsable number, the unknown enum name, the nameless element and the wrongly typed Lines,
    // and keeps the last valid Count, 9.
    for (const Case& c : cases) {
        CAPTURE(c.what);
        write_file(path, c.bytes);
        auto* f = New<FixtureConfig>(path);
        CHECK(f->Count == c.count);
        CHECK(f->Mode_ == mdOff);
        f->file_name = UnicodeString();
        f->Free();
    }
}

namespace {

// A snapshot of the fixture's fields. The defaulted == lets a reload be compared with what was
// read in one step.
struct FixtureValues {
    int count = 0;
    AnsiString text;
    std::vector<std::string> ids; // one per Lines item
    bool flag = false;
    Mode mode = mdOff;
    double ratio = 0;
    bool operator==(FixtureValues const&) const = default;
};

FixtureValues values_of(FixtureConfig* f)
{
    FixtureValues v{f->Count, f->Text, {}, f->Flag, f->Mode_, f->Ratio};
    for (int i = 0; i < f->Lines.Count(); ++i)
        v.ids.push_back(f->Lines.item(i)->Id.str());
    return v;
}

// Loads the file at `path` and answers what was read.
FixtureValues load(std::wstring const& path)
{
    // Builds a fresh fixture from the file, copies its values and frees it with the file name
    // cleared.
    auto* f = New<FixtureConfig>(path);
    const FixtureValues v = values_of(f);
    f->file_name = UnicodeString();
    f->Free();
    return v;
}

} // namespace

TEST_CASE("settings store: a damaged file leaves the defaults or the file's own values, never others")
{
    const std::wstring path = temp_folder() + L"damaged.xml";
    const std::wstring again = temp_folder() + L"damaged_again.xml";
    const std::string count = "<Property Name=\"Count\" Type=\"3\">300</Property>";
    const std::string lines = "<Property Name=\"Lines\" Type=\"14\"><Items><Item><Property Name=\"Id\" Type=\"6\">w1"
                              "</Property></Item></Items></Property>";
    const std::string text = "<Property Name=\"Text\" Type=\"6\">a, b</Property>";
    const std::string head = "<Object Name=\"N\">";
    // The spans below rely on the three properties following the head in exactly this order with
    // nothing between them.
    const std::string good = head + count + lines + text + "</Object>";
    // Where each property's element lies in the file.
    struct Span {
        size_t from, to;
        bool hit(size_t at) const { return at >= from && at < to; }
    };
    // The spans are laid end to end after the head. A byte changed inside the head or the closing
    // tag falls in no span, yet can still ruin the whole file.
    const Span count_span{head.size(), head.size() + count.size()};
    const Span lines_span{count_span.to, count_span.to + lines.size()};
    const Span text_span{lines_span.to, lines_span.to + text.size()};

    const FixtureValues defaults{};
    write_file(path, good);
    const FixtureValues full = load(path);
    REQUIRE(full.count == 300);
    REQUIRE(full.ids == std::vector<std::string>{"w1"});
    REQUIRE(full.text == AnsiString("a, b"));

    // A fixed seed makes every run damage the same bytes, so a failure at a given i can be
    // reproduced; the CAPTUREs print i and the damaged bytes.
    std::mt19937 rng(7);
    int kept = 0, lost = 0;
    for (int i = 0; i < 400; ++i) {
        std::string bytes = good;
        bool count_hit = false, lines_hit = false, text_hit = false;
        for (int k = 0; k < 3; ++k) {
            // Each change replaces one byte and inserts none, so the size stays the same and the
            // spans stay valid. Three bytes are changed per file.
            const size_t at = rng() % bytes.size();
            // The replacements are markup characters, digits and control bytes, so the damage can
            // break tags, attributes and numbers, not only text.
            bytes[at] = "<>/=\"0123456789 \x01\xFF"[rng() % 17];
            count_hit |= count_span.hit(at);
            lines_hit |= lines_span.hit(at);
            text_hit |= text_span.hit(at);
        }
        CAPTURE(i);
        CAPTURE(bytes);
        write_file(path, bytes);
        auto* f = New<FixtureConfig>(path);
        const FixtureValues v = values_of(f);
        // A property whose element was not touched is either read whole or left at its default.
        if (!count_hit)
            CHECK((v.count == full.count || v.count == defaults.count));
        // The file holds one Lines item, so even damaged Lines must not produce more than one.
        if (!lines_hit)
            CHECK((v.ids == full.ids || v.ids == defaults.ids));
        else
            CHECK(v.ids.size() <= 1);
        if (!text_hit)
            CHECK((v.text == full.text || v.text == defaults.text));
        // Properties the file never held keep their defaults whatever the damage.
        CHECK(v.flag == defaults.flag);
        CHECK(v.mode == defaults.mode);
        CHECK(v.ratio == defaults.ratio);
        (v.count == full.count ? kept : lost) += 1;
        // What was read is a consistent state: saved and loaded again, it comes back equal.
        f->save_config(UnicodeString(again.c_str()));
        // Saving to a second path and loading that copy must give back exactly the values read,
        // checked by the == below.
        CHECK(f->save_ok);
        f->file_name = UnicodeString();
        f->Free();
        CHECK(load(again) == v);
    }
    // The damage both spared and destroyed values, so both sides of the checks above ran.
    CHECK(kept > 0);
    CHECK(lost > 0);
    DeleteFileW(again.c_str());
    DeleteFileW(path.c_str());
}

TEST_CASE("settings store: a failed save keeps the old settings and reports it")
{
    const std::wstring path = temp_folder() + L"failing.xml";
    auto* c = New<FixtureConfig>(path);
    c->Count = 1;
    CHECK(c->save_config(UnicodeString()));
    const std::string old = file_bytes(path);
    // The temporary file's place is taken: nothing can be written beside the file.
    CreateDirectoryW((path + L".tmp").c_str(), nullptr);
    c->Count = 2;
    // With a folder sitting where path.tmp goes, the test expects save_config to return false,
    // clear save_ok and leave the old bytes in place. This shows the store writes the new file
    // beside the old one under that name before replacing it.
    CHECK_FALSE(c->save_config(UnicodeString()));
    CHECK_FALSE(c->save_ok);
    CHECK(file_bytes(path) == old);
    RemoveDirectoryW((path + L".tmp").c_str());
    // A file that another program holds open without sharing cannot be replaced: it keeps its
    // bytes, and no temporary file is left behind.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Share mode 0 opens the file without sharing, so nothing else can open or replace it until
    // the handle is closed.
    REQUIRE(held != INVALID_HANDLE_VALUE);
    CHECK_FALSE(c->save_config(UnicodeString()));
    CloseHandle(held);
    CHECK(file_bytes(path) == old);
    CHECK(GetFileAttributesW((path + L".tmp").c_str()) == INVALID_FILE_ATTRIBUTES);
    // Once the handle is closed the same save succeeds, and the bytes differ from the old ones
    // because Count is now 2.
    CHECK(c->save_config(UnicodeString()));
    CHECK(c->save_ok);
    CHECK(file_bytes(path) != old);
    c->file_name = UnicodeString();
    c->Free();
    DeleteFileW(path.c_str());
}

TEST_CASE("settings store: print settings keep their defaults")
{
    const std::wstring path = temp_folder() + L"print.xml";
    // The file is deleted first, so the values checked below come from the constructor's defaults
    // and not from an earlier run.
    DeleteFileW(path.c_str());
    auto* p = New<VX_print_config>(path);
    CHECK(p->FontTitle->Size() == 12);
    // Free writes the defaults, so the file checked below holds them.
    p->Free();
    const std::string text = file_bytes(path);
    // Three spaces of indent mark a top-level property. The font entries, checked only as
    // substrings, are written as flat dotted names.
    CHECK(text.find("   <Property Name=\"PageTo\" Type=\"3\">9999</Property>\n") != std::string::npos);
    CHECK(text.find("   <Property Name=\"Device\" Type=\"7\">DEV_PRINTER</Property>\n") != std::string::npos);
    CHECK(text.find("<Property Name=\"FontTitle.Name\" Type=\"6\">Arial</Property>") != std::string::npos);
    auto* q = New<VX_print_config>(path);
    CHECK(q->PageTo == 9999);
    CHECK(q->MarginLeft == 6);
    CHECK(q->CopyCount == 1);
    CHECK(q->Orientation == poPortrait);
    CHECK(q->FontTitle->Name() == L"Arial");
    CHECK(q->FontTitle->Size() == 12);
    CHECK(q->FontTitle->Style() == TFontStyles{fsBold});
    CHECK(q->FontNormal->Style() == TFontStyles{});
    CHECK(q->FontHeader->Charset() == 238);
    CHECK(q->FontHeader->Color() == clBlack);
    // r is a second print config, never loaded from a file. The test expects Assign to copy both
    // plain fields and nested font values into q.
    auto* r = New<VX_print_config>(UnicodeString());
    r->PageTo = 5;
    r->FontNormal->SetSize(20);
    q->Assign(r);
    CHECK(q->PageTo == 5);
    CHECK(q->FontNormal->Size() == 20);
    r->Free();
    q->file_name = UnicodeString();
    q->Free();
    DeleteFileW(path.c_str());
}

TEST_CASE("settings store: window geometry stays on the desktop")
{
    // The virtual screen spans all monitors, so left and top can be negative and right is its
    // origin plus its width.
    const int right = GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    auto* form = New<TForm>(nullptr);
    VX_windows_config windows;
    auto* w = static_cast<VX_window_config*>(windows.Add());
    w->Id = "f";
    w->Width = 400;
    w->Height = 300;
    // The form is 400 by 300. Pushed to left - 1000, it is expected at left - 300, leaving 100
    // pixels on screen. Pushed to right + 50, it is expected at right - 100, again 100 pixels.
    // Pushed to top - 5000, it is expected at top - 200, so 100 of its 300 pixels stay visible. A
    // position already on screen is left as it is.
    struct Case {
        int x, y, want_x, want_y;
    } cases[] = {
        {left - 1000, top + 10, left - 300, top + 10},
        {right + 50, top - 5000, right - 100, top - 200},
        {left + 20, top + 30, left + 20, top + 30},
    };
    for (const Case& c : cases) {
        w->Left = c.x;
        w->Top = c.y;
        w->Data = "d";
        // construct_form applies the stored geometry to the form and returns the item's Data.
        CHECK(windows.construct_form("f", form) == AnsiString("d"));
        CHECK(form->Left() == c.want_x);
        CHECK(form->Top() == c.want_y);
        CHECK(form->Width() == 400);
    }
    // An Id with no stored item returns an empty string and adds nothing.
    CHECK(windows.construct_form("missing", form) == AnsiString());
    form->SetBounds(50, 60, 320, 240);
    // destruct_form adds an item for the new Id holding the form's bounds and the given data.
    windows.destruct_form("new", form, "data");
    VX_window_config* n = windows.find_item("new");
    REQUIRE(n);
    CHECK(n->Left == 50);
    CHECK(n->Width == 320);
    CHECK(n->Data == AnsiString("data"));
    // An empty Id adds no item, so only "f" and "new" remain.
    windows.destruct_form("", form, "x");
    CHECK(windows.Count() == 2);
    // The test expects construct_main to make the first item the main one, carrying the fixed
    // main-window Id checked below.
    windows.construct_main(form);
    CHECK(windows.main_item == windows.item(0));
    CHECK(windows.main_item->Id == AnsiString("Okno g\xB3\xF3wne"));
    windows.remove_item("new");
    CHECK(windows.find_item("new") == nullptr);
    form->Free();
}

TEST_CASE("settings store: the most-recently-used list")
{
    // Values are trimmed, empty ones are skipped, and a repeat moves to the front. Trace: a → [a],
    // " b " → [b,a], c → [c,b,a], "" is ignored, b → [b,c,a].
    VX_config_list list;
    list.max_count = 3;
    for (const wchar_t* s : {L"a", L" b ", L"c", L"", L"b"})
        list.AddValue(s);
    CHECK(list.DelimitedText() == L"b,c,a");
    // A fourth value goes to the front and pushes the oldest, a, past max_count 3.
    list.AddValue(L"d");
    CHECK(list.DelimitedText() == L"d,b,c");
    list.DeleteValue(L"b");
    CHECK(list.DelimitedText() == L"d,c");

    const std::wstring existing = temp_folder() + L"exists.txt";
    write_file(existing, "x");
    VX_config_list files;
    files.Add(L"Z:\\missing\\one.txt");
    files.Add(existing);
    files.Add(L"Z:\\missing\\two.txt");
    files.DeleteInvalidFiles();
    REQUIRE(files.Count() == 2);
    CHECK(files.Strings(0) == existing);
    VX_config_list merged;
    // Each value is added in turn and the newest goes first, so the last entry of files ends up at
    // the front.
    merged.AddValues(&files);
    CHECK(merged.Strings(0) == L"Z:\\missing\\two.txt");
    DeleteFileW(existing.c_str());
}
