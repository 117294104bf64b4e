// The one movie state of the framework's ZEPA player (ZephraGFX::MovieOpen,
// MovieUpdate, MovieClose).
#pragma once
#include "zephra-types.h"

struct ZephraMovie {
    u32 ChunkyID = 0;       // pixel buffer the frames are written into
    s16 SoundID = -1;       // sound slot of the soundtrack, -1 none
    u16 FrameCount = 0;
    u16 FrameNumber = 0;    // next frame to show
    s16 Width = 0;
    s16 Height = 0;
    u32 FrameSize = 0;      // Width x Height bytes
    u32 FrameTime = 0;      // milliseconds per frame
    u32 SkippedFrames = 0;
    u32 Skipping = 0;       // 1 while late delta frames are dropped
    u32 Open = 0;
    int* File = nullptr;
    u8* Picture = nullptr;  // the current picture
    u8* ReadBuffer = nullptr;
    u32 StartTime = 0;      // clock time at which frame 0 was shown

    static ZephraMovie State;
};
