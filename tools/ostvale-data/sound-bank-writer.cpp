// The sound bank "data/sfx/sounds.dat": synthesized effects of the world and the
// interface, each a PCM WAV file in the bank, and the sound objects that name them.
//
// Sound numbers: 7 a marking placed, 8 a command taken; 15..18, 20 pigs; 26 a tree falling;
// 29 refused, 30 a message opened, 31 closed, 32 a message arrived; 33..56 the noise of
// melee; 57 a bow drawn, 58 a missile landing, 59 a crossbow's bolt, 60 its crank, 61 an
// arrow loosed; 65..68 horses; 69 the tower's stone, 70 a house falling, 71 a citizen
// trained; 72..83 the work of citizens 1..12; 84..112 the production of house types 0..28,
// 113 a production ending.
//
// The sound pool writes the layout (display/x_sound_pool.h).
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/sys_sound_object.h"
#include "display/x_sound_pool.h"
#include "framework/zephra-file.h"
#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/sound-compose.h"

namespace {

constexpr u32 RATE = 22050;
constexpr f64 PI = 3.14159265358979323846;
constexpr u16 OBJECTS = 128;

// A sound as a function of time over its length, normalised to a level.
struct Synth {
    std::vector<f64> Mix;
    u32 Noise = 0x9E3779B9u;

