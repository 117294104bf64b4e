// The player's message list behind lpMESSAGEPOOL: goal and training notes, houses without
// resources or inhabitant, hungry soldiers, chat. The game core posts the messages and
// saves the list as the last block of a save game; the in-game interface shows them.
#pragma once
#include <cstddef>

#include "core/l_pool.h"
#include "framework/zephra-types.h"

constexpr u32 G_MESSAGE_POOL_CAPACITY = 50;
// A text longer than this could not be read back whole: it is cut when added.
constexpr u32 G_MESSAGE_MAX_TEXT = 999;
constexpr u16 G_MESSAGE_NONE = 0xFFFF;

enum eG_MESSAGE_KIND : u8 {
    G_MESSAGE_GOAL = 0,
    G_MESSAGE_HOUSE = 1,
    G_MESSAGE_UNIT = 2,
    G_MESSAGE_CHAT_WRITE = 3,
    G_MESSAGE_CHAT_RECEIVED = 4,
    G_MESSAGE_ALLIANCES = 5,
};

#pragma pack(push, 1)
struct G_MESSAGE {
    u32 Sequence;  // orders the messages by age
    u8 Kind;
    u32 TextSlot;  // 1 in use, 0 free; the text itself lives beside the pool
    u8 x;          // the place the message refers to, 255 none
    u8 y;
};
#pragma pack(pop)

static_assert(sizeof(G_MESSAGE) == 11);
static_assert(offsetof(G_MESSAGE, Kind) == 4);
static_assert(offsetof(G_MESSAGE, TextSlot) == 5);
static_assert(offsetof(G_MESSAGE, x) == 9);

class G_MESSAGE_POOL : public L_POOL {
public:
    u32 NextSequence = 0;

    G_MESSAGE_POOL() = default;
    ~G_MESSAGE_POOL() { Destruct(); }

    void Construct(u32 capacity);
    // Frees every text and the records.
    void Destruct();

    // A copy of the text, at no position; the index, or G_MESSAGE_NONE when the list is
    // full, the text is null or cannot be copied.
    u16 AddMessage(const char* text, u8 kind);
    u16 AddMessage(const char* text, u8 kind, u8 x, u8 y);
    void RemoveMessage(u16 index);
    // A bad index is reported and gets a zeroed scratch record.
    G_MESSAGE* GetPtr(u16 index) { return (G_MESSAGE*)L_POOL::GetPtr(index); }
    // The text of a message in use; null for a free one.
    const char* GetText(u16 index) const { return index < Capacity ? Texts[index] : nullptr; }

    // Sequence numbers between host and file order.
    void EndianFix();
    // The next sequence number, the pool block, then every text in index order with its
    // terminating 0; 0 when not every byte was written.
    u32 Save(int* file);
    // Replaces the list with a saved one of element size 11 and capacity 50. A bad or
    // short block gives 0 and leaves the list as it was.
    u32 Load(int* file);

private:
    char** Texts = nullptr;  // Capacity entries beside the records
    void FreeTexts();
};

u32 G_MESSAGE_InUse(void* record);
void G_MESSAGE_ClearUse(void* record);

extern G_MESSAGE_POOL* lpMESSAGEPOOL;
