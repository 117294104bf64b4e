/*
 * Holds a bank of WAV images and the sound objects that refer to them, and plays them through the
 * mixer's slots. The bank comes from a file through ReadFromFile or is built with AddObject. Both
 * bank sounds and speech loaded from disk pass through InitNewSoundBuffer, which claims a slot,
 * and Start, which sets it playing. TakenSlots and BusySlots record the claims, and the play
 * methods refuse new sounds above a limit, so Update must run regularly to give finished slots
 * back.
 */
#include "display/x_sound_pool.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/endian_convert.h"
#include "core/global_prefs.h"
#include "core/main_game_setting.h"
#include "framework/zephra-audio.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"

X_SOUND_POOL* lpSOUND_POOL = nullptr;

namespace {

// A RIFF WAVE header and the head of its first chunk.
constexpr u32 SHORTEST_WAVE = 44;
constexpr u8 LAST_CITIZEN = 13;
constexpr u8 FIRST_SOLDIER = 14;
constexpr u32 VARIANTS = 5;

// Per citizen type: the select sample and the death sample.
const char* const X_SOUND_CITIZEN_SOUNDS[LAST_CITIZEN + 1][2] = {
    {"militia/select3", "militia/death1"},     {"axeman/select0", "axeman/death0"},
    {"bowman/select2", "bowman/death1"},       {"swordman/select0", "swordman/death2"},
    {"militia/select1", "militia/death2"},     {"crossbowman/select1", "crossbowman/death0"},
    {"lanceman/select1", "lanceman/death1"},   {"cavalry/select0", "cavalry/death2"},
    {"cavalry/select0", "cavalry/death2"},     {"ostvale/select1", "ostvale/death1"},
    {"pikeman/select1", "pikeman/death1"},     {"ostvale/select3", "ostvale/death4"},
    {"pikeman/select3", "pikeman/death2"},     {"bowman/select3", "bowman/death0"},
};

// The soldiers' speech: a folder per type, a word per kind, and the digits of the five
// variants of each type and kind.
const char* const X_SOUND_SOLDIER_SOUNDS_E[10] = {"militia",  "axeman",  "swordman", "bowman",  "crossbowman",
                                                  "lanceman", "pikeman", "cavalry",  "ostvale", "barbarian"};
const char* const SOLDIER_WORDS[X_SOUND_POOL_SPEECH_KINDS] = {
    "select", "send", "attack", "halt", "left", "right", "eat", "halve", "join", "format", "death", "storm", "battle"};
const char* const SOLDIER_DIGITS[10][X_SOUND_POOL_SPEECH_KINDS] = {
    {"01234", "01234", "01233", "00011", "00011", "00011", "00011", "00011", "00012", "00011", "01234", "01233", "01110"},
    {"01234", "01234", "01234", "00011", "00011", "00011", "00011", "00012", "00012", "00011", "01233", "01233", "01233"},
    {"01234", "01234", "01234", "00112", "00011", "00011", "00011", "00012", "00011", "00011", "01233", "01233", "01234"},
    {"01233", "01234", "01234", "00012", "00011", "00011", "00011", "00012", "00012", "00011", "01212", "01212", "01222"},
    {"01234", "01234", "01233", "00012", "00011", "00011", "00011", "00012", "00012", "00011", "01234", "01234", "01222"},
    {"01234", "01234", "01233", "00012", "00011", "00011", "00011", "00012", "00011", "00011", "01233", "01234", "01211"},
    {"01234", "01234", "01234", "00012", "00011", "00011", "00011", "00012", "00012", "00000", "01234", "01234", "01230"},
    {"01234", "01234", "01234", "00112", "00011", "00011", "00011", "00012", "00012", "00011", "01234", "01234", "01230"},
    {"01234", "01234", "01234", "00011", "00011", "00011", "00011", "00011", "00011", "00011", "01234", "01234", "01234"},
    {"01234", "01234", "01234", "00112", "00011", "00011", "00011", "00012", "00011", "00011", "01233", "01233", "01234"},
};
// Variants per kind in the other languages.
const u8 X_SOUND_SOLDIER_MAX_DIFF[X_SOUND_POOL_SPEECH_KINDS] = {7, 7, 7, 5, 2, 2, 3, 4, 4, 4, 6, 4, 8};
constexpr u8 KIND_DEATH = 10;
constexpr u8 KIND_STORM = 11;

// Scales the stored setting down to small steps: 32760 becomes 10, and anything below 3276 becomes
// 0, which is silence.
u32 SoundSetting() { return GLOBAL_GAME_SETTINGS.SoundVolume / 3276; }

u32 ObjectInUse(void* record) { return ((SYS_SOUND_OBJECT*)record)->Wave != SYS_SOUND_NO_WAVE; }
void ObjectClear(void* record) { ((SYS_SOUND_OBJECT*)record)->Clear(); }

// Converts the records in place, over the whole capacity. WriteToFile relies on a second call
// undoing the first.
void ConvertObjects(L_POOL& objects) {
    for (u32 n = 0; n < objects.Capacity; n++) EndianConvert_SYS_SOUND_OBJECT((SYS_SOUND_OBJECT*)objects.GetElementPtr(n));
}

// The distance of a tile from the listener, in the game's diagonal measure.
s32 Distance(s32 x, s32 y, s32 lx, s32 ly) {
    // Adds both axis distances and multiplies by the root of 2, so 3 and 4 tiles away give 7 *
    // 1.414, cut to 9. The 64-bit differences keep far apart coordinates from overflowing.
    return (s32)((f64)(std::llabs((s64)x - lx) + std::llabs((s64)y - ly)) * 1.414213562373);
}

// The volume of a positional play at p percent of quiet (0 loudest).
s32 PositionalVolume(s32 p) {
    if (p < 0) p = 0;
    // The loss grows with the square of p. At a setting of 10, p = 0 gives 40; p = 99 gives 3920,
    // then 23, and so a volume of 28.
    const s32 attenuation = (s32)((f64)p * p / 2.5);
    const s32 a2 = (s32)(attenuation * 0.006);
    return (s32)((80.0 - a2) / 20.0 * SoundSetting());
}

}  // namespace

