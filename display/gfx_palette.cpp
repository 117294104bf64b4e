/*
 * Keeps a 256-entry colour table with its cycling ranges, rotates those ranges over time, searches
 * for near colours, and changes or stores the whole table. UpdateAllColorCycles counts each cycle
 * down and calls UpdateColorCycling when it is due. FindBestColor asks CheckColorForCycling to
 * avoid entries whose colour moves, so cycles should be created before RemapBob or another search
 * is run. The search and the colour changes leave entries 0 and 255 out.
 */
#include "display/gfx_palette.h"

#include <algorithm>
#include <cstring>

#include "core/gfx_bob.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"

void GFX_PALETTE::Clear() {
    memset(Entry, 0, sizeof Entry);
    memset(Cycle, 0, sizeof Cycle);
    CycleCount = 0;
}

u8 GFX_PALETTE::FindBestColor(u8 red, u8 green, u8 blue) const {
    u8 best = 0;
    s32 bestDistance = 0x7FFFFFFF;
    // Strict comparison below keeps the lower index on a tie. The largest distance, 3 * 255 * 255
    // = 195075, is far below the starting value, so the first entry that does not cycle is always
    // taken.
    for (u32 i = 1; i < 255; i++) {
        if (CheckColorForCycling((u16)i)) continue;
        const s32 r = red - Entry[i].Red, g = green - Entry[i].Green, b = blue - Entry[i].Blue;
        const s32 distance = r * r + g * g + b * b;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = (u8)i;
        }
    }
    return best;
}

u16 GFX_PALETTE::CreateColorCycling(u16 first, u16 count, u16 delay) {
    // The sum is formed in 32 bits so that it cannot wrap. First 250 with count 5 gives 255 and
    // passes, covering entries 250 to 254; count 6 is refused.
    if (CycleCount >= GFX_PALETTE_MAX_CYCLES || (u32)first + count > 255) return GFX_PALETTE_NO_CYCLE;
    Cycle[CycleCount] = {first, count, delay, 0};
    return CycleCount++;
}

u32 GFX_PALETTE::UpdateAllColorCycles() {
    u32 rotated = 0;
    for (u16 n = 0; n < CycleCount; n++) {
        GFX_COLOR_CYCLE& c = Cycle[n];
        // With Delay 2 the countdown runs 2, 1, 0: two updates only count and the third rotates, a
        // period of Delay + 1.
        if (c.Countdown) {
            c.Countdown--;
            continue;
        }
        UpdateColorCycling(n);
        c.Countdown = c.Delay;
        rotated = 1;
    }
    return rotated;
}

void GFX_PALETTE::UpdateColorCycling(u16 cycle) {
    if (cycle >= CycleCount) return;
    const GFX_COLOR_CYCLE& c = Cycle[cycle];
    if (c.Count < 2) return;
    const u32 last = (u32)c.First + c.Count - 1;
    const GFX_RGB saved = Entry[last];
    // Runs from the top down so that each colour is copied before it is overwritten: A B C D
    // becomes D A B C.
    for (u32 i = last; i > c.First; i--) Entry[i] = Entry[i - 1];
    Entry[c.First] = saved;
}

u32 GFX_PALETTE::CheckColorForCycling(u16 index) const {
    for (u16 n = 0; n < CycleCount; n++)
        if (index >= Cycle[n].First && index <= (u32)Cycle[n].First + Cycle[n].Count) return 1;
    return 0;
}

void GFX_PALETTE::RemapBob(GFX_BOB* bob, const GFX_PALETTE* source) const {
    if (!bob || !bob->Pixels || !source) return;
    u8 table[256];
    // One search for each of the 256 source entries, after which every pixel costs a single lookup
    // however large the bob is.
    for (u32 i = 0; i < 256; i++) table[i] = FindBestColor(source->Entry[i]);
    const u32 size = (u32)bob->Width * bob->Height;
    for (u32 i = 0; i < size; i++) bob->Pixels[i] = table[bob->Pixels[i]];
}