    explicit Synth(f64 seconds) : Mix((size_t)(seconds * RATE), 0.0) {}
    f64 White() {
        Noise ^= Noise << 13;
        Noise ^= Noise >> 17;
        Noise ^= Noise << 5;
        return (f64)Noise / 2147483648.0 - 1.0;
    }
    size_t At(f64 t) const { return (size_t)(t * RATE); }
    // A tone at start of partials (frequency ratio, weight, decay seconds).
    void Ring(f64 start, f64 hz, std::initializer_list<std::array<f64, 3>> partials, f64 attack = 0.002) {
        for (size_t i = At(start); i < Mix.size(); i++) {
            const f64 t = (f64)(i - At(start)) / RATE;
            f64 v = 0;
            for (const auto& p : partials) v += p[1] * std::sin(2 * PI * hz * p[0] * t) * std::exp(-t / p[2]);
            Mix[i] += v * std::min(1.0, t / attack);
        }
    }
    // Noise through a one-pole low pass (cut 0..1), shaped by an envelope.
    void Hiss(f64 start, f64 length, f64 cut, f64 gain, const std::function<f64(f64)>& envelope) {
        f64 low = 0;
        for (size_t i = At(start); i < std::min(Mix.size(), At(start + length)); i++) {
            const f64 t = (f64)(i - At(start)) / RATE;
            low += cut * (White() - low);
            Mix[i] += gain * low * envelope(t / length);
        }
    }
    // A sliding tone: frequency from a to b over the length, with a buzz of odd harmonics.
    void Slide(f64 start, f64 length, f64 a, f64 b, f64 gain, u32 harmonics, f64 vibrato = 0) {
        f64 phase = 0;
        for (size_t i = At(start); i < std::min(Mix.size(), At(start + length)); i++) {
            const f64 u = (f64)(i - At(start)) / (length * RATE);
            const f64 hz = a + (b - a) * u + vibrato * std::sin(2 * PI * 6 * u * length);
            phase += 2 * PI * hz / RATE;
            f64 v = 0;
            for (u32 k = 1; k <= harmonics; k++) v += std::sin(phase * k) / (f64)k;
            Mix[i] += gain * v * std::sin(PI * u);
        }
    }
    std::vector<u8> Wav(f64 level = 0.7) const {
        f64 peak = 0;
        for (f64 v : Mix) peak = std::max(peak, std::fabs(v));
        std::vector<s16> samples(Mix.size());
        const f64 scale = peak > 0 ? level * 32767.0 / peak : 0;
        for (size_t i = 0; i < Mix.size(); i++) {
            // A short fade at the end, so that no sound ends with a click.
            const f64 fade = std::min(1.0, (f64)(Mix.size() - i) / (0.005 * RATE));
            samples[i] = (s16)std::lround(Mix[i] * scale * fade);
        }
        return MakePcmWav(samples, RATE, 16);
    }
};

auto Decay(f64 k) {
    return [k](f64 u) { return std::exp(-u * k); };
}
auto Bump() {
    return [](f64 u) { return std::sin(PI * std::min(1.0, u)); };
}

// The effects, each drawn once; variants change pitch or timing.
std::vector<u8> Anvil(f64 hz) {
    Synth s(0.7);
    s.Hiss(0, 0.02, 0.9, 0.8, Decay(6));
    s.Ring(0, hz, {{{1, 1.0, 0.25}}, {{2.76, 0.6, 0.12}}, {{5.4, 0.4, 0.07}}, {{8.93, 0.25, 0.04}}});
    return s.Wav();
}
std::vector<u8> Saw() {
    Synth s(0.9);
    for (u32 k = 0; k < 3; k++)
        s.Hiss(0.3 * k, 0.26, 0.5, 1.0, [](f64 u) { return std::sin(PI * u) * (0.6 + 0.4 * std::sin(2 * PI * 9 * u)); });
    return s.Wav(0.5);
}
std::vector<u8> Chop(f64 hz) {
    Synth s(0.35);
    s.Hiss(0, 0.03, 0.7, 1.0, Decay(5));
    s.Ring(0.002, hz, {{{1, 1.0, 0.06}}, {{1.9, 0.5, 0.03}}});
    s.Ring(0.002, hz * 0.5, {{{1, 0.6, 0.09}}});
    return s.Wav();
}
std::vector<u8> Twang(f64 hz, bool crank) {
    Synth s(0.5);
    if (crank)
        for (u32 k = 0; k < 4; k++) s.Ring(0.04 * k, 2400, {{{1, 0.4, 0.004}}});
    const f64 at = crank ? 0.18 : 0;
    s.Slide(at, 0.18, hz * 1.3, hz, 0.7, 6);
    s.Hiss(at, 0.3, 0.15, 0.5, [](f64 u) { return std::sin(PI * u) * (1 - u); });
    return s.Wav();
}
std::vector<u8> Draw() {
    Synth s(0.5);
    s.Slide(0, 0.45, 80, 140, 0.5, 3);
    s.Hiss(0, 0.45, 0.08, 0.4, Bump());
    return s.Wav(0.4);
}
std::vector<u8> Clang(f64 hz, f64 thud) {
    Synth s(0.45);
    s.Hiss(0, 0.015, 0.95, 0.7, Decay(4));
    s.Ring(0, hz, {{{1, 1.0, 0.09}}, {{2.32, 0.7, 0.06}}, {{4.25, 0.5, 0.03}}, {{6.8, 0.3, 0.02}}});
    if (thud > 0) s.Ring(0, thud, {{{1, 1.2, 0.05}}});
    return s.Wav();
}
std::vector<u8> Thud(f64 hz) {
    Synth s(0.3);
    s.Hiss(0, 0.06, 0.3, 0.8, Decay(4));
    s.Ring(0, hz, {{{1, 1.0, 0.05}}, {{1.5, 0.4, 0.03}}});
    return s.Wav();
}
std::vector<u8> Grunt(f64 hz, f64 length, f64 rise) {
    Synth s(length + 0.05);
    s.Slide(0, length, hz, hz * rise, 0.8, 9, hz * 0.05);
    s.Hiss(0, length, 0.2, 0.3, Bump());
    return s.Wav(0.6);
}
std::vector<u8> Neigh() {
    Synth s(0.9);
    s.Slide(0, 0.85, 900, 420, 0.7, 7, 60);
    s.Hiss(0, 0.85, 0.3, 0.2, Bump());
    return s.Wav(0.6);
}
std::vector<u8> Snort() {
    Synth s(0.35);
    s.Hiss(0, 0.3, 0.4, 1.0, [](f64 u) { return std::sin(PI * u) * (0.7 + 0.3 * std::sin(2 * PI * 14 * u)); });
    return s.Wav(0.5);
}
std::vector<u8> Hooves() {
    Synth s(0.6);
    for (u32 k = 0; k < 4; k++) s.Ring(0.13 * k + (k % 2) * 0.02, 380 + 60 * (k % 2), {{{1, 1.0, 0.02}}, {{2.6, 0.4, 0.01}}});
    return s.Wav(0.5);
}
std::vector<u8> Bell(f64 hz, f64 length) {
    Synth s(length);
    s.Ring(0, hz, {{{1, 1.0, length * 0.5}}, {{2.0, 0.5, length * 0.35}}, {{2.4, 0.35, length * 0.3}}, {{3.0, 0.25, length * 0.2}}, {{4.2, 0.15, length * 0.15}}});
    return s.Wav(0.55);
}
std::vector<u8> Chime(f64 a, f64 b) {
    Synth s(0.45);
    s.Ring(0, a, {{{1, 1.0, 0.15}}, {{2, 0.3, 0.08}}});
    s.Ring(0.11, b, {{{1, 1.0, 0.2}}, {{2, 0.3, 0.1}}});
    return s.Wav(0.5);
}
std::vector<u8> Refused() {
    Synth s(0.35);
    s.Slide(0, 0.14, 220, 200, 0.6, 5);
    s.Slide(0.16, 0.16, 170, 150, 0.6, 5);
    return s.Wav(0.5);
}
std::vector<u8> Fall() {
    Synth s(1.6);
    s.Slide(0, 0.8, 90, 160, 0.5, 4, 8);  // the trunk's creak
    s.Hiss(0.8, 0.8, 0.25, 1.2, Decay(5));  // the crash of the crown
    s.Ring(0.8, 70, {{{1, 1.0, 0.15}}});
    return s.Wav();
}
std::vector<u8> Collapse() {
    Synth s(1.8);
    s.Hiss(0, 1.7, 0.12, 1.2, [](f64 u) { return std::min(1.0, u * 20) * std::exp(-u * 3); });
    for (u32 k = 0; k < 6; k++) s.Ring(0.1 + 0.18 * k, 140 + 37 * (k % 3), {{{1, 0.5, 0.05}}});
    return s.Wav();
}
std::vector<u8> Catapult() {
    Synth s(0.9);
    s.Ring(0, 60, {{{1, 1.0, 0.12}}, {{1.7, 0.5, 0.06}}});
    s.Hiss(0.05, 0.7, 0.1, 0.6, [](f64 u) { return std::sin(PI * u) * (1 - u); });
    return s.Wav();
}
std::vector<u8> Fanfare() {
    Synth s(1.0);
    const f64 notes[3] = {392, 523, 659};
    for (u32 k = 0; k < 3; k++) s.Slide(0.22 * k, k == 2 ? 0.5 : 0.2, notes[k], notes[k], 0.6, 8, 3);
    return s.Wav(0.6);
}
std::vector<u8> Click(f64 hz) { return MakePcmWav(ComposeWoodClick(RATE, hz, 90), RATE, 16); }
std::vector<u8> Scrape() {
    Synth s(0.5);
    s.Hiss(0, 0.45, 0.6, 1.0, [](f64 u) { return std::sin(PI * u) * (0.5 + 0.5 * std::sin(2 * PI * 5 * u)); });
    return s.Wav(0.45);
}
std::vector<u8> Crackle() {
    Synth s(0.8);
    for (u32 k = 0; k < 14; k++) s.Ring(0.05 * k + 0.013 * (k % 3), 1800 + 300 * (k % 4), {{{1, 0.4, 0.004}}});
    s.Hiss(0, 0.8, 0.05, 0.4, Bump());
    return s.Wav(0.5);
}
std::vector<u8> Clink() {
    Synth s(0.4);
    s.Ring(0, 2600, {{{1, 1.0, 0.05}}, {{1.5, 0.5, 0.03}}});
    s.Ring(0.12, 3100, {{{1, 0.8, 0.05}}});
    return s.Wav(0.5);
}
std::vector<u8> Swish() {
    Synth s(0.35);
    s.Hiss(0, 0.3, 0.35, 1.0, [](f64 u) { return std::sin(PI * u) * std::sin(PI * u); });
    return s.Wav(0.5);
}
std::vector<u8> Grind() {
    Synth s(0.9);
    s.Slide(0, 0.85, 55, 50, 0.5, 9);
    s.Hiss(0, 0.85, 0.3, 0.4, [](f64 u) { return std::sin(PI * u) * (0.6 + 0.4 * std::sin(2 * PI * 3 * u)); });
    return s.Wav(0.5);
}

struct Bank {
    std::vector<std::vector<u8>> Waves;
    struct Object {
        u16 Wave = SYS_SOUND_NO_WAVE;
        u32 Volume = 100;
        u32 Random = 0;
        u16 Spread = 0;
    };
    std::vector<Object> Objects = std::vector<Object>(OBJECTS);