X_SOUND_POOL::X_SOUND_POOL(const char* file) {
    Construct(0, 0);
    int* f = ZephraFile::FileOpen(file, ZEPFILE_READ);
    // A file that does not open leaves an empty pool, in which Playable refuses every number.
    if (!f) return;
    ReadFromFile(f);
    ZephraFile::FileClose(f);
}

X_SOUND_POOL::X_SOUND_POOL(int* file) {
    Construct(0, 0);
    if (file) ReadFromFile(file);
}

u32 X_SOUND_POOL::Construct(u16 maxObjects, u16 waves) {
    Destruct();
    MaxObjects = maxObjects;
    WaveCount = waves > X_SOUND_POOL_MAX_WAVES ? (u16)X_SOUND_POOL_MAX_WAVES : waves;
    for (u32 i = 0; i < X_SOUND_POOL_MAX_WAVES; i++) WaveNumber[i] = 0xFFFF;
    Objects.Construct(maxObjects, sizeof(SYS_SOUND_OBJECT), ObjectInUse, ObjectClear);
    SoundEnabled = 1;
    return 1;
}

void X_SOUND_POOL::Destruct() {
    // The images must be freed before Clear, which merely forgets their pointers.
    for (u32 i = 0; i < X_SOUND_POOL_MAX_WAVES; i++) ZephraMemory::FreeMemory(WaveImage[i]);
    Objects.Destruct();
    Clear();
}

void X_SOUND_POOL::Clear() {
    std::memset(WaveImage, 0, sizeof WaveImage);
    std::memset(WaveSize, 0, sizeof WaveSize);
    for (u16& n : WaveNumber) n = 0xFFFF;
    MaxObjects = WaveCount = 0;
    SoundEnabled = 0;
    BusySlots = 0;
    ListenerX = ListenerY = 0;
    // Positional plays divide by this distance, so it must not be 0. Loading a bank passes through
    // here as well, so the real distance and the listener have to be set again afterwards.
    HearingDistance = 1;
    for (u32 s = 0; s < X_SOUND_POOL_SLOTS; s++) ZephraAudio::FreeSound(s);
    TakenSlots = 0;
}

