// Life cycle, main loop, random numbers, distances and screen zones of the framework.
#pragma once
#include "zep-random.h"
#include "zep-rect.h"
#include "zephra-types.h"

class OSGeneric;
class DisplayGeneric;

// The game's hooks; the program's entry passes the game's own functions.
struct ZephraHooks {
    void (*Config)();
    bool (*Setup)();
    void (*Main)();
};

struct ZepZone {
    ZepRect rect;
    u32 InUse;
};

class ZephraApp {
public:
    typedef bool (*HookFunction)();

    static s32 AppContinue;
    static s32 ZephraActive;
    static HookFunction ZephraAppInstall;
    static HookFunction ZephraAppExit;
    static u32 FullScreenKeyVal;
    static u32 NormalWindowKeyVal;
    static u32 DoubleWindowKeyVal;

    static ZepRandom Random;
    static ZepRandom RandomStack[4];
    static s32 RandomStackPos;

    static u32 MaxZones;
    static ZepZone* Zone;

    // The program's entry on the given platform: opens it, starts up, runs the
    // main loop, closes it. Returns the exit code.
    static int Main(OSGeneric* os, DisplayGeneric* display, const ZephraHooks& hooks);

    // Sets every framework default, as the global object did before the entry.
    static void ResetStatics();

    static bool Init();
    static void ZephraOSMain();
    static void MainThread();
    static void ApplicationEnded();
    static void ShutDown();
    static void ZephraCleanUp();

    // A broken invariant: printed with its context to standard error and counted.
    static void Abort(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static u32 AbortCount();
    static void ResetAbortCount();

    static void SetInstallFunction(HookFunction hook);
    static void SetExitFunction(HookFunction hook);
    static void SetFullScreenKey(u32 key);
    static void SetNormalWindowKey(u32 key);
    static void SetDoubleWindowKey(u32 key);
    static u32 FullScreenKey();
    static u32 NormalWindowKey();
    static u32 DoubleWindowKey();
    static void MemoryUsageReport();

    // Random numbers, all from Random.
    static void Randomize(s32 seed);
    static u32 RandomValue(u32 n);  // 0..n-1; n = 0 gives 0xFFFFFFFF
    static s32 RRand(s32 lo, s32 hi);
    static s32 Rand();
    static void RandomPush();
    static void RandomPop();

    static u32 Distance(s32 x1, s32 y1, s32 x2, s32 y2);
    static u32 DistanceExact(s32 x1, s32 y1, s32 x2, s32 y2);
    static s32 Odd(s32 v) { return v & 1; }

    static void SetMaxZones(u32 n);
    static bool CreateZones();
    static void FreeZones();
    static void InitZones();
    static void ZoneFree(u32 id);
    static void AddZone(u32 id, s16 x, s16 y, u16 w, u16 h);
    static bool ZoneHit(u32 id, u16 x, u16 y);
    static s16 ZoneFind(u16 x, u16 y, u8 mode);

private:
    static ZephraHooks Hooks;
    static u32 AbortCounter;
};

// Debugging and profiling stubs.
class ZephraDebug {
public:
    static void OpenDebugFile() {}
    static void CloseDebugFile() {}
    static void InitFPS() {}
    static void UpdateFPS(s32) {}
    static void SetProfileMode(u32) {}
    static f64 FrameTime() { return 0.0; }
    static f64 Fps() { return 0.0; }
    static f64 Idle() { return 0.0; }
    static void SetDebugMode(u16 mask) { DebugMask = mask; }
    static bool CheckDebugMode(u16 bits) { return (DebugMask & bits) != 0; }

private:
    static inline u16 DebugMask = 0;
};

class ZepProfileObject {
public:
    u32 Calls = 0;
    u32 Total = 0;
};
