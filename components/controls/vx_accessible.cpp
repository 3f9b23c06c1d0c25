/*
 * Implements a COM accessibility object for a control whose children are simple elements
 * identified by integer ids. Window-level questions (parent, own state, shortcut, focus) are
 * forwarded to the system's standard client object, which set_handle creates. Per-child names,
 * roles and states come from the object's own get_child_count, get_name, get_role, get_state and
 * get_selection. Each call that writes an output goes through answer, which clears the output,
 * refuses a detached object and runs the work inside guarded so that no exception escapes. The
 * same object also enumerates its children through IEnumVARIANT, whose position is shared by Next,
 * Skip, Reset and Clone.
 */
#include "vx_accessible.h"

#include "vx_accessible_iids.h"

#include <algorithm>
#include <new>

namespace VX {

namespace {

// Runs one interface operation: a screen reader calling in must never see an exception.
template <class Operation>
HRESULT guarded(Operation&& operation)
{
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

void set_i4(VARIANT* variant, LONG value)
{
    variant->vt = VT_I4;
    variant->lVal = value;
}

} // namespace

Accessible::Accessible() = default;

Accessible::~Accessible()
{
    // Passing null only releases the standard object; nothing new is created.
    set_handle(nullptr);
}

void Accessible::set_handle(HWND wnd)
{
    // The previous standard object is released before a new one is made, so calling this again for
    // another window does not keep the old reference. On failure standard_ stays null, and
    // forwarded calls then answer CO_E_OBJNOTCONNECTED.
    if (standard_) {
        standard_->Release();
        standard_ = nullptr;
    }
    if (!wnd)
        return;
    void* made = nullptr;
    if (SUCCEEDED(CreateStdAccessibleObject(wnd, OBJID_CLIENT, VX::IID_IAccessible, &made)))
        standard_ = static_cast<IAccessible*>(made);
}

void Accessible::detach()
{
    set_handle(nullptr);
    // After this, interface calls answer CO_E_OBJNOTCONNECTED. The reference count is untouched,
    // so clients that still hold the object can release it normally.
    detached_ = true;
}

bool Accessible::is_client_request(LPARAM lParam)
{
    // The object id sits in lParam's low 32 bits as a signed value. Truncating it first makes the
    // negative OBJID_CLIENT compare equal even when lParam is 64 bits wide.
    return LONG(DWORD(DWORD_PTR(lParam))) == OBJID_CLIENT;
}

LRESULT Accessible::answer_get_object(WPARAM wParam, LPARAM lParam)
{
    // Returning 0 for any other object id lets the system supply its default object.
    if (!is_client_request(lParam))
        return 0;
    return LresultFromObject(VX::IID_IAccessible, wParam, static_cast<IAccessible*>(this));
}

bool Accessible::is_valid_child(int child)
{
    // Id 0 is CHILDID_SELF, the control itself. Example: with 3 children, ids 0 to 3 are accepted
    // and 4 is refused.
    return child >= 0 && child <= get_child_count();
}

bool Accessible::valid_child(const VARIANT& child, int& id)
{
    // Only VT_I4 ids are accepted; a variant of any other type counts as invalid.
    if (child.vt != VT_I4 || !is_valid_child(child.lVal))
        return false;
    id = child.lVal;
    return true;
}

// ---- IUnknown ----

HRESULT Accessible::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    // IUnknown and IDispatch are answered through the IAccessible base, so every query for them
    // yields the same pointer, as COM identity requires.
    if (IsEqualIID(riid, VX::IID_IUnknown) || IsEqualIID(riid, VX::IID_IAccessible) || IsEqualIID(riid, VX::IID_IDispatch))
        *object = static_cast<IAccessible*>(this);
    else if (IsEqualIID(riid, VX::IID_IEnumVARIANT))
        *object = static_cast<IEnumVARIANT*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG Accessible::AddRef()
{
    return ULONG(InterlockedIncrement(&count_));
}

ULONG Accessible::Release()
{
    const LONG left = InterlockedDecrement(&count_);
    // Deletion is decided by the value InterlockedDecrement returns, not by reading count_ again,
    // so two concurrent releases cannot both delete.
    if (left == 0)
        delete this;
    return ULONG(left);
}

// ---- IDispatch ----

HRESULT Accessible::GetTypeInfoCount(UINT* count)
{
    // IDispatch is not supported, but each output is still zeroed so that a caller that ignores
    // the error reads no garbage.
    if (count)
        *count = 0;
    return E_NOTIMPL;
}

HRESULT Accessible::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT Accessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids)
{
    if (ids)
        std::fill(ids, ids + count, DISPID(0));
    return E_NOTIMPL;
}

HRESULT Accessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO* exception,
    UINT* argument_error)
{
    if (result)
        VariantInit(result);
    if (exception)
        *exception = EXCEPINFO {};
    if (argument_error)
        *argument_error = 0;
    return E_NOTIMPL;
}

