// Buffered files: the table of open files, read-ahead and write collection.
#include "framework/zephra-file.h"

#include <cstdarg>
#include <cstring>
#include <new>

#include "framework/platform-os.h"
#include "framework/zep-md5.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"

// Keeps open files in one packed table and serves reads and writes through a buffer per file,
// where one is wanted. Calls that use an entry take the lock, find the entry by its handle and
// hand it to helpers that expect the lock to be held. Position is where the caller stands,
// StreamPosition where the stream stands: a read-ahead puts the stream ahead of the caller,
// collected writes leave it behind until EmptyBuffer runs. Closing flushes the buffer and reports
// short writes, so written data is complete only after a successful FileClose.
ZepFileObject* ZephraFile::FileList = nullptr;
u32 ZephraFile::FileListSize = 0;
// Live entries fill the places 0 to FileListUsed - 1 without gaps; Find and AddEntry rely on this.
u32 ZephraFile::FileListUsed = 0;
s32 ZephraFile::DefaultFileBuffer = 1024;
u16 ZephraFile::fopen_count = 0;
char ZephraFile::ContentPath[256] = "";
char ZephraFile::StoragePath[256] = "";

namespace {

constexpr u32 FirstTableSize = 1000;
constexpr u8 FreeMode = 16;
constexpr s32 CopyPiece = 32000;
constexpr s32 DigestPiece = 102400;
constexpr s32 SharedTextSize = 10000;

// Formatting space for FileWriteString, shared by all its callers and so used only under the lock.
char SharedText[SharedTextSize];

void ClearEntry(ZepFileObject& e) {
    e = {};
    e.BufferIndex = -1;
    e.Mode = FreeMode;
}

bool CreateTable(u32 n) {
    // The first caller fixes the size: SetMaxFiles has an effect only before the first open, which
    // otherwise makes a table of 1000. With n = 0 one entry is allocated but FileListSize is 0, so
    // opening fails.
    if (ZephraFile::FileList) return true;
    ZephraFile::FileList = new (std::nothrow) ZepFileObject[n ? n : 1]();
    if (!ZephraFile::FileList) return false;
    for (u32 i = 0; i < n; ++i) ClearEntry(ZephraFile::FileList[i]);
    ZephraFile::FileListSize = n;
    return true;
}

ZepFileObject* Find(int* handle) {
    if (!handle) return nullptr;
    for (u32 i = 0; i < ZephraFile::FileListUsed; ++i)
        if ((int*)ZephraFile::FileList[i].Handle == handle) return &ZephraFile::FileList[i];
    return nullptr;
}

// Copies path into a 256-byte buffer and applies the path changes; false when it does not fit.
bool PreparePath(const char* path, char* out, u8 mode) {
    if (!path || strnlen(path, 256) > 255) return false;
    std::strcpy(out, path);
    return ZephraFile::ModifyPath(out, mode);
}

// The stream operations a file being written needs, for a file of the platform or one
// in memory (which is never read); a memory file's handle is only its name in the
// table and never reaches the platform.
s32 StreamWrite(ZepFileObject& e, const void* src, s32 len) {
    if (!e.Memory) return (s32)ZephraOS::OS->SystemFileWrite(e.Handle, src, (u32)len);
    std::vector<u8>& bytes = *e.Memory;
    const u8* from = (const u8*)src;
    const size_t at = (size_t)e.StreamPosition;
    if (at == bytes.size()) {
        bytes.insert(bytes.end(), from, from + len);
    } else {
        // An overwrite that runs past the end grows the vector first: 8 bytes at position 6 of 10
        // make it 14 long.
        if (at + (size_t)len > bytes.size()) bytes.resize(at + (size_t)len);
        std::memcpy(bytes.data() + at, from, (size_t)len);
    }
    return len;
}

void StreamSeek(ZepFileObject& e, s32 pos) {
    if (!e.Memory) ZephraOS::OS->SystemFileSeek(e.Handle, pos);
}

bool StreamClose(ZepFileObject& e) { return e.Memory || ZephraOS::OS->SystemFileClose(e.Handle); }

// A platform write that records a short write in the entry.
s32 PlatformWrite(ZepFileObject& e, const void* src, s32 len) {
    s32 taken = StreamWrite(e, src, len);
    if (taken != len) e.Error = 1;
    // Advances by what was taken, not by len, so that StreamPosition still matches the stream
    // after a short write.
    e.StreamPosition += taken;
    return taken;
}

// The file ends at least where the caller has written to.
void Wrote(ZepFileObject& e) {
    if ((u32)e.Position > e.End) e.End = (u32)e.Position;
}

// Writes out the bytes a mode-1 file collected; a read-ahead is simply dropped.
void EmptyBuffer(ZepFileObject& e) {
    // In write mode BufferIndex counts the waiting bytes; otherwise it is the next unread byte of
    // the read-ahead, and -1 means none. Dropping a read-ahead can leave StreamPosition ahead of
    // Position, which the next read or write must mend with a seek.
    if (e.Mode == ZEPFILE_WRITE && e.BufferIndex > 0) PlatformWrite(e, e.Buffer, e.BufferIndex);
    e.BufferIndex = -1;
}

// Uses up the read-ahead, seeks if caller and stream differ, then asks the platform. With a
// 1024-byte buffer and a 3000-byte file, reading 10 bytes fetches 1024 and sets BufferIndex to 10.
// Reading 1020 more copies the 1014 unread bytes, fetches another 1024 and takes 6 of them:
// Position is 1030, StreamPosition 2048, BufferIndex 6.
s32 ReadEntry(ZepFileObject& e, u8* dst, s32 len, u8 flags) {
    s32 delivered = 0;
    if (e.BufferIndex >= 0) {
        // The read-ahead holds what the stream is ahead of the caller.
        s32 unread = e.StreamPosition - e.Position;
        s32 n = len < unread ? len : unread;
        if (n > 0) std::memcpy(dst, e.Buffer + e.BufferIndex, (size_t)n);
        e.Position += n;
        delivered = n;
        if (n == len) {
            e.BufferIndex += n;
            return len;
        }
        e.BufferIndex = -1;
    }
    s32 remaining = len - delivered;
    if (e.Position != e.StreamPosition) {
        ZephraOS::OS->SystemFileSeek(e.Handle, e.Position);
        e.StreamPosition = e.Position;
    }
    s32 left = (s32)e.Size - e.Position;
    if (left <= 0) return delivered;
    // Flag 1 and requests of at least a buffer's size go straight to dst, which saves a copy;
    // bytes already read ahead were used above in either case.
    if (e.Buffer && e.BufferSize > 0 && !(flags & 1) && remaining < e.BufferSize) {
        s32 fill = e.BufferSize < left ? e.BufferSize : left;
        s32 got = (s32)ZephraOS::OS->SystemFileRead(e.Handle, e.Buffer, (u32)fill);
        e.StreamPosition += got;
        s32 n = remaining < got ? remaining : got;
        if (n > 0) std::memcpy(dst + delivered, e.Buffer, (size_t)n);
        e.Position += n;
        e.BufferIndex = got > n ? n : -1;
        return delivered + n;
    }
    s32 want = remaining < left ? remaining : left;
    s32 got = (s32)ZephraOS::OS->SystemFileRead(e.Handle, dst + delivered, (u32)want);
    e.StreamPosition += got;
    e.Position += got;
    return delivered + got;
}

s32 WriteEntry(ZepFileObject& e, const u8* src, s32 len) {
    if (e.Mode == ZEPFILE_WRITE && e.Buffer && e.BufferSize > 0) {
        s32 waiting = e.BufferIndex > 0 ? e.BufferIndex : 0;
        // An empty buffer may be filled completely, but added bytes must leave it short of full.
        // With 1000 of 1024 bytes waiting, 23 more are collected, while 24 more send out the 1000
        // and then go out directly. The s64 sum keeps a large len from overflowing.
        if ((waiting == 0 && len <= e.BufferSize) || waiting + (s64)len < e.BufferSize) {
            std::memcpy(e.Buffer + waiting, src, (size_t)len);
            e.BufferIndex = waiting + len;
            e.Position += len;
            Wrote(e);
            return len;
        }
        EmptyBuffer(e);
        s32 taken = PlatformWrite(e, src, len);
        e.Position += taken;
        Wrote(e);
        return taken;
    }
    // Writes go where the caller stands, not where the read-ahead left the stream;
    // an appending file's writes land at its end, as the platform puts them.
    EmptyBuffer(e);
    if (!(e.Mode & ZEPFILE_READWRITE) && (e.Mode & ZEPFILE_APPEND)) e.Position = (s32)e.End;
    if (e.StreamPosition != e.Position) {
        StreamSeek(e, e.Position);
        e.StreamPosition = e.Position;
    }
    s32 taken = PlatformWrite(e, src, len);
    e.Position += taken;
    Wrote(e);
    return taken;
}

// Closes the entry at index; the last live entry fills its place.
bool CloseEntry(u32 index) {
    ZepFileObject& e = ZephraFile::FileList[index];
    if (e.Mode != ZEPFILE_UNBUFFERED) --ZephraFile::fopen_count;
    // The flush must come before the close, and Error is read after both, because the flush itself
    // may record a short write.
    EmptyBuffer(e);
    bool closed = StreamClose(e);
    bool ok = closed && !e.Error;
    ZephraMemory::FreeMemory(e.Buffer);
    ZepFileObject& last = ZephraFile::FileList[--ZephraFile::FileListUsed];
    // For the last entry this is a copy onto itself, which ClearEntry then empties. Otherwise a
    // live entry changes its place, so pointers to entries do not survive a close, while handles
    // do.
    e = last;
    ClearEntry(last);
    return ok;
}

void UnreadByte(ZepFileObject& e) {
    --e.Position;
    if (e.BufferIndex > 0)
        --e.BufferIndex;
    else
        e.BufferIndex = -1;  // the next read seeks back to the byte
}

// One byte, or -1 at the end of the file.
s32 NextByte(ZepFileObject& e) {
    u8 c = 0;
    return ReadEntry(e, &c, 1, 0) == 1 ? c : -1;
}

}  // namespace