// A xorshift generator: its state must not be 0, or it would return 0 forever.
u32 X_SOUND_POOL::NextRandom() {
    Random ^= Random << 13;
    Random ^= Random >> 17;
    Random ^= Random << 5;
    return Random;
}

// The mixer's slot, its bit and the count are released together; the count is what the play limits
// look at.
void X_SOUND_POOL::FreeSlot(u32 slot) {
    ZephraAudio::FreeSound(slot);
    TakenSlots &= ~(1u << slot);
    if (BusySlots) BusySlots--;
}

void X_SOUND_POOL::Update() {
    for (u32 s = 0; s < X_SOUND_POOL_SLOTS; s++) {
        if (!(TakenSlots & (1u << s))) continue;
        const u32 status = ZephraAudio::SoundStatus(s);
        // Any status but 2 or 3 ends the claim, which also collects slots that were decoded but
        // not started.
        if (status != 2 && status != 3) FreeSlot(s);
    }
}

void X_SOUND_POOL::StopAllBuffers() {
    for (u32 s = 0; s < X_SOUND_POOL_SLOTS; s++)
        if (TakenSlots & (1u << s)) FreeSlot(s);
}

s32 X_SOUND_POOL::InitNewSoundBuffer(u8* image, u32 size) {
    for (u32 s = 0; s < X_SOUND_POOL_SLOTS; s++) {
        // A slot must be free both in the pool's own record and in the mixer. If decoding fails
        // the next free slot is tried, and -1 means that none took the sound.
        if ((TakenSlots & (1u << s)) || ZephraAudio::SoundStatus(s) != 0) continue;
        if (!ZephraAudio::DecodeWAV(s, image, size, 0)) continue;
        TakenSlots |= 1u << s;
        BusySlots++;
        return (s32)s;
    }
    return -1;
}

SYS_SOUND_OBJECT* X_SOUND_POOL::Playable(u16 sound) {
    if (sound >= Objects.Capacity) return nullptr;
    SYS_SOUND_OBJECT* o = (SYS_SOUND_OBJECT*)Objects.GetElementPtr(sound);
    // A free record holds the wave number 0xFFFF, which no WaveCount exceeds, so this test refuses
    // it too.
    if (o->Wave >= WaveCount || !WaveImage[o->Wave]) return nullptr;
    return o;
}

void X_SOUND_POOL::Start(s32 slot, s32 volume) {
    SlotVolume[slot] = volume;
    ZephraAudio::PlaySound((u32)slot, 0, volume, 0, 0);
}

u32 X_SOUND_POOL::PlayObject(u16 sound) {
    SYS_SOUND_OBJECT* o = Playable(sound);
    if (!SoundEnabled || BusySlots > X_SOUND_POOL_EFFECT_LIMIT || !o) return 0;
    const s32 slot = InitNewSoundBuffer(WaveImage[o->Wave], WaveSize[o->Wave]);
    if (slot < 0) return 0;
    // GetRealVolume counts in hundredths below full: -2000 gives a = 20 and, at a setting of 10,
    // (100 - 20) / 20 * 10 = 40.
    const s32 a = (s32)(-0.01 * o->GetRealVolume());
    const s32 volume = (s32)((100.0 - a) / 20.0 * SoundSetting());
    // A quieter one leaves its slot to the next Update.
    if (volume >= 4) Start(slot, volume);
    return 1;
}

