/*
 * Implements TStrings, whose text, name=value, delimited and file operations work through Strings,
 * Objects, Count, Insert, Delete and Clear, and TStringList, which implements those over a vector
 * of text and object pairs. Batch operations wrap their work in UpdateGuard, so BeginUpdate and
 * EndUpdate stay paired even when an exception escapes. TStringList uses the update count to fire
 * one OnChanging before and one OnChange after a batch instead of one pair per item. A sorted
 * TStringList keeps its items in CompareStrings order: Add places each item by the binary search
 * in Find, and positional edits are refused. Encodings for loading and saving are held by pointer
 * and copied unless process-wide, so the list frees only its own copies.
 */
#include "vcl/ClassesStrings.h"

#include "vcl/ClassesErrors.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace vcl {

namespace {

// CompareStringW answers CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN; subtracting CSTR_EQUAL
// turns these into -1, 0 and 1 in the user's locale order.
int locale_compare(const UnicodeString& a, const UnicodeString& b, bool ignoreCase)
{
    return CompareStringW(LOCALE_USER_DEFAULT, ignoreCase ? NORM_IGNORECASE : 0, a.c_str(), a.Length(), b.c_str(), b.Length()) - CSTR_EQUAL;
}

[[noreturn]] void index_error(int index) { throw EStringListError(ListIndexMessage(index)); }

[[noreturn]] void sorted_list_error() { throw EStringListError(L"Operation not allowed on sorted list"); }

// Wraps text in quote and doubles each quote inside. Example: a"b with quote " gives "a""b".
UnicodeString quoted(const UnicodeString& text, wchar_t quote)
{
    std::wstring result(1, quote);
    for (wchar_t c : text.str()) {
        result += c;
        if (c == quote)
            result += quote;
    }
    result += quote;
    return UnicodeString(std::move(result));
}

// From the opening quote at `at`: the text up to the closing quote, doubled quotes read as one;
// without a closing quote, the rest. `at` ends after the closing quote.
UnicodeString extract_quoted(const std::wstring& text, size_t& at, wchar_t quote)
{
    std::wstring result;
    // Steps past the opening quote. Example: in "a""b",c from 0 the result is a"b and at ends at
    // 6, on the comma.
    ++at;
    while (at < text.size()) {
        if (text[at] == quote) {
            // A doubled quote is kept as one and does not close the entry.
            if (at + 1 < text.size() && text[at + 1] == quote) {
                result += quote;
                at += 2;
                continue;
            }
            ++at;
            break;
        }
        result += text[at++];
    }
    return UnicodeString(std::move(result));
}

struct DelimitedForm {
    wchar_t delimiter;
    wchar_t quote;
    bool strict;
};

UnicodeString join_delimited(const TStrings& list, DelimitedForm form)
{
    // A single empty item becomes two quotes, because an empty result reads back as an empty list
    // while "" reads back as one empty entry.
    if (list.Count() == 1 && list.Strings(0).IsEmpty())
        return UnicodeString(form.quote) + form.quote;
    UnicodeString result;
    for (int i = 0; i < list.Count(); ++i) {
        const UnicodeString item = list.Strings(i);
        bool quote = false;
        for (wchar_t c : item.str())
            quote = quote || c == form.delimiter || c == form.quote || (!form.strict && c <= L' ');
        if (i > 0)
            result += form.delimiter;
        result += quote ? quoted(item, form.quote) : item;
    }
    return result;
}

// The VCL's parse of delimited text. Outside quotes, unless strict, every character up to U+0020
// ends an entry and is skipped. A delimiter that ends the text adds an empty last entry.
void split_delimited(TStrings& list, const UnicodeString& value, DelimitedForm form)
{
    const std::wstring& text = value.str();
    // blank is false past the end and always false when strict.
    const auto blank = [&](size_t at) { return !form.strict && at < text.size() && text[at] <= L' '; };
    size_t at = 0;
    // Leading blanks are skipped.
    while (blank(at))
        ++at;
    while (at < text.size()) {
        // A quoted entry may hold delimiters and blanks.
        if (text[at] == form.quote) {
            list.Add(extract_quoted(text, at, form.quote));
        } else {
            const size_t start = at;
            // A bare entry ends at the delimiter or, unless strict, at a blank. Example, not
            // strict: a b,c gives a, b and c.
            while (at < text.size() && (form.strict || text[at] > L' ') && text[at] != form.delimiter)
                ++at;
            list.Add(UnicodeString(text.substr(start, at - start)));
        }
        while (blank(at))
            ++at;
        if (at < text.size() && text[at] == form.delimiter) {
            // Example: a, gives a and an empty entry; in a,,b the empty middle entry comes instead
            // from the bare branch reading nothing.
            if (at + 1 == text.size())
                list.Add(L"");
            // The delimiter and the blanks after it are skipped.
            do
                ++at;
            while (blank(at));
        }
    }
}

// Ends an update however the block it guards is left.
class UpdateGuard {
public:
    explicit UpdateGuard(TStrings& list) : list_(list) { list_.BeginUpdate(); }
    ~UpdateGuard() { list_.EndUpdate(); }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;

private:
    TStrings& list_;
};

} // namespace

