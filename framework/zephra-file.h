// Buffered files: a table of open files, each with a 1024-byte read-ahead or write collector.
#pragma once
#include <cstdio>
#include <vector>

#include "zephra-types.h"

class ZepMD5;

enum : u8 {
    ZEPFILE_READ = 0,
    ZEPFILE_WRITE = 1,
    ZEPFILE_READWRITE = 2,
    ZEPFILE_APPEND = 4,
    ZEPFILE_UNBUFFERED = 8
};

struct ZepFileObject {
    FILE* Handle;       // null in a free entry
    u8* Buffer;
    u32 Size;           // size when opened
    u32 End;            // the size when opened, or beyond it the furthest byte written
    s32 Position;       // logical position seen by the caller
    s32 StreamPosition;
    s32 BufferSize;
    s32 BufferIndex;    // reading: next unread byte; writing: bytes waiting; -1 empty
    u32 Error;          // a platform write or close failed
    std::vector<u8>* Memory;  // a memory file's bytes; null for a file of the platform
    char Path[256];
    u8 Mode;            // 16 in a free entry
};

class ZephraFile {
public:
    static ZepFileObject* FileList;
    static u32 FileListSize;
    static u32 FileListUsed;
    static s32 DefaultFileBuffer;
    static u16 fopen_count;
    static char ContentPath[256];
    static char StoragePath[256];

    // Empties the path prefixes, as building the global object did.
    static void ResetState();

    static int* FileOpen(const char* path, u8 mode);
    // A file written into memory: it behaves as a file opened for writing, its bytes
    // going to `bytes`, which is emptied first (its capacity kept) and holds them all
    // once the file is closed. The vector must outlive the handle.
    static int* MemoryOpen(std::vector<u8>& bytes);
    // Flushes, closes and frees; false when any write of the file or its close failed.
    static bool FileClose(int* handle);
    static s32 FileRead(int* handle, void* dst, s32 len, u8 flags);
    // Returns the bytes the platform took: less than len on a failed write.
    static s32 FileWrite(int* handle, const void* src, s32 len);
    // Stays within the file: its size when opened, or what has been written so far.
    static void FileSeek(int* handle, s32 offset, u8 whence);
    static void FileRewind(int* handle);
    static s32 FilePoss(int* handle);
    static s32 FileSize(int* handle);
    static bool FileEOF(int* handle);
    // True once a write of the file failed, and for a handle not in the table.
    static bool FileError(int* handle);
    static ZepFileObject* ValidFile(int* handle);
    static bool FileExists(const char* path, u8 mode);
    static u8 FileReadByte(int* handle);
    static s32 FileWriteByte(int* handle, u8 value);
    static u32 FileReadLong(int* handle);
    static u16 FileReadWord(int* handle);
    static s32 FileWriteLong(int* handle, u32 value);
    static s32 FileWriteWord(int* handle, u16 value);
    static bool FileReadString(int* handle, char* buf, s32 max);
    static bool FileReadLine(int* handle, char* buf, s32 max);
    // printf-style, cut below 10,000 bytes; returns the bytes written. Text that may hold '%' goes through "%s".
    static s32 FileWriteString(int* handle, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static bool FileCopy(const char* src, const char* dst);
    static bool FileValidate(const char* path, ZepMD5& digest);
    static bool FileDelete(const char* path);
    // Replaces the file `to` with `from`; false when the platform could not.
    static bool FileRename(const char* from, const char* to);
    static bool MakeDir(const char* path);
    static bool ChangeDir(const char* path);
    static void SetMaxFiles(u32 n);
    static void SetFileBufferSize(s32 n);
    static void SetContentPath(const char* path);
    static void SetStoragePath(const char* path);
    static void FileSystemShutDown();
    // Backslashes become slashes, then the platform's rule; false when the path does not fit.
    static bool ModifyPath(char* path, u8 mode);
};
