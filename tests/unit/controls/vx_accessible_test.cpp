// The accessibility object's base: its two faces and shared count, the answers of every
// operation, the enumerator, a detached object, and the object on a plain window as oleacc and
// another thread see it.
#include "accessible_fixture.h"
#include "vx_accessible.h"
#include "vx_accessible_iids.h"

#include <doctest/doctest.h>

#include <climits>
#include <string>
#include <vector>

using namespace access_test;

namespace {

// Children 1 .. n named "item N"; counts its destructions.
class ListAccessible final : public VX::Accessible {
public:
    // A non-null window is handed to set_handle, which the plain-window cases rely on to link the
    // object to that window; the window is also kept so a clone gets the same handle.
    ListAccessible(int children, int* destroyed, HWND window = nullptr)
        : children_(children), destroyed_(destroyed), window_(window)
    {
        if (window)
            set_handle(window);
    }
    // Set to false to make create_new_instance return nullptr, which the clone case expects Clone
    // to report as E_OUTOFMEMORY.
    bool clonable = true;

protected:
    // Protected, so the object ends only through Release; each destruction adds one to the
    // caller's counter when one was given, letting cases check that the last Release, through
    // either face, deletes exactly once.
    ~ListAccessible() override
    {
        if (destroyed_)
            ++*destroyed_;
    }
    // The object Clone asks for: a fresh list with the same child count, counter and window, or
    // nullptr while clonable is false.
    Accessible* create_new_instance() override
    {
        return clonable ? new ListAccessible(children_, destroyed_, window_) : nullptr;
    }
    int get_child_count() override { return children_; }
    // Child N is named "item N"; the window itself, child 0, is answered as "item 0", which the
    // child-id table expects.
    BSTR get_name(int child) override { return SysAllocString((L"item " + std::to_wstring(child)).c_str()); }
    int get_role(int child) override { return child == 0 ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM; }
    // The child id is ORed into the state, so a check can tell which child answered: child 2 gives
    // STATE_SYSTEM_SELECTABLE | 2.
    int get_state(int child) override { return STATE_SYSTEM_SELECTABLE | child; }
    // Child 2 is reported as selected; get_accSelection is expected to hand it back as a VT_I4 of
    // 2.
    int get_selection() override { return 2; }

private:
    int children_;
    // May be null; then destructions are not counted.
    int* destroyed_;
    HWND window_;
};

// static_cast picks the IAccessible base sub-object, whose address differs from the IEnumVARIANT
// one that enum_face returns.
IAccessible* face(VX::Accessible* object)
{
    return static_cast<IAccessible*>(object);
}
IEnumVARIANT* enum_face(VX::Accessible* object)
{
    return static_cast<IEnumVARIANT*>(object);
}

// A VARIANT of the given type that carries 1 in lVal, so only the type can make it an invalid
// child id: VT_I2 or VT_UI4 holding 1 must still be refused.
VARIANT typed(VARTYPE type)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = type;
    v.lVal = 1;
    return v;
}

} // namespace

// Both faces share one reference count: the new object starts at 1, each successful QueryInterface
// raises it to 2, and each Release brings it back to 1.
TEST_CASE("one object with two faces and one count")
{
    int destroyed = 0;
    auto* object = new ListAccessible(3, &destroyed);
    IAccessible* accessible = face(object);
    IEnumVARIANT* enumerator = enum_face(object);
    // The faces are distinct base sub-objects; if they had one address, the row checks below could
    // not tell which face QueryInterface handed back.
    REQUIRE(static_cast<void*>(accessible) != static_cast<void*>(enumerator));

    struct Row {
        const char* name;
        const IID& iid;
        void* expected;
    };
    // IUnknown and IDispatch resolve to the IAccessible face, since IAccessible derives from
    // IDispatch and IEnumVARIANT does not; only IEnumVARIANT gets the enumerator face.
    const Row rows[] = {
        {"IUnknown", VX::IID_IUnknown, accessible},
        {"IAccessible", VX::IID_IAccessible, accessible},
        {"IDispatch", VX::IID_IDispatch, accessible},
        {"IEnumVARIANT", VX::IID_IEnumVARIANT, enumerator},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        // Asked through either face, the same face comes back, with the shared count raised.
        for (IUnknown* asked : {static_cast<IUnknown*>(accessible), static_cast<IUnknown*>(enumerator)}) {
            void* got = nullptr;
            CHECK(asked->QueryInterface(row.iid, &got) == S_OK);
            CHECK(got == row.expected);
            CHECK(object->reference_count() == 2);
            // Release returns the new count, 1, the object's own first reference still being held.
            CHECK(static_cast<IUnknown*>(got)->Release() == 1);
        }
    }
    // The oleacc import library's own IID (a different link order made it an import thunk's
    // bytes once) must name the same interface as ours.
    void* got = nullptr;
    CHECK(accessible->QueryInterface(__uuidof(IAccessible), &got) == S_OK);
    CHECK(got == accessible);
    accessible->Release();

    // Seeded with a non-null dummy so the check proves that a refused query writes nullptr into
    // the out pointer.
    got = reinterpret_cast<void*>(1);
    CHECK(accessible->QueryInterface(__uuidof(IOleWindow), &got) == E_NOINTERFACE);
    CHECK(got == nullptr);
    // A null out pointer is refused without taking a reference, so the count is still 1
    // afterwards.
    CHECK(accessible->QueryInterface(VX::IID_IAccessible, nullptr) == E_POINTER);
    CHECK(object->reference_count() == 1);

    // The enumerator face ends the object when it held the last reference.
    CHECK(accessible->QueryInterface(VX::IID_IEnumVARIANT, &got) == S_OK);
    // Releasing the IAccessible face drops the count to 1 while the enumerator face still holds
    // the object, so nothing is destroyed yet.
    CHECK(accessible->Release() == 1);
    CHECK(destroyed == 0);
    // The last Release, through the other face, returns 0 and runs the destructor exactly once.
    CHECK(static_cast<IEnumVARIANT*>(got)->Release() == 0);
    CHECK(destroyed == 1);
}

