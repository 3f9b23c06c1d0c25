/*
 * Tests component ownership and lifetime: owners freeing their components, insertion and removal
 * notifications, free-notification links between components of different owners, name rules and
 * moving components between owners. Logged appends every construction hook, destructor and
 * notification it receives to one shared string, so each case reads the order of events as a
 * single log. Forgetful counts notifications without passing them to the base. Components are
 * created with New and freed with Free, and an owner's Free also frees what it owns.
 */
#include "vcl/Classes.h"
#include "vcl_test_print.h"

#include <doctest/doctest.h>

#include <string>

using namespace vcl;

namespace {

// Writes each step of its life and every notification it hears into a shared log.
struct Logged : TComponent {
    // The log is held by reference and must outlive every Logged component writing to it.
    Logged(TComponent* owner, const wchar_t* name, std::wstring& log) : TComponent(owner), log(log)
    {
        SetName(name);
    }
    ~Logged() override
    {
        // csDestroying here shows whether the component was marked before its destructor ran.
        log += Name().str() + (ComponentState().Contains(csDestroying) ? L".dtor(destroying) " : L".dtor ");
    }
    void AfterConstruction() override { log += Name().str() + L".after "; }
    void BeforeDestruction() override
    {
        TComponent::BeforeDestruction();
        log += Name().str() + L".before ";
    }
    void Notification(TComponent* component, TOperation operation) override
    {
        log += Name().str() + (operation == opInsert ? L"+" : L"-") + component->Name().str() + L" ";
        // Logged passes every notification on to the base, unlike Forgetful.
        TComponent::Notification(component, operation);
    }
    std::wstring& log;
};

// A receiver that forgets to call the base Notification.
struct Forgetful : TComponent {
    using TComponent::TComponent;
    // Only counts; the base never hears of the notification.
    void Notification(TComponent*, TOperation) override { ++heard; }
    int heard = 0;
};

// A TPersistent with no conversion to TComponent, used to provoke Assign's error message.
struct OtherPersistent : TPersistent {};

} // namespace

TEST_CASE("an owner frees its components last first, each through its hooks, all marked destroying")
{
    std::wstring log;
    auto* root = New<Logged>(nullptr, L"Root", log);
    auto* first = New<Logged>(root, L"First", log);
    auto* second = New<Logged>(root, L"Second", log);
    New<Logged>(second, L"Leaf", log);
    CHECK(root->ComponentCount() == 2);
    CHECK(root->Components(0) == first);
    CHECK(second->Owner() == root);
    CHECK_THROWS_AS(root->Components(2), EListError);

    log.clear();
    root->Free();
    // ~Logged runs before ~TComponent frees the owned components, so Root.dtor comes first; they
    // go last first, Second with its Leaf before First. No notifications appear, since inside
    // ~TComponent the owner's virtual calls no longer reach Logged.
    CHECK(log
          == L"Root.before Root.dtor(destroying) "
             L"Second.before Second.dtor(destroying) Leaf.before Leaf.dtor(destroying) "
             L"First.before First.dtor(destroying) ");
}

TEST_CASE("insertion and removal are told to the owner and the owner's other components")
{
    std::wstring log;
    auto* form = New<Logged>(nullptr, L"Form", log);
    auto* edit = New<Logged>(form, L"Edit", log);
    // A newcomer is inserted before it has a name; it is told of itself too, but as a TComponent
    // still under construction it logs nothing.
    New<Logged>(form, L"Button", log);
    // Button's insertion reaches Form and then Edit, the owner's other component.
    CHECK(log == L"Form.after Form+ Edit.after Form+ Edit+ Button.after ");

    log.clear();
    // The removal notices come after Edit's destructor body, yet still carry its name.
    edit->Free();
    // The freed component leaves its owner's list; the owner tells the rest.
    CHECK(log == L"Edit.before Edit.dtor(destroying) Form-Edit Button-Edit ");
    CHECK(form->ComponentCount() == 1);
    CHECK(form->FindComponent(L"Edit") == nullptr);
    form->Free();
}

TEST_CASE("free notification links components of different owners both ways")
{
    std::wstring log;
    auto* form = New<Logged>(nullptr, L"Form", log);
    auto* images = New<Logged>(nullptr, L"Images", log);
    auto* button = New<Logged>(form, L"Button", log);
    // Images and Button have different owners, so the link is kept on both sides and both carry
    // csFreeNotification.
    images->FreeNotification(button);
    CHECK(images->ComponentState().Contains(csFreeNotification));
    CHECK(button->ComponentState().Contains(csFreeNotification));

    log.clear();
    images->Free();
    CHECK(log == L"Images.before Images.dtor(destroying) Button-Images ");
    // Images was Button's only partner, so its going clears Button's flag.
    CHECK_FALSE(button->ComponentState().Contains(csFreeNotification));

    // The other way round: the button goes with its form, the list hears it.
    auto* list = New<Logged>(nullptr, L"List", log);
    button->FreeNotification(list);
    log.clear();
    // Form is already inside ~TComponent when Button leaves, so Form logs no removal; Button,
    // still whole, hears of its own removal, then is destroyed and List is told.
    form->Free();
    // Having a partner, the button leaves the form with a notification, which it hears too.
    CHECK(log
          == L"Form.before Form.dtor(destroying) Button-Button Button.before Button.dtor(destroying) "
             L"List-Button ");
    CHECK_FALSE(list->ComponentState().Contains(csFreeNotification));
    list->Free();

    // Partners of one owner hear of each other through the owner; no link is kept.
    auto* owner = New<TComponent>(nullptr);
    auto* a = New<TComponent>(owner);
    auto* b = New<TComponent>(owner);
    // a and b share an owner, so only a is marked.
    a->FreeNotification(b);
    CHECK(a->ComponentState().Contains(csFreeNotification));
    CHECK_FALSE(b->ComponentState().Contains(csFreeNotification));
    owner->Free();
}

