// The ZEPA movie player: palette frames shown on a fixed clock, key frames and
// XOR delta frames, an optional palette before any frame and a WAV soundtrack.
// The file is outside data: every length is checked against the file and the
// frame buffers, and a damaged or short file ends the movie at once.
#include "framework/zephra-movie.h"

#include <cstring>

#include "framework/zephra-audio.h"
#include "framework/zephra-compress.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"

ZephraMovie ZephraMovie::State;

namespace {

constexpr u32 DropAfterFrame = 100;  // late delta frames are dropped only after this frame
constexpr u32 LateFrames = 10;       // how many frame times late a delta frame is dropped
constexpr u32 MaxFrameBytes = 16u << 20;  // far above any movie's frame; a header asking for more is damaged

bool IsKeyFrame(u8 type) { return type == 2 || type == 4 || type == 6; }

bool ReadExactly(int* file, void* dst, u32 n) { return ZephraFile::FileRead(file, dst, (s32)n, 0) == (s32)n; }

bool ReadTag(int* file, const char* want, bool& matched) {
    char tag[4];
    if (!ReadExactly(file, tag, 4)) return false;
    matched = std::memcmp(tag, want, 4) == 0;
    return true;
}

bool ReadBE16(int* file, u16& v) {
    u8 b[2];
    if (!ReadExactly(file, b, 2)) return false;
    v = ZephraEndian::GetWordMSB(b);
    return true;
}

bool ReadBE32(int* file, u32& v) {
    u8 b[4];
    if (!ReadExactly(file, b, 4)) return false;
    v = ZephraEndian::GetLongMSB(b);
    return true;
}

u32 BytesLeft(int* file) {
    const s32 left = ZephraFile::FileSize(file) - ZephraFile::FilePoss(file);
    return left > 0 ? (u32)left : 0;
}

// Unpacks the read buffer by frame type into a whole frame; false for damaged data.
bool Unpack(ZephraMovie& m, u8 type, u32 length) {
    s32 size = (s32)length;
    switch (type) {
    case 2:
    case 3: size = ZephraCompress::ZDeCompress(m.ReadBuffer, (s32)length, (s32)m.FrameSize); break;
    case 4:
    case 5: size = ZephraCompress::DeCompress(m.ReadBuffer, (s32)length, (s32)m.FrameSize); break;
    case 6:
    case 7: size = ZephraCompress::XDeCompress(m.ReadBuffer, (s32)length, (s32)m.FrameSize); break;
    default: break;
    }
    if (size < 0 || (u32)size > m.FrameSize) return false;
    // A short frame leaves the rest of the picture as it was.
    std::memset(m.ReadBuffer + size, 0, m.FrameSize - (u32)size);
    return true;
}

// Writes the frame into the slot and, when the slot is not the drawing target, draws it there.
void Show(ZephraMovie& m, bool key) {
    const u32 id = m.ChunkyID;
    const bool drawable = ZephraGFX::ValidChunky(id) && ZephraGFX::ChunkyBitDepth(id) == 8 &&
                          ZephraGFX::ChunkyWidth(id) >= m.Width && ZephraGFX::ChunkyHeight(id) >= m.Height;
    if (key) {
        std::memcpy(m.Picture, m.ReadBuffer, m.FrameSize);
    } else {
        for (u32 i = 0; i < m.FrameSize; ++i) m.Picture[i] ^= m.ReadBuffer[i];
    }
    if (!drawable) return;
    const bool target = ZephraGFX::UsedChunky() == id;
    const u32 stride = ZephraGFX::ChunkyWidth(id);
    u32 start = 0;
    if (target) start = ((stride - m.Width) >> 1) + ((ZephraGFX::ChunkyHeight(id) - m.Height) >> 1) * stride;
    u8* slot = ZephraGFX::ChunkyAddress(id);
    for (s32 y = 0; y < m.Height; ++y) std::memcpy(slot + start + (size_t)y * stride, m.Picture + (size_t)y * m.Width, m.Width);
    if (!target)
        ZephraGFX::Blit(id, (ZephraGFX::RenderWidth - m.Width) / 2, (ZephraGFX::RenderHeight - m.Height) / 2,
                        ZEPBLIT_OPAQUE, ZephraGFX::COLOUR_ZERO, 100);
    ZephraGFX::RedrawDisplay();
}

// Reads one frame record; false when the file ends or holds damaged data.
bool PlayRecord(ZephraMovie& m, u8 flags, s32 lateness, bool& palette) {
    bool cmap, fram;
    if (!ReadTag(m.File, "CMAP", cmap)) return false;
    if (cmap) {
        u8 rgb[768];
        if (!ReadExactly(m.File, rgb, 768)) return false;
        for (u32 i = 0; i < 256; ++i) {
            ZephraGFX::SetPaletteEntryRed((u8)i, rgb[i * 3]);
            ZephraGFX::SetPaletteEntryGreen((u8)i, rgb[i * 3 + 1]);
            ZephraGFX::SetPaletteEntryBlue((u8)i, rgb[i * 3 + 2]);
        }
        palette = true;
    }
    if (!ReadTag(m.File, "FRAM", fram)) return false;
    if (!fram) return true;
    u8 type;
    u32 length;
    if (!ReadExactly(m.File, &type, 1) || !ReadBE32(m.File, length) || length > BytesLeft(m.File)) return false;
    if (length > m.FrameSize) {
        // More data than a frame holds: the record shows nothing.
        ZephraFile::FileSeek(m.File, (s32)length, 1);
        return true;
    }
    if (!ReadExactly(m.File, m.ReadBuffer, length)) return false;
    if ((flags & 1) && m.FrameNumber > DropAfterFrame) {
        if (IsKeyFrame(type))
            m.Skipping = 0;
        else if (lateness > (s32)(LateFrames * m.FrameTime))
            m.Skipping = 1;
    }
    if (m.Skipping) {
        ++m.SkippedFrames;
        return true;
    }
    if (!Unpack(m, type, length)) return false;
    Show(m, IsKeyFrame(type));
    return true;
}

}  // namespace