// ---- TStrings

TStrings::~TStrings()
{
    // Frees the list's own copies of its two encodings; process-wide ones are left alone.
    setEncoding(encoding_, nullptr);
    setEncoding(defaultEncoding_, nullptr);
}

void TStrings::SetStrings(int index, const UnicodeString& text)
{
    // The object is read before Delete and restored with the new text, so replacing a string keeps
    // its object.
    TObject* object = Objects(index);
    Delete(index);
    InsertObject(index, text, object);
}

// Lists without object storage answer nullptr here and ignore SetObjects.
TObject* TStrings::Objects(int) const { return nullptr; }

void TStrings::SetObjects(int, TObject*) {}

int TStrings::Add(const UnicodeString& text)
{
    // Appends by Insert at Count; the index is answered so AddObject can set the object where the
    // item went.
    const int index = Count();
    Insert(index, text);
    return index;
}

int TStrings::AddObject(const UnicodeString& text, TObject* object)
{
    // The object goes to the index Add answers, which need not be the end of the list.
    const int index = Add(text);
    SetObjects(index, object);
    return index;
}

void TStrings::AddStrings(TStrings* strings)
{
    UpdateGuard update(*this);
    // The count is read once, so adding a list to itself copies only its original items.
    const int count = strings->Count();
    for (int i = 0; i < count; ++i)
        AddObject(strings->Strings(i), strings->Objects(i));
}

void TStrings::InsertObject(int index, const UnicodeString& text, TObject* object)
{
    Insert(index, text);
    SetObjects(index, object);
}

void TStrings::Exchange(int index1, int index2)
{
    UpdateGuard update(*this);
    // Index1's text and object are saved first, because SetStrings on index1 replaces them.
    const UnicodeString text = Strings(index1);
    TObject* object = Objects(index1);
    SetStrings(index1, Strings(index2));
    SetObjects(index1, Objects(index2));
    SetStrings(index2, text);
    SetObjects(index2, object);
}

int TStrings::IndexOf(const UnicodeString& text) const
{
    for (int i = 0; i < Count(); ++i) {
        // CompareStrings is case-insensitive here; TStringList's follows its case setting.
        if (CompareStrings(Strings(i), text) == 0)
            return i;
    }
    return -1;
}

int TStrings::IndexOfName(const UnicodeString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const UnicodeString entry = Strings(i);
        // Pos is 1-based and 0 when there is no '='. Example: key=val gives 4 and the name key; an
        // entry without '=' matches no name.
        const int separator = entry.Pos(L"=");
        if (separator != 0 && CompareStrings(entry.SubString(1, separator - 1), name) == 0)
            return i;
    }
    return -1;
}

UnicodeString TStrings::Names(int index) const
{
    const UnicodeString entry = Strings(index);
    const int separator = entry.Pos(L"=");
    return separator != 0 ? entry.SubString(1, separator - 1) : UnicodeString();
}

UnicodeString TStrings::Values(const UnicodeString& name) const
{
    const int index = IndexOfName(name);
    if (index < 0)
        return {};
    const UnicodeString entry = Strings(index);
    // Everything after the first '=' is the value, further '=' characters included.
    return entry.SubString(entry.Pos(L"=") + 1, INT_MAX);
}

void TStrings::SetValues(const UnicodeString& name, const UnicodeString& value)
{
    const int index = IndexOfName(name);
    // An empty value removes the entry, if present, instead of storing name=.
    if (value.IsEmpty()) {
        if (index >= 0)
            Delete(index);
    } else if (index < 0) {
        // Added whole: an empty entry first, as the VCL adds it, would stay behind in a sorted
        // list, which then refuses the replacement.
        Add(name + L"=" + value);
    } else {
        SetStrings(index, name + L"=" + value);
    }
}