void ZephraFile::ResetState() {
    ContentPath[0] = 0;
    StoragePath[0] = 0;
}

namespace {

// A live entry for an open stream; the lock is held.
ZepFileObject& AddEntry(FILE* stream, u32 size, const char* name, u8 mode) {
    ZepFileObject& e = ZephraFile::FileList[ZephraFile::FileListUsed++];
    ClearEntry(e);
    e.Handle = stream;
    e.Size = e.End = size;
    std::strcpy(e.Path, name);
    e.Mode = mode;
    if (mode != ZEPFILE_UNBUFFERED) {
        if (ZephraFile::DefaultFileBuffer > 0) {
            e.Buffer = (u8*)ZephraMemory::AllocMemory((u32)ZephraFile::DefaultFileBuffer, ZEPMEM_PERSISTENT);
            // Without memory for a buffer the file still opens; ReadEntry and WriteEntry test
            // Buffer and pass the bytes straight on.
            if (e.Buffer) e.BufferSize = ZephraFile::DefaultFileBuffer;
        }
        ++ZephraFile::fopen_count;
    }
    return e;
}

}  // namespace

int* ZephraFile::FileOpen(const char* path, u8 mode) {
    char name[256];
    if (!PreparePath(path, name, mode)) return nullptr;
    ZephraOS::ScopedLock lock;
    // A free place is required before the platform opens anything, so no stream is left open
    // without an entry.
    if (!CreateTable(FirstTableSize) || FileListUsed >= FileListSize) return nullptr;
    FILE* stream = ZephraOS::OS->SystemFileOpen(name, mode);
    if (!stream) return nullptr;
    u32 size = ZephraOS::OS->SystemFileSize(stream);
    // Positions are 32-bit signed: a larger file cannot be addressed.
    if (size > 0x7FFFFFFFu) {
        ZephraOS::OS->SystemFileClose(stream);
        return nullptr;
    }
    AddEntry(stream, size, name, mode);
    return (int*)stream;
}

