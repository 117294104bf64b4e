#include "core/gfx_bob.h"

#include <cstring>

#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"

void GFX_BOB::Construct(u16 width, u16 height, const u8* pixels) {
    Destruct();
    if (!width || !height) return;
    u32 size = (u32)width * height;
    Pixels = (u8*)ZephraMemory::AllocMemory(size, 0);
    if (!Pixels) return;
    if (pixels) memcpy(Pixels, pixels, size);
    Width = width;
    Height = height;
}

void GFX_BOB::Destruct() {
    if (Pixels) ZephraMemory::FreeMemory(Pixels);
    Width = Height = 0;
    HotX = HotY = 0;
    Pixels = nullptr;
}

u32 GFX_BOB::WriteToFile(int* file) const {
    if (!file || !Pixels) return 0;
    u8 head[12];
    ZephraEndian::PutWordLSB(head, Width);
    ZephraEndian::PutWordLSB(head + 2, Height);
    ZephraEndian::PutLongLSB(head + 4, (u32)HotX);
    ZephraEndian::PutLongLSB(head + 8, (u32)HotY);
    s32 size = (s32)((u32)Width * Height);
    return ZephraFile::FileWrite(file, head, 12) == 12 && ZephraFile::FileWrite(file, Pixels, size) == size;
}

u32 GFX_BOB::ReadfromFile(int* file, u32 maxBytes) {
    Construct(0, 0, nullptr);
    u8 head[12];
    if (!file || ZephraFile::FileRead(file, head, 12, 0) != 12) return 0;
    u16 width = ZephraEndian::GetWordLSB(head);
    u16 height = ZephraEndian::GetWordLSB(head + 2);
    u32 size = (u32)width * height;
    if (size > maxBytes) return 0;
    if (!size) return 1;
    Construct(width, height, nullptr);
    if (!Pixels) return 0;
    HotX = (s32)ZephraEndian::GetLongLSB(head + 4);
    HotY = (s32)ZephraEndian::GetLongLSB(head + 8);
    if (ZephraFile::FileRead(file, Pixels, (s32)size, 0) != (s32)size) {
        Destruct();
        return 0;
    }
    return 1;
}