u32 X_SOUND_POOL::Play2DObject(u16 sound, s32 x, s32 y) {
    SYS_SOUND_OBJECT* o = Playable(sound);
    if (!SoundEnabled || BusySlots > X_SOUND_POOL_EFFECT_LIMIT || !o) return 0;
    const s32 h = (s32)HearingDistance, d = Distance(x, y, ListenerX, ListenerY);
    // Out of earshot counts as handled, so the caller gets 1 although no slot was taken.
    if (d >= h) return 1;
    // The low word as the signed volume it is taken for, kept to what the mixer takes.
    s32 v = (s16)(o->Volume & 0xFFFF);
    v = v < 0 ? 0 : v > (s32)SYS_SOUND_FULL_VOLUME ? (s32)SYS_SOUND_FULL_VOLUME : v;
    const s32 spread = o->RandomSpread;
    // The volume varies from v - spread to v + spread + 1: with v = 80 and a spread of 5 it lies
    // between 75 and 86. The test before it keeps the result above 0.
    if (o->RandomVolume && v > spread) v = v - spread + (s32)(NextRandom() % (u32)(2 * (spread + 1)));
    // Turns nearness into p, the percent of quiet: h = 40, d = 10 and v = 100 give 100 - 75 = 25.
    // A v above 100 may make p negative, which PositionalVolume raises to 0.
    const s32 p = 100 - (s32)((s64)(h - d) * v / h);
    if (p > 99) return 1;
    const s32 slot = InitNewSoundBuffer(WaveImage[o->Wave], WaveSize[o->Wave]);
    if (slot < 0) return 0;
    const s32 volume = PositionalVolume(p);
    if (volume > 3) Start(slot, volume);
    return 1;
}

// Builds folder and file name without the extension, and returns false for a type or kind outside
// the tables. Each call for a soldier draws a random variant.
bool X_SOUND_POOL::SpeechPath(u8 type, u8 kind, char (&path)[32]) {
    if (type > X_SOUND_POOL_LAST_SPEAKER || kind >= X_SOUND_POOL_SPEECH_KINDS) return false;
    if (type <= LAST_CITIZEN) {
        // Citizens have just two samples: kind 0 takes the first, every other kind the second.
        ZephraString::StringCopyZ(path, sizeof path, X_SOUND_CITIZEN_SOUNDS[type][kind == 0 ? 0 : 1]);
        return true;
    }
    const u32 soldier = type - FIRST_SOLDIER;
    // The English draw covers the five table entries evenly. Elsewhere a kind with 7 variants
    // draws 0 to 6, and 4, 5 and 6 all end at the last entry.
    u32 variant = OstvalePrefs.Language == LANGUAGE_ENGLISH ? NextRandom() % VARIANTS
                                                           : NextRandom() % X_SOUND_SOLDIER_MAX_DIFF[kind];
    // A variant past the table's five takes the last.
    if (variant >= VARIANTS) variant = VARIANTS - 1;
    // Bowmen, crossbowmen, lancemen, pikemen, horsemen and knights cry out their death for the storm.
    const bool stormIsDeath = kind == KIND_STORM && type >= 17 && type <= 22;
    // The word changes to death for those types, but the digit still comes from the storm column:
    // type 17 with variant 3 gives bowman/death1.
    ZephraString::StringPrint(path, sizeof path, "%s/%s%c", X_SOUND_SOLDIER_SOUNDS_E[soldier],
                              SOLDIER_WORDS[stormIsDeath ? KIND_DEATH : kind], SOLDIER_DIGITS[soldier][kind][variant]);
    return true;
}

u32 X_SOUND_POOL::Play2DObjectFromDisk(u8 type, u8 kind, s32 x, s32 y) {
    if (!SoundEnabled || BusySlots > X_SOUND_POOL_SPEECH_LIMIT) return 0;
    const s32 h = (s32)HearingDistance;
    const bool positioned = x != X_SOUND_POOL_NO_POSITION;
    // Without a position the distance is 0 and p below stays 0, the loudest.
    const s32 d = positioned ? Distance(x, y, ListenerX, ListenerY) : 0;
    if (positioned && d >= h) return 1;
    char path[32];
    // A speaker or kind without speech is not a failure, so 1 is returned; 0 is left for a full
    // pool or a sample that did not load.
    if (!SpeechPath(type, kind, path)) return 1;
    char name[40];
    ZephraString::StringPrint(name, sizeof name, "%s.wav", path);
    u8* sample = OstvaleLoadSpeech(name);
    if (!sample) return 0;
    const s32 slot = InitNewSoundBuffer(sample, ZephraMemory::MemorySize(sample));
    if (slot >= 0) {
        const s32 p = positioned ? 100 - (s32)((s64)(h - d) * 100 / h) : 0;
        if (p <= 99) {
            const s32 volume = PositionalVolume(p);
            if (volume > 3) Start(slot, volume);
        }
    }
    // Reached with or without a slot, so the sample is released on every path after loading.
    ZephraMemory::FreeMemory(sample);
    return 1;
}