// Every out argument is seeded with a non-zero value first, so each check proves the method
// cleared it even while answering E_NOTIMPL.
TEST_CASE("IDispatch offers nothing and clears what it gives back")
{
    auto* object = new ListAccessible(1, nullptr);
    IAccessible* accessible = face(object);
    UINT count = 7;
    CHECK(accessible->GetTypeInfoCount(&count) == E_NOTIMPL);
    CHECK(count == 0);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
    CHECK(accessible->GetTypeInfo(0, 0, &info) == E_NOTIMPL);
    CHECK(info == nullptr);
    wchar_t name[] = L"accName";
    LPOLESTR names[] = {name, name};
    DISPID ids[] = {5, 6};
    // Both entries of the id array, one per name for a count of 2, are expected to be zeroed.
    CHECK(accessible->GetIDsOfNames(IID_NULL, names, 2, 0, ids) == E_NOTIMPL);
    CHECK(ids[0] == 0);
    CHECK(ids[1] == 0);
    // The result starts as a child-id VARIANT so the check shows Invoke emptied it to VT_EMPTY.
    VARIANT result = child_id(9);
    EXCEPINFO exception {};
    exception.wCode = 3;
    UINT argument = 4;
    DISPPARAMS params {};
    CHECK(accessible->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, &result, &exception, &argument) == E_NOTIMPL);
    CHECK(result.vt == VT_EMPTY);
    CHECK(exception.wCode == 0);
    CHECK(argument == 0);
    accessible->Release();
}