// The vector must stay at its address until FileClose, and since writes are collected, its
// contents are complete only then.
int* ZephraFile::MemoryOpen(std::vector<u8>& bytes) {
    ZephraOS::ScopedLock lock;
    if (!CreateTable(FirstTableSize) || FileListUsed >= FileListSize) return nullptr;
    // The vector's address names the file in the table.
    FILE* name = (FILE*)&bytes;
    if (Find((int*)name)) return nullptr;
    bytes.clear();
    AddEntry(name, 0, "", ZEPFILE_WRITE).Memory = &bytes;
    return (int*)name;
}

// False means an unknown handle, a failed close or a short write since the opening.
bool ZephraFile::FileClose(int* handle) {
    ZephraOS::ScopedLock lock;
    ZepFileObject* e = Find(handle);
    if (!e) return false;
    return CloseEntry((u32)(e - FileList));
}

s32 ZephraFile::FileRead(int* handle, void* dst, s32 len, u8 flags) {
    if (!dst || len <= 0) return 0;
    ZephraOS::ScopedLock lock;
    ZepFileObject* e = Find(handle);
    // A mode-1 buffer holds bytes waiting to be written, not bytes read ahead.
    if (!e || e->Mode == ZEPFILE_WRITE) return 0;
    return ReadEntry(*e, (u8*)dst, len, flags);
}