u32 X_SOUND_POOL::Play2DFileFromDisk(const char* name) {
    const s32 volume = (s32)(SoundSetting() * 5);
    if (!SoundEnabled || BusySlots > X_SOUND_POOL_SPEECH_LIMIT) return 0;
    // Below 5 means that the setting is 0, so the file is not even loaded.
    if (volume < 5) return 1;
    char entry[64];
    // A name that would fill the buffer is refused, as it may have been cut short: 58 characters
    // plus the extension still pass, 59 do not.
    if (ZephraString::StringPrint(entry, sizeof entry, "%s.wav", name) >= (s32)sizeof entry - 1) return 0;
    u8* sample = OstvaleLoadSpeech(entry);
    if (!sample) return 0;
    const s32 slot = InitNewSoundBuffer(sample, ZephraMemory::MemorySize(sample));
    if (slot >= 0) Start(slot, volume);
    ZephraMemory::FreeMemory(sample);
    return slot >= 0 ? 1 : 0;
}

// Reads the two counts, the sizes, the wave numbers, then a flag and an image per wave, and last
// the objects; WriteToFile must keep the same order. Any failure frees what was read and leaves an
// empty pool.
u32 X_SOUND_POOL::ReadFromFile(int* file) {
    Construct(0, 0);
    const s64 fileSize = ZephraFile::FileSize(file);
    auto left = [&] { return fileSize - ZephraFile::FilePoss(file); };
    auto fail = [&] {
        Construct(0, 0);
        return 0u;
    };
    if (left() < 4) return fail();
    const u16 maxObjects = ZephraEndian::FileReadWordLSB(file);
    const u16 waves = ZephraEndian::FileReadWordLSB(file);
    // Each wave has 4 bytes of size and 2 of number, so 10 waves need 60 more bytes.
    if (waves > X_SOUND_POOL_MAX_WAVES || left() < 6 * (s64)waves) return fail();
    MaxObjects = maxObjects;
    WaveCount = waves;
    for (u32 i = 0; i < waves; i++) WaveSize[i] = ZephraEndian::FileReadLongLSB(file);
    for (u32 i = 0; i < waves; i++) WaveNumber[i] = ZephraEndian::FileReadWordLSB(file);
    for (u32 i = 0; i < waves; i++) {
        if (left() < 4) return fail();
        const u32 present = ZephraEndian::FileReadLongLSB(file);
        // A wave without its flag or with size 0 has no image bytes in the file, which is also how
        // WriteToFile leaves it out.
        if (!present || !WaveSize[i]) continue;
        // The size is checked against the rest of the file before memory is requested, so a
        // damaged size cannot ask for more than the file holds.
        if (WaveSize[i] < SHORTEST_WAVE || (s64)WaveSize[i] > left()) return fail();
        WaveImage[i] = (u8*)ZephraMemory::AllocMemory(WaveSize[i], 0);
        if (!WaveImage[i] || ZephraFile::FileRead(file, WaveImage[i], (s32)WaveSize[i], 0) != (s32)WaveSize[i])
            return fail();
    }
    // The in-use test compares the wave field with 0xFFFF, which reads alike in either byte
    // order, so the pool may count its records before they are converted.
    if (!Objects.ReadFromFile(file, sizeof(SYS_SOUND_OBJECT), ObjectInUse, ObjectClear)) return fail();
    ConvertObjects(Objects);
    SoundEnabled = 1;
    return 1;
}

u32 X_SOUND_POOL::Load(int* file) {
    Destruct();
    return ReadFromFile(file);
}

