#include "tools/ostvale-data/sound-compose.h"

#include <algorithm>
#include <cmath>

#include "tools/ostvale-data/byte-image.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Note {
    int midi;     // 0 is a rest
    int eighths;  // length in eighth notes
};

// A dance in D dorian: two phrases that answer each other, then a cadence on D.
constexpr Note Melody[] = {
    {62, 2}, {65, 1}, {67, 1}, {69, 2}, {72, 1}, {71, 1},  //
    {69, 1}, {67, 1}, {65, 1}, {67, 1}, {69, 4},           //
    {74, 2}, {72, 1}, {71, 1}, {69, 2}, {67, 1}, {65, 1},  //
    {67, 1}, {65, 1}, {64, 1}, {65, 1}, {62, 3}, {0, 1},   //
    {69, 1}, {71, 1}, {72, 2}, {71, 1}, {69, 1}, {67, 2},  //
    {65, 1}, {67, 1}, {69, 2}, {64, 2}, {62, 2},           //
    {60, 1}, {62, 1}, {64, 1}, {65, 1}, {67, 1}, {65, 1}, {64, 2},  //
    {62, 6}, {0, 2},
};

// The lute's chord root under each bar of the tune: D, C, D, A, F, C, A, D.
constexpr int LuteBass[] = {50, 48, 50, 45, 53, 48, 45, 50};

constexpr double EighthSeconds = 0.22;

// Recorder: a soft attack, a little breath in the second and third partials and a
// late, gentle vibrato.
void AddRecorder(std::vector<double>& out, u32 rate, size_t start, size_t length, double hz) {
    size_t end = std::min(out.size(), start + length);
    double phase = 0.0;
    for (size_t i = start; i < end; ++i) {
        double t = (double)(i - start) / rate;
        double left = (double)(end - i) / rate;
        double env = std::min({1.0, t / 0.03, left / 0.05});
        double vibrato = t > 0.15 ? 1.0 + 0.004 * std::sin(2.0 * Pi * 5.0 * t) : 1.0;
        phase += 2.0 * Pi * hz * vibrato / rate;
        double wave = std::sin(phase) + 0.12 * std::sin(2.0 * phase) + 0.05 * std::sin(3.0 * phase);
        out[i] += 0.34 * env * wave;
    }
}

// Lute: a plucked string whose upper partials die away first.
void AddPluck(std::vector<double>& out, u32 rate, size_t start, double hz, double gain) {
    size_t end = std::min(out.size(), start + (size_t)(1.6 * rate));
    for (size_t i = start; i < end; ++i) {
        double t = (double)(i - start) / rate;
        double attack = std::min(1.0, t / 0.004);
        double v = 0.0;
        for (int k = 1; k <= 6; ++k)
            v += std::sin(2.0 * Pi * hz * k * t) * std::exp(-t * (2.5 + 1.5 * k)) / std::pow((double)k, 1.2);
        out[i] += gain * attack * v;
    }
}

// The drone: an open fifth on D, as a hurdy-gurdy holds it.
void AddDrone(std::vector<double>& out, u32 rate) {
    const double d = MidiToHz(38), a = MidiToHz(45);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = (double)i / rate;
        double swell = 0.85 + 0.15 * std::sin(2.0 * Pi * 0.25 * t);
        double v = std::sin(2.0 * Pi * d * t) + 0.35 * std::sin(4.0 * Pi * d * t) + 0.6 * std::sin(2.0 * Pi * a * t);
        out[i] += 0.10 * swell * v;
    }
}

// A natural horn: the partials of a brass tube, bright while the lips press, with a little
// lip glide into the note and a breathy edge.
void AddHorn(std::vector<double>& out, u32 rate, size_t start, size_t length, double hz) {
    const size_t end = std::min(out.size(), start + length);
    double phase = 0.0;
    for (size_t i = start; i < end; ++i) {
        const double t = (double)(i - start) / rate, left = (double)(end - i) / rate;
        const double env = std::min({1.0, t / 0.04, left / 0.08});
        const double glide = 1.0 - 0.03 * std::exp(-t / 0.025);
        const double vibrato = 1.0 + 0.003 * std::sin(2.0 * Pi * 5.5 * t) * std::min(1.0, t / 0.3);
        phase += 2.0 * Pi * hz * glide * vibrato / rate;
        const double bright = 0.55 + 0.45 * env;
        double v = 0.0;
        for (int k = 1; k <= 8; ++k) v += std::sin(k * phase) * std::pow(bright, k - 1) / (0.6 + 0.4 * k);
        out[i] += 0.30 * env * v;
    }
}