namespace {

// Applies f to every channel of the entries 1..254.
template <class F>
void EachChannel(GFX_RGB* entry, F f) {
    for (u32 i = 1; i < 255; i++) {
        entry[i].Red = (u8)f(i, 0, entry[i].Red);
        entry[i].Green = (u8)f(i, 1, entry[i].Green);
        entry[i].Blue = (u8)f(i, 2, entry[i].Blue);
    }
}

u8 Channel(const GFX_RGB& c, u32 k) { return k == 0 ? c.Red : k == 1 ? c.Green : c.Blue; }

}  // namespace

void GFX_PALETTE::MorphPalette(const GFX_PALETTE* target, u8 percent) {
    if (!target || percent == 0) return;
    const s32 p = std::min<s32>(percent, 100);
    // An own value of 100 and a target of 200 at 25 percent give (5000 + 7500) / 100 = 125. The
    // division drops the fraction, so small steps may not move a channel: 0 towards 10 at 5
    // percent stays 0.
    EachChannel(Entry, [&](u32 i, u32 k, s32 own) { return (Channel(target->Entry[i], k) * p + own * (100 - p)) / 100; });
}

void GFX_PALETTE::ChangeBrightness(s32 delta) {
    // Added in 64 bits so that an extreme delta cannot overflow before the clamp.
    EachChannel(Entry, [&](u32, u32, s32 v) { return std::clamp<s64>((s64)v + delta, 0, 255); });
}

void GFX_PALETTE::ChangeContrast(u16 divisor) {
    if (!divisor) return;
    EachChannel(Entry, [&](u32, u32, s32 v) {
        // The quotient is a whole number, so values closer to 127 than the divisor stay as they
        // are. With divisor 20, 167 has d = 40 and becomes 167 + 40 * 2 = 247, and 87 becomes 7.
        const s32 d = v - 127, away = d * (d / divisor);
        return std::clamp(d > 0 ? v + away : v - away, 0, 255);
    });
}

u32 GFX_PALETTE::WriteToFile(int* file) const {
    u8 record[GFX_PALETTE_RECORD_SIZE];
    // Copied as raw bytes, which relies on GFX_RGB being packed to three bytes.
    memcpy(record, Entry, sizeof Entry);
    u8* p = record + sizeof Entry;
    for (const GFX_COLOR_CYCLE& c : Cycle) {
        ZephraEndian::PutWordLSB(p, c.First);
        ZephraEndian::PutWordLSB(p + 2, c.Count);
        ZephraEndian::PutWordLSB(p + 4, c.Delay);
        ZephraEndian::PutWordLSB(p + 6, c.Countdown);
        p += 8;
    }
    ZephraEndian::PutWordLSB(p, CycleCount);
    return file && ZephraFile::FileWrite(file, record, GFX_PALETTE_RECORD_SIZE) == (s32)GFX_PALETTE_RECORD_SIZE;
}

u32 GFX_PALETTE::ReadfromFile(int* file) {
    u8 record[GFX_PALETTE_RECORD_SIZE];
    // Read into a local record first, so a failed read leaves the palette untouched.
    if (!file || ZephraFile::FileRead(file, record, GFX_PALETTE_RECORD_SIZE, 0) != (s32)GFX_PALETTE_RECORD_SIZE)
        return 0;
    memcpy(Entry, record, sizeof Entry);
    const u8* p = record + sizeof Entry;
    for (GFX_COLOR_CYCLE& c : Cycle) {
        c.First = ZephraEndian::GetWordLSB(p);
        c.Count = ZephraEndian::GetWordLSB(p + 2);
        c.Delay = ZephraEndian::GetWordLSB(p + 4);
        c.Countdown = ZephraEndian::GetWordLSB(p + 6);
        // A range stays inside the table, whatever the file says.
        if (c.First > 255) c.First = 255;
        // First 250 with count 20 is cut to 6, ending at entry 255; the rotation can then not
        // write past Entry.
        c.Count = (u16)std::min<u32>(c.Count, 256u - c.First);
        p += 8;
    }
    CycleCount = std::min(ZephraEndian::GetWordLSB(p), GFX_PALETTE_MAX_CYCLES);
    return 1;
}

u32 GFX_PALETTE::Load(int* file) {
    // Makes a failed load leave an all-black palette without cycles, where ReadfromFile alone
    // would keep the old one.
    Destruct();
    return ReadfromFile(file);
}