TEST_CASE("a partner that forgets the base notification does not stop the destruction")
{
    auto* watcher = New<Forgetful>(nullptr);
    auto* watched = New<TComponent>(nullptr);
    watched->FreeNotification(watcher);
    watched->Free();
    // The notification arrives once and the flag is cleared even though the base Notification was
    // never called.
    CHECK(watcher->heard == 1);
    CHECK_FALSE(watcher->ComponentState().Contains(csFreeNotification));
    watcher->Free();
}

TEST_CASE("component names: identifiers, unique within the owner without regard to case")
{
    auto* owner = New<TComponent>(nullptr);
    auto* a = New<TComponent>(owner);
    auto* b = New<TComponent>(owner);
    a->SetName(L"buttonOk");
    CHECK(owner->FindComponent(L"BUTTONOK") == a);
    // An empty name never matches, even though b has no name yet.
    CHECK(owner->FindComponent(L"") == nullptr);

    struct Case {
        const wchar_t* name;
        const wchar_t* error; // null: accepted
    };
    // Cases run in order against b, and each accepted one renames it; the second starts with a
    // non-ASCII letter, and the last clashes with a's name in another case.
    const Case cases[] = {
        {L"_x1", nullptr},
        {L"\x017Bolw", nullptr},
        {L"", nullptr},
        {L"1abc", L"'1abc' is not a valid component name"},
        {L"a b", L"'a b' is not a valid component name"},
        {L"ButtonOK", L"A component named ButtonOK already exists"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.name));
        if (!c.error) {
            b->SetName(c.name);
            CHECK(b->Name() == c.name);
        } else {
            try {
                b->SetName(c.name);
                FAIL("accepted");
            } catch (const EComponentError& e) {
                CHECK(e.Message == c.error);
            }
        }
    }
    // A component may change the case of its own name.
    a->SetName(L"ButtonOK");
    CHECK(a->Name() == L"ButtonOK");
    owner->Free();
}

TEST_CASE("moving a component between owners, reordering and refusing cycles")
{
    auto* first = New<TComponent>(nullptr);
    auto* second = New<TComponent>(nullptr);
    auto* a = New<TComponent>(first);
    auto* b = New<TComponent>(first);
    a->SetName(L"Same");
    // InsertComponent moves a from first to second, taking it out of first's list.
    second->InsertComponent(a);
    CHECK(first->ComponentCount() == 1);
    CHECK(a->Owner() == second);

    b->SetName(L"Same");
    // second already holds a component named Same, so b is refused and keeps its owner.
    CHECK_THROWS_AS(second->InsertComponent(b), EComponentError);
    CHECK(b->Owner() == first);

    // a is owned by second, so putting second under a would form a cycle; a component cannot own
    // itself either.
    CHECK_THROWS_AS(a->InsertComponent(second), EComponentError);
    CHECK_THROWS_AS(a->InsertComponent(a), EComponentError);

    auto* c = New<TComponent>(second);
    // c is appended after a; moving it to index 0 pushes a to 1. first has no owner, so its index
    // is -1.
    CHECK(c->ComponentIndex() == 1);
    c->SetComponentIndex(0);
    CHECK(second->Components(0) == c);
    CHECK(a->ComponentIndex() == 1);
    CHECK(first->ComponentIndex() == -1);

    // After RemoveComponent, c has no owner and must be freed here by hand.
    second->RemoveComponent(c);
    CHECK(c->Owner() == nullptr);
    c->Free();
    first->Free();
    second->Free();
}

TEST_CASE("Assign without a known conversion raises the VCL's EConvertError")
{
    auto* component = New<TComponent>(nullptr);
    OtherPersistent other;
    CHECK(component->ClassName() == L"TComponent");
    struct Case {
        TPersistent* source;
        const wchar_t* message;
    };
    // The message names the source class, or nil for a null source, and then the target's class.
    const Case cases[] = {
        {&other, L"Cannot assign a OtherPersistent to a TComponent"},
        {nullptr, L"Cannot assign a nil to a TComponent"},
    };
    for (const Case& c : cases) {
        try {
            component->Assign(c.source);
            FAIL("assigned");
        } catch (const EConvertError& e) {
            CHECK(e.Message == c.message);
        }
    }
    component->Free();
}
