/*
 * Runs a program from start to finish on a platform supplied by the caller. Main resets the static
 * state, opens the system and calls Init; if that succeeds, ZephraOSMain repeats MainThread until
 * AppContinue is 0 and then tears everything down. ZephraActive records whether ShutDown still has
 * work to do, which lets the normal end and the failure exits of Init share one teardown.
 */
#include "framework/zephra-app.h"

#include <cstdarg>
#include <cstdio>

#include "framework/platform-os.h"
#include "framework/zephra-audio.h"
#include "framework/zephra-file.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"

s32 ZephraApp::AppContinue = 1;
s32 ZephraApp::ZephraActive = 0;
ZephraApp::HookFunction ZephraApp::ZephraAppInstall = nullptr;
ZephraApp::HookFunction ZephraApp::ZephraAppExit = nullptr;
u32 ZephraApp::FullScreenKeyVal = 87;
u32 ZephraApp::NormalWindowKeyVal = 88;
u32 ZephraApp::DoubleWindowKeyVal = 89;
ZepRandom ZephraApp::Random;
ZepRandom ZephraApp::RandomStack[4];
s32 ZephraApp::RandomStackPos = 0;
u32 ZephraApp::MaxZones = 200;
ZepZone* ZephraApp::Zone = nullptr;
ZephraHooks ZephraApp::Hooks = {nullptr, nullptr, nullptr};
// ResetStatics leaves this alone, so it adds up over several runs until ResetAbortCount.
u32 ZephraApp::AbortCounter = 0;

void ZephraApp::ResetStatics() {
    ZephraOS::ResetState();
    ZephraFile::ResetState();
    ZephraGFX::ResetDefaults();
    ZephraAudio::ResetDefaults();
    // A fixed seed, so that a run does not depend on the random numbers drawn in the one before.
    Randomize(1);
    RandomStackPos = 0;
    AppContinue = 1;
    ZephraActive = 0;
    ZephraAppInstall = nullptr;
    ZephraAppExit = nullptr;
    FullScreenKeyVal = 87;
    NormalWindowKeyVal = 88;
    DoubleWindowKeyVal = 89;
    FreeZones();
    MaxZones = 200;
    Hooks = {nullptr, nullptr, nullptr};
}

int ZephraApp::Main(OSGeneric* os, DisplayGeneric* display, const ZephraHooks& hooks) {
    OSGeneric* previous_os = ZephraOS::OS;
    DisplayGeneric* previous_display = ZephraGFX::Display;
    // Has to come before the assignments below, because it sets Hooks back to null.
    ResetStatics();
    ZephraOS::OS = os;
    ZephraGFX::Display = display;
    Hooks = hooks;
    // Stays 1 only if the system cannot be opened; a failed Init still ends with 0.
    int code = 1;
    if (os->OpenSystem()) {
        if (Init()) ZephraOSMain();
        // What the global object's destruction did, before the system is closed.
        if (ZephraActive) {
            ShutDown();
            ZephraCleanUp();
        }
        ZephraActive = 0;
        os->CloseSystem();
        code = 0;
    }
    // The platform objects belong to the caller and may die with its frame.
    ZephraOS::OS = previous_os;
    ZephraGFX::Display = previous_display;
    return code;
}

bool ZephraApp::Init() {
    ZephraOS::SetAppTitle("Zephra Application", "ZephraApp");
    if (!ZephraOS::OSInit()) return false;
    ZephraOS::Thread[0].Used = 1;
    ZephraOS::Thread[0].KeepRunning = 1;
    ZephraOS::ThreadRegister(0);
    // Runs ahead of the install function, heap, sound and graphics, so that settings it makes,
    // such as UseSoundStatus or MaxZones, take effect in the steps below.
    if (Hooks.Config) Hooks.Config();
    ZephraDebug::OpenDebugFile();
    if (ZephraAppInstall && !ZephraAppInstall()) return false;
    // ShutDown does nothing while this is 0, so it is set before the first step whose failure
    // calls ShutDown.
    ZephraActive = 1;
    ZephraMemory::AllocHeap();
    // The result is not checked: if sound cannot start, SoundActiveStatus stays 0 and the program
    // runs on in silence.
    if (ZephraAudio::UseSoundStatus) ZephraAudio::SoundInit();
    if (!ZephraGFX::GFXInit()) {
        ShutDown();
        ZephraCleanUp();
        return false;
    }
    if (MaxZones != 0) CreateZones();
    if (Hooks.Setup && !Hooks.Setup()) {
        ShutDown();
        ZephraCleanUp();
        return false;
    }
    ZephraDebug::InitFPS();
    return true;
}

