// Random numbers, distances and screen zones of the framework.
//
// Every value of the generator is a multiple of 2^-24 below 1, so the core is
// exact in binary32; the derived draws fix their roundings explicitly so that
// every machine of a network game draws the same numbers.
#include <bit>
#include <cmath>

#include "framework/zephra-app.h"
#include "framework/zephra-mem.h"

static_assert(std::bit_cast<u32>(362436.0f / 16777216.0f) == 0x3CB0F880u);
static_assert(std::bit_cast<u32>(7654321.0f / 16777216.0f) == 0x3EE99762u);
static_assert(std::bit_cast<u32>(16777213.0f / 16777216.0f) == 0x3F7FFFFDu);

void ZepRandom::Seed(s32 seed) {
    // Closed form of "add 32000 while negative, subtract 32000 while above 32000".
    if (seed < 0) {
        seed %= 32000;
        if (seed < 0) seed += 32000;
    } else if (seed > 32000) {
        seed = (seed - 1) % 32000 + 1;
    }
    SeedPair(seed, 32000 - seed);
}

void ZepRandom::SeedPair(s32 ij, s32 kl) {
    s32 i = (ij / 177) % 177 + 2;
    s32 j = ij % 177 + 2;
    s32 k = (kl / 169) % 178 + 1;
    s32 l = kl % 169;
    for (f32& entry : u) {
        f32 s = 0.0f;
        f32 t = 0.5f;
        for (int bit = 0; bit < 24; bit++) {
            s32 m = (((i * j) % 179) * k) % 179;
            i = j;
            j = k;
            k = m;
            l = (53 * l + 1) % 169;
            if ((l * m) % 64 >= 32) s += t;
            t *= 0.5f;
        }
        entry = s;
    }
    c = 362436.0f / 16777216.0f;
    cd = 7654321.0f / 16777216.0f;
    cm = 16777213.0f / 16777216.0f;
    i97 = 96;
    j97 = 32;
}

f32 ZepRandom::RanMar() {
    f32 uni = u[i97] - u[j97];
    if (uni < 0.0f) uni += 1.0f;
    u[i97] = uni;
    if (--i97 < 0) i97 = 96;
    if (--j97 < 0) j97 = 96;
    c -= cd;
    if (c < 0.0f) c += cm;
    uni -= c;
    if (uni < 0.0f) uni += 1.0f;
    return uni;
}

void ZephraApp::Randomize(s32 seed) { Random.Seed(seed); }

// 0..n-1; n = 0 gives 0xFFFFFFFF (n - 1), as the generator always has.
u32 ZephraApp::RandomValue(u32 n) {
    f32 range = (f32)n;
    f32 v = Random.RanMar() * range;
    // Checked before the conversion, so v is always below 2^32 there.
    if (v >= range) return n - 1;
    return (u32)v;
}

// lo..hi; the product and the sum are rounded once, as one fused step.
s32 ZephraApp::RRand(s32 lo, s32 hi) {
    f32 span = (f32)((s64)hi - (s64)lo) + 1.0f;
    f32 v = std::fmaf(span, Random.RanMar(), (f32)lo);
    if (v > (f32)hi || v >= 2147483648.0f) return hi;
    return (s32)v;
}

s32 ZephraApp::Rand() { return (s32)(Random.RanMar() * 32767.0f); }

void ZephraApp::RandomPush() {
    if (RandomStackPos < 4) RandomStack[RandomStackPos++] = Random;
}

void ZephraApp::RandomPop() {
    if (RandomStackPos > 0) Random = RandomStack[--RandomStackPos];
}

namespace {

u32 Span(s32 a, s32 b) { return a > b ? (u32)a - (u32)b : (u32)b - (u32)a; }

}  // namespace

// Octagonal estimate of the Euclidean distance, shifts and additions only.
u32 ZephraApp::Distance(s32 x1, s32 y1, s32 x2, s32 y2) {
    u32 dx = Span(x1, x2);
    u32 dy = Span(y1, y2);
    u32 big = dx > dy ? dx : dy;
    u32 small = dx > dy ? dy : dx;
    u32 s = small + (small >> 1);
    return big - (big >> 5) - (big >> 7) + (s >> 2) + (s >> 6);
}

u32 ZephraApp::DistanceExact(s32 x1, s32 y1, s32 x2, s32 y2) {
    u32 dx = Span(x1, x2);
    u32 dy = Span(y1, y2);
    u32 sum = dx * dx + dy * dy;
    return (u32)std::sqrt((f64)sum);
}

void ZephraApp::SetMaxZones(u32 n) {
    if (Zone == nullptr) MaxZones = n;
}

bool ZephraApp::CreateZones() {
    if (Zone == nullptr && MaxZones > 0) {
        Zone = (ZepZone*)ZephraMemory::AllocMemory(MaxZones * (u32)sizeof(ZepZone), 0);
    }
    return MaxZones == 0 || Zone != nullptr;
}

void ZephraApp::FreeZones() {
    ZephraMemory::FreeMemory(Zone);
    Zone = nullptr;
}

namespace {

// The zone of an id, or null when there is no such zone.
ZepZone* ZoneAt(u32 id) {
    if (ZephraApp::Zone == nullptr || id >= ZephraApp::MaxZones) return nullptr;
    return &ZephraApp::Zone[id];
}

}  // namespace

void ZephraApp::InitZones() {
    for (u32 id = 0; id < MaxZones; id++) ZoneFree(id);
}

void ZephraApp::ZoneFree(u32 id) {
    if (ZepZone* z = ZoneAt(id)) z->InUse = 0;
}

void ZephraApp::AddZone(u32 id, s16 x, s16 y, u16 w, u16 h) {
    if (ZepZone* z = ZoneAt(id)) {
        z->rect.Set(x, y, x + w, y + h);
        z->InUse = 1;
    }
}

bool ZephraApp::ZoneHit(u32 id, u16 x, u16 y) {
    ZepZone* z = ZoneAt(id);
    return z != nullptr && z->InUse != 0 && z->rect.PointInRect(x, y);
}

s16 ZephraApp::ZoneFind(u16 x, u16 y, u8 mode) {
    s16 found = -1;
    for (u32 id = 0; id < MaxZones; id++) {
        if (ZoneHit(id, x, y)) {
            found = (s16)id;
            if (mode != 1) break;
        }
    }
    return found;
}