// A field drum: a skin's thump with the snares' rattle; gain sets how hard it is struck.
void AddDrumStroke(std::vector<double>& out, u32 rate, size_t start, double gain, u32& noise) {
    const size_t end = std::min(out.size(), start + (size_t)(0.25 * rate));
    double soft = 0.0;  // the snares' hiss, its harsh top taken off
    for (size_t i = start; i < end; ++i) {
        const double t = (double)(i - start) / rate;
        noise = noise * 1664525u + 1013904223u;
        soft += 0.35 * (((double)(noise >> 8) / 8388608.0 - 1.0) - soft);
        const double rattle = soft * std::exp(-t / 0.04);
        const double skin = std::sin(2.0 * Pi * (180.0 - 60.0 * t) * t) * std::exp(-t / 0.07);
        out[i] += gain * (0.5 * rattle + 0.6 * skin);
    }
}

// A bronze bell: partials at the bell's uneven ratios, the high ones dying first.
void AddBell(std::vector<double>& out, u32 rate, size_t start, double hz, double gain, double seconds) {
    static const double Ratio[] = {0.5, 1.0, 1.19, 1.5, 2.0, 2.5, 3.0, 4.07};
    static const double Level[] = {0.45, 1.0, 0.55, 0.35, 0.4, 0.25, 0.2, 0.12};
    const size_t end = std::min(out.size(), start + (size_t)(seconds * rate));
    for (size_t i = start; i < end; ++i) {
        const double t = (double)(i - start) / rate;
        const double strike = std::min({1.0, t / 0.002, (double)(end - i) / (0.05 * rate)});
        double v = 0.0;
        for (size_t k = 0; k < std::size(Ratio); ++k)
            v += Level[k] * std::sin(2.0 * Pi * hz * Ratio[k] * t) * std::exp(-t * (0.9 + 1.1 * Ratio[k]));
        out[i] += gain * strike * v;
    }
}

// Scales the mix so that its loudest moment reaches the given share of full level.
std::vector<s16> Normalised(const std::vector<double>& mix, double level) {
    double peak = 0.0;
    for (double v : mix) peak = std::max(peak, std::fabs(v));
    std::vector<s16> samples(mix.size());
    const double scale = peak > 0.0 ? level * 32767.0 / peak : 0.0;
    for (size_t i = 0; i < mix.size(); ++i) samples[i] = (s16)std::lround(mix[i] * scale);
    return samples;
}

}  // namespace

