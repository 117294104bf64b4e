/*
 * Each converter is given swap functions that reverse bytes on any host, and its result is
 * compared with a byte pattern reversed at offsets listed by hand. ExpectConverter does this for
 * one record type, so a test only builds the original bytes and the field list. Records that
 * contain animations or sound sets add those fields through shared helpers at a base offset. A
 * field that is added, moved or resized in a record must be changed in these lists too.
 */
#include "core/endian_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_mappos.h"
#include "core/l_order_pool.h"
#include "core/l_statistic.h"
#include "core/l_stock_pool.h"
#include "core/l_unit_description.h"
#include "core/sys_rect.h"
#include "core/x_animation.h"
#include "core/x_mapelement.h"
#include "core/x_sound_set.h"

namespace {

// Swaps every field whatever the host's order, so that the fields a converter
// touches show on any machine.
void ReverseWord(void* p) { std::reverse((u8*)p, (u8*)p + 2); }
void ReverseLong(void* p) { std::reverse((u8*)p, (u8*)p + 4); }
void Keep(void*) {}
// The third entry serves the words stored most significant byte first. It reverses here as well,
// so the full field list must include those words.
const ENDIAN_SWAPS REVERSE = {ReverseWord, ReverseLong, ReverseWord};
// Only the words that files store most significant byte first.
const ENDIAN_SWAPS REVERSE_MSB = {Keep, Keep, ReverseWord};

struct Field {
    u32 offset;
    u32 width;
};

// The bytes run 7, 38, 69, 100 and so on. As 31 is odd, 256 neighbouring bytes all differ, so
// reversing a field always changes it.
std::vector<u8> Pattern(size_t size) {
    std::vector<u8> b(size);
    for (size_t i = 0; i < size; i++) b[i] = (u8)(i * 31 + 7);
    return b;
}

// The bytes are taken by value, so the caller's original stays as it was for the later
// comparisons.
std::vector<u8> Swapped(std::vector<u8> b, const std::vector<Field>& fields) {
    for (const Field& f : fields) std::reverse(b.begin() + f.offset, b.begin() + f.offset + f.width);
    return b;
}

void ExpectSwapped(const u8* got, const std::vector<u8>& expected) {
    for (size_t i = 0; i < expected.size(); i++) {
        if (got[i] != expected[i]) {
            // Stops at the first difference, as one misplaced field would otherwise report many
            // bytes.
            ADD_FAILURE() << "first difference at byte " << i;
            break;
        }
    }
}

// The record converted once swaps exactly the listed fields, of which the msb ones are
// stored most significant byte first; converted twice it is as it was.
template <typename T>
void ExpectConverter(void (*convert)(T*, const ENDIAN_SWAPS&), const std::vector<u8>& original,
                     const std::vector<Field>& fields, const std::vector<Field>& msb = {}) {
    // Checked before the copies below, which read sizeof(T) bytes from the original; it also pins
    // the record's size wherever the caller gives it as a number.
    ASSERT_EQ(original.size(), sizeof(T));
    T record;
    std::memcpy(&record, original.data(), sizeof(T));
    convert(&record, REVERSE);
    ExpectSwapped((const u8*)&record, Swapped(original, fields));
    std::memcpy(&record, original.data(), sizeof(T));
    // With Keep in the other two places, only words passed to the third function change; for most
    // records that list is empty.
    convert(&record, REVERSE_MSB);
    ExpectSwapped((const u8*)&record, Swapped(original, msb));
    std::memcpy(&record, original.data(), sizeof(T));
    convert(&record, REVERSE);
    convert(&record, REVERSE);
    EXPECT_EQ(0, std::memcmp(&record, original.data(), sizeof(T)));
    // File order may swap or do nothing, depending on the host, but two passes must cancel out
    // either way.
    convert(&record, ENDIAN_FILE_ORDER);
    convert(&record, ENDIAN_FILE_ORDER);
    EXPECT_EQ(0, std::memcmp(&record, original.data(), sizeof(T)));
}

TEST(EndianConvert, RectangleSwapsItsFourEdges) {
    ExpectConverter<SYS_RECT>(EndianConvert_SYS_RECT, Pattern(16), {{0, 4}, {4, 4}, {8, 4}, {12, 4}});
}

TEST(EndianConvert, GameStateSwapsItsListedFields) {
    std::vector<u8> original = Pattern(sizeof(GLOBAL_GAME_DATA_STRUCT));
    std::vector<Field> fields;
    for (u32 at : {0, 4, 8, 12, 16, 20, 24, 118, 134, 138, 146, 150, 154, 158, 162, 166, 170, 174})
        fields.push_back({at, 4});
    for (u32 at = 102; at <= 116; at += 2) fields.push_back({at, 2});
    fields.push_back({850, 2});
    for (u32 p = 0; p < 8; p++) {
        // Player records are 993 bytes long, so player 1 starts at 852 + 993 = 1845. Their ten
        // goals of 16 bytes start at 833 and fill the record to its end.
        u32 player = 852 + 993 * p;
        for (u32 at : {0, 4, 8}) fields.push_back({player + at, 4});
        for (u32 at = 18; at <= 46; at += 4) fields.push_back({player + at, 4});
        for (u32 g = 0; g < 10; g++) {
            u32 goal = player + 833 + 16 * g;
            // Goal types 2 (tick word), 0 and 255 (two single bytes at 12 and 13).
            original[goal] = g % 3 == 0 ? 2 : g % 3 == 1 ? 0 : 255;
            fields.push_back({goal + 1, 4});
            fields.push_back({goal + 5, 4});
            fields.push_back({goal + 10, 2});
            // The converter has to read the type to know whether a long lies here. The type is a
            // single byte that is never swapped, so the second pass makes the same choice and
            // restores the record.
            if (original[goal] == 2) fields.push_back({goal + 12, 4});
        }
    }
    ExpectConverter<GLOBAL_GAME_DATA_STRUCT>(EndianConvert_GLOBAL_GAME_DATA_STRUCT, original, fields);
}

// The 30 sprite words, the frame count and the two offsets of an animation at base.
void AddAnimation(std::vector<Field>& fields, u32 base) {
    // 31 words take bytes 0 to 61, and the two longs end at 70, the step between animations used
    // below.
    for (u32 at = 0; at <= 60; at += 2) fields.push_back({base + at, 2});
    fields.push_back({base + 62, 4});
    fields.push_back({base + 66, 4});
}

void AddSoundSet(std::vector<Field>& fields, u32 base) {
    // The first 12 bytes must stay unswapped; the twelve words after them end at 36.
    for (u32 at = 12; at <= 34; at += 2) fields.push_back({base + at, 2});
}

TEST(EndianConvert, AnimationAndSoundSetSwapTheirWords) {
    std::vector<Field> animation;
    AddAnimation(animation, 0);
    ExpectConverter<X_ANIMATION>(EndianConvert_X_ANIMATION, Pattern(70), animation);
    std::vector<Field> sounds;
    AddSoundSet(sounds, 0);
    ExpectConverter<X_SOUND_SET>(EndianConvert_X_SOUND_SET, Pattern(36), sounds);
}

TEST(EndianConvert, UnitDescriptionsSwapTheirListedFields) {
    std::vector<Field> general;
    // 27 * 8 animations of 70 bytes make 15120, so the record holds nothing else.
    for (u32 a = 0; a < 27 * 8; a++) AddAnimation(general, a * 70);
    ExpectConverter<L_UNIT_GENERAL_DESCRIPTION_STRUCT>(EndianConvert_L_UNIT_GENERAL_DESCRIPTION_STRUCT,
                                                       Pattern(15120), general);
    std::vector<Field> type;
    for (u32 at = 0; at <= 14; at += 2) type.push_back({at, 2});
    type.push_back({18, 4});
    // The 112 animations start at 22 and end at 22 + 7840 = 7862, where the sound set follows with
    // its 36 bytes, giving 7898.
    for (u32 a = 0; a < 14 * 8; a++) AddAnimation(type, 22 + a * 70);
    AddSoundSet(type, 7862);
    ExpectConverter<L_UNIT_DESCRIPTION_STRUCT>(EndianConvert_L_UNIT_DESCRIPTION_STRUCT, Pattern(7898), type);
}

TEST(EndianConvert, CommandSwapsItsFourParameters) {
    ExpectConverter<L_COMMAND_POOL_COMMANDO>(EndianConvert_L_COMMAND_POOL_COMMANDO, Pattern(18),
                                            {{2, 4}, {6, 4}, {10, 4}, {14, 4}});
}

TEST(EndianConvert, MapRecordsSwapTheirListedFields) {
    ExpectConverter<L_MAPPOS>(EndianConvert_L_MAPPOS, Pattern(23), {{7, 2}, {9, 2}, {11, 2}, {17, 4}});
    std::vector<Field> element;
    AddAnimation(element, 0);
    // The last long starts at 95, not 94: a single byte lies between, so it isn't aligned.
    for (u32 at : {70, 74, 78, 82, 86, 90, 95}) element.push_back({at, 4});
    ExpectConverter<X_MAPELEMENT_STRUCT>(EndianConvert_X_MAPELEMENT_STRUCT, Pattern(99), element);
}

TEST(EndianConvert, EconomyRecordsSwapTheirListedFields) {
    // Statistics: every word little-endian but the unit counts of types 29 to 34.
    std::vector<Field> statistic, animals;
    for (u32 at = 0; at <= 118; at += 2) statistic.push_back({at, 2});
    for (u32 at = 120; at <= 190; at += 2) statistic.push_back({at, 2});
    // The unit counts start at 120, so type 29 is at 120 + 29 * 2 = 178 and type 34 at 188. These
    // words are also in the full list, since REVERSE swaps both kinds.
    for (u32 at = 178; at <= 188; at += 2) animals.push_back({at, 2});
    ExpectConverter<L_STATISTIC_STRUCT>(EndianConvert_L_STATISTIC_STRUCT, Pattern(285), statistic, animals);
    // Stores: the house index, then 54 ware words most significant byte first.
    std::vector<Field> stock = {{0, 2}}, wares;
    // Byte 2, between the house index and the wares, stays as it is.
    for (u32 at = 3; at < 111; at += 2) wares.push_back({at, 2});
    stock.insert(stock.end(), wares.begin(), wares.end());
    ExpectConverter<L_STOCK>(EndianConvert_L_STOCK, Pattern(111), stock, wares);
    // Orders: source, target and age; the target of a position order is two bytes.
    for (u8 kind = 0; kind <= 3; kind++) {
        std::vector<u8> order = Pattern(10);
        // The pattern would put 193 here, so the kind is set by hand to reach both ways of
        // treating the target.
        order[6] = kind;
        std::vector<Field> fields = {{1, 2}, {8, 2}};
        if (kind != 2) fields.push_back({3, 2});
        ExpectConverter<L_ORDER>(EndianConvert_L_ORDER, order, fields);
    }
}

}  // namespace
