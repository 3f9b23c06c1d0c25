// TPersistent (copying between objects with Assign/AssignTo) and TComponent (the owner tree
// every VCL component lives in: owned components, names, free notifications).
#pragma once

#include "vcl/ClassesSet.h"
#include "vcl/System.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vcl {

// The VCL's plain event: who fired it.
using TNotifyEvent = std::function<void(TObject* sender)>;

class TPersistent : public TObject {
public:
    // Copies source into this object. The base asks the source to copy itself (AssignTo);
    // when neither side knows the other's class, EConvertError "Cannot assign a <source class>
    // to a <this class>" (a null source is named "nil").
    virtual void Assign(TPersistent* source);
    // The class's own name without namespaces, as the VCL's ClassName gives it ("TStringList").
    UnicodeString ClassName() const;

protected:
    // Copies this object into dest; the base raises the assignment error.
    virtual void AssignTo(TPersistent* dest);
    [[noreturn]] void AssignError(TPersistent* source);
};

class TComponent;

enum TOperation { opInsert, opRemove };

enum TComponentStateItem : unsigned char {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance,
};
using TComponentState = Set<TComponentStateItem>;

// A component belongs to its owner, which frees it when it goes; a component freed on its own
// leaves its owner's list first. Components are created with New<T>(owner, ...) and released
// with Free(), so that AfterConstruction and BeforeDestruction run around the whole object;
// owned components are always heap objects.
//
// Destruction follows the VCL's order: BeforeDestruction marks the component (and everything
// it owns) csDestroying, the most derived destructor runs, then the component's own part tells
// its free-notification partners, frees its owned components (last first) and leaves its owner,
// whose Notification(opRemove) is passed on to the owner's other components. From then on only
// the TComponent part of the departing component exists: receivers compare the pointer, they do
// not cast it.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    void BeforeDestruction() override;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return int(components_.size()); }
    // The owned component at index (0-based); EListError when out of range.
    TComponent* Components(int index) const;
    // Position in the owner's list, -1 without owner; setting it moves the component there
    // (clipped to the list).
    int ComponentIndex() const;
    void SetComponentIndex(int index);

    const UnicodeString& Name() const { return name_; }
    // EComponentError for a name that is not an identifier or that another component of the
    // same owner already has (names compare without regard to case); empty is allowed.
    virtual void SetName(const UnicodeString& name);
    std::intptr_t Tag() const { return tag_; }
    void SetTag(std::intptr_t tag) { tag_ = tag; }
    TComponentState ComponentState() const { return state_; }

    // Takes component into this owner's list (out of its former owner's) and notifies opInsert.
    void InsertComponent(TComponent* component);
    // Notifies opRemove and takes component out of this owner's list; nothing when not owned.
    void RemoveComponent(TComponent* component);
    // The owned component with this name (without regard to case); null when there is none.
    TComponent* FindComponent(const UnicodeString& name) const;
    // Frees every owned component, the last one first.
    void DestroyComponents();
    // Marks this component and its owned ones csDestroying.
    void Destroying();

    // component will hear Notification(this, opRemove) when this component goes, and this one
    // when component goes. Components of one owner hear of each other through the owner anyway.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

protected:
    // Told of every component inserted into or removed from this owner, and of free-notification
    // partners that go; passes it on to every owned component. Overrides call the base.
    virtual void Notification(TComponent* component, TOperation operation);
    // Called once the component's properties have been read from a stream; clears csLoading.
    virtual void Loaded();
    virtual void ValidateRename(TComponent* component, const UnicodeString& currentName, const UnicodeString& newName);
    void ChangeName(const UnicodeString& name) { name_ = name; }
    void SetDesigning(bool designing, bool includeOwned = true);
    // Marks the component as being read from a stream (csLoading) until Loaded.
    void SetLoading() { state_ << csLoading; }

private:
    void removeFromList(TComponent* component);
    void removeNotification(TComponent* component);

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    UnicodeString name_;
    std::intptr_t tag_ = 0;
    TComponentState state_;
};

} // namespace vcl