std::vector<s16> ComposeAlarmCall(u32 rate, u32 kind, u32 variant) {
    std::vector<double> mix((size_t)(2.2 * rate), 0.0);
    const auto at = [rate](double seconds) { return (size_t)(seconds * rate); };
    if (kind == 0) {
        // Two short blasts and a long one on the fifth, or a call falling back to the root.
        const double root = MidiToHz(variant ? 45 : 43);
        const double fifth = root * 1.5;
        AddHorn(mix, rate, at(0.0), at(0.28), root);
        AddHorn(mix, rate, at(0.36), at(0.28), root);
        AddHorn(mix, rate, at(0.72), at(variant ? 0.5 : 1.2), fifth);
        if (variant) AddHorn(mix, rate, at(1.28), at(0.8), root);
    } else if (kind == 1) {
        // The town bell struck four times, the last strokes answered by a smaller bell.
        const double big = MidiToHz(variant ? 62 : 60);
        for (u32 n = 0; n < 4; n++) AddBell(mix, rate, at(0.45 * n), big, 1.0, 1.8);
        if (variant) AddBell(mix, rate, at(0.9 + 0.22), big * 1.5, 0.5, 1.2);
    } else {
        // A hand bell shaken: quick strokes, nearer and quicker in the second call.
        const double hz = MidiToHz(variant ? 81 : 79);
        const double gap = variant ? 0.11 : 0.14;
        for (u32 n = 0; n < 12; n++) AddBell(mix, rate, at(gap * n), hz * (n % 2 ? 1.02 : 1.0), 0.6, 0.5);
    }
    const size_t fade = at(0.15);
    for (size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= (double)i / fade;
    return Normalised(mix, 0.75);
}

std::vector<s16> ComposeHeraldCall(u32 rate, u32 variant) {
    // Calls of the horn's open notes (partials of the tube), in eighths.
    static const Note Calls[][8] = {
        {{48, 1}, {52, 1}, {55, 2}, {60, 1}, {55, 1}, {60, 4}, {0, 0}, {0, 0}},
        {{55, 1}, {55, 1}, {60, 2}, {64, 2}, {67, 1}, {64, 1}, {60, 4}, {0, 0}},
        {{60, 2}, {55, 1}, {60, 1}, {64, 2}, {60, 1}, {67, 4}, {0, 0}, {0, 0}},
        {{48, 1}, {55, 1}, {60, 1}, {64, 1}, {67, 2}, {64, 1}, {60, 4}, {0, 0}},
    };
    const Note* call = Calls[variant % std::size(Calls)];
    const int key = (int)(variant / std::size(Calls) % 3) * 2 - 2;
    const double eighth = 0.2;
    const double roll = 1.6;
    double length = 0;
    for (u32 n = 0; n < 8 && call[n].eighths; n++) length += call[n].eighths * eighth;
    const size_t total = (size_t)((roll + 0.1 + length + 0.5) * rate);
    std::vector<double> mix(total, 0.0);
    u32 noise = 0x1F123BB5u + variant;
    // The roll: strokes ever closer and louder.
    for (double t = 0; t < roll;) {
        const double swell = 0.25 + 0.75 * t / roll;
        AddDrumStroke(mix, rate, (size_t)(t * rate), 0.3 * swell, noise);
        t += 0.07 - 0.035 * t / roll;
    }
    double at = roll + 0.1;
    for (u32 n = 0; n < 8 && call[n].eighths; n++) {
        const size_t length = (size_t)(call[n].eighths * eighth * rate);
        AddHorn(mix, rate, (size_t)(at * rate), length - (size_t)(0.03 * rate), MidiToHz(call[n].midi + key));
        at += call[n].eighths * eighth;
    }
    AddDrumStroke(mix, rate, (size_t)(at * rate), 0.6, noise);
    return Normalised(mix, 0.8);
}

std::vector<s16> ComposeIntroTheme(u32 rate, u32 milliseconds) {
    size_t total = (size_t)((u64)rate * milliseconds / 1000);
    if (total == 0) return {};
    std::vector<double> mix(total, 0.0);
    AddDrone(mix, rate);

    const size_t eighth = (size_t)(EighthSeconds * rate);
    const size_t bar = 8 * eighth;
    // The tune repeats for as long as the piece lasts.
    for (size_t pos = 0, n = 0; pos < total; ++n) {
        const Note& note = Melody[n % std::size(Melody)];
        size_t length = (size_t)note.eighths * eighth;
        if (note.midi) AddRecorder(mix, rate, pos, length - eighth / 8, MidiToHz(note.midi));
        pos += length;
    }
    for (size_t pos = 0, n = 0; pos < total; pos += bar / 2, ++n) {
        int root = LuteBass[(n / 2) % std::size(LuteBass)];
        AddPluck(mix, rate, pos, MidiToHz(root), 0.30);
        AddPluck(mix, rate, pos + eighth / 6, MidiToHz(root + 7), 0.20);
        AddPluck(mix, rate, pos + eighth / 3, MidiToHz(root + 12), 0.15);
    }

    // Fade in and out, then scale the loudest moment to a comfortable level.
    const double fade_in = 0.25 * rate, fade_out = 0.6 * rate;
    for (size_t i = 0; i < total; ++i) mix[i] *= std::min({1.0, i / fade_in, (total - i) / fade_out});
    return Normalised(mix, 0.8);
}

std::vector<s16> ComposeWoodClick(u32 rate, double hz, u32 milliseconds) {
    const size_t total = (size_t)((u64)rate * milliseconds / 1000);
    std::vector<double> mix(total, 0.0);
    u32 noise = 0x2545F491u;
    for (size_t i = 0; i < total; ++i) {
        const double t = (double)i / rate;
        noise = noise * 1664525u + 1013904223u;
        const double hiss = ((double)(noise >> 8) / 8388608.0 - 1.0) * std::exp(-t / 0.0015);
        // The body of the wood rings at its pitch and a little at an uneven overtone.
        const double knock = std::sin(2.0 * Pi * hz * t) * std::exp(-t / 0.012) +
                             0.45 * std::sin(2.0 * Pi * hz * 2.76 * t) * std::exp(-t / 0.005);
        mix[i] = (0.55 * hiss + knock) * std::min(1.0, (double)(total - i) / (0.004 * rate));
    }
    return Normalised(mix, 0.6);
}

std::vector<u8> MakePcmWav(const std::vector<s16>& samples, u32 rate, u8 bits) {
    const u32 bytes = bits == 8 ? 1 : 2;
    const u32 data_size = (u32)samples.size() * bytes;
    const u32 pad = data_size & 1;
    ByteImage w;
    w.Text("RIFF", false);
    w.U32LE(36 + data_size + pad);
    w.Text("WAVEfmt ", false);
    w.U32LE(16);
    w.U16LE(1);  // PCM
    w.U16LE(1);  // mono
    w.U32LE(rate);
    w.U32LE(rate * bytes);
    w.U16LE((u16)bytes);
    w.U16LE((u16)(bytes * 8));
    w.Text("data", false);
    w.U32LE(data_size);
    for (s16 s : samples) {
        if (bytes == 1)
            w.Bytes.push_back((u8)((s + 32768) >> 8));  // 8-bit WAV samples are unsigned
        else
            w.U16LE((u16)s);
    }
    if (pad) w.Bytes.push_back(0);
    return w.Bytes;
}
