// The portable platform base: C library memory and streams, harmless defaults elsewhere.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/platform-os.h"
#include "framework/zephra-os.h"

bool OSGeneric::NextMessage(ZepOSMessage&) { return false; }

namespace {
struct IndexKeys {
    u32 Code[ZEPKEY_COUNT];
    // Filled at compile time with each index as its own code, so Code[37] is 37.
    constexpr IndexKeys() : Code() {
        for (u32 i = 0; i < ZEPKEY_COUNT; ++i) Code[i] = i;
    }
};
constexpr IndexKeys KeyIndexes;
}  // namespace

const u32* OSGeneric::OSKeyTranslate() const { return KeyIndexes.Code; }

void* OSGeneric::Malloc(u32 size, u8) { return std::malloc(size); }

void OSGeneric::Free(void* p, u32) { std::free(p); }

void OSGeneric::MemSet(void* dst, u8 value, s32 len) {
    // A null pointer or a length of zero or less is a no-op; a negative length would otherwise
    // become a huge size_t.
    if (dst && len > 0) std::memset(dst, value, (size_t)len);
}

void OSGeneric::MemCpy(void* dst, const void* src, s32 len) {
    if (dst && src && len > 0) std::memcpy(dst, src, (size_t)len);
}

FILE* OSGeneric::SystemFileOpen(const char* path, u8 mode) {
    // The first matching bit wins: 2 updates an existing file, 4 appends and creates, 1 or 8
    // truncates or creates. With none of these the file is opened for reading. A mode of 10 gives
    // "r+" and, through bit 8, no buffering.
    const char* how = "rb";
    if (mode & 2)
        how = "r+";
    else if (mode & 4)
        how = "a+";
    else if (mode & (1 | 8))
        how = "wb";
    FILE* stream = std::fopen(path, how);
    if (stream && (mode & 8)) std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

bool OSGeneric::SystemFileClose(FILE* stream) { return std::fclose(stream) == 0; }

u32 OSGeneric::SystemFileRead(FILE* stream, void* buf, u32 n) { return (u32)std::fread(buf, 1, n, stream); }

u32 OSGeneric::SystemFileWrite(FILE* stream, const void* buf, u32 n) {
    // The flush after every write brings a full disk to light here rather than at closing.
    u32 written = (u32)std::fwrite(buf, 1, n, stream);
    // Bytes the stream could not pass on are not written, whatever fwrite said.
    if (std::fflush(stream) != 0) return 0;
    return written;
}

void OSGeneric::SystemFileSeek(FILE* stream, s32 pos) { std::fseek(stream, pos, SEEK_SET); }

bool OSGeneric::SystemFileDelete(const char* path) { return std::remove(path) == 0; }

bool OSGeneric::SystemFileRename(const char* from, const char* to) { return std::rename(from, to) == 0; }

void OSGeneric::SystemFileRewind(FILE* stream) { std::fseek(stream, 0, SEEK_SET); }

u32 OSGeneric::SystemFileSize(FILE* stream) {
    // The position is saved and put back, so a caller can ask for the size in the middle of
    // reading.
    long here = std::ftell(stream);
    long size = 0;
    if (std::fseek(stream, 0, SEEK_END) == 0) size = std::ftell(stream);
    std::fseek(stream, here < 0 ? 0 : here, SEEK_SET);
    // A failed query gives 0, the same answer as an empty file.
    if (size < 0) return 0;
    // Larger sizes than 32 bits can tell are reported as the largest, which no caller accepts.
    return (unsigned long)size > 0xFFFFFFFFul ? 0xFFFFFFFFu : (u32)size;
}

// The process umask narrows the permissions, and a directory that already exists gives false.
bool OSGeneric::MakeDir(const char* path) { return ::mkdir(path, 0777) == 0; }

bool OSGeneric::ChangeDir(const char* path) { return ::chdir(path) == 0; }

void OSGeneric::ModifyPath(char* path) {
    size_t prefix = std::strlen(ZephraOS::AppPath);
    // Absolute paths, and all paths when there is no prefix, stay as they are.
    if (prefix == 0 || path[0] == '/') return;
    size_t len = std::strlen(path);
    // At most 255 characters fit beside the terminator: a prefix of 200 leaves room for 55.
    if (prefix + len > 255) {
        path[0] = 0;
        return;
    }
    // The path moves up first, terminator included, to make room for the prefix; the ranges can
    // overlap, hence memmove.
    std::memmove(path + prefix, path, len + 1);
    std::memcpy(path, ZephraOS::AppPath, prefix);
}

void OSGeneric::SetWindowTitle(const char*) {}

bool OSGeneric::SystemOpenURL(const char*) { return false; }

void OSGeneric::FailRequester(const char* text) { std::fprintf(stderr, "%s\n", text); }

void OSGeneric::Pause(u32) {}
