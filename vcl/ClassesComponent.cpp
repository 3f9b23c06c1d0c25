/*
 * Implements copying between persistents and the ownership tree of components. Assign hands the
 * work to the source's AssignTo, whose base raises EConvertError. Each component holds an owner
 * link, a list of owned components and a list of free-notification partners. InsertComponent and
 * RemoveComponent keep both ends of the owner link in step and broadcast Notification down the
 * owner's tree. FreeNotification links two partners in both directions. The destructor unwinds in
 * a fixed order: mark destroying, tell partners, free owned components, leave the owner.
 */
#include "vcl/ClassesComponent.h"

#include "vcl/ClassesErrors.h"
#include "vcl/SysUtils.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeinfo>

namespace vcl {

namespace {

// The VCL's identifier rule for component names: a letter or "_", then letters, digits or "_".
bool is_valid_ident(const UnicodeString& name)
{
    if (name.IsEmpty())
        return false;
    // Characters are indexed 1..Length, so only position 1 is barred from digits: "_a1" passes,
    // "1a" fails at i = 1.
    for (int i = 1; i <= name.Length(); ++i) {
        const wchar_t c = name[i];
        // IsCharAlphaW is the Windows letter test, so non-ASCII letters also count as letters.
        const bool letter = c == L'_' || IsCharAlphaW(c);
        if (!(letter || (i > 1 && c >= L'0' && c <= L'9')))
            return false;
    }
    return true;
}

} // namespace

// ---- TPersistent

void TPersistent::Assign(TPersistent* source)
{
    // AssignError never returns, so a null source never reaches AssignTo.
    if (!source)
        AssignError(nullptr);
    source->AssignTo(this);
}

// The error is raised on the destination, so the message names the source class first and this
// class second.
void TPersistent::AssignTo(TPersistent* dest) { dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* source)
{
    const UnicodeString sourceName = source ? source->ClassName() : UnicodeString(L"nil");
    throw EConvertError(L"Cannot assign a " + sourceName + L" to a " + ClassName());
}

UnicodeString TPersistent::ClassName() const
{
    // typeid of *this gives the dynamic class, not TPersistent.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails, the raw name from typeid is used.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Keep the last name of a qualified one ("vcl::TStringList" -> "TStringList").
    const auto templateStart = name.find('<');
    // Searching only before the first '<' keeps namespaces inside template arguments:
    // "vcl::Foo<vcl::Bar>" becomes "Foo<vcl::Bar>"; with no '<' the search covers the whole name.
    const auto lastColon = name.rfind("::", templateStart);
    if (lastColon != std::string::npos)
        name.erase(0, lastColon + 2);
    return UnicodeString(name.c_str());
}

// ---- TComponent

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // After Free, BeforeDestruction has already set csDestroying and this returns at once; a
    // direct destructor call marks the tree here.
    Destroying();
    // Each partner is unlinked before it hears of the departure, so a partner whose Notification
    // does not call the base still lets the loop end.
    while (!freeNotifies_.empty()) {
        TComponent* partner = freeNotifies_.back();
        RemoveFreeNotification(partner);
        partner->Notification(this, opRemove);
    }
    // Owned components go after the partners are told and before this component leaves its owner,
    // so the owner's opRemove comes last.
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

void TComponent::BeforeDestruction() { Destroying(); }

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        RaiseListIndexError(index);
    return components_[size_t(index)];
}

int TComponent::ComponentIndex() const
{
    if (!owner_)
        return -1;
    const auto& list = owner_->components_;
    // A component with an owner is always in the owner's list, so the search finds it.
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int index)
{
    if (!owner_)
        return;
    auto& list = owner_->components_;
    const int current = ComponentIndex();
    // The owner's list holds at least this component, so the range is valid: with three
    // components, 10 becomes 2 and -5 becomes 0.
    index = std::clamp(index, 0, int(list.size()) - 1);
    if (index == current)
        return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, this);
}

void TComponent::SetName(const UnicodeString& name)
{
    // The comparison is exact, so a rename that only changes case still goes through validation.
    if (name == name_)
        return;
    if (!name.IsEmpty() && !is_valid_ident(name))
        throw EComponentError(L"'" + name + L"' is not a valid component name");
    // Without an owner, the component's own ValidateRename is asked with a null component, which
    // the base accepts.
    if (owner_)
        owner_->ValidateRename(this, name_, name);
    else
        ValidateRename(nullptr, name_, name);
    ChangeName(name);
}