UnicodeString TStrings::Text() const
{
    std::wstring result;
    for (int i = 0; i < Count(); ++i) {
        // Every line, the last included, is followed by the line break; an empty list gives an
        // empty string.
        result += Strings(i).str();
        result += lineBreak_.str();
    }
    return UnicodeString(std::move(result));
}

void TStrings::SetText(const UnicodeString& value)
{
    UpdateGuard update(*this);
    // Clear and all the adds run inside one update.
    Clear();
    const std::wstring& text = value.str();
    const std::wstring& lineBreak = lineBreak_.str();
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = at;
        // With the CRLF break any of CR, LF or CR LF ends a line. Example: a\r\n\nb gives a, an
        // empty line and b; a break at the very end adds no empty last line.
        if (lineBreak == L"\r\n") {
            while (at < text.size() && text[at] != L'\r' && text[at] != L'\n')
                ++at;
            Add(UnicodeString(text.substr(start, at - start)));
            if (at < text.size() && text[at] == L'\r')
                ++at;
            if (at < text.size() && text[at] == L'\n')
                ++at;
        } else {
            // Other breaks must match exactly; an empty break makes the whole text one line.
            const size_t found = lineBreak.empty() ? std::wstring::npos : text.find(lineBreak, start);
            at = found == std::wstring::npos ? text.size() : found;
            Add(UnicodeString(text.substr(start, at - start)));
            if (found != std::wstring::npos)
                at += lineBreak.size();
        }
    }
}

// Uses the list's delimiter, quote and strictness; CommaText always uses comma, double quote and
// non-strict parsing.
UnicodeString TStrings::DelimitedText() const { return join_delimited(*this, {delimiter_, quoteChar_, strictDelimiter_}); }

void TStrings::SetDelimitedText(const UnicodeString& text)
{
    UpdateGuard update(*this);
    Clear();
    split_delimited(*this, text, {delimiter_, quoteChar_, strictDelimiter_});
}

UnicodeString TStrings::CommaText() const { return join_delimited(*this, {L',', L'"', false}); }

void TStrings::SetCommaText(const UnicodeString& text)
{
    UpdateGuard update(*this);
    Clear();
    split_delimited(*this, text, {L',', L'"', false});
}

void TStrings::LoadFromFile(const UnicodeString& fileName, TEncoding* encoding)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file, encoding);
}

void TStrings::LoadFromStream(TStream* stream, TEncoding* encoding)
{
    // Only the bytes from the stream's position to its end are read; a position past the end gives
    // an empty buffer.
    const std::int64_t size = stream->Size() - stream->Position();
    // ReadBuffer takes an int count, so larger remainders are refused before anything is
    // allocated.
    if (size > INT_MAX)
        throw EOutOfMemory(L"Out of memory");
    TBytes buffer(size_t(std::max<std::int64_t>(size, 0)));
    stream->ReadBuffer(buffer.data(), int(buffer.size()));
    // The answer is used as the number of leading preamble bytes skipped before decoding.
    const int preamble = TEncoding::GetBufferEncoding(buffer, encoding, defaultEncoding_);
    // Decoded before anything changes: bytes the encoding refuses leave the list as it was.
    const UnicodeString text = encoding->GetString(buffer, preamble, int(buffer.size()) - preamble);
    // The encoding used becomes the list's, so a later SaveToStream without one writes in it.
    setEncoding(encoding_, encoding);
    SetText(text);
}

void TStrings::SaveToFile(const UnicodeString& fileName, TEncoding* encoding)
{
    // fmCreate empties an existing file.
    TFileStream file(fileName, fmCreate);
    SaveToStream(&file, encoding);
}

void TStrings::SaveToStream(TStream* stream, TEncoding* encoding)
{
    // Falls back to the encoding of the last load, then to the default encoding.
    if (!encoding)
        encoding = encoding_ ? encoding_ : defaultEncoding_;
    // The preamble is written before the text, so it heads the output.
    if (writeBOM_) {
        const TBytes preamble = encoding->GetPreamble();
        stream->WriteBuffer(preamble.data(), int(preamble.size()));
    }
    const TBytes bytes = encoding->GetBytes(Text());
    stream->WriteBuffer(bytes.data(), int(bytes.size()));
}

