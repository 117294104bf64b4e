// The high-score table and its file. Strings are stored scrambled, and the file
// ends with its MD5 digest in a rearranged, masked form: a check against damage
// and casual editing, not a protection (anyone with this code can write one).
#include <algorithm>
#include <cstring>
#include <utility>

#include "framework/zep-md5.h"
#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"
#include "shell/kestrum-reader.h"
#include "shell/kestrum.h"

namespace {

constexpr u32 DigestSize = 32;
constexpr u8 FormatVersion = 1;
// An entry of no strings, values or block still takes this many bytes.
constexpr u32 SmallestEntry = 4 + 4 + 1 + 1 + 1 + 1 + 4;

constexpr u32 FakeNameCount = 25;
const char* const FakeNames[FakeNameCount] = {
    "Aldric",   "Beatrix", "Cedric",   "Drusilla", "Edmund",     "Freya",  "Godfrey", "Hilda",   "Isolde",
    "Jocelyn",  "Leofric", "Matilda",  "Osric",    "Petronella", "Rowena", "Sigrid",  "Tancred", "Ulric",
    "Wulfstan", "Agnes",   "Bertrand", "Eleanor",  "Gunnar",     "Hawise", "Oswin"};

// The offset depends on the position and wraps at 256: 107, 136, 165 and so on, with position 6
// giving 281 - 256 = 25. Encoding and decoding share it, so changing it makes existing score files
// unreadable.
u8 ScrambleOffset(u32 i) { return (u8)(0x6B + 29 * i); }

// Stored digest byte i holds hexadecimal character DigestPlace(i), masked.
u32 DigestPlace(u32 i) { return (i * 11 + 5) % DigestSize; }
u8 DigestMask(u32 i) { return (u8)(0xA5 ^ (i * 7)); }

// Places run 5, 16, 27, 6 and so on. Since 11 and 32 have no common factor, the 32 places are all
// different and no character of the digest is lost.
void TransformDigest(const char* hex, u8* stored) {
    for (u32 i = 0; i < DigestSize; ++i) stored[i] = (u8)(hex[DigestPlace(i)] ^ DigestMask(i));
}

// True when the last 32 bytes of the image are the transformed digest of the rest.
bool DigestMatches(const u8* image, u32 size) {
    // An image of 32 bytes or fewer has nothing before its digest, and the subtractions below
    // would wrap or leave no data to check.
    if (!image || size <= DigestSize) return false;
    ZepMD5 md5;
    md5.Update(image, size - DigestSize);
    const u8* stored = image + size - DigestSize;
    char hex[DigestSize];
    // The same mask applied twice cancels out, so this undoes TransformDigest. The result has no
    // terminator, which is why it is compared by length.
    for (u32 i = 0; i < DigestSize; ++i) hex[DigestPlace(i)] = (char)(stored[i] ^ DigestMask(i));
    return std::memcmp(hex, md5.GetDigestString(), DigestSize) == 0;
}

void CopyText(char* field, const char* text) {
    // The text is cut so that the terminator fits in the field, and a null text gives an empty
    // one.
    const size_t n = text ? strnlen(text, HiScoreRecord::StringSize - 1) : 0;
    std::memcpy(field, text ? text : "", n);
    field[n] = 0;
}

// Lays bytes out at out when it is set; always counts them.
struct ImageWriter {
    u8* Out;
    u32 Size = 0;
    // Size grows in both passes, so a pass with Out null gives exactly the number of bytes the
    // writing pass needs.
    void Bytes(const void* p, u32 n) {
        if (Out) std::memcpy(Out + Size, p, n);
        Size += n;
    }
    void Byte(u8 v) { Bytes(&v, 1); }
    void Long(u32 v) {
        u8 b[4];
        ZephraEndian::PutLongLSB(b, v);
        Bytes(b, 4);
    }
    // The length counted here must equal what EncodedString writes, which is the text and its
    // terminator.
    void String(const char* text) {
        if (Out) KestrumClass::EncodedString(Out + Size, text);
        Size += ZephraString::StringLength(text) + 1;
    }
};

// A scrambled string read into text; false when it does not end within its field.
bool ReadString(KestrumReader& r, char* text) {
    const u32 used = KestrumClass::DecodeString(r.Data + r.Position, r.Remaining(), text);
    if (!used) r.Ok = false;
    return r.Take(used) != nullptr;
}

}  // namespace

