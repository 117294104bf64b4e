/*
 * Synthesizes every spoken call as a WAV entry for the archive. UnitSpeech goes through voices,
 * words and variants; Word turns a word into a list of phones, and Speak renders that list by
 * sending a buzz and noise through three resonators tuned to the formants. Pitch, formants and
 * resonator state carry over from phone to phone, which makes the sounds run together as speech.
 * There is no outside randomness, so the same tables give the same samples.
 */
#include "tools/ostvale-data/unit-speech.h"

#include <cmath>
#include <string>

#include "tools/ostvale-data/sound-compose.h"

namespace {

constexpr u32 RATE = 11025;
constexpr f64 PI = 3.14159265358979323846;

// A speech sound: its formants (0 for voiceless), how much breath, how long, and the
// pitch at its end relative to the word's.
struct Phone {
    // Voiceless phones carry formants too, because breath passes through the same resonators and
    // the next phone glides away from these values. Voice 0 is what silences the buzz.
    f64 F1, F2, F3;
    f64 Voice;   // 0 .. 1
    f64 Breath;  // 0 .. 1
    f64 Seconds;
    f64 Pitch;
};

Phone Vowel(char v, f64 seconds, f64 pitch = 1.0) {
    switch (v) {
        case 'a': return {750, 1150, 2450, 1, 0.05, seconds, pitch};
        case 'e': return {520, 1820, 2500, 1, 0.05, seconds, pitch};
        case 'i': return {300, 2250, 3000, 1, 0.05, seconds, pitch};
        case 'o': return {560, 850, 2400, 1, 0.05, seconds, pitch};
        default: return {320, 800, 2250, 1, 0.05, seconds, pitch};  // u
    }
}
Phone H(f64 seconds) { return {600, 1300, 2500, 0, 0.9, seconds, 1}; }
Phone Nasal(f64 seconds) { return {280, 1100, 2300, 0.7, 0.0, seconds, 1}; }
Phone Liquid(f64 seconds) { return {380, 1100, 2600, 0.8, 0.05, seconds, 1}; }
// With neither voice nor breath the source is silent, and only the resonators' dying ring is
// heard: the closure before the next sound.
Phone Stop(f64 seconds) { return {500, 1500, 2500, 0, 0.0, seconds, 1}; }
Phone Hiss(f64 seconds) { return {2500, 4500, 5000, 0, 1.0, seconds, 1}; }

// The word of a kind, as its phones; the variant shifts its vowels and timing.
std::vector<Phone> Word(u32 kind, u32 variant) {
    const char vowels[5] = {'a', 'o', 'e', 'a', 'u'};
    const char v = vowels[variant % 5];
    // Gives 0.92, 1.0, 1.08, 0.92 and 1.0 for variants 0 to 4. Variants 0 and 3 therefore get
    // identical phones and differ only by the pitch and noise seed that UnitSpeech passes on.
    const f64 s = 1.0 + 0.08 * ((f64)(variant % 3) - 1);
    // The numbers are positions in the WORDS table of UnitSpeech; reordering one without the other
    // would put words under the wrong file names.
    switch (kind) {
        case 0: return {Liquid(0.05 * s), Vowel('a', 0.2 * s, 1.25)};                          // select: "ya?"
        case 1: return {H(0.06), Vowel('o', 0.12 * s, 1.1), Vowel('a', 0.18 * s, 0.85)};        // send: "hoa!"
        case 2: return {H(0.05), Vowel('a', 0.14 * s, 1.2), Stop(0.04), H(0.04), Vowel('a', 0.2 * s, 0.9)};  // attack
        case 3: return {H(0.06), Vowel('o', 0.25 * s, 0.8)};                                   // halt
        case 4: return {Liquid(0.05), Vowel('e', 0.14 * s, 1.0), Nasal(0.08), Stop(0.04)};    // left
        case 5: return {Liquid(0.05), Vowel('i', 0.14 * s, 1.1), H(0.04), Vowel('a', 0.12 * s, 0.9)};  // right
        case 6: return {Nasal(0.12), Vowel('a', 0.18 * s, 1.1)};                                // eat
        case 7: return {H(0.05), Vowel('a', 0.14 * s, 1.0), Vowel('u', 0.12 * s, 0.85)};        // halve
        case 8: return {Liquid(0.05), Vowel('o', 0.12 * s, 1.0), Vowel('i', 0.14 * s, 1.15)};   // join
        case 9: return {Hiss(0.06), Vowel('o', 0.12 * s, 1.0), Nasal(0.06), Vowel('a', 0.12 * s, 0.85)};  // format
        case 10: return {Vowel(v, 0.12, 1.15), Vowel('a', 0.45 * s, 0.55), H(0.15)};            // death: a groan
        case 11: return {H(0.05), Vowel('u', 0.3 * s, 1.1), Liquid(0.05), Vowel('a', 0.35 * s, 1.35)};  // storm
        default: return {H(0.04), Vowel('o', 0.12, 1.1), H(0.04), Vowel('o', 0.12, 1.15), H(0.04), Vowel(v, 0.3 * s, 1.3)};  // battle
    }
}

// A two-pole resonator.
struct Resonator {
    // Y1 and Y2 are the last two outputs. Tune leaves them alone, so retuning at every sample
    // bends the sound without a click.
    f64 A = 0, B = 0, C = 0, Y1 = 0, Y2 = 0;
    void Tune(f64 f, f64 bandwidth) {
        C = -std::exp(-2 * PI * bandwidth / RATE);
        B = 2 * std::exp(-PI * bandwidth / RATE) * std::cos(2 * PI * f / RATE);
        // Makes the gain exactly 1 for a constant input, whatever the tuning. Frequencies must
        // stay below half of RATE, 5512 Hz; the highest in use is 5000 x 1.05 = 5250.
        A = 1 - B - C;
    }
    f64 Step(f64 x) {
        const f64 y = A * x + B * Y1 + C * Y2;
        Y2 = Y1;
        Y1 = y;
        return y;
    }
};

// Needs at least one phone, since the first is read before the loop.
std::vector<u8> Speak(const std::vector<Phone>& phones, f64 pitch, f64 size, u32 seed) {
    f64 total = 0;
    for (const Phone& p : phones) total += p.Seconds;
    // The extra 0.05 s, about 551 samples, is never written by the phone loop and stays silent at
    // the end.
    std::vector<s16> out((size_t)((total + 0.05) * RATE));
    Resonator r[3];
    u32 noise = 0x1234567u + seed * 2654435761u;
    // Starting just above zero keeps the later division valid even if every sample is silent.
    f64 phase = 0, peak = 1e-9;
    std::vector<f64> mix(out.size(), 0);
    size_t i = 0;
    const Phone* previous = &phones[0];
    for (const Phone& p : phones) {
        const size_t n = (size_t)(p.Seconds * RATE);
        for (size_t k = 0; k < n && i < mix.size(); k++, i++) {
            // Glide from the previous phone's formants over the first 30 ms.
            const f64 g = std::min(1.0, (f64)k / (0.03 * RATE));
            const f64 f1 = previous->F1 + (p.F1 - previous->F1) * g, f2 = previous->F2 + (p.F2 - previous->F2) * g,
                      f3 = previous->F3 + (p.F3 - previous->F3) * g;
            r[0].Tune(f1 * size, 90);
            r[1].Tune(f2 * size, 120);
            r[2].Tune(f3 * size, 180);
            const f64 u = (f64)k / (f64)n;
            // Pitch slides from the previous phone's end value to this one's. For a base of 125
            // Hz, a vowel of 1.25 after a liquid of 1 rises from 125 to about 156 Hz. The 2
            // percent vibrato counts samples of the whole word, so it doesn't restart with each
            // phone.
            const f64 hz = pitch * (previous->Pitch + (p.Pitch - previous->Pitch) * u) * (1 + 0.02 * std::sin(2 * PI * 5.5 * (f64)i / RATE));
            // Phase is counted in cycles and kept between phones; the wrap to 0..1 makes the
            // sawtooth used below.
            phase += hz / RATE;
            phase -= std::floor(phase);
            noise = noise * 1664525u + 1013904223u;
            // The upper 24 bits, scaled to -1 up to just under 1.
            const f64 white = (f64)(noise >> 8) / 8388608.0 - 1;
            const f64 source = p.Voice * (phase - 0.5) * 2 + p.Breath * white * 0.6;
            f64 v = r[0].Step(source) * 1.0 + r[1].Step(source) * 0.6 + r[2].Step(source) * 0.3;
            // Soft edges of every phone.
            v *= std::min(1.0, std::min(u, 1 - u) * 12 + 0.3);
            mix[i] = v;
            peak = std::max(peak, std::fabs(v));
        }
        previous = &p;
    }
    for (size_t k = 0; k < mix.size(); k++) {
        const f64 fade = std::min(1.0, std::min((f64)k, (f64)(mix.size() - k)) / (0.01 * RATE));
        // Scales the loudest sample to 80 percent of full range, so all words peak alike. The
        // fades last 10 ms, and the closing one lies within the silent tail.
        out[k] = (s16)std::lround(mix[k] / peak * 0.8 * 32767 * fade);
    }
    return MakePcmWav(out, RATE, 8);
}

}  // namespace