// nullptr restores TEncoding::Default.
void TStrings::SetDefaultEncoding(TEncoding* encoding) { setEncoding(defaultEncoding_, encoding ? encoding : TEncoding::Default); }

// The list keeps its own copy of an encoding that is not process-wide, as the VCL's clone: the
// caller may free its own.
void TStrings::setEncoding(TEncoding*& slot, TEncoding* encoding)
{
    // The copy is made before the old slot is freed, so passing the slot's own encoding still
    // works.
    if (encoding && !TEncoding::IsStandardEncoding(encoding))
        encoding = TEncoding::GetEncoding(encoding->CodePage());
    // The old encoding is deleted only when it is not process-wide.
    if (!TEncoding::IsStandardEncoding(slot))
        delete slot;
    slot = encoding;
}

void TStrings::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TStrings*>(source);
    if (!other) {
        // Sources that are not lists go to TPersistent's Assign.
        TPersistent::Assign(source);
        return;
    }
    // Assigning a list to itself would clear it before copying.
    if (other == this)
        return;
    UpdateGuard update(*this);
    Clear();
    // Formatting properties are copied after Clear; encodings are not copied.
    lineBreak_ = other->lineBreak_;
    delimiter_ = other->delimiter_;
    quoteChar_ = other->quoteChar_;
    strictDelimiter_ = other->strictDelimiter_;
    // Objects come with their strings; this list receives the same object pointers.
    AddStrings(other);
}