// Ids 0 to 3 are valid: 0 is the object itself and 1 to 3 its children; any other number, and any
// type but VT_I4, is refused with E_INVALIDARG.
TEST_CASE("each child-taking operation answers by the child id")
{
    auto* object = new ListAccessible(3, nullptr);
    IAccessible* a = face(object);
    struct Row {
        const char* what;
        VARIANT child;
        bool valid;
    };
    const Row rows[] = {
        {"window", child_id(0), true},
        {"first child", child_id(1), true},
        {"last child", child_id(3), true},
        {"one past the last", child_id(4), false},
        {"negative", child_id(-1), false},
        {"largest", child_id(LONG_MAX), false},
        {"smallest", child_id(LONG_MIN), false},
        {"VT_I2", typed(VT_I2), false},
        {"VT_EMPTY", typed(VT_EMPTY), false},
        {"VT_UI4", typed(VT_UI4), false},
    };
    for (const Row& row : rows) {
        CAPTURE(row.what);
        // For the typed rows lVal is 1, but id is only used where valid is true.
        const LONG id = row.child.lVal;

        // Seeded non-null; get_accChild must write nullptr both for a valid id, answered with
        // S_FALSE because the children are simple elements, and for an invalid one.
        IDispatch* dispatch = reinterpret_cast<IDispatch*>(1);
        CHECK(a->get_accChild(row.child, &dispatch) == (row.valid ? S_FALSE : E_INVALIDARG));
        CHECK(dispatch == nullptr);

        Bstr name;
        // An invalid id leaves the string null, which the check expects text() to read as
        // "<null>"; a valid id 3 reads "item 3".
        CHECK(a->get_accName(row.child, &name) == (row.valid ? S_OK : E_INVALIDARG));
        CHECK(name.text() == (row.valid ? L"item " + std::to_wstring(id) : L"<null>"));

        Variant role;
        CHECK(a->get_accRole(row.child, &role) == (row.valid ? S_OK : E_INVALIDARG));
        // An invalid id leaves role as VT_EMPTY; a valid one is VT_I4, ROLE_SYSTEM_LIST for the
        // window and ROLE_SYSTEM_LISTITEM for a child.
        CHECK(role.v.vt == (row.valid ? VT_I4 : VT_EMPTY));
        if (row.valid)
            CHECK(role.v.lVal == (id == 0 ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM));

        // The window's own state is the standard object's, and this one has no window.
        Variant state;
        // Example: child 0 with no handle gives CO_E_OBJNOTCONNECTED and an empty VARIANT, child 2
        // gives S_OK with STATE_SYSTEM_SELECTABLE | 2, and child 4 gives E_INVALIDARG.
        const HRESULT expected_state = !row.valid ? E_INVALIDARG : id == 0 ? CO_E_OBJNOTCONNECTED : S_OK;
        CHECK(a->get_accState(row.child, &state) == expected_state);
        CHECK(state.v.vt == (expected_state == S_OK ? VT_I4 : VT_EMPTY));
        if (expected_state == S_OK)
            CHECK(state.v.lVal == (STATE_SYSTEM_SELECTABLE | id));

        // This subclass answers no value or description: valid ids get E_NOTIMPL, invalid ones
        // E_INVALIDARG, and neither writes a string.
        for (auto get : {&IAccessible::get_accValue, &IAccessible::get_accDescription}) {
            Bstr text;
            CHECK((a->*get)(row.child, &text) == (row.valid ? E_NOTIMPL : E_INVALIDARG));
            CHECK(text.b == nullptr);
        }
        // These answer the same for any argument.
        for (auto get : {&IAccessible::get_accHelp, &IAccessible::get_accDefaultAction}) {
            Bstr text;
            text.b = nullptr;
            CHECK((a->*get)(row.child, &text) == S_FALSE);
            CHECK(text.b == nullptr);
        }
        // For any id the help file stays null, the topic is cleared from 5 to 0, and S_FALSE is
        // returned.
        Bstr file;
        LONG topic = 5;
        CHECK(a->get_accHelpTopic(&file, row.child, &topic) == S_FALSE);
        CHECK(file.b == nullptr);
        CHECK(topic == 0);
        CHECK(a->accSelect(SELFLAG_TAKEFOCUS, row.child) == E_NOTIMPL);
        // Each coordinate starts non-zero; ORing all four to 0 proves accLocation cleared every
        // one of them.
        LONG box[4] = {1, 2, 3, 4};
        CHECK(a->accLocation(&box[0], &box[1], &box[2], &box[3], row.child) == E_NOTIMPL);
        CHECK((box[0] | box[1] | box[2] | box[3]) == 0);
        Variant end;
        // Seeded as child 7 so the check proves accNavigate empties the end VARIANT while
        // refusing.
        end.v = child_id(7);
        CHECK(a->accNavigate(NAVDIR_NEXT, row.child, &end) == E_NOTIMPL);
        CHECK(end.v.vt == VT_EMPTY);
        // Default action and setting a value answer DISP_E_MEMBERNOTFOUND, unlike put_accName's
        // E_NOTIMPL, whatever the id.
        CHECK(a->accDoDefaultAction(row.child) == DISP_E_MEMBERNOTFOUND);
        CHECK(a->put_accValue(row.child, nullptr) == DISP_E_MEMBERNOTFOUND);
        CHECK(a->put_accName(row.child, nullptr) == E_NOTIMPL);
    }

    // The calls without a child: the count comes from get_child_count, the selection from
    // get_selection wrapped as a VT_I4.
    LONG count = 0;
    CHECK(a->get_accChildCount(&count) == S_OK);
    CHECK(count == 3);
    Variant selection;
    CHECK(a->get_accSelection(&selection) == S_OK);
    CHECK(selection.v.vt == VT_I4);
    CHECK(selection.v.lVal == 2);
    Variant hit;
    // Seeded as child 1 so the check proves accHitTest empties it while answering E_NOTIMPL.
    hit.v = child_id(1);
    CHECK(a->accHitTest(10, 10, &hit) == E_NOTIMPL);
    CHECK(hit.v.vt == VT_EMPTY);
    a->Release();
}

