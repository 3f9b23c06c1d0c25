/*
 * Implements the stream classes over Windows handles, memory and module resources. TStream's
 * ReadBuffer, WriteBuffer, Size and CopyFrom use only the virtual Read, Write and Seek, and every
 * stream here supplies those three. TFileStream turns an fm* mode into CreateFileW's access, share
 * and creation arguments through create_file and open_file, then works through THandleStream,
 * which maps each call onto the handle's file pointer. TMemoryStream keeps its bytes in a vector
 * that grows on writes past the end; TStringStream adds an encoding on top of it, and
 * TResourceStream reads a resource's locked memory in place.
 */
#include "vcl/ClassesStreams.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace vcl {

namespace {

// Answers the absolute form of fileName for error messages; when GetFullPathNameW fails the name
// is returned as given.
UnicodeString full_path(const UnicodeString& fileName)
{
    // With no buffer the call answers the needed length including the terminating null, so the
    // string has room for it.
    const DWORD size = GetFullPathNameW(fileName.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return fileName;
    std::wstring path(size, L'\0');
    const DWORD length = GetFullPathNameW(fileName.c_str(), size, path.data(), nullptr);
    // The second call answers the length without the null, which the resize drops.
    path.resize(length);
    return UnicodeString(std::move(path));
}

// The share argument of CreateFileW for the share bits of a mode; false for bits that name no
// share mode.
bool share_flags(Word mode, DWORD& flags)
{
    // Indexed by the share nibble (bits 4 to 7): fmShareCompat (0) and fmShareExclusive (1) share
    // nothing, fmShareDenyWrite (2) lets others read, fmShareDenyRead (3) lets others write,
    // fmShareDenyNone (4) allows both.
    static const DWORD table[] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE};
    const unsigned index = (mode & 0xF0) >> 4;
    // Nibbles 5 to 15 name no share mode. Example: 0x50 gives index 5, which is rejected.
    if (index >= std::size(table))
        return false;
    flags = table[index];
    return true;
}

// Creates or truncates a file for reading and writing; the low byte of mode carries the share
// nibble and fmExclusive.
HANDLE create_file(const UnicodeString& fileName, Word mode)
{
    Word shareMode = mode & 0xFF;
    // A low byte of 0xFF is taken as fmShareExclusive.
    if (shareMode == 0xFF)
        shareMode = fmShareExclusive;
    DWORD share = 0;
    if (!share_flags(shareMode, share)) {
        // Setting the last error lets the caller read it with GetLastError, the same way as after
        // a CreateFileW failure.
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // CREATE_NEW fails when the file already exists; CREATE_ALWAYS empties an existing file.
    const DWORD disposition = (shareMode & fmExclusive) ? CREATE_NEW : CREATE_ALWAYS;
    return CreateFileW(fileName.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE open_file(const UnicodeString& fileName, Word mode)
{
    // Indexed by the access bits: fmOpenRead 0, fmOpenWrite 1, fmOpenReadWrite 2.
    static const DWORD access[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
    DWORD share = 0;
    // Access value 3 has no entry in the table, so it is rejected like a bad share nibble.
    if ((mode & 3) > fmOpenReadWrite || !share_flags(mode, share)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // OPEN_EXISTING makes a missing file fail instead of creating it.
    return CreateFileW(fileName.c_str(), access[mode & 3], share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

// ---- TStream

void TStream::ReadBuffer(void* buffer, int count)
{
    // A zero or negative count does nothing; a short transfer, such as at the end of the stream,
    // throws instead of answering the partial count.
    if (count > 0 && Read(buffer, count) != count)
        throw EReadError(L"Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int count)
{
    // Same rule as ReadBuffer: a Write that moves fewer than count bytes throws.
    if (count > 0 && Write(buffer, count) != count)
        throw EWriteError(L"Stream write error");
}

// Size by seeking: the position is saved, the end's offset taken as the size, and the position
// restored, so callers see no movement.
std::int64_t TStream::Size()
{
    const std::int64_t position = Seek(0, soCurrent);
    const std::int64_t size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

// Streams that cannot change size ignore the request.
void TStream::SetSize(std::int64_t) {}

std::int64_t TStream::CopyFrom(TStream* source, std::int64_t count)
{
    // A count of zero or less means the whole source: it is rewound and its size becomes the
    // count.
    if (count <= 0) {
        source->SetPosition(0);
        count = source->Size();
    }
    constexpr int chunk = 0xF000;
    // The buffer is never larger than the copy needs, so a short copy does not allocate the full
    // 0xF000 bytes; an empty source gives an empty buffer and the loop does not run.
    std::vector<Byte> buffer(size_t(std::min<std::int64_t>(count, chunk)));
    std::int64_t copied = 0;
    while (copied < count) {
        // Example: count 100000 moves 61440 bytes, then 38560.
        const int n = int(std::min<std::int64_t>(count - copied, chunk));
        // ReadBuffer throws when source holds fewer bytes; chunks already written stay in this
        // stream.
        source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        copied += n;
    }
    return copied;
}

// ---- THandleStream

int THandleStream::Read(void* buffer, int count)
{
    DWORD done = 0;
    // A failed ReadFile reads as 0, the same as the end of the file.
    if (count <= 0 || !ReadFile(handle_, buffer, DWORD(count), &done, nullptr))
        return 0;
    return int(done);
}

int THandleStream::Write(const void* buffer, int count)
{
    DWORD done = 0;
    // As in Read, a failure answers 0, which WriteBuffer turns into EWriteError.
    if (count <= 0 || !WriteFile(handle_, buffer, DWORD(count), &done, nullptr))
        return 0;
    return int(done);
}

std::int64_t THandleStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    // Indexed by TSeekOrigin, whose order matches: soBeginning, soCurrent, soEnd.
    static const DWORD method[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    // On failure -1 is answered.
    if (!SetFilePointerEx(handle_, distance, &position, method[origin]))
        return -1;
    return position.QuadPart;
}

void THandleStream::SetSize(std::int64_t size)
{
    // SetEndOfFile cuts or extends at the file pointer, so the pointer is moved to size first and
    // stays there afterwards.
    Seek(size, soBeginning);
    if (!SetEndOfFile(handle_))
        RaiseLastOSError();
}

// ---- TFileStream

TFileStream::TFileStream(const UnicodeString& fileName, Word mode) : TFileStream(fileName, mode, 0) {}

TFileStream::TFileStream(const UnicodeString& fileName, Word mode, unsigned) : THandleStream(INVALID_HANDLE_VALUE)
{
    // fmCreate fills the whole high byte; a mode counts as a create only when every one of those
    // bits is set.
    const bool create = (mode & fmCreate) == fmCreate;
    handle_ = create ? create_file(fileName, mode) : open_file(fileName, mode);
    if (handle_ == INVALID_HANDLE_VALUE) {
        // Read before full_path and the message building, whose system calls may overwrite the
        // last error.
        const DWORD error = GetLastError();
        const UnicodeString detail = L"\"" + full_path(fileName) + L"\". " + SysErrorMessage(error);
        if (create)
            throw EFCreateError(L"Cannot create file " + detail);
        throw EFOpenError(L"Cannot open file " + detail);
    }
    // Reached only after a successful open; a failed open has already thrown.
    fileName_ = fileName;
}

TFileStream::~TFileStream()
{
    if (handle_ != INVALID_HANDLE_VALUE)
        CloseHandle(handle_);
}

// ---- TMemoryStream

int TMemoryStream::Read(void* buffer, int count)
{
    // A position past the end makes available zero or negative.
    const std::int64_t available = Size() - position_;
    // A negative position, which Seek allows, reads nothing.
    if (position_ < 0 || count <= 0 || available <= 0)
        return 0;
    // Example: size 10, position 7, count 5 gives n = 3.
    const int n = int(std::min<std::int64_t>(available, count));
    std::memcpy(buffer, data_.data() + position_, size_t(n));
    position_ += n;
    return n;
}

int TMemoryStream::Write(const void* buffer, int count)
{
    if (position_ < 0 || count <= 0)
        return 0;
    // Example: size 4, position 6, count 2 gives end 8; SetSize grows the vector to 8 with bytes 4
    // and 5 zero, and the data lands at 6 and 7.
    const std::int64_t end = position_ + count;
    if (end > Size())
        SetSize(end);
    std::memcpy(data_.data() + position_, buffer, size_t(count));
    position_ = end;
    return count;
}

// No bounds are checked: any position, even negative or past the end, is stored and answered, and
// Read and Write deal with it.
std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    switch (origin) {
    case soBeginning: position_ = offset; break;
    case soCurrent: position_ += offset; break;
    case soEnd: position_ = Size() + offset; break;
    }
    return position_;
}

void TMemoryStream::SetSize(std::int64_t size)
{
    try {
        // The max_size check also keeps the size_t cast from wrapping where size_t is 32 bits.
        if (size < 0 || std::uint64_t(size) > data_.max_size())
            throw std::bad_alloc();
        data_.resize(size_t(size));
    } catch (const std::exception&) {
        throw EOutOfMemory(L"Out of memory while expanding memory stream");
    }
    // Keeps the position within the content after a shrink.
    if (position_ > size)
        position_ = size;
}

void TMemoryStream::Clear()
{
    // Swapping with an empty vector releases the storage, which clear() alone would keep.
    std::vector<Byte>().swap(data_);
    position_ = 0;
}

// The Read and Write of a stream take at most 2 GiB at a time.
constexpr std::int64_t largestTransfer = 1 << 30;

void TMemoryStream::LoadFromStream(TStream* stream)
{
    // The whole source is loaded from its start, whatever its current position.
    stream->SetPosition(0);
    const std::int64_t size = stream->Size();
    // Sized first so the reads go straight into the vector; SetSize also clamps this stream's
    // position to the new size.
    SetSize(size);
    // Each ReadBuffer moves at most largestTransfer bytes, so its count fits in an int.
    for (std::int64_t done = 0; done < size; done += largestTransfer)
        stream->ReadBuffer(data_.data() + done, int(std::min(size - done, largestTransfer)));
}

void TMemoryStream::LoadFromFile(const UnicodeString& fileName)
{
    // The file stream closes when the block ends, also when LoadFromStream throws.
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TMemoryStream::SaveToStream(TStream* stream)
{
    // The content's size bounds the write, not the position.
    const std::int64_t size = Size();
    for (std::int64_t done = 0; done < size; done += largestTransfer)
        stream->WriteBuffer(data_.data() + done, int(std::min(size - done, largestTransfer)));
}

void TMemoryStream::SaveToFile(const UnicodeString& fileName)
{
    // fmCreate empties an existing file before the content is written.
    TFileStream file(fileName, fmCreate);
    SaveToStream(&file);
}

// ---- TStringStream

TStringStream::TStringStream() : TStringStream(UnicodeString(), TEncoding::Default, false) {}

TStringStream::TStringStream(const UnicodeString& text) : TStringStream(text, TEncoding::Default, false) {}

TStringStream::TStringStream(const UnicodeString& text, TEncoding* encoding, bool ownsEncoding)
    : encoding_(encoding), ownsEncoding_(ownsEncoding)
{
    // Written through WriteBuffer, so the position ends after the bytes and is reset to 0 for
    // reading; empty text writes nothing.
    const TBytes bytes = encoding_->GetBytes(text);
    WriteBuffer(bytes.data(), int(bytes.size()));
    SetPosition(0);
}

// The bytes are taken as they are, with the default encoding, which the stream never frees.
TStringStream::TStringStream(const TBytes& bytes) : encoding_(TEncoding::Default), ownsEncoding_(false)
{
    WriteBuffer(bytes.data(), int(bytes.size()));
    SetPosition(0);
}

TStringStream::~TStringStream()
{
    // Standard encodings are process-wide and are not deleted even when owned.
    if (ownsEncoding_ && !TEncoding::IsStandardEncoding(encoding_))
        delete encoding_;
}

// Decodes every byte, whatever the position.
UnicodeString TStringStream::DataString() const { return encoding_->GetString(Bytes()); }

UnicodeString TStringStream::ReadString(int count)
{
    const std::int64_t position = Position();
    // A position outside the content answers an empty string and leaves the position unchanged.
    if (position < 0 || count <= 0 || position >= Size())
        return {};
    // count counts bytes, not characters. Example: size 10, position 8, count 5 gives n = 2.
    const int n = int(std::min<std::int64_t>(count, Size() - position));
    const UnicodeString text = encoding_->GetString(Bytes(), int(position), n);
    // The position moves by the bytes decoded, not by the text's length.
    Seek(n, soCurrent);
    return text;
}

void TStringStream::WriteString(const UnicodeString& text)
{
    const TBytes bytes = encoding_->GetBytes(text);
    // Through TMemoryStream::Write: bytes at the position are overwritten, and the stream grows
    // when they pass the end.
    WriteBuffer(bytes.data(), int(bytes.size()));
}

// ---- TResourceStream ----------------------------------------------------------------------------

TResourceStream::TResourceStream(HINSTANCE instance, const UnicodeString& resName, const wchar_t* resType)
{
    // Each step runs only if the one before succeeded; any failure leaves data null and throws.
    HRSRC info = FindResourceW(instance, resName.c_str(), resType);
    HGLOBAL loaded = info ? LoadResource(instance, info) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        throw EResNotFound(L"Resource " + resName + L" not found");
    // The pointer refers to the module's resource memory, which stays valid while the module is
    // loaded.
    data_ = static_cast<const Byte*>(data);
    size_ = std::int64_t(SizeofResource(instance, info));
}

int TResourceStream::Read(void* buffer, int count)
{
    // Nothing is read before the start or at or past the end.
    if (count <= 0 || position_ < 0 || position_ >= size_)
        return 0;
    const std::int64_t n = std::min<std::int64_t>(count, size_ - position_);
    std::memcpy(buffer, data_ + position_, size_t(n));
    position_ += n;
    return int(n);
}

int TResourceStream::Write(const void*, int)
{
    // Always throws, so WriteBuffer and CopyFrom into this stream fail with EStreamError.
    throw EStreamError(L"Can't write to a read-only resource stream");
}

void TResourceStream::SetSize(std::int64_t)
{
    // The size is fixed by the resource.
    throw EStreamError(L"Can't write to a read-only resource stream");
}

std::int64_t TResourceStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    // As in TMemoryStream, the position is stored unchecked; Read answers 0 outside the resource.
    switch (origin) {
    case soBeginning: position_ = offset; break;
    case soCurrent: position_ += offset; break;
    case soEnd: position_ = size_ + offset; break;
    }
    return position_;
}

} // namespace vcl