void TStrings::BeginUpdate()
{
    // Only the outermost BeginUpdate calls SetUpdateState(true), while the count is still 0.
    if (updateCount_ == 0)
        SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate()
{
    // An unmatched EndUpdate is ignored.
    if (updateCount_ == 0)
        return;
    --updateCount_;
    // SetUpdateState(false) runs once, after the count has dropped back to 0.
    if (updateCount_ == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

int TStrings::CompareStrings(const UnicodeString& a, const UnicodeString& b) const { return locale_compare(a, b, true); }

// ---- TStringList

TStringList::~TStringList()
{
    OnChanging = nullptr;
    OnChange = nullptr;
}

void TStringList::checkIndex(int index) const
{
    if (index < 0 || index >= Count())
        index_error(index);
}

UnicodeString TStringList::Strings(int index) const
{
    checkIndex(index);
    return items_[size_t(index)].text;
}

void TStringList::SetStrings(int index, const UnicodeString& text)
{
    // Replacing text in a sorted list could break its order, so it is refused.
    if (sorted_)
        sorted_list_error();
    checkIndex(index);
    Changing();
    items_[size_t(index)].text = text;
    Changed();
}

TObject* TStringList::Objects(int index) const
{
    checkIndex(index);
    return items_[size_t(index)].object;
}

void TStringList::SetObjects(int index, TObject* object)
{
    checkIndex(index);
    Changing();
    items_[size_t(index)].object = object;
    Changed();
}

int TStringList::Add(const UnicodeString& text) { return AddObject(text, nullptr); }

int TStringList::AddObject(const UnicodeString& text, TObject* object)
{
    // Unsorted lists append; for sorted lists Find replaces index with the insertion point.
    int index = Count();
    if (sorted_ && Find(text, index)) {
        // dupIgnore answers the existing item's index and adds nothing; dupAccept falls through
        // and inserts at Find's index, before the equal items.
        if (duplicates_ == dupIgnore)
            return index;
        if (duplicates_ == dupError)
            throw EStringListError(L"String list does not allow duplicates");
    }
    insertItem(index, text, object);
    return index;
}

void TStringList::Insert(int index, const UnicodeString& text) { InsertObject(index, text, nullptr); }

void TStringList::InsertObject(int index, const UnicodeString& text, TObject* object)
{
    if (sorted_)
        sorted_list_error();
    // index may equal Count, which appends.
    if (index < 0 || index > Count())
        index_error(index);
    insertItem(index, text, object);
}

void TStringList::insertItem(int index, const UnicodeString& text, TObject* object)
{
    // Changing fires before the vector changes and Changed after, unless an update is running.
    Changing();
    items_.insert(items_.begin() + index, Item{text, object});
    Changed();
}

void TStringList::Delete(int index)
{
    checkIndex(index);
    Changing();
    items_.erase(items_.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list fires no events.
    if (items_.empty())
        return;
    Changing();
    items_.clear();
    Changed();
}

void TStringList::Exchange(int index1, int index2)
{
    // Both indexes are checked before anything moves; text and object swap together, in sorted
    // lists too.
    checkIndex(index1);
    checkIndex(index2);
    Changing();
    std::swap(items_[size_t(index1)], items_[size_t(index2)]);
    Changed();
}

int TStringList::IndexOf(const UnicodeString& text) const
{
    // Sorted lists use the binary search in Find.
    if (!sorted_)
        return TStrings::IndexOf(text);
    int index = -1;
    return Find(text, index) ? index : -1;
}

void TStringList::Assign(TPersistent* source)
{
    // Items and formatting come from TStrings::Assign; for a TStringList source its case,
    // duplicate and sort settings are then copied.
    TStrings::Assign(source);
    if (auto* other = dynamic_cast<TStringList*>(source)) {
        caseSensitive_ = other->caseSensitive_;
        duplicates_ = other->duplicates_;
        sorted_ = other->sorted_;
    }
}

// Binary search that relies on the items being in CompareStrings order; index receives where text
// is or would be inserted.
bool TStringList::Find(const UnicodeString& text, int& index) const
{
    bool found = false;
    int low = 0;
    int high = Count() - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = CompareStrings(items_[size_t(middle)].text, text);
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            // An equal item moves the search left, so with dupAccept low ends on the first equal
            // item; otherwise setting low to middle ends the loop on that item.
            if (order == 0) {
                found = true;
                if (duplicates_ != dupAccept)
                    low = middle;
            }
        }
    }
    // Example: in a, b, c looking for bb, middle 1 (b) is less so low is 2; middle 2 (c) is
    // greater so high is 1; index is 2 and found is false.
    index = low;
    return found;
}

void TStringList::Sort()
{
    // Sort orders by CompareStrings through CustomSort.
    CustomSort([](TStringList* list, int index1, int index2) {
        return list->CompareStrings(list->items_[size_t(index1)].text, list->items_[size_t(index2)].text);
    });
}

void TStringList::CustomSort(TStringListSortCompare compare)
{
    // A sorted list is taken to be in order already and is left as is.
    if (sorted_ || Count() < 2)
        return;
    Changing();
    quickSort(0, Count() - 1, compare);
    Changed();
}

// The VCL's quicksort, so that strings that compare equal end in the VCL's order.
void TStringList::quickSort(int left, int right, TStringListSortCompare compare)
{
    // Hoare partition around the item at pivot; the right part is handled by the outer loop
    // instead of by recursion.
    int i = 0;
    do {
        i = left;
        int j = right;
        // compare works on indexes, so pivot is moved to follow the pivot item whenever a swap
        // moves it.
        int pivot = (left + right) / 2;
        do {
            while (compare(this, i, pivot) < 0)
                ++i;
            while (compare(this, j, pivot) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(items_[size_t(i)], items_[size_t(j)]);
                if (pivot == i)
                    pivot = j;
                else if (pivot == j)
                    pivot = i;
                ++i;
                --j;
            }
        } while (i <= j);
        // The left part is sorted by recursion, then left moves to i and the outer loop sorts the
        // right part.
        if (left < j)
            quickSort(left, j, compare);
        left = i;
    } while (i < right);
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == sorted_)
        return;
    // Sort runs while sorted_ is still false, because CustomSort skips sorted lists.
    if (sorted)
        Sort();
    sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == caseSensitive_)
        return;
    caseSensitive_ = caseSensitive;
    // A new case rule changes the order, so a sorted list is re-sorted by turning sorting off and
    // on again.
    if (sorted_) {
        SetSorted(false);
        SetSorted(true);
    }
}

void TStringList::SetUpdateState(bool updating)
{
    // BeginUpdate calls this while the count is still 0, so OnChanging fires once; EndUpdate calls
    // it after the count is back to 0, so OnChange fires once for the whole batch.
    if (updating)
        Changing();
    else
        Changed();
}

int TStringList::CompareStrings(const UnicodeString& a, const UnicodeString& b) const { return locale_compare(a, b, !caseSensitive_); }

void TStringList::Changing()
{
    // Events are held back while an update runs.
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

} // namespace vcl