// Each row passes null for exactly one out parameter, with a valid child and valid other pointers,
// so the null is the only thing that can be refused; the lambdas capture by reference and run
// inside the loop.
TEST_CASE("a null place for an answer is refused with E_POINTER")
{
    auto* object = new ListAccessible(3, nullptr);
    IAccessible* a = face(object);
    const VARIANT one = child_id(1);
    BSTR text = nullptr;
    LONG value = 0;
    VARIANT out;
    VariantInit(&out);
    struct Row {
        const char* what;
        std::function<HRESULT()> call;
    };
    const Row rows[] = {
        {"get_accParent", [&] { return a->get_accParent(nullptr); }},
        {"get_accChildCount", [&] { return a->get_accChildCount(nullptr); }},
        {"get_accChild", [&] { return a->get_accChild(one, nullptr); }},
        {"get_accName", [&] { return a->get_accName(one, nullptr); }},
        {"get_accValue", [&] { return a->get_accValue(one, nullptr); }},
        {"get_accDescription", [&] { return a->get_accDescription(one, nullptr); }},
        {"get_accRole", [&] { return a->get_accRole(one, nullptr); }},
        {"get_accState", [&] { return a->get_accState(one, nullptr); }},
        {"get_accHelp", [&] { return a->get_accHelp(one, nullptr); }},
        {"get_accHelpTopic file", [&] { return a->get_accHelpTopic(nullptr, one, &value); }},
        {"get_accHelpTopic topic", [&] { return a->get_accHelpTopic(&text, one, nullptr); }},
        {"get_accKeyboardShortcut", [&] { return a->get_accKeyboardShortcut(one, nullptr); }},
        {"get_accFocus", [&] { return a->get_accFocus(nullptr); }},
        {"get_accSelection", [&] { return a->get_accSelection(nullptr); }},
        {"get_accDefaultAction", [&] { return a->get_accDefaultAction(one, nullptr); }},
        {"accLocation", [&] { return a->accLocation(&value, nullptr, &value, &value, one); }},
        {"accNavigate", [&] { return a->accNavigate(NAVDIR_NEXT, one, nullptr); }},
        {"accHitTest", [&] { return a->accHitTest(0, 0, nullptr); }},
        {"Clone", [&] { return enum_face(object)->Clone(nullptr); }},
    };
    for (const Row& row : rows) {
        CAPTURE(row.what);
        CHECK(row.call() == E_POINTER);
    }
    // The enumerator's Next has its own answer for it.
    ULONG written = 9;
    CHECK(enum_face(object)->Next(1, nullptr, &written) == E_INVALIDARG);
    // Even while refusing, Next clears the fetched count from 9 to 0.
    CHECK(written == 0);
    a->Release();
}