// The terminator is scrambled like any other character, so "Hi" becomes the bytes 179, 241 and
// 165. The caller must provide room for the length plus one; nothing here limits the write.
u32 KestrumClass::EncodedString(u8* out, const char* text) {
    u32 i = 0;
    for (;; ++i) {
        out[i] = (u8)((u8)text[i] + ScrambleOffset(i));
        if (!text[i]) return i + 1;
    }
}

u32 KestrumClass::DecodeString(const u8* in, u32 available, char* text) {
    // The limit covers both the bytes left in the image and the size of text, so neither is
    // overrun.
    const u32 limit = std::min(available, HiScoreRecord::StringSize);
    for (u32 i = 0; i < limit; ++i) {
        text[i] = (char)(u8)(in[i] - ScrambleOffset(i));
        if (!text[i]) return i + 1;
    }
    // Without a terminator the partly decoded characters are dropped, so the caller is left with
    // an empty string rather than an open one.
    text[0] = 0;
    return 0;
}

// A request of 0 gives 5 entries and one of 500 gives 100. The upper limit keeps
// Scores[ScoreEntries], the working record, inside the array.
void KestrumClass::SetScoreEntries(u16 n) { ScoreEntries = std::clamp<u32>(n, 5, MaxScoreEntries); }

void KestrumClass::InitScores() {
    for (u32 i = 0; i < MaxScoreEntries; ++i) Scores[i].Free();
}

// A new score is built in the working record: this call comes first, then the SetNewScore calls in
// whatever order, then EndNewScore to place it. The random id stays unless SetNewScoreID replaces
// it.
s32 KestrumClass::BeginNewScore() {
    HiScoreRecord& r = Scores[ScoreEntries];
    r.Free();
    r.Id = ZephraApp::RRand(1, 32767);
    return r.Id;
}

void KestrumClass::SetNewScoreStrings(const char* s0, const char* s1, const char* s2, const char* s3, const char* s4) {
    const char* texts[HiScoreRecord::StringCount] = {s0, s1, s2, s3, s4};
    for (u32 k = 0; k < HiScoreRecord::StringCount; ++k) CopyText(Scores[ScoreEntries].Strings[k], texts[k]);
}

void KestrumClass::SetNewScoreValues(s32 v0, s32 v1, s32 v2, s32 v3, s32 v4) {
    const s32 values[HiScoreRecord::ValueCount] = {v0, v1, v2, v3, v4};
    std::memcpy(Scores[ScoreEntries].Values, values, sizeof values);
}

void KestrumClass::SetNewScoreData(const void* data, u32 size) {
    if (!data || size == 0) return;
    // The new block is filled before the old one is released, so a failed allocation leaves the
    // record with the data it had.
    u8* copy = (u8*)ZephraMemory::AllocMemory(size, 0);
    if (!copy) return;
    std::memcpy(copy, data, size);
    HiScoreRecord& r = Scores[ScoreEntries];
    ZephraMemory::FreeMemory(r.Data);
    r.Data = copy;
    r.DataSize = size;
}

void KestrumClass::SetNewScoreID(s32 id) { Scores[ScoreEntries].Id = id; }

void KestrumClass::EndNewScore() {
    HiScoreRecord& fresh = Scores[ScoreEntries];
    char user[NameSize];
    ZephraString::StringCopyZ(user, sizeof user, UserName);
    // The tag is the digest of the name in capitals, so "Anna" and "ANNA" count as the same owner.
    ZephraString::StringToUpper(user);
    CopyText(fresh.OwnerTag, ZepMD5(user).GetDigestString());
    // A record that is the same as one in the table is not placed; it stays in the working slot
    // until the next BeginNewScore frees it.
    for (u32 k = 0; k < ScoreEntries; ++k)
        if (Scores[k].IsSame(fresh)) return;
    // The new record sinks in from below; one equal to an existing entry stays under it.
    for (bool swapped = true; swapped;) {
        swapped = false;
        // In a table already in order, the new record rises one place per pass, and the pass
        // without a swap ends the loop. The working slot takes part in the comparisons, so
        // afterwards it holds the record that was pushed off the table.
        for (u32 k = 0; k < ScoreEntries; ++k) {
            if (Scores[k].IsGreater(Scores[k + 1])) {
                std::swap(Scores[k], Scores[k + 1]);
                swapped = true;
            }
        }
    }
}

