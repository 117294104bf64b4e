// The framework's binding to the host: a portable base and the SDL2 environment.
#pragma once
#include <cstdio>

#include "zep-event.h"
#include "zephra-types.h"

class OSGeneric {
public:
    u32 LockDepth = 0;
    u32 MutexReady = 0;

    // A platform code that no key has.
    static constexpr u32 NoKeyCode = 0xFFFFFFFFu;

    virtual ~OSGeneric() = default;

    // Opening and closing the system services; the entry exits with 1 when opening fails.
    virtual bool OpenSystem() { return true; }
    virtual void CloseSystem() {}
    // Takes one pending window message, if any.
    virtual bool NextMessage(ZepOSMessage& message);
    // The platform key code of each framework key index (126 entries, NoKeyCode where the
    // keyboard has none). The portable platform's codes are the key indexes themselves.
    virtual const u32* OSKeyTranslate() const;

    virtual void* Malloc(u32 size, u8 flags);
    virtual void Free(void* p, u32 size);
    virtual void MemSet(void* dst, u8 value, s32 len);
    virtual void MemCpy(void* dst, const void* src, s32 len);
    virtual FILE* SystemFileOpen(const char* path, u8 mode);
    virtual bool SystemFileClose(FILE* stream);
    virtual u32 SystemFileRead(FILE* stream, void* buf, u32 n);
    virtual u32 SystemFileWrite(FILE* stream, const void* buf, u32 n);
    virtual void SystemFileSeek(FILE* stream, s32 pos);
    virtual bool SystemFileDelete(const char* path);
    // Replaces `to` with `from` in one step, where the platform can.
    virtual bool SystemFileRename(const char* from, const char* to);
    virtual void SystemFileRewind(FILE* stream);
    virtual u32 SystemFileSize(FILE* stream);
    virtual bool MakeDir(const char* path);
    virtual bool ChangeDir(const char* path);
    // path is a 256-byte buffer; a path that cannot take the platform's prefix becomes empty.
    virtual void ModifyPath(char* path);
    virtual void SetWindowTitle(const char* title);
    virtual bool SystemOpenURL(const char* url);
    virtual bool DetectDebugger() { return false; }
    virtual void SystemDebugConsoleOutput(const char*) {}
    virtual bool SystemCreateDebugConsole() { return true; }
    virtual void FailRequester(const char* text);
    virtual bool MutexInit() { return false; }
    virtual void MutexLock() {}
    virtual void MutexUnLock() {}
    virtual u32 Time() { return 0; }
    virtual void Pause(u32 ms);
    virtual void CleanUp() {}
    virtual void SignalZephra() {}
    virtual void ThreadRelease(u16) {}
    virtual void ThreadRegister(u16) {}
    virtual void RelaxThread() {}
    virtual s64 ThreadStart(u16) { return -1; }
    virtual void ThreadEnd(u16) {}
    virtual s64 CurrentThread() { return 1; }
};

// SDL2 host: monotonic clock, SDL events, real files and directories.
class OSEnvironment : public OSGeneric {
public:
    bool OpenSystem() override;
    void CloseSystem() override;
    bool NextMessage(ZepOSMessage& message) override;
    // SDL scancodes.
    const u32* OSKeyTranslate() const override;
    u32 Time() override;
    void Pause(u32 ms) override;
};