// doctest reruns the case from the top for each SUBCASE, so each one gets a fresh three-child
// object whose enumerator stands before child 1; e is released at the end.
TEST_CASE("the enumerator walks the children once and stops at the end")
{
    int destroyed = 0;
    auto* object = new ListAccessible(3, &destroyed);
    IEnumVARIANT* e = enum_face(object);
    VARIANT items[10];
    ULONG written = 0;

    SUBCASE("Next asks for more than there is")
    {
        // Ten are asked and three are there: S_FALSE with three written, ids 1, 2 and 3.
        CHECK(e->Next(10, items, &written) == S_FALSE);
        CHECK(written == 3);
        CHECK(ids_of(items, written) == std::vector<LONG> {1, 2, 3});
        // At the end another Next writes nothing and still answers S_FALSE.
        CHECK(e->Next(10, items, &written) == S_FALSE);
        CHECK(written == 0);
        CHECK(e->Reset() == S_OK);
        CHECK(e->Next(2, items, &written) == S_OK);
        CHECK(ids_of(items, written) == std::vector<LONG> {1, 2});
        // With a single item asked, a null count pointer is accepted.
        CHECK(e->Next(1, items, nullptr) == S_OK);
        CHECK(ids_of(items, 1) == std::vector<LONG> {3});
        // Asking for zero items is S_OK with nothing written, even with the walk at its end.
        CHECK(e->Next(0, items, &written) == S_OK);
        CHECK(written == 0);
    }
    SUBCASE("a huge n writes only the children left and never wraps")
    {
        CHECK(e->Skip(1) == S_OK);
        // Every slot is filled as a VT_I2 holding -7, so a slot that Next did not write still
        // shows VT_I2.
        for (VARIANT& item : items) {
            item = child_id(-7);
            item.vt = VT_I2;
        }
        // From position 1, position plus ULONG_MAX does not fit a ULONG, yet only the two children
        // left, 2 and 3, may be written.
        CHECK(e->Next(ULONG_MAX, items, &written) == S_FALSE);
        CHECK(written == 2);
        CHECK(ids_of(items, 2) == std::vector<LONG> {2, 3});
        CHECK(items[2].vt == VT_I2); // the caller's next element untouched
        CHECK(e->Next(ULONG_MAX, items, &written) == S_FALSE);
        CHECK(written == 0);
    }
    SUBCASE("Skip stops at the child count")
    {
        // After 2 of 3 are skipped, skipping ULONG_MAX stops at the end with S_FALSE and leaves
        // nothing for Next.
        CHECK(e->Skip(2) == S_OK);
        CHECK(e->Skip(ULONG_MAX) == S_FALSE);
        CHECK(e->Next(1, items, &written) == S_FALSE);
        CHECK(written == 0);
        CHECK(e->Reset() == S_OK);
        // The checks expect S_OK only while a child is left after the skip: Skip(2) from 0 leaves
        // position 2 of 3 and answers S_OK, but Skip(3) reaches 3 and answers S_FALSE.
        CHECK(e->Skip(3) == S_FALSE);
        CHECK(e->Reset() == S_OK);
        CHECK(e->Skip(0) == S_OK);
        CHECK(e->Next(1, items, &written) == S_OK);
        CHECK(ids_of(items, written) == std::vector<LONG> {1});
    }
    SUBCASE("a clone starts where the original stands and walks on its own")
    {
        // The clone copies position 1, so it yields 2 and 3, while the original, unmoved by the
        // clone's walk, still yields 2 next.
        CHECK(e->Skip(1) == S_OK);
        IEnumVARIANT* clone = nullptr;
        REQUIRE(e->Clone(&clone) == S_OK);
        REQUIRE(clone != nullptr);
        CHECK(clone != e);
        CHECK(clone->Next(10, items, &written) == S_FALSE);
        CHECK(ids_of(items, written) == std::vector<LONG> {2, 3});
        CHECK(e->Next(1, items, &written) == S_OK);
        CHECK(ids_of(items, written) == std::vector<LONG> {2});
        // The clone's faces share its own count: its IAccessible face answers too.
        IAccessible* cloned = nullptr;
        REQUIRE(clone->QueryInterface(VX::IID_IAccessible, reinterpret_cast<void**>(&cloned)) == S_OK);
        LONG count = 0;
        CHECK(cloned->get_accChildCount(&count) == S_OK);
        CHECK(count == 3);
        // Releasing the IAccessible face leaves the clone's own count at 1; its last Release
        // returns 0 and destroys only the clone, so destroyed is 1 while the original lives.
        CHECK(cloned->Release() == 1);
        CHECK(clone->Release() == 0);
        CHECK(destroyed == 1);

        // With create_new_instance returning nullptr, Clone is expected to answer E_OUTOFMEMORY
        // and write nullptr over the dummy.
        object->clonable = false;
        clone = reinterpret_cast<IEnumVARIANT*>(1);
        CHECK(e->Clone(&clone) == E_OUTOFMEMORY);
        CHECK(clone == nullptr);
    }
    SUBCASE("no children")
    {
        // With no children Next writes nothing, and even Skip(0) answers S_FALSE because no child
        // is left after the position.
        auto* empty = new ListAccessible(0, &destroyed);
        CHECK(enum_face(empty)->Next(1, items, &written) == S_FALSE);
        CHECK(written == 0);
        CHECK(enum_face(empty)->Skip(0) == S_FALSE);
        enum_face(empty)->Release();
    }
    e->Release();
}