void TComponent::ValidateRename(TComponent* component, const UnicodeString& currentName, const UnicodeString& newName)
{
    // A change of case alone skips the duplicate check, since the only holder of the name would be
    // the component itself.
    if (component && !SameText(currentName, newName) && component->owner_ == this) {
        const TComponent* holder = FindComponent(newName);
        if (holder && holder != component)
            throw EComponentError(L"A component named " + newName + L" already exists");
    }
}

void TComponent::InsertComponent(TComponent* component)
{
    // A null component, or one this owner already has, gets no notification.
    if (!component || component->owner_ == this)
        return;
    // An owner cycle would free its members twice.
    for (const TComponent* up = this; up; up = up->owner_) {
        if (up == component)
            throw EComponentError(L"A component cannot own itself or one of its owners");
    }
    // Unlike a rename, an insertion is checked against the new owner's names as well: two
    // components of one name would make FindComponent ambiguous.
    if (FindComponent(component->name_))
        throw EComponentError(L"A component named " + component->name_ + L" already exists");
    // component->owner_ is not this yet, so the base check does nothing here; overrides of
    // ValidateRename can still refuse the name.
    ValidateRename(component, L"", component->name_);
    // The former owner sends its own opRemove before the component joins here.
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
    // A component inserted into a designing owner becomes designing too, together with everything
    // it owns.
    if (state_.Contains(csDesigning))
        component->SetDesigning(true);
    // The link is complete before Notification, so receivers find the component in the list.
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component || component->owner_ != this)
        return;
    // Receivers are told while the component is still owned, before it is taken out of the list.
    Notification(component, opRemove);
    removeFromList(component);
}

void TComponent::removeFromList(TComponent* component)
{
    // Callers check owner_ == this first, so the component is in the list.
    components_.erase(std::find(components_.begin(), components_.end(), component));
    component->owner_ = nullptr;
}

TComponent* TComponent::FindComponent(const UnicodeString& name) const
{
    // An empty name never matches, so unnamed components never conflict.
    if (name.IsEmpty())
        return nullptr;
    for (TComponent* component : components_) {
        if (SameText(component->name_, name))
            return component;
    }
    return nullptr;
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        TComponent* component = components_.back();
        // A component with free-notification partners leaves with a notification, so that the
        // owner's other components drop their references to it; the rest leave silently.
        if (component->state_.Contains(csFreeNotification))
            RemoveComponent(component);
        else
            removeFromList(component);
        // The component is already out of the list, so its destructor finds no owner and does not
        // search the list again.
        component->Free();
    }
}

void TComponent::Destroying()
{
    // The flag stops a second pass, so each subtree is marked once.
    if (state_.Contains(csDestroying))
        return;
    state_ << csDestroying;
    for (TComponent* component : components_)
        component->Destroying();
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    // Partners under the same owner are not linked; they hear of each other through the owner.
    // A.FreeNotification(B) adds B, calls B.FreeNotification(A), which adds A and calls back; A
    // already holds B, so the recursion stops there.
    if (!owner_ || component->owner_ != owner_) {
        if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end()) {
            freeNotifies_.push_back(component);
            component->FreeNotification(this);
        }
    }
    // The flag is set even for same-owner partners, so DestroyComponents removes such a component
    // with an opRemove its siblings hear.
    state_ << csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component)
        return;
    removeNotification(component);
    // Both sides are unlinked, so neither can later notify the other.
    component->removeNotification(this);
}

void TComponent::removeNotification(TComponent* component)
{
    const auto at = std::find(freeNotifies_.begin(), freeNotifies_.end(), component);
    if (at == freeNotifies_.end())
        return;
    freeNotifies_.erase(at);
    // The flag is cleared only when the last partner goes.
    if (freeNotifies_.empty())
        state_ >> csFreeNotification;
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    // A departing partner is unlinked before the broadcast, so it is not told about itself later.
    if (operation == opRemove && component)
        RemoveFreeNotification(component);
    // A receiver may free components of this owner while it is told: walk down from the end and
    // clip the index to the list as it is now.
    int i = ComponentCount() - 1;
    while (i >= 0) {
        components_[size_t(i)]->Notification(component, operation);
        --i;
        // With five components, after telling index 4, i is 3; if that receiver freed two so only
        // two remain, i is clipped to 1.
        if (i >= ComponentCount())
            i = ComponentCount() - 1;
    }
}

void TComponent::Loaded() { state_ >> csLoading; }

void TComponent::SetDesigning(bool designing, bool includeOwned)
{
    if (designing)
        state_ << csDesigning;
    else
        state_ >> csDesigning;
    if (includeOwned) {
        // The recursive call takes the default includeOwned, so the whole subtree follows.
        for (TComponent* component : components_)
            component->SetDesigning(designing);
    }
}

} // namespace vcl
