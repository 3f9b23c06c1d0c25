// Byte streams: TStream and its handle, file, memory and string kinds.
#pragma once

#include "vcl/SysUtils.h"
#include "vcl/System.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace vcl {

class TComponent;

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// Open modes of TFileStream: one access mode, or-ed with one share mode (what other opens of
// the file may do while this one is open). fmCreate creates the file, or empties an existing one,
// for reading and writing; with fmExclusive it refuses an existing file. fmShareCompat shares
// nothing, like fmShareExclusive.
constexpr Word fmCreate = 0xFF00;
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmExclusive = 0x0004;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

class TStream : public TObject {
public:
    // Up to count bytes from the position on; answers how many were transferred (0 at the end
    // or on a failure).
    virtual int Read(void* buffer, int count) = 0;
    virtual int Write(const void* buffer, int count) = 0;
    // Moves the position and answers the new one (-1 when the stream cannot move there).
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

    // Exactly count bytes, or EReadError "Stream read error" / EWriteError "Stream write error".
    void ReadBuffer(void* buffer, int count);
    void WriteBuffer(const void* buffer, int count);

    std::int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(std::int64_t position) { Seek(position, soBeginning); }
    virtual std::int64_t Size();
    virtual void SetSize(std::int64_t size);

    // Copies count bytes from source's position on; count 0 (or less) copies the whole source
    // from its start. Answers the number copied; EReadError when source runs out first.
    std::int64_t CopyFrom(TStream* source, std::int64_t count);

    // The component in the binary component format from the position on (TWriter's
    // WriteDescendent), and read back into instance (TReader's ReadRootComponent): ClassesStreaming.
    void WriteComponent(TComponent* instance);
    TComponent* ReadComponent(TComponent* instance);
};

// A stream over a Windows file handle, which it does not own.
class THandleStream : public TStream {
public:
    explicit THandleStream(HANDLE handle) : handle_(handle) {}

    HANDLE Handle() const { return handle_; }
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    // Cuts or extends the file at size; EOSError when the system refuses.
    void SetSize(std::int64_t size) override;

protected:
    HANDLE handle_;
};

// A file opened with CreateFileW in one of the fm* modes above; closed when the stream goes.
// A file that cannot be opened raises EFOpenError 'Cannot open file "<full path>". <system
// message>' (EFCreateError 'Cannot create file ...' for fmCreate); both are EFileStreamErrors,
// as is a second open that the first open's share mode forbids.
class TFileStream : public THandleStream {
public:
    TFileStream(const UnicodeString& fileName, Word mode);
    // rights: the permissions of a created file, accepted and unused on Windows as in the VCL.
    TFileStream(const UnicodeString& fileName, Word mode, unsigned rights);
    ~TFileStream() override;

    const UnicodeString& FileName() const { return fileName_; }

private:
    UnicodeString fileName_;
};

// A stream in memory. The position may be set past the end: reading there gives nothing,
// writing there fills the gap with zero bytes.
class TMemoryStream : public TStream {
public:
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return std::int64_t(data_.size()); }
    // New bytes are zero; a position past the new end moves to the end.
    void SetSize(std::int64_t size) override;

    void* Memory() { return data_.data(); }
    const std::vector<Byte>& Bytes() const { return data_; }
    void Clear();
    // Replaces the content by the whole of stream (read from its start) or of the file (opened
    // with fmOpenRead | fmShareDenyWrite).
    void LoadFromStream(TStream* stream);
    void LoadFromFile(const UnicodeString& fileName);
    // Writes the whole content, whatever the position; the file is created (fmCreate).
    void SaveToStream(TStream* stream);
    void SaveToFile(const UnicodeString& fileName);

private:
    std::vector<Byte> data_;
    std::int64_t position_ = 0;
};

// A module's resource as a read-only stream over the module's own memory (nothing is copied).
// A resource the module lacks raises EResNotFound "Resource <name> not found"; writing raises
// EStreamError.
class TResourceStream : public TStream {
public:
    TResourceStream(HINSTANCE instance, const UnicodeString& resName, const wchar_t* resType);

    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return size_; }
    void SetSize(std::int64_t size) override;
    const void* Memory() const { return data_; }

private:
    const Byte* data_ = nullptr;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
};

// A memory stream of text in an encoding (TEncoding::Default when none is given).
class TStringStream : public TMemoryStream {
public:
    TStringStream();
    explicit TStringStream(const UnicodeString& text);
    // An encoding owned by the stream is freed with it (a process-wide one never is).
    TStringStream(const UnicodeString& text, TEncoding* encoding, bool ownsEncoding = true);
    explicit TStringStream(const TBytes& bytes);
    ~TStringStream() override;

    TEncoding* Encoding() const { return encoding_; }
    // The whole content as text.
    UnicodeString DataString() const;
    // Up to count bytes from the position on, as text; the position moves past them.
    UnicodeString ReadString(int count);
    // The text's bytes, written at the position.
    void WriteString(const UnicodeString& text);

private:
    TEncoding* encoding_;
    bool ownsEncoding_;
};

} // namespace vcl