// The object is detached while a reader still holds it: every operation on both faces must answer
// CO_E_OBJNOTCONNECTED, yet reference counting keeps working, so the reader's last Release still
// frees it.
TEST_CASE("a detached object answers CO_E_OBJNOTCONNECTED and still counts its references")
{
    int destroyed = 0;
    auto* object = new ListAccessible(3, &destroyed);
    IAccessible* a = face(object);
    IEnumVARIANT* e = enum_face(object);
    a->AddRef(); // a screen reader's reference
    // The count is 2 after the reader's AddRef and falls to 1 with the window's Release, which
    // leaves only the reader's reference.
    object->detach();
    object->Release(); // the window's

    const VARIANT self = child_id(0);
    const VARIANT one = child_id(1);
    IDispatch* dispatch = nullptr;
    LONG value = 0;
    LONG box[4];
    Bstr text;
    Variant out;
    VARIANT items[2];
    IEnumVARIANT* clone = nullptr;
    struct Row {
        const char* what;
        std::function<HRESULT()> call;
    };
    // Rows for child 0 as well as child 1 show that the refusal does not depend on the id; the
    // shared out variables are checked after the loop.
    const Row rows[] = {
        {"get_accParent", [&] { return a->get_accParent(&dispatch); }},
        {"get_accChildCount", [&] { return a->get_accChildCount(&value); }},
        {"get_accChild", [&] { return a->get_accChild(one, &dispatch); }},
        {"get_accName", [&] { return a->get_accName(one, &text); }},
        {"get_accName of the window", [&] { return a->get_accName(self, &text); }},
        {"get_accValue", [&] { return a->get_accValue(one, &text); }},
        {"get_accRole", [&] { return a->get_accRole(one, &out); }},
        {"get_accState", [&] { return a->get_accState(one, &out); }},
        {"get_accState of the window", [&] { return a->get_accState(self, &out); }},
        {"get_accHelp", [&] { return a->get_accHelp(one, &text); }},
        {"get_accKeyboardShortcut", [&] { return a->get_accKeyboardShortcut(self, &text); }},
        {"get_accFocus", [&] { return a->get_accFocus(&out); }},
        {"get_accSelection", [&] { return a->get_accSelection(&out); }},
        {"accSelect", [&] { return a->accSelect(SELFLAG_TAKEFOCUS, one); }},
        {"accLocation", [&] { return a->accLocation(&box[0], &box[1], &box[2], &box[3], one); }},
        {"accNavigate", [&] { return a->accNavigate(NAVDIR_NEXT, one, &out); }},
        {"accDoDefaultAction", [&] { return a->accDoDefaultAction(one); }},
        {"put_accName", [&] { return a->put_accName(one, nullptr); }},
        {"Next", [&] { return e->Next(2, items, nullptr); }},
        {"Skip", [&] { return e->Skip(1); }},
        {"Reset", [&] { return e->Reset(); }},
        {"Clone", [&] { return e->Clone(&clone); }},
    };
    for (const Row& row : rows) {
        CAPTURE(row.what);
        CHECK(row.call() == CO_E_OBJNOTCONNECTED);
    }
    // No refusing call wrote a string, a VARIANT or a clone into the shared out variables.
    CHECK(text.b == nullptr);
    CHECK(out.v.vt == VT_EMPTY);
    CHECK(clone == nullptr);
    // None of the calls took a reference: the reader's is the only one left, so its Release
    // returns 0 and destroys the object once.
    CHECK(object->reference_count() == 1);
    CHECK(destroyed == 0);
    CHECK(e->Release() == 0);
    CHECK(destroyed == 1);
}

// ---- on a plain window ----

namespace {

// Shared with the window procedure; while it is null, WM_GETOBJECT goes to DefWindowProcW. Cases
// set it after creating their object and clear it before the window's reference is released.
VX::Accessible* window_object = nullptr;

// WM_GETOBJECT goes to the current object's answer_get_object with the message's own wParam and
// lParam; every other message gets the default handling.
LRESULT CALLBACK plain_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETOBJECT && window_object)
        return window_object->answer_get_object(wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// A top-level window with one child, its WM_GETOBJECT answered by `window_object`.
struct PlainWindow {
    HWND window = nullptr;
    HWND child = nullptr;
    // Creates a visible top-level window titled with an ampersand, which gives the standard object
    // a keyboard shortcut to compare, plus a button child that can take focus, then handles
    // messages for 50 ms so creation and activation settle before any query.
    PlainWindow()
    {
        WNDCLASSW type {};
        type.lpfnWndProc = plain_window_proc;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"AccessibleTestWindow";
        RegisterClassW(&type);
        window = CreateWindowExW(0, type.lpszClassName, L"&Plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300,
            200, nullptr, nullptr, type.hInstance, nullptr);
        child = CreateWindowExW(0, L"BUTTON", L"Child", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 80, 24, window,
            nullptr, type.hInstance, nullptr);
        SetForegroundWindow(window);
        ui_test::pump_for(50);
    }
    // window_object is cleared before the window is destroyed, so messages sent during destruction
    // no longer reach the object; a window that a case already destroyed is skipped.
    ~PlainWindow()
    {
        window_object = nullptr;
        if (IsWindow(window))
            DestroyWindow(window);
    }
};

} // namespace

