// The sound pool behind lpSOUND_POOL: the sound bank "data/sfx/sounds.dat" (wave images
// and the sound objects that say which wave to play and how loud) played on the
// framework's sound slots 0..11: sounds by number, sounds at a map position whose volume
// falls with the distance from the listener (the centre of the landscape view), and unit
// speech from the speech archive. The volumes are computed here as the game asks for
// them; the audio layer plays every sound at full volume. Random volumes and speech
// variants come from the pool's own generator, never from the world's.
//
// Bank (little-endian): u16 maximum objects, u16 wave count W (at most 1000), W u32 wave
// sizes, W u16 wave numbers, for each wave a u32 presence flag followed, when the flag and
// the size are non-zero, by the whole WAV file; then the object pool's block (five u32:
// capacity, used, free hint, highest used, element size 26) and its records.
#pragma once
#include "core/l_pool.h"
#include "core/sys_sound_object.h"
#include "framework/zephra-types.h"

constexpr u32 X_SOUND_POOL_MAX_WAVES = 1000;
constexpr u32 X_SOUND_POOL_SLOTS = 12;
// Effects are refused above this many busy slots, speech above one more.
constexpr u32 X_SOUND_POOL_EFFECT_LIMIT = 10;
constexpr u32 X_SOUND_POOL_SPEECH_LIMIT = 11;
// The position of a speech sample that plays without one.
constexpr s32 X_SOUND_POOL_NO_POSITION = -1;
constexpr u8 X_SOUND_POOL_LAST_SPEAKER = 23;
constexpr u8 X_SOUND_POOL_SPEECH_KINDS = 13;

class X_SOUND_POOL {
public:
    L_POOL Objects;  // SYS_SOUND_OBJECT records; a sound's number is its index
    u16 MaxObjects = 0;
    u16 WaveCount = 0;
    u8* WaveImage[X_SOUND_POOL_MAX_WAVES] = {};  // whole WAV files; owned
    u16 WaveNumber[X_SOUND_POOL_MAX_WAVES] = {};
    u32 WaveSize[X_SOUND_POOL_MAX_WAVES] = {};
    u32 SoundEnabled = 0;
    u16 BusySlots = 0;
    s32 ListenerX = 0;  // map tile
    s32 ListenerY = 0;
    u32 HearingDistance = 1;  // in tiles; positional sounds are silent from here on
    // The volume each slot was last started at.
    s32 SlotVolume[X_SOUND_POOL_SLOTS] = {};

    // The named bank; an empty pool, which still works, when it cannot be read.
    explicit X_SOUND_POOL(const char* file);
    // The bank at an open file's position; an empty pool likewise.
    explicit X_SOUND_POOL(int* file);
    ~X_SOUND_POOL() { Destruct(); }
    X_SOUND_POOL(const X_SOUND_POOL&) = delete;
    X_SOUND_POOL& operator=(const X_SOUND_POOL&) = delete;

    // An empty pool of that many objects and wave slots, enabled.
    u32 Construct(u16 maxObjects, u16 waves);
    void Destruct();
    // Disabled and empty; the slots 0..11 freed.
    void Clear();
    // Once per logic tick: the slots that have stopped playing are given back.
    void Update();
    // Every slot the pool holds is stopped and given back.
    void StopAllBuffers();

    // A sound object without position; 1 once a slot was taken.
    u32 PlayObject(u16 sound);
    // A sound object at a map tile, quieter with the distance; 1 also when it was too far.
    u32 Play2DObject(u16 sound, s32 x, s32 y);
    // The speech of a unit type (citizens 0..13, soldiers 14..23) and kind (0 select; for
    // citizens any other kind is their death, for soldiers 1..12 send, attack, halt, left,
    // right, eat, halve, join, format, death, storm, battle), at a tile or, with x
    // X_SOUND_POOL_NO_POSITION, without position.
    u32 Play2DObjectFromDisk(u8 type, u8 kind, s32 x, s32 y);
    // The speech-archive entry name + ".wav", without position.
    u32 Play2DFileFromDisk(const char* name);

    // The first free slot into which the WAV image decodes; -1 when there is none.
    s32 InitNewSoundBuffer(u8* image, u32 size);
    // The bank at the file's position; 0, and an empty pool, when it is not whole and sound.
    u32 ReadFromFile(int* file);
    // What the pool holds goes, then the bank at the file's position is read.
    u32 Load(int* file);
    // The bank in the layout it is read in; 0 when not every byte was written.
    u32 WriteToFile(int* file);

    // The bank's editing side. The wave slot holding a wave number, 0xFFFF for none.
    u16 SearchWaveNum(u16 number) const;
    // The whole file (a WAV image) in the first empty wave slot under the number; the slot,
    // or 0xFFFF when there is none, the file cannot be read or is too short for a WAV.
    u16 AddWave(u16 number, const char* file);
    // A copy of the object in the first free object, its wave field turned from the wave
    // number it holds into the slot holding that wave, which the file is added as when no
    // slot holds it; 0 when no object or no wave slot is free or the file cannot be added.
    u32 AddObject(const SYS_SOUND_OBJECT* object, const char* waveFile);
    // The object goes, and its wave with it when no other object plays it; 0 for a number
    // that names no object.
    u32 RemoveObject(u16 sound);

    // The speech sample of a unit type and kind, formatted "folder/word0"; false for a
    // type or kind without speech.
    bool SpeechPath(u8 type, u8 kind, char (&path)[32]);

private:
    u32 TakenSlots = 0;  // bit s: the pool holds slot s
    u32 Random = 0x2545F491u;
    u32 NextRandom();
    // The object of a sound number and its wave, or null when either is missing.
    SYS_SOUND_OBJECT* Playable(u16 sound);
    void Start(s32 slot, s32 volume);
    void FreeSlot(u32 slot);
};

extern X_SOUND_POOL* lpSOUND_POOL;