s32 ZephraFile::FileWrite(int* handle, const void* src, s32 len) {
    if (!src || len <= 0) return 0;
    ZephraOS::ScopedLock lock;
    ZepFileObject* e = Find(handle);
    if (!e || e->Mode == ZEPFILE_READ) return 0;
    return WriteEntry(*e, (const u8*)src, len);
}

// Flushes or drops the buffer, then sets both positions to the same place. With End at 100, offset
// -20 from the end gives 80, and +5 is cut back to 100.
void ZephraFile::FileSeek(int* handle, s32 offset, u8 whence) {
    ZephraOS::ScopedLock lock;
    ZepFileObject* e = Find(handle);
    if (!e || whence > 2) return;
    EmptyBuffer(*e);
    s64 base = whence == 0 ? 0 : whence == 1 ? e->Position : (s64)e->End;
    s64 pos = base + offset;
    // Outside the file no read could be served, a write would leave a gap, and the
    // position arithmetic would break.
    if (pos < 0) pos = 0;
    if (pos > (s64)e->End) pos = e->End;
    StreamSeek(*e, (s32)pos);
    e->Position = e->StreamPosition = (s32)pos;
}

void ZephraFile::FileRewind(int* handle) {
    ZephraOS::ScopedLock lock;
    ZepFileObject* e = Find(handle);
    if (!e) return;
    EmptyBuffer(*e);
    if (!e->Memory) ZephraOS::OS->SystemFileRewind(e->Handle);
    e->Position = e->StreamPosition = 0;
}

s32 ZephraFile::FilePoss(int* handle) {
    ZephraOS::ScopedLock lock;
    ZepFileObject* e = Find(handle);
    return e ? e->Position : -1;
}

s32 ZephraFile::FileSize(int* handle) {
    ZephraOS::ScopedLock lock;
    ZepFileObject* e = Find(handle);
    return e ? (s32)e->Size : 0;
}

bool ZephraFile::FileEOF(int* handle) {
    ZephraOS::ScopedLock lock;
    ZepFileObject* e = Find(handle);
    // An unknown handle counts as the end, so a loop that reads until FileEOF stops.
    return !e || e->Position >= (s32)e->Size;
}