TEST_CASE("on a plain window the window's own questions go to the standard object")
{
    ComApartment com;
    PlainWindow plain;
    REQUIRE(plain.window != nullptr);
    auto* object = new ListAccessible(3, nullptr, plain.window);
    IAccessible* a = face(object);
    IAccessible* standard = nullptr;
    // The standard client object of the same window, made directly, is what the object's answers
    // about the window itself are compared with.
    REQUIRE(CreateStdAccessibleObject(plain.window, OBJID_CLIENT, VX::IID_IAccessible,
                reinterpret_cast<void**>(&standard)) == S_OK);

    IDispatch* parent = nullptr;
    // With a handle set, get_accParent answers S_OK with a parent, whose reference is given back
    // at once.
    CHECK(a->get_accParent(&parent) == S_OK);
    CHECK(parent != nullptr);
    if (parent)
        parent->Release();

    const VARIANT self = child_id(0);
    Variant ours, theirs;
    // For child 0 the return code and the state value must both equal the standard object's, and a
    // visible window is not marked invisible.
    CHECK(a->get_accState(self, &ours) == standard->get_accState(self, &theirs));
    CHECK(ours.v.vt == VT_I4);
    CHECK(ours.v.lVal == theirs.v.lVal);
    CHECK((ours.v.lVal & STATE_SYSTEM_INVISIBLE) == 0);

    Bstr shortcut, their_shortcut;
    // The shortcut for the window itself must match the standard object's, return code and text
    // alike.
    CHECK(a->get_accKeyboardShortcut(self, &shortcut) == standard->get_accKeyboardShortcut(self, &their_shortcut));
    CHECK(shortcut.text() == their_shortcut.text());

    // Focus on the window itself: the window; on its child window: that window's object.
    SetFocus(plain.window);
    {
        Variant focus;
        CHECK(a->get_accFocus(&focus) == S_OK);
        CHECK(focus.v.vt == VT_I4);
        CHECK(focus.v.lVal == CHILDID_SELF);
    }
    SetFocus(plain.child);
    {
        Variant focus, their_focus;
        CHECK(a->get_accFocus(&focus) == standard->get_accFocus(&their_focus));
        CHECK(focus.v.vt == their_focus.v.vt);
        // A focused child window is no child id of this list, so focus comes back as something
        // other than VT_I4, of the same type the standard object gives.
        CHECK(focus.v.vt != VT_I4);
    }

    // A new handle replaces the standard object; none leaves the object without one.
    object->set_handle(nullptr);
    Variant state;
    // With no handle the window's own state has no standard object to ask and is refused as not
    // connected.
    CHECK(a->get_accState(self, &state) == CO_E_OBJNOTCONNECTED);
    object->set_handle(plain.window);
    CHECK(a->get_accState(self, &state) == S_OK);
    standard->Release();
    // The parent from get_accParent was already released, so this Release returns 0 and ends the
    // object.
    CHECK(a->Release() == 0);
}