// An entry equal to ScoreEntries is refused as well, so the working record can't be read through
// here.
const char* KestrumClass::GetScoreString(u16 entry, u16 k) const {
    return entry < ScoreEntries && k < HiScoreRecord::StringCount ? Scores[entry].Strings[k] : "";
}

s32 KestrumClass::GetScoreValue(u16 entry, u16 k) const {
    if (entry >= ScoreEntries || k >= HiScoreRecord::ValueCount) return 0;
    const s32 v = Scores[entry].Values[k];
    // A value that was not set reads as 0, so a caller can't tell it from a real 0.
    return v == HiScoreRecord::None ? 0 : v;
}

void KestrumClass::LoadFakeScores(s32 low, s32 high) {
    // The sum is made in 64 bits so that a high near the s32 limit doesn't overflow, and top stays
    // below None so that a drawn value is not taken for an unset one.
    const s32 top = (s32)std::min<s64>((s64)high + 19, HiScoreRecord::None - 1);
    // Duplicates are refused, so a narrow range may never fill the table: the draws are bounded.
    for (u32 draws = 0; Scores[ScoreEntries - 1].Id == HiScoreRecord::None && draws < 100 * ScoreEntries; ++draws) {
        BeginNewScore();
        SetNewScoreStrings(FakeNames[ZephraApp::RandomValue(FakeNameCount)], "", "", "", "");
        const s32 n = HiScoreRecord::None;
        // Dividing and multiplying by 20 drops the remainder. With high 1000, top is 1019, and a
        // draw of 1015 still gives 1000, so the added 19 does not lift scores above high.
        SetNewScoreValues(ZephraApp::RRand(low, top) / 20 * 20, n, n, n, n);
        // Id 0 replaces the random id, and since it differs from None it marks the entry as filled
        // for the loop's test on the last place.
        SetNewScoreID(0);
        EndNewScore();
    }
}

// This runs twice, first with out null to measure and then to write. The table and random must not
// change between the two calls, or the size would be wrong. ReadScoreImage takes the fields in the
// same order, so the two must be changed together.
u32 KestrumClass::ScoreImage(u8* out, u32 random) const {
    ImageWriter w{out};
    w.Bytes("ZKRS", 4);
    // The reader skips this number; it makes saves of the same table differ in their bytes and so
    // in their digest.
    w.Long(random);
    w.Byte(FormatVersion);
    w.String(GameName);
    w.Byte(1);
    w.Bytes("ZHSB", 4);
    w.Byte(0);
    // Empty places are counted and written too; the reader drops them by their id.
    w.Long(ScoreEntries);
    // This is the length of an extra block, here none; the reader skips as many bytes as it says.
    // The zero at the end of each entry works the same way.
    w.Long(0);
    for (u32 i = 0; i < ScoreEntries; ++i) {
        const HiScoreRecord& r = Scores[i];
        w.Long((u32)r.Id);
        w.Long(r.Extra);
        w.String(r.OwnerTag);
        w.Byte(HiScoreRecord::StringCount);
        for (const char* s : r.Strings) w.String(s);
        w.Byte(HiScoreRecord::ValueCount);
        for (s32 v : r.Values) w.Long((u32)v);
        w.Byte(1);
        w.Long(r.Data ? r.DataSize : 0);
        if (r.Data) w.Bytes(r.Data, r.DataSize);
        w.Long(0);
    }
    return w.Size;
}

s32 KestrumClass::SaveScores(const char* path) {
    const u32 random = (u32)ZephraApp::RRand(0, 32767);
    const u32 size = ScoreImage(nullptr, random);
    u8* image = (u8*)ZephraMemory::AllocMemory(size, 0);
    if (!image) return 0;
    ScoreImage(image, random);
    int* file = ZephraFile::FileOpen(path, ZEPFILE_WRITE);
    bool ok = file && ZephraFile::FileWrite(file, image, (s32)size) == (s32)size;
    // The file is closed even after a short write, and a failed close also makes the save fail.
    if (file) ok = ZephraFile::FileClose(file) && ok;
    ZephraMemory::FreeMemory(image);
    ok = ok && AppendMD5Hash(path);
    // No half-written table is left behind.
    if (!ok && file) ZephraFile::FileDelete(path);
    return ok ? 1 : 0;
}