bool ZephraFile::FileError(int* handle) {
    ZephraOS::ScopedLock lock;
    ZepFileObject* e = Find(handle);
    return !e || e->Error;
}

// The pointer is good only until the next close, which may move another entry into its place.
ZepFileObject* ZephraFile::ValidFile(int* handle) {
    ZephraOS::ScopedLock lock;
    return Find(handle);
}

bool ZephraFile::FileExists(const char* path, u8 mode) {
    char name[256];
    if (!PreparePath(path, name, mode)) return false;
    FILE* stream = ZephraOS::OS->SystemFileOpen(name, ZEPFILE_READ);
    if (!stream) return false;
    ZephraOS::OS->SystemFileClose(stream);
    return true;
}

u8 ZephraFile::FileReadByte(int* handle) {
    u8 c = 0;
    FileRead(handle, &c, 1, 0);
    return c;
}

s32 ZephraFile::FileWriteByte(int* handle, u8 value) { return FileWrite(handle, &value, 1); }

u32 ZephraFile::FileReadLong(int* handle) { return ZephraEndian::FileReadLongMSB(handle); }

u16 ZephraFile::FileReadWord(int* handle) { return ZephraEndian::FileReadWordMSB(handle); }

s32 ZephraFile::FileWriteLong(int* handle, u32 value) { return ZephraEndian::FileWriteLongMSB(handle, value); }

s32 ZephraFile::FileWriteWord(int* handle, u16 value) { return ZephraEndian::FileWriteWordMSB(handle, value); }

// Returns true even for an empty text. With max 4, the bytes a b c 0 give abc and the 0 is
// consumed too, so the next call starts at the next string.
bool ZephraFile::FileReadString(int* handle, char* buf, s32 max) {
    if (!buf || max <= 0) return false;
    buf[0] = 0;
    ZephraOS::ScopedLock lock;
    ZepFileObject* e = Find(handle);
    if (!e || e->Mode == ZEPFILE_WRITE) return false;
    s32 n = 0;
    for (;;) {
        s32 c = NextByte(*e);
        // A full buffer drops the byte after the text: in the game's files that is the terminator.
        if (c <= 0 || n == max - 1) break;
        buf[n++] = (char)c;
    }
    buf[n] = 0;
    return true;
}

// Room is tested before a byte is read, so a line longer than max - 1 continues in the next call.
// A blank line gives false just as the end of the file does; FileEOF tells them apart.
bool ZephraFile::FileReadLine(int* handle, char* buf, s32 max) {
    if (!buf || max <= 0) return false;
    buf[0] = 0;
    ZephraOS::ScopedLock lock;
    ZepFileObject* e = Find(handle);
    if (!e || e->Mode == ZEPFILE_WRITE) return false;
    s32 n = 0;
    while (e->Position < (s32)e->Size && n < max - 1) {
        s32 c = NextByte(*e);
        if (c < 0) break;
        if (c == 13 || c == 10) {
            // A second CR or LF belongs to the same line end.
            s32 next = NextByte(*e);
            if (next >= 0 && next != 13 && next != 10) UnreadByte(*e);
            break;
        }
        buf[n++] = (char)c;
    }
    buf[n] = 0;
    return n > 0;
}

s32 ZephraFile::FileWriteString(int* handle, const char* format, ...) {
    if (!format) return 0;
    ZephraOS::ScopedLock lock;
    ZepFileObject* e = Find(handle);
    if (!e || e->Mode == ZEPFILE_READ) return 0;
    va_list args;
    va_start(args, format);
    int len = std::vsnprintf(SharedText, sizeof SharedText, format, args);
    va_end(args);
    if (len <= 0) return 0;
    // Longer text is cut to the shared buffer.
    if (len >= SharedTextSize) len = SharedTextSize - 1;
    return WriteEntry(*e, (const u8*)SharedText, len);
}