std::vector<ArchiveEntry> UnitSpeech() {
    // Each folder's voice: its pitch and the size of its throat.
    struct Voice {
        const char* Folder;
        // Size multiplies the formant frequencies, so a larger value sounds like a smaller
        // speaker: 1.05 is the brightest voice here, 0.92 the darkest.
        f64 Pitch, Size;
    };
    static const Voice VOICES[] = {{"militia", 125, 1.0},    {"axeman", 104, 0.96},     {"swordman", 114, 0.97},
                                   {"bowman", 134, 1.02},    {"crossbowman", 128, 1.0}, {"lanceman", 110, 0.98},
                                   {"pikeman", 100, 0.95},   {"cavalry", 120, 0.99},    {"ostvale", 146, 1.05},
                                   {"barbarian", 86, 0.92}};
    static const char* const WORDS[13] = {"select", "send",  "attack", "halt", "left",  "right", "eat",
                                          "halve",  "join",  "format", "death", "storm", "battle"};
    std::vector<ArchiveEntry> entries;
    // Runs on across all entries, giving each its own noise. Inserting a voice or word changes the
    // noise of everything after it.
    u32 seed = 0;
    for (const Voice& v : VOICES)
        for (u32 kind = 0; kind < 13; kind++)
            for (u32 variant = 0; variant < 5; variant++) {
                // Spreads the variants from 0.9 to 1.1 of the voice's pitch: 112.5 to 137.5 Hz for
                // a voice of 125.
                const f64 pitch = v.Pitch * (1.0 + 0.05 * ((f64)variant - 2));
                entries.push_back({std::string(v.Folder) + "\\" + WORDS[kind] + std::to_string(variant) + ".wav",
                                   Speak(Word(kind, variant), pitch, v.Size, seed++)});
            }
    return entries;
}