// ---- IAccessible ----

void Accessible::clear(BSTR* text) { *text = nullptr; }
void Accessible::clear(VARIANT* variant) { VariantInit(variant); }
void Accessible::clear(LONG* number) { *number = 0; }
void Accessible::clear(IDispatch** dispatch) { *dispatch = nullptr; }

// The common course of an operation with an answer: the answer is cleared first, so that a caller
// that ignores the result never reads garbage; then a null place for it, a detached object and
// (in the operation) an invalid child are refused in that order.
template <class Out, class Operation>
HRESULT Accessible::answer(Out* out, Operation&& operation)
{
    if (!out)
        return E_POINTER;
    clear(out);
    if (detached_)
        return CO_E_OBJNOTCONNECTED;
    return guarded(operation);
}

HRESULT Accessible::get_accParent(IDispatch** parent)
{
    return answer(parent, [&] { return standard_ ? standard_->get_accParent(parent) : CO_E_OBJNOTCONNECTED; });
}

HRESULT Accessible::get_accChildCount(LONG* count)
{
    return answer(count, [&] {
        *count = get_child_count();
        return S_OK;
    });
}

HRESULT Accessible::get_accChild(VARIANT child, IDispatch** dispatch)
{
    return answer(dispatch, [&] {
        int id = 0;
        // The children are simple elements: none has an object of its own.
        return valid_child(child, id) ? S_FALSE : E_INVALIDARG;
    });
}

HRESULT Accessible::get_accName(VARIANT child, BSTR* name)
{
    return answer(name, [&] {
        int id = 0;
        if (!valid_child(child, id))
            return E_INVALIDARG;
        *name = get_name(id);
        // A null string from get_name is reported as E_OUTOFMEMORY.
        return *name ? S_OK : E_OUTOFMEMORY;
    });
}

HRESULT Accessible::get_accValue(VARIANT child, BSTR* value)
{
    return answer(value, [&] {
        int id = 0;
        return valid_child(child, id) ? E_NOTIMPL : E_INVALIDARG;
    });
}

HRESULT Accessible::get_accDescription(VARIANT child, BSTR* description)
{
    // A description gets the same answer as a value: E_NOTIMPL for a valid child, E_INVALIDARG
    // otherwise.
    return get_accValue(child, description);
}

HRESULT Accessible::get_accRole(VARIANT child, VARIANT* role)
{
    return answer(role, [&] {
        int id = 0;
        if (!valid_child(child, id))
            return E_INVALIDARG;
        set_i4(role, get_role(id));
        return S_OK;
    });
}

HRESULT Accessible::get_accState(VARIANT child, VARIANT* state)
{
    return answer(state, [&] {
        int id = 0;
        if (!valid_child(child, id))
            return E_INVALIDARG;
        // States of children 1 to count come from get_state.
        if (id != CHILDID_SELF) {
            set_i4(state, get_state(id));
            return S_OK;
        }
        // The window's own state (focused, invisible ...) is what the system knows of it.
        return standard_ ? standard_->get_accState(child, state) : CO_E_OBJNOTCONNECTED;
    });
}

HRESULT Accessible::get_accHelp(VARIANT, BSTR* help)
{
    return answer(help, [] { return S_FALSE; });
}

HRESULT Accessible::get_accHelpTopic(BSTR* help_file, VARIANT, LONG* topic)
{
    // help_file is cleared here because answer clears only topic. A null help_file still ends in
    // E_POINTER, after topic has been cleared.
    if (help_file)
        clear(help_file);
    return answer(topic, [&] { return help_file ? S_FALSE : E_POINTER; });
}

HRESULT Accessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    return answer(shortcut, [&] {
        return standard_ ? standard_->get_accKeyboardShortcut(child, shortcut) : CO_E_OBJNOTCONNECTED;
    });
}

HRESULT Accessible::get_accFocus(VARIANT* child)
{
    return answer(child, [&] {
        if (!standard_)
            return CO_E_OBJNOTCONNECTED;
        const HRESULT result = standard_->get_accFocus(child);
        // The standard object knows only the window: a child it names is the window itself here.
        if (child->vt == VT_I4)
            child->lVal = CHILDID_SELF;
        return result;
    });
}