s32 KestrumClass::AppendMD5Hash(const char* path) {
    // The file is read before it is opened for appending, so the digest covers just the bytes that
    // stand before it.
    u8* image = (u8*)ZephraMemory::FileToMemory(path, nullptr);
    if (!image) return 0;
    ZepMD5 md5;
    md5.Update(image, ZephraMemory::MemorySize(image));
    ZephraMemory::FreeMemory(image);
    u8 stored[DigestSize];
    TransformDigest(md5.GetDigestString(), stored);
    int* file = ZephraFile::FileOpen(path, ZEPFILE_APPEND);
    if (!file) return 0;
    const bool written = ZephraFile::FileWrite(file, stored, DigestSize) == (s32)DigestSize;
    return ZephraFile::FileClose(file) && written ? 1 : 0;
}

s32 KestrumClass::CheckAppendedMD5Hash(const char* path) {
    u8* image = (u8*)ZephraMemory::FileToMemory(path, nullptr);
    const bool matches = DigestMatches(image, ZephraMemory::MemorySize(image));
    ZephraMemory::FreeMemory(image);
    return matches ? 1 : 0;
}

s32 KestrumClass::LoadScores(const char* path) {
    u8* image = (u8*)ZephraMemory::FileToMemory(path, nullptr);
    const u32 size = ZephraMemory::MemorySize(image);
    // The whole image is checked before the first entry goes in, so a refused file leaves the table as it was.
    const bool ok = DigestMatches(image, size) && ReadScoreImage(image, size - DigestSize, false);
    // Entries are merged into the table through EndNewScore, so scores already there stay and
    // compete with those from the file.
    if (ok) ReadScoreImage(image, size - DigestSize, true);
    ZephraMemory::FreeMemory(image);
    return ok ? 1 : 0;
}

// Reads the file image without its digest; with insert clear it only checks it.
bool KestrumClass::ReadScoreImage(const u8* image, u32 size, bool insert) {
    KestrumReader r(image, size);
    char name[HiScoreRecord::StringSize];
    r.Take(4);
    r.LongLSB();
    // The stored name must match GameName, so a table saved by another game is refused.
    if (r.Byte() != FormatVersion || !ReadString(r, name) || !ZephraString::StringCompare(name, GameName, 1))
        return false;
    r.Byte();
    r.Take(4);
    r.Byte();
    const u32 count = r.LongLSB();
    r.Take(r.LongLSB());
    // The smallest entry takes 16 bytes, so 160 remaining bytes allow a count of at most 10. A
    // damaged count is refused here instead of driving a long loop.
    if (!r.Ok || count > r.Remaining() / SmallestEntry) return false;
    HiScoreRecord checked;
    for (u32 i = 0; i < count; ++i) {
        // The checking pass reads into a scratch record and the inserting pass into the working
        // record, where EndNewScore expects it.
        HiScoreRecord& e = insert ? Scores[ScoreEntries] : checked;
        e.Free();
        e.Id = (s32)r.LongLSB();
        e.Extra = r.LongLSB();
        ReadString(r, e.OwnerTag);
        const u8 strings = r.Byte();
        // The count must fit the array before the loop writes to it. Fewer strings than the array
        // holds are accepted, and the same goes for the values below.
        if (strings > HiScoreRecord::StringCount) return false;
        for (u32 k = 0; k < strings; ++k) ReadString(r, e.Strings[k]);
        const u8 values = r.Byte();
        if (values > HiScoreRecord::ValueCount) return false;
        for (u32 k = 0; k < values; ++k) e.Values[k] = (s32)r.LongLSB();
        const u8 blocks = r.Byte();
        if (blocks > 1) return false;
        if (blocks == 1) {
            const u32 bytes = r.LongLSB();
            const u8* data = r.Take(bytes);
            // Memory is taken only when inserting, so the scratch record never owns a block. If
            // the allocation fails, the entry is kept without its block.
            if (insert && data && bytes) {
                e.Data = (u8*)ZephraMemory::AllocMemory(bytes, 0);
                if (e.Data) {
                    std::memcpy(e.Data, data, bytes);
                    e.DataSize = bytes;
                }
            }
        }
        r.Take(r.LongLSB());
        // A failed read leaves the reader failed, so this one test covers the whole entry before
        // it is placed.
        if (!r.Ok) return false;
        if (insert) {
            if (e.Id != HiScoreRecord::None) EndNewScore();
            // By now the working slot holds a refused duplicate, a record pushed off the table or
            // an unplaced empty entry, and whatever it owns is released.
            Scores[ScoreEntries].Free();
        }
    }
    return true;
}