u32 X_SOUND_POOL::WriteToFile(int* file) {
    if (!file) return 0;
    // Failures are gathered in ok and writing goes on, so the second conversion below is always
    // reached and the records in memory return to the host's order.
    u32 ok = ZephraEndian::FileWriteWordLSB(file, MaxObjects) == 2;
    ok &= ZephraEndian::FileWriteWordLSB(file, WaveCount) == 2;
    for (u32 i = 0; i < WaveCount; i++) ok &= ZephraEndian::FileWriteLongLSB(file, WaveSize[i]) == 4;
    for (u32 i = 0; i < WaveCount; i++) ok &= ZephraEndian::FileWriteWordLSB(file, WaveNumber[i]) == 2;
    for (u32 i = 0; i < WaveCount; i++) {
        const u32 present = WaveImage[i] ? 1 : 0;
        ok &= ZephraEndian::FileWriteLongLSB(file, present) == 4;
        if (present && WaveSize[i]) ok &= ZephraFile::FileWrite(file, WaveImage[i], (s32)WaveSize[i]) == (s32)WaveSize[i];
    }
    ConvertObjects(Objects);
    ok &= Objects.WriteToFile(file);
    ConvertObjects(Objects);
    return ok;
}

u16 X_SOUND_POOL::SearchWaveNum(u16 number) const {
    // The number of a free slot names no wave.
    if (number == SYS_SOUND_NO_WAVE) return SYS_SOUND_NO_WAVE;
    for (u16 i = 0; i < WaveCount; i++)
        if (WaveNumber[i] == number) return i;
    return SYS_SOUND_NO_WAVE;
}

u16 X_SOUND_POOL::AddWave(u16 number, const char* file) {
    if (number == SYS_SOUND_NO_WAVE || !file) return SYS_SOUND_NO_WAVE;
    // A slot is free only without image and without number. WaveCount does not grow here, so
    // Construct must have been given enough waves.
    u16 slot = 0;
    while (slot < WaveCount && (WaveImage[slot] || WaveNumber[slot] != SYS_SOUND_NO_WAVE)) slot++;
    if (slot >= WaveCount) return SYS_SOUND_NO_WAVE;
    u8* image = (u8*)ZephraMemory::FileToMemory(file, nullptr);
    if (!image) return SYS_SOUND_NO_WAVE;
    const u32 size = ZephraMemory::MemorySize(image);
    // The bank refuses a wave shorter than a WAV header: so does what writes it.
    if (size < SHORTEST_WAVE) {
        ZephraMemory::FreeMemory(image);
        return SYS_SOUND_NO_WAVE;
    }
    WaveImage[slot] = image;
    WaveNumber[slot] = number;
    WaveSize[slot] = size;
    return slot;
}

// The caller's object names its wave by number, while the stored copy names it by slot. The wave
// file is read only when the bank does not hold that number yet.
u32 X_SOUND_POOL::AddObject(const SYS_SOUND_OBJECT* object, const char* waveFile) {
    // A full pool is known before a wave is added that no object would play.
    if (!object || !Objects.Data || Objects.Used >= Objects.Capacity) return 0;
    u16 slot = SearchWaveNum(object->Wave);
    if (slot == SYS_SOUND_NO_WAVE) slot = AddWave(object->Wave, waveFile);
    if (slot == SYS_SOUND_NO_WAVE) return 0;
    const u32 n = Objects.AddElement();
    if (n == L_POOL::NoElement) return 0;
    SYS_SOUND_OBJECT* added = (SYS_SOUND_OBJECT*)Objects.GetElementPtr(n);
    *added = *object;
    // Must follow the copy, which brings the caller's wave number with it.
    added->Wave = slot;
    return 1;
}

u32 X_SOUND_POOL::RemoveObject(u16 sound) {
    if (sound >= Objects.Capacity || !ObjectInUse(Objects.GetElementPtr(sound))) return 0;
    // Read before the removal, which clears the record.
    const u16 slot = ((SYS_SOUND_OBJECT*)Objects.GetElementPtr(sound))->Wave;
    Objects.RemoveElement(sound);
    // A bank may name a slot past its waves; there is no wave to free then.
    if (slot >= WaveCount) return 1;
    // A wave may serve several objects and is freed with the last of them. The search runs after
    // the removal, or the removed record would count as a user.
    for (u32 n = 0; n < Objects.Capacity; n++)
        if (((SYS_SOUND_OBJECT*)Objects.GetElementPtr(n))->Wave == slot) return 1;
    ZephraMemory::FreeMemory(WaveImage[slot]);
    WaveImage[slot] = nullptr;
    WaveNumber[slot] = SYS_SOUND_NO_WAVE;
    WaveSize[slot] = 0;
    return 1;
}