bool ZephraFile::FileCopy(const char* src, const char* dst) {
    u8* piece = (u8*)ZephraMemory::AllocMemory(CopyPiece, 0);
    int* in = piece ? FileOpen(src, ZEPFILE_READ) : nullptr;
    int* out = in ? FileOpen(dst, ZEPFILE_WRITE) : nullptr;
    bool ok = out != nullptr;
    while (ok) {
        s32 n = FileRead(in, piece, CopyPiece, 1);
        if (n > 0 && FileWrite(out, piece, n) != n) ok = false;
        // A short piece means the end: 70000 bytes come as 32000, 32000 and 6000, and exactly
        // 64000 end with a piece of 0.
        if (n < CopyPiece) break;
        ZephraOS::RelaxThread(0, "FileCopy");
    }
    // A small last piece may still wait in the buffer, so the copy succeeds only if closing does.
    if (out && !FileClose(out)) ok = false;
    if (in) FileClose(in);
    ZephraMemory::FreeMemory(piece);
    return ok;
}

// Only feeds the file's bytes to digest; no comparison takes place here. On false the digest was
// left untouched.
bool ZephraFile::FileValidate(const char* path, ZepMD5& digest) {
    int* file = FileOpen(path, ZEPFILE_READ);
    if (!file) return false;
    u8* piece = (u8*)ZephraMemory::AllocMemory(DigestPiece, 0);
    if (piece) {
        s32 n;
        while ((n = FileRead(file, piece, DigestPiece, 1)) > 0) digest.Update(piece, (u32)n);
    }
    FileClose(file);
    ZephraMemory::FreeMemory(piece);
    return piece != nullptr;
}

bool ZephraFile::FileDelete(const char* path) {
    char name[256];
    if (!FileExists(path, 0) || !PreparePath(path, name, 0)) return false;
    return ZephraOS::OS->SystemFileDelete(name);
}

bool ZephraFile::FileRename(const char* from, const char* to) {
    char source[256], target[256];
    // Both paths are prepared before the platform is called, so an unusable target changes
    // nothing.
    if (!PreparePath(from, source, 0) || !PreparePath(to, target, 0)) return false;
    return ZephraOS::OS->SystemFileRename(source, target);
}

bool ZephraFile::MakeDir(const char* path) { return path && ZephraOS::OS->MakeDir(path); }

bool ZephraFile::ChangeDir(const char* path) { return path && ZephraOS::OS->ChangeDir(path); }

void ZephraFile::SetMaxFiles(u32 n) {
    ZephraOS::ScopedLock lock;
    CreateTable(n);
}

// A file takes this size when it opens, so open files keep theirs; 0 or less turns buffering off
// for later ones.
void ZephraFile::SetFileBufferSize(s32 n) { DefaultFileBuffer = n > 0 ? n : 0; }

void ZephraFile::SetContentPath(const char* path) {
    if (path && strnlen(path, 256) <= 255) std::strcpy(ContentPath, path);
}

void ZephraFile::SetStoragePath(const char* path) {
    if (path && strnlen(path, 256) <= 255) std::strcpy(StoragePath, path);
}

// Closes the buffered files, flushing their waiting writes; unbuffered ones stay open and the
// table itself is kept.
void ZephraFile::FileSystemShutDown() {
    ZephraOS::ScopedLock lock;
    for (u32 i = 0; i < FileListUsed;) {
        if (FileList[i].Handle && FileList[i].Mode != ZEPFILE_UNBUFFERED)
            CloseEntry(i);  // the last entry moved here: look at the same place again
        else
            ++i;
    }
}

// Changes the path in place and ignores the mode. The platform sees the path with its backslashes
// already turned, and a path it leaves empty is refused, which makes PreparePath fail.
bool ZephraFile::ModifyPath(char* path, u8) {
    for (char* c = path; *c; ++c)
        if (*c == '\\') *c = '/';
    ZephraOS::OS->ModifyPath(path);
    return path[0] != 0;
}