s32 ZephraGFX::MovieOpen(u32 id, const char* name, s32 sound) {
    MovieClose();
    ZephraMovie& m = ZephraMovie::State;
    m.File = ZephraFile::FileOpen(name, ZEPFILE_READ);
    if (!m.File) return 0;
    m.Open = 1;
    // The soundtrack slot belongs to the movie from here on: closing it frees the slot.
    m.SoundID = (s16)sound;
    bool magic;
    u8 spare;
    u16 count, width, height;
    u32 frame_time;
    if (!ReadTag(m.File, "ZEPA", magic) || !magic || !ReadExactly(m.File, &spare, 1) || !ReadBE16(m.File, count) ||
        !ReadBE32(m.File, frame_time) || !ReadBE16(m.File, width) || !ReadBE16(m.File, height)) {
        MovieClose();
        return 0;
    }
    m.Width = (s16)width;
    m.Height = (s16)height;
    // Nothing to show, or a size no frame can have: the movie is over before it starts.
    if (count == 0 || m.Width <= 0 || m.Height <= 0 || (u32)m.Width * (u32)m.Height > MaxFrameBytes) {
        MovieClose();
        return 0;
    }
    m.FrameCount = count;
    m.FrameTime = frame_time >= 1 && frame_time <= 100 ? frame_time : 100;
    m.ChunkyID = id;
    if (!ValidChunky(id) || ChunkyBitDepth(id) != 8 || ChunkyWidth(id) < m.Width || ChunkyHeight(id) < m.Height)
        InitChunky(id, (u16)m.Width, (u16)m.Height, 8);
    m.FrameNumber = 0;
    m.SkippedFrames = 0;
    m.Skipping = 0;
    m.FrameSize = (u32)m.Width * (u32)m.Height;
    for (u32 i = 0; i < 256; ++i) SetPaletteEntry(i, 0, 0, 0);
    m.Picture = (u8*)ZephraMemory::AllocMemory(m.FrameSize, ZEPMEM_CLEAR);
    m.ReadBuffer = (u8*)ZephraMemory::AllocMemory(m.FrameSize, ZEPMEM_CLEAR);
    bool wave;
    if (!m.Picture || !m.ReadBuffer || !ReadTag(m.File, "WAVE", wave)) {
        MovieClose();
        return 0;
    }
    if (wave) {
        u32 length;
        if (!ReadBE32(m.File, length) || length > BytesLeft(m.File)) {
            MovieClose();
            return 0;
        }
        u8* image = sound == -1 && length ? (u8*)ZephraMemory::AllocMemory(length, 0) : nullptr;
        if (image) {
            if (!ReadExactly(m.File, image, length)) {
                ZephraMemory::FreeMemory(image);
                MovieClose();
                return 0;
            }
            // The decoder takes the image over, also when it refuses it.
            m.SoundID = ZephraAudio::DecodeWAV(0, image, length, 1) ? 0 : -1;
        } else {
            ZephraFile::FileSeek(m.File, (s32)length, 1);
        }
    }
    ClearChunky(id, COLOUR_ZERO, 0);
    ShowPalette(false);
    return 1;
}

s32 ZephraGFX::MovieUpdate(u8 flags) {
    ZephraMovie& m = ZephraMovie::State;
    if (!GFXActive() || !m.Open) return 0;
    const u32 now = ZephraOS::Time();
    s32 lateness = 0;
    if (m.FrameNumber == 0) {
        m.StartTime = now;
        if (m.SoundID != -1) ZephraAudio::PlaySound((u32)m.SoundID, 4, 100, 0, 0);
    } else {
        lateness = (s32)(now - (m.StartTime + m.FrameTime * m.FrameNumber));
        if (lateness < 0) {
            ZephraOS::Pause(2);
            return 1;
        }
    }
    bool palette = false;
    if (!PlayRecord(m, flags, lateness, palette)) {
        MovieClose();
        return 0;
    }
    if (palette) ShowPalette(false);
    if (++m.FrameNumber >= m.FrameCount) {
        MovieClose();
        return 0;
    }
    return 1;
}

void ZephraGFX::MovieClose() {
    ZephraMovie& m = ZephraMovie::State;
    if (m.Open) {
        ZephraFile::FileClose(m.File);
        if (m.SoundID != -1) {
            ZephraAudio::StopSound((u32)m.SoundID);
            ZephraAudio::FreeSound((u32)m.SoundID);
        }
        m.Open = 0;
        m.File = nullptr;
        m.SoundID = -1;
    }
    if (m.Picture) ZephraMemory::FreeMemory(m.Picture);
    if (m.ReadBuffer) ZephraMemory::FreeMemory(m.ReadBuffer);
    m.Picture = m.ReadBuffer = nullptr;
}