// object holds one reference for the window; every SUBCASE but the last gives it up in the common
// ending, and the last gives it up inside its own steps.
TEST_CASE("oleacc finds the object through WM_GETOBJECT, on the window's thread and from another")
{
    ComApartment com;
    REQUIRE(SUCCEEDED(com.result));
    PlainWindow plain;
    int destroyed = 0;
    auto* object = new ListAccessible(3, &destroyed, plain.window);
    window_object = object;

    // OBJID_CLIENT is -4; sign-extended and as a clear-high-half 32-bit value it must be answered
    // both ways. The last row's low 32 bits are 0, OBJID_WINDOW, so its high half alone must not
    // make it the client.
    SUBCASE("only the client object is answered, its id read from the low 32 bits")
    {
        struct Row {
            const char* what;
            LPARAM object_id;
            bool answered;
        };
        const Row rows[] = {
            {"OBJID_CLIENT", LPARAM(OBJID_CLIENT), true},
            {"OBJID_CLIENT with a clear high half", LPARAM(DWORD(OBJID_CLIENT)), true},
            {"OBJID_WINDOW", LPARAM(OBJID_WINDOW), false},
            {"OBJID_VSCROLL", LPARAM(OBJID_VSCROLL), false},
            {"a high half over OBJID_WINDOW", LPARAM(0xFFFFFFFF00000000ull), false},
        };
        for (const Row& row : rows) {
            CAPTURE(row.what);
            // A non-zero answer is turned back into an interface by ObjectFromLresult; on this
            // same thread that is the object's own IAccessible face.
            const LRESULT answer = SendMessageW(plain.window, WM_GETOBJECT, 0, row.object_id);
            CHECK((answer != 0) == row.answered);
            if (answer) {
                IAccessible* got = nullptr;
                CHECK(ObjectFromLresult(answer, VX::IID_IAccessible, 0, reinterpret_cast<void**>(&got)) == S_OK);
                CHECK(got == face(object));
                if (got)
                    got->Release();
            }
        }
        // OBJID_WINDOW is not answered by the object, so oleacc builds its own window object, a
        // different one.
        IAccessible* window = nullptr;
        CHECK(AccessibleObjectFromWindow(plain.window, OBJID_WINDOW, VX::IID_IAccessible,
                  reinterpret_cast<void**>(&window)) == S_OK);
        CHECK(window != nullptr);
        CHECK(window != face(object));
        if (window)
            window->Release();
    }
    // On the window's thread AccessibleObjectFromWindow hands back the object's own face, with no
    // proxy between.
    SUBCASE("the window's own thread gets the object itself")
    {
        IAccessible* got = nullptr;
        REQUIRE(AccessibleObjectFromWindow(plain.window, OBJID_CLIENT, VX::IID_IAccessible,
                    reinterpret_cast<void**>(&got)) == S_OK);
        CHECK(got == face(object));
        got->Release();
    }
    SUBCASE("another thread walks it through a proxy while this one handles messages")
    {
        HRESULT found = E_FAIL, counted = E_FAIL, named = E_FAIL, walked = E_FAIL;
        LONG count = 0, got_children = 0;
        std::wstring name;
        std::vector<LONG> children;
        bool same = true;
        const HWND window = plain.window;
        IAccessible* ours = face(object);
        run_on_other_thread(
            [&] {
                IAccessible* a = nullptr;
                found = AccessibleObjectFromWindow(window, OBJID_CLIENT, VX::IID_IAccessible, reinterpret_cast<void**>(&a));
                if (FAILED(found))
                    return;
                // On the other thread the pointer is a proxy, so it must differ from ours; the
                // results are only checked after the thread is done.
                same = a == ours;
                counted = a->get_accChildCount(&count);
                Bstr text;
                named = a->get_accName(child_id(2), &text);
                name = text.text();
                VARIANT items[5];
                // Five are asked from index 0; with three children S_FALSE comes back with three
                // ids, each item cleared after reading. A non-VT_I4 item is recorded as -1 so it
                // shows up as a mismatch.
                walked = AccessibleChildren(a, 0, 5, items, &got_children);
                for (LONG i = 0; i < got_children; ++i) {
                    children.push_back(items[i].vt == VT_I4 ? items[i].lVal : -1);
                    VariantClear(&items[i]);
                }
                a->Release();
            },
            "the other thread's walk");
        CHECK(found == S_OK);
        CHECK_FALSE(same);
        CHECK(counted == S_OK);
        CHECK(count == 3);
        CHECK(named == S_OK);
        CHECK(name == L"item 2");
        CHECK(walked == S_FALSE); // fewer than the five asked for
        CHECK(children == std::vector<LONG> {1, 2, 3});
        // Every reference the proxy took is given back.
        CHECK(ui_test::pump_until([&] { return object->reference_count() == 1; }, 5000));
    }
    // The steps run in order: the reader takes the object and uses it, the window goes, then the
    // reader asks again and releases its reference.
    SUBCASE("a reader holding the object after its window went is told it is not connected")
    {
        const HWND window = plain.window;
        HRESULT before = E_FAIL, after = S_OK;
        LONG count = 0;
        IAccessible* held = nullptr;
        run_on_other_thread(
            [&] {
                if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, VX::IID_IAccessible,
                        reinterpret_cast<void**>(&held))))
                    return;
                before = held->get_accChildCount(&count);
            },
            [] {},
            [&] {
                // The window goes: it detaches its object and drops its reference.
                window_object = nullptr;
                // window_object is cleared first so the dying window no longer hands the object
                // out.
                DestroyWindow(plain.window);
                object->detach();
                // The window's reference is dropped; the reader's reference keeps the detached
                // object alive.
                object->Release();
            },
            [&] {
                if (!held)
                    return;
                after = held->get_accChildCount(&count);
                held->Release();
            },
            "the reader around the window's end");
        CHECK(held != nullptr);
        CHECK(before == S_OK);
        // Once detached, the object answers the held reader's call with CO_E_OBJNOTCONNECTED.
        CHECK(after == CO_E_OBJNOTCONNECTED);
        // The reader's Release is the last one, so the object is destroyed exactly once.
        CHECK(ui_test::pump_until([&] { return destroyed == 1; }, 5000));
        // Skips the common ending, whose Release would be one too many now that the window's
        // reference was dropped in the steps.
        return;
    }
    // Common ending for the other subcases: cleared before the window's reference is released,
    // which drops the count to 0 and destroys the object once.
    window_object = nullptr;
    CHECK(face(object)->Release() == 0);
    CHECK(destroyed == 1);
}