    u16 Wave(std::vector<u8> w) {
        Waves.push_back(std::move(w));
        return (u16)(Waves.size() - 1);
    }
    void Sound(u32 number, u16 wave, u32 volume = 100, u16 spread = 0) {
        Objects[number] = {wave, volume, spread ? 1u : 0u, spread};
    }

    // The bank as the sound pool writes it, built through the pool's own editing side: each
    // wave under its own number as its slot, then the objects by sound number.
    bool Write(const std::string& root) const {
        const std::string scratch = "data/sfx/wave.tmp";
        const std::string scratchPath = (std::filesystem::path(root) / scratch).string();
        int* noFile = nullptr;
        auto pool = std::make_unique<X_SOUND_POOL>(noFile);
        pool->Construct(OBJECTS, (u16)Waves.size());
        bool ok = true;
        for (size_t i = 0; ok && i < Waves.size(); i++)
            ok = WriteDataFile(root, scratch, Waves[i]) && pool->AddWave((u16)i, scratchPath.c_str()) == i;
        std::error_code ignored;
        std::filesystem::remove(scratchPath, ignored);
        // The pool hands its objects out in order, and the sound numbers have gaps: these
        // are filled while the objects go in and freed again after, leaving the waves, which
        // a real object plays.
        u32 highest = 0, filler = OBJECTS;
        for (u32 n = 0; n < OBJECTS; n++) {
            if (Objects[n].Wave == SYS_SOUND_NO_WAVE) continue;
            highest = n;
            if (filler == OBJECTS) filler = n;
        }
        for (u32 n = 0; ok && filler < OBJECTS && n <= highest; n++) {
            const Object& o = Objects[n].Wave == SYS_SOUND_NO_WAVE ? Objects[filler] : Objects[n];
            SYS_SOUND_OBJECT record;
            record.Clear();
            record.Volume = o.Volume;
            record.RandomVolume = o.Random;
            record.RandomSpread = o.Spread;
            record.Wave = o.Wave;
            ok = pool->AddObject(&record, nullptr) && pool->Objects.HighestUsed == n;
        }
        for (u32 n = 0; ok && n <= highest; n++)
            if (Objects[n].Wave == SYS_SOUND_NO_WAVE) ok = pool->RemoveObject((u16)n);
        std::vector<u8> bytes;
        int* file = ZephraFile::MemoryOpen(bytes);
        ok = ok && file && pool->WriteToFile(file);
        if (file) ok = ZephraFile::FileClose(file) && ok;
        return ok && WriteDataFile(root, "data/sfx/sounds.dat", bytes);
    }
};

bool WriteSoundBank(const std::string& root) {
    Bank b;
    // The interface and the commands.
    b.Sound(7, b.Wave(Click(520)));
    b.Sound(8, b.Wave(Click(760)));
    b.Sound(29, b.Wave(Refused()), 90);
    b.Sound(30, b.Wave(Chime(660, 880)), 80);
    b.Sound(31, b.Wave(Chime(740, 550)), 80);
    b.Sound(32, b.Wave(Bell(1320, 0.9)), 85);
    // Animals.
    const u16 grunt = b.Wave(Grunt(110, 0.35, 0.9)), grunt2 = b.Wave(Grunt(95, 0.45, 1.1));
    const u16 squeal = b.Wave(Grunt(700, 0.4, 1.4));
    b.Sound(15, grunt, 90, 10), b.Sound(16, grunt2, 90, 10), b.Sound(17, squeal, 80, 10), b.Sound(18, grunt, 70, 10);
    b.Sound(20, grunt2, 70, 10);
    const u16 neigh = b.Wave(Neigh()), snort = b.Wave(Snort()), hooves = b.Wave(Hooves());
    b.Sound(65, neigh, 90, 10), b.Sound(66, snort, 90, 10), b.Sound(67, hooves, 80, 10), b.Sound(68, snort, 70, 10);
    b.Sound(26, b.Wave(Fall()));
    // Melee: the clash of blades, blows on shields and armour.
    std::vector<u16> melee;
    for (u32 k = 0; k < 6; k++) melee.push_back(b.Wave(Clang(900 + 170 * k, k % 2 ? 0 : 110)));
    for (u32 k = 0; k < 3; k++) melee.push_back(b.Wave(Thud(90 + 25 * k)));
    for (u32 n = 33; n <= 56; n++) b.Sound(n, melee[(n * 5) % melee.size()], 85, 15);
    // Archers and the tower.
    b.Sound(57, b.Wave(Draw()), 70);
    b.Sound(58, b.Wave(Thud(150)), 80, 10);
    b.Sound(59, b.Wave(Twang(260, false)), 85, 10);
    b.Sound(60, b.Wave(Twang(200, true)), 80);
    b.Sound(61, b.Wave(Twang(330, false)), 85, 10);
    b.Sound(69, b.Wave(Catapult()));
    b.Sound(70, b.Wave(Collapse()));
    b.Sound(71, b.Wave(Fanfare()), 85);
    // Work: the citizens at their trades, and the houses' production.
    const u16 axe = b.Wave(Chop(180)), pick = b.Wave(Anvil(1400)), hammer = b.Wave(Chop(420)), anvil = b.Wave(Anvil(620));
    const u16 saw = b.Wave(Saw()), scrape = b.Wave(Scrape()), swish = b.Wave(Swish()), crackle = b.Wave(Crackle());
    const u16 clink = b.Wave(Clink()), grind = b.Wave(Grind()), bell = b.Wave(Bell(660, 1.4)), thump = b.Wave(Thud(70));
    const u16 work[12] = {axe, pick, grunt, swish, hammer, thump, scrape, clink, hammer, pick, anvil, grind};
    for (u32 t = 1; t <= 12; t++) b.Sound(72 + t - 1, work[t - 1], 70, 10);
    const u16 house[29] = {saw,   crackle, anvil, pick,  pick,    pick,   bell,  thump, swish, axe,
                           anvil, thump,   neigh, bell,  pick,    clink,  grunt, thump, thump, saw,
                           scrape, anvil,  grind, crackle, axe,   scrape, hammer, clink, swish};
    for (u32 t = 0; t < 29; t++) b.Sound(84 + t, house[t], 70, 10);
    b.Sound(113, thump, 60);
    return b.Write(root);
}

}  // namespace

OSTVALE_DATA_WRITER("sound bank", WriteSoundBank);
