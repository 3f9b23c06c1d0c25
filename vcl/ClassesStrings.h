// TStrings (a list of strings, each with an object pointer, read and written as lines, as
// delimited text and as name=value pairs) and TStringList, its sortable implementation.
#pragma once

#include "vcl/ClassesComponent.h"
#include "vcl/ClassesStreams.h"
#include "vcl/SysUtils.h"

#include <vector>

namespace vcl {

enum TDuplicates { dupIgnore, dupAccept, dupError };

// Indexes are 0-based; one outside the list raises EStringListError "List index out of bounds
// (i)". The objects are pointers the list keeps for its user; it never frees them.
class TStrings : public TPersistent {
public:
    TStrings() = default;
    ~TStrings() override;

    virtual int Count() const = 0;
    virtual UnicodeString Strings(int index) const = 0;
    // Replaces the string at index, keeping its object.
    virtual void SetStrings(int index, const UnicodeString& text);
    UnicodeString operator[](int index) const { return Strings(index); }
    virtual TObject* Objects(int index) const;
    virtual void SetObjects(int index, TObject* object);

    // Adds at the end (a sorted list puts it in its place) and answers the index.
    virtual int Add(const UnicodeString& text);
    virtual int AddObject(const UnicodeString& text, TObject* object);
    void AddStrings(TStrings* strings);
    virtual void Insert(int index, const UnicodeString& text) = 0;
    virtual void InsertObject(int index, const UnicodeString& text, TObject* object);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int index1, int index2);
    // The first string equal to text (compared as the list compares), -1 when there is none.
    virtual int IndexOf(const UnicodeString& text) const;

    // "name=value" entries: the name is the part before the first "=" (empty without one).
    int IndexOfName(const UnicodeString& name) const;
    UnicodeString Names(int index) const;
    // The value of the first entry with this name; empty when there is none.
    UnicodeString Values(const UnicodeString& name) const;
    // Sets the entry's value (adding the entry when missing); an empty value deletes the entry.
    void SetValues(const UnicodeString& name, const UnicodeString& value);

    // Every string followed by LineBreak. Setting splits at CR, LF or CR LF while LineBreak is
    // CR LF (else at LineBreak only); a last line without a line break counts.
    UnicodeString Text() const;
    virtual void SetText(const UnicodeString& text);
    const UnicodeString& LineBreak() const { return lineBreak_; }
    void SetLineBreak(const UnicodeString& lineBreak) { lineBreak_ = lineBreak; }

    // The strings joined by Delimiter; a string holding the delimiter, the quote character or
    // (unless StrictDelimiter) a character up to U+0020 is put in QuoteChar quotes with inner
    // quotes doubled. Setting parses that form back: quoted parts may hold anything, and unless
    // StrictDelimiter, blanks and control characters separate entries as the delimiter does.
    UnicodeString DelimitedText() const;
    void SetDelimitedText(const UnicodeString& text);
    // DelimitedText with "," and '"', not strict, whatever the list's own settings.
    UnicodeString CommaText() const;
    void SetCommaText(const UnicodeString& text);
    wchar_t Delimiter() const { return delimiter_; }
    void SetDelimiter(wchar_t delimiter) { delimiter_ = delimiter; }
    wchar_t QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(wchar_t quoteChar) { quoteChar_ = quoteChar; }
    bool StrictDelimiter() const { return strictDelimiter_; }
    void SetStrictDelimiter(bool strict) { strictDelimiter_ = strict; }

    // Reading replaces the list by the text from the stream's position on (the whole file).
    // Without an encoding, a UTF-8 or UTF-16 byte-order mark chooses it, else DefaultEncoding
    // (the ANSI code page); with one, its byte-order mark is skipped when present. The list
    // keeps the encoding, and writing without one uses it again (DefaultEncoding before any
    // reading). Writing puts the encoding's byte-order mark first while WriteBOM is set (the
    // default). Files are read with fmOpenRead | fmShareDenyWrite and written with fmCreate.
    void LoadFromFile(const UnicodeString& fileName, TEncoding* encoding = nullptr);
    void LoadFromStream(TStream* stream, TEncoding* encoding = nullptr);
    void SaveToFile(const UnicodeString& fileName, TEncoding* encoding = nullptr);
    void SaveToStream(TStream* stream, TEncoding* encoding = nullptr);
    TEncoding* Encoding() const { return encoding_; }
    TEncoding* DefaultEncoding() const { return defaultEncoding_; }
    void SetDefaultEncoding(TEncoding* encoding);
    bool WriteBOM() const { return writeBOM_; }
    void SetWriteBOM(bool writeBOM) { writeBOM_ = writeBOM; }

