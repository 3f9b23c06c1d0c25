/*
 * Checks file, memory and string streams against the VCL's error classes and messages. The cases
 * cover share-mode conflicts between two opens of one file, short reads and writes, CopyFrom,
 * seeking and sizing memory and file streams, and text in a chosen encoding. Files live in a
 * ScratchFolder, whose file gives a path and whose static write and read set up and inspect
 * contents.
 */
#include "vcl/Classes.h"
#include "classes_test_files.h"
#include "vcl_test_print.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>

using namespace vcl;

TEST_CASE("a second open that the first open's share mode forbids raises EFileStreamError")
{
    ScratchFolder folder;
    const UnicodeString path = folder.file(L"shared.bin");
    ScratchFolder::write(path.str(), "data");

    struct Case {
        Word first;
        Word second;
        bool allowed;
    };
    const Case cases[] = {
        {fmOpenRead | fmShareDenyNone, fmOpenReadWrite | fmShareDenyNone, true},
        {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
        {fmOpenRead | fmShareDenyWrite, fmOpenWrite | fmShareDenyNone, false},
        {fmOpenRead | fmShareDenyRead, fmOpenWrite | fmShareDenyNone, true},
        {fmOpenRead | fmShareDenyRead, fmOpenRead | fmShareDenyNone, false},
        {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
        {fmOpenRead | fmShareCompat, fmOpenRead | fmShareDenyNone, false},
        // The second open may not deny what the first one already does.
        {fmOpenWrite | fmShareDenyNone, fmOpenRead | fmShareDenyWrite, false},
        {fmCreate, fmOpenRead | fmShareDenyNone, false},
        {fmCreate | fmShareDenyWrite, fmOpenRead | fmShareDenyNone, true},
        {fmOpenRead | fmShareDenyNone, fmCreate, false},
        {fmOpenRead | fmShareDenyNone, fmCreate | fmShareDenyNone, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.first);
        CAPTURE(c.second);
        // The first stream stays open for the whole iteration, so the second open meets its share
        // mode.
        TFileStream first(path, c.first);
        if (c.allowed) {
            // The temporary opens and closes at once.
            CHECK_NOTHROW(TFileStream(path, c.second));
            continue;
        }
        try {
            TFileStream second(path, c.second);
            FAIL("the second open was allowed");
        } catch (const EFileStreamError& e) {
            // All of fmCreate's bits must be present to count as a create.
            const bool create = (c.second & fmCreate) == fmCreate;
            CHECK((create ? dynamic_cast<const EFCreateError*>(&e) != nullptr : dynamic_cast<const EFOpenError*>(&e) != nullptr));
            // The message starts with this fixed text and the path, followed by more text.
            const UnicodeString start = UnicodeString(create ? L"Cannot create file \"" : L"Cannot open file \"") + path + L"\". ";
            CHECK(e.Message.SubString(1, start.Length()) == start);
            CHECK(e.Message.Length() > start.Length());
        }
    }

    try {
        TFileStream missing(folder.file(L"missing.bin"), fmOpenRead);
        FAIL("a missing file was opened");
    } catch (const EFOpenError& e) {
        CHECK(e.Message.Pos(L"Cannot open file \"" + folder.file(L"missing.bin") + L"\". ") == 1);
    }
    // fmExclusive with fmCreate refuses a file that already exists.
    CHECK_THROWS_AS(TFileStream(path, fmCreate | fmExclusive), EFCreateError);
}

TEST_CASE("short transfers raise EReadError and EWriteError; CopyFrom copies exactly")
{
    ScratchFolder folder;
    const UnicodeString path = folder.file(L"five.bin");
    ScratchFolder::write(path.str(), "12345");

    char buffer[16] = {};
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    CHECK(file.Size() == 5);
    file.SetPosition(2);
    // Read returns what is available: three bytes from position 2 of five.
    CHECK(file.Read(buffer, 10) == 3);
    CHECK(std::string(buffer, 3) == "345");
    file.SetPosition(1);
    try {
        // ReadBuffer needs the full count, but only four bytes remain from position 1.
        file.ReadBuffer(buffer, 5);
        FAIL("short read accepted");
    } catch (const EReadError& e) {
        CHECK(e.Message == L"Stream read error");
    }
    try {
        file.WriteBuffer("x", 1);
        FAIL("write to a read-only file accepted");
    } catch (const EWriteError& e) {
        CHECK(e.Message == L"Stream write error");
    }

    TMemoryStream memory;
    memory.WriteBuffer("ab", 2);
    // After writing, the position is at the end, so there is nothing to read.
    CHECK_THROWS_AS(memory.ReadBuffer(buffer, 1), EReadError);

    // Count 0 copies the whole source from its start, wherever its position was.
    file.SetPosition(4);
    // The copy lands at memory's position 2, after ab.
    CHECK(memory.CopyFrom(&file, 0) == 5);
    CHECK(std::string(memory.Bytes().begin(), memory.Bytes().end()) == "ab12345");
    file.SetPosition(3);
    // From position 3 only two bytes remain, short of the three asked for.
    CHECK_THROWS_AS(memory.CopyFrom(&file, 3), EReadError);
}

TEST_CASE("memory streams: positions past the end, size changes and files")
{
    TMemoryStream memory;
    // Seeking past the end is allowed; reading there gives nothing, and writing fills the gap with
    // zero bytes.
    CHECK(memory.Seek(3, soBeginning) == 3);
    char none[1];
    CHECK(memory.Read(none, 1) == 0);
    memory.WriteBuffer("z", 1);
    CHECK(std::string(memory.Bytes().begin(), memory.Bytes().end()) == std::string("\0\0\0z", 4));
    CHECK(memory.Seek(-1, soEnd) == 3);
    memory.SetSize(2);
    // Shrinking below the position pulls the position back to the new size.
    CHECK(memory.Position() == 2);
    CHECK(memory.Size() == 2);

    ScratchFolder folder;
    const UnicodeString path = folder.file(L"memory.bin");
    memory.Clear();
    memory.WriteBuffer("\x00\xFF\r\n", 4);
    memory.SaveToFile(path);
    // Bytes are saved unchanged, carriage return and line feed included.
    CHECK(ScratchFolder::read(path.str()) == std::string("\x00\xFF\r\n", 4));

    TMemoryStream loaded;
    loaded.LoadFromFile(path);
    CHECK(loaded.Bytes() == memory.Bytes());
    CHECK_THROWS_AS(loaded.LoadFromFile(folder.file(L"missing.bin")), EFOpenError);

    // A file stream grows and shrinks with its size.
    {
        // The enclosing block closes the file before it is read back.
        TFileStream file(path, fmOpenReadWrite);
        file.SetSize(10);
        CHECK(file.Size() == 10);
        file.SetSize(1);
    }
    CHECK(ScratchFolder::read(path.str()) == std::string("\x00", 1));
}

TEST_CASE("string streams hold text in their encoding")
{
    const UnicodeString text = L"Za\x017C\x00F3\x0142\x0107";
    TStringStream utf8(text, TEncoding::UTF8, false);
    // UTF-8 takes ten bytes: one for each ASCII letter and two for each of the four others.
    CHECK(utf8.Size() == 10);
    CHECK(utf8.DataString() == text);
    // ReadString counts bytes, not characters, so four bytes are the first three characters.
    CHECK(utf8.ReadString(4) == L"Za\x017C");
    CHECK(utf8.Position() == 4);
    CHECK(utf8.ReadString(100) == L"\x00F3\x0142\x0107");
    // At the end there is nothing left, so an empty string comes back.
    CHECK(utf8.ReadString(1).IsEmpty());
    // Writing at the end appends to the data.
    utf8.WriteString(L"!");
    CHECK(utf8.DataString() == text + L"!");

    // An owned encoding goes with the stream; a process-wide one is never freed.
    auto owned = std::make_unique<TStringStream>(L"x", TEncoding::GetEncoding(1250), true);
    CHECK(owned->Bytes() == TBytes{'x'});
    owned.reset();
    TStringStream standard(L"x", TEncoding::UTF8, true);

    TStringStream empty;
    CHECK(empty.Encoding() == TEncoding::Default);
    empty.WriteString(L"abc");
    CHECK(empty.DataString() == L"abc");
}