void ZephraApp::ZephraOSMain() {
    while (AppContinue) {
        // A frame runs only on passes where OSUpdate returns zero.
        if (!ZephraOS::OSUpdate()) {
            ZephraAudio::SoundUpdate();
            MainThread();
        }
    }
    ShutDown();
    ZephraCleanUp();
}

// Runs one frame and waits until CallBackTime milliseconds have passed since its start. With 16 ms
// per frame and 5 already used, 11 remain: it sleeps 10, measures again and sleeps the last one.
void ZephraApp::MainThread() {
    if (!AppContinue) return;
    u32 t0 = ZephraOS::Time();
    ZephraOS::RelaxThread(0, "!MainThread");
    if (Hooks.Main) Hooks.Main();
    ZephraOS::NextInputFrame();
    if (ZephraGFX::CallBackTime == ZEP_REFRESH_NO_WAIT) {
        ZephraDebug::UpdateFPS(0);
        return;
    }
    if (ZephraGFX::CallBackTime == ZEP_REFRESH_END) {
        ApplicationEnded();
        return;
    }
    // The unsigned difference stays right even when the millisecond clock wraps to 0 during the
    // frame.
    s32 elapsed = (s32)(ZephraOS::Time() - t0);
    ZephraDebug::UpdateFPS(elapsed);
    // Sleeps instead of polling, waking a millisecond early and then in 1 ms steps,
    // so that no frame starts before its time.
    while (ZephraGFX::CallBackTime > elapsed) {
        ZephraOS::RelaxThread(1, "!MainThreadSync");
        s32 remaining = ZephraGFX::CallBackTime - elapsed;
        ZephraOS::Pause(remaining > 2 ? (u32)(remaining - 1) : 1);
        elapsed = (s32)(ZephraOS::Time() - t0);
    }
}

void ZephraApp::ApplicationEnded() { AppContinue = 0; }

// A second call returns at once. Threads 1 to 4 end before graphics and sound close; thread 0,
// registered in Init, is released in ZephraCleanUp.
void ZephraApp::ShutDown() {
    if (!ZephraActive) return;
    for (s16 id = 1; id <= 4; ++id) ZephraOS::ThreadEnd(id);
    ZephraGFX::GFXShutDown();
    ZephraAudio::SoundShutDown();
    ZephraActive = 0;
}

// The exit function comes first, while the heap and the file system still exist. Unlike ShutDown
// this has no guard, so each call runs the whole sequence.
void ZephraApp::ZephraCleanUp() {
    if (ZephraAppExit) ZephraAppExit();
    FreeZones();
    MaxZones = 0;
    ZephraFile::FileSystemShutDown();
    MemoryUsageReport();
    ZephraMemory::MemorySystemShutDown();
    ZephraMemory::FreeHeap();
    ZephraDebug::CloseDebugFile();
    ZephraOS::ThreadRelease(0);
    ZephraOS::OS->CleanUp();
}

// Returns to its caller despite the name, so the code after a call must cope with the broken
// state. Text beyond 511 characters is cut off.
void ZephraApp::Abort(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "ostvale: broken invariant: %s\n", text);
    ++AbortCounter;
}

u32 ZephraApp::AbortCount() { return AbortCounter; }
void ZephraApp::ResetAbortCount() { AbortCounter = 0; }

void ZephraApp::SetInstallFunction(HookFunction hook) { ZephraAppInstall = hook; }
void ZephraApp::SetExitFunction(HookFunction hook) { ZephraAppExit = hook; }
void ZephraApp::SetFullScreenKey(u32 key) { FullScreenKeyVal = key; }
void ZephraApp::SetNormalWindowKey(u32 key) { NormalWindowKeyVal = key; }
void ZephraApp::SetDoubleWindowKey(u32 key) { DoubleWindowKeyVal = key; }
u32 ZephraApp::FullScreenKey() { return FullScreenKeyVal; }
u32 ZephraApp::NormalWindowKey() { return NormalWindowKeyVal; }
u32 ZephraApp::DoubleWindowKey() { return DoubleWindowKeyVal; }
void ZephraApp::MemoryUsageReport() {}