HRESULT Accessible::get_accSelection(VARIANT* children)
{
    return answer(children, [&] {
        // The selection is reported as a single child id, never as an enumerator.
        set_i4(children, get_selection());
        return S_OK;
    });
}

HRESULT Accessible::get_accDefaultAction(VARIANT child, BSTR* action)
{
    // The default action shares help's answer: S_FALSE with a null string.
    return get_accHelp(child, action);
}

HRESULT Accessible::accSelect(LONG, VARIANT)
{
    return detached_ ? CO_E_OBJNOTCONNECTED : E_NOTIMPL;
}

HRESULT Accessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT)
{
    // All non-null outputs are cleared before the null check, so they hold 0 even when E_POINTER
    // is returned.
    for (LONG* output : {left, top, width, height})
        if (output)
            clear(output);
    if (!left || !top || !width || !height)
        return E_POINTER;
    return detached_ ? CO_E_OBJNOTCONNECTED : E_NOTIMPL;
}

HRESULT Accessible::accNavigate(LONG, VARIANT, VARIANT* end)
{
    return answer(end, [] { return E_NOTIMPL; });
}

HRESULT Accessible::accHitTest(LONG, LONG, VARIANT* child)
{
    return answer(child, [] { return E_NOTIMPL; });
}

HRESULT Accessible::accDoDefaultAction(VARIANT)
{
    return detached_ ? CO_E_OBJNOTCONNECTED : DISP_E_MEMBERNOTFOUND;
}

HRESULT Accessible::put_accName(VARIANT, BSTR)
{
    return detached_ ? CO_E_OBJNOTCONNECTED : E_NOTIMPL;
}

HRESULT Accessible::put_accValue(VARIANT, BSTR)
{
    return detached_ ? CO_E_OBJNOTCONNECTED : DISP_E_MEMBERNOTFOUND;
}

// ---- IEnumVARIANT ----

HRESULT Accessible::Next(ULONG n, VARIANT* out, ULONG* written)
{
    if (written)
        *written = 0;
    // A null array is refused before the detached check, with *written already 0.
    if (!out)
        return E_INVALIDARG;
    if (detached_)
        return CO_E_OBJNOTCONNECTED;
    return guarded([&] {
        // A negative child count is treated as zero.
        const ULONG count = ULONG(std::max(get_child_count(), 0));
        ULONG done = 0;
        // Bounded by the children left, not by n: a huge n must not run over the rest of the
        // caller's memory or wrap the position round to the first child again.
        while (done < n && position_ < count) {
            // position_ is incremented first, so the ids handed out start at 1 and never include
            // CHILDID_SELF.
            ++position_;
            VariantInit(&out[done]);
            set_i4(&out[done], LONG(position_));
            ++done;
        }
        if (written)
            *written = done;
        // When the children run out before n ids are written, the call answers S_FALSE and
        // *written holds the number actually written.
        return done == n ? S_OK : S_FALSE;
    });
}

HRESULT Accessible::Skip(ULONG n)
{
    if (detached_)
        return CO_E_OBJNOTCONNECTED;
    return guarded([&] {
        const ULONGLONG count = ULONGLONG(std::max(get_child_count(), 0));
        // The sum is formed in 64 bits, so a large n cannot wrap it. Example: position 2, n =
        // 4294967295 and 5 children give position 5 and S_FALSE.
        position_ = ULONG(std::min(ULONGLONG(position_) + n, count));
        return position_ == count ? S_FALSE : S_OK;
    });
}

HRESULT Accessible::Reset()
{
    if (detached_)
        return CO_E_OBJNOTCONNECTED;
    // The next Next starts again at child 1.
    position_ = 0;
    return S_OK;
}

HRESULT Accessible::Clone(IEnumVARIANT** clone)
{
    if (!clone)
        return E_POINTER;
    *clone = nullptr;
    if (detached_)
        return CO_E_OBJNOTCONNECTED;
    return guarded([&] {
        // Only the enumeration position is carried over to the new object; the copy gets its
        // children from its own get_child_count.
        Accessible* copy = create_new_instance();
        if (!copy)
            return E_OUTOFMEMORY;
        copy->position_ = position_;
        *clone = static_cast<IEnumVARIANT*>(copy);
        return S_OK;
    });
}

} // namespace VX