    // A list (or a TStrings of another kind) takes another's strings, objects and text
    // settings; the base refuses any other source.
    void Assign(TPersistent* source) override;

    // Changes inside an update are reported once, at the end of the outermost one.
    void BeginUpdate();
    void EndUpdate();

protected:
    int UpdateCount() const { return updateCount_; }
    // Told when an update starts (true) and ends (false).
    virtual void SetUpdateState(bool updating);
    // <0, 0 or >0: the locale's order without regard to case.
    virtual int CompareStrings(const UnicodeString& a, const UnicodeString& b) const;

private:
    void setEncoding(TEncoding*& slot, TEncoding* encoding);

    UnicodeString lineBreak_ = L"\r\n";
    wchar_t delimiter_ = L',';
    wchar_t quoteChar_ = L'"';
    bool strictDelimiter_ = false;
    bool writeBOM_ = true;
    TEncoding* encoding_ = nullptr;
    TEncoding* defaultEncoding_ = TEncoding::Default;
    int updateCount_ = 0;
};

class TStringList;
// <0, 0 or >0 for the strings at two indexes of list.
using TStringListSortCompare = int (*)(TStringList* list, int index1, int index2);

class TStringList : public TStrings {
public:
    TStringList() = default;
    ~TStringList() override;

    int Count() const override { return int(items_.size()); }
    UnicodeString Strings(int index) const override;
    // EStringListError "Operation not allowed on sorted list" while Sorted.
    void SetStrings(int index, const UnicodeString& text) override;
    TObject* Objects(int index) const override;
    void SetObjects(int index, TObject* object) override;

    int Add(const UnicodeString& text) override;
    // In a sorted list an equal string already there is handled by Duplicates: dupIgnore answers
    // its index and adds nothing, dupError raises EStringListError "String list does not allow
    // duplicates", dupAccept adds the new one before it.
    int AddObject(const UnicodeString& text, TObject* object) override;
    // index may be Count (append). EStringListError "Operation not allowed on sorted list"
    // while Sorted.
    void Insert(int index, const UnicodeString& text) override;
    void InsertObject(int index, const UnicodeString& text, TObject* object) override;
    void Delete(int index) override;
    void Clear() override;
    void Exchange(int index1, int index2) override;
    int IndexOf(const UnicodeString& text) const override;
    void Assign(TPersistent* source) override;

    // Binary search of a sorted list: true when text is there (index: the first one unless
    // dupAccept); false with index where it would go.
    bool Find(const UnicodeString& text, int& index) const;
    // Sorting does nothing while Sorted (the list is in order already).
    virtual void Sort();
    virtual void CustomSort(TStringListSortCompare compare);

    bool Sorted() const { return sorted_; }
    // Switching on sorts the list.
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
    // Strings compare in the locale's order, with or without regard to case; switching re-sorts
    // a sorted list.
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive);

    // Fired before and after every change, or once around an update.
    TNotifyEvent OnChanging;
    TNotifyEvent OnChange;

protected:
    void SetUpdateState(bool updating) override;
    int CompareStrings(const UnicodeString& a, const UnicodeString& b) const override;
    virtual void Changing();
    virtual void Changed();

private:
    struct Item {
        UnicodeString text;
        TObject* object = nullptr;
    };
    void checkIndex(int index) const;
    void insertItem(int index, const UnicodeString& text, TObject* object);
    void quickSort(int left, int right, TStringListSortCompare compare);

    std::vector<Item> items_;
    bool sorted_ = false;
    TDuplicates duplicates_ = dupIgnore;
    bool caseSensitive_ = false;
};

} // namespace vcl
