/*
 * Keeps a list of messages as pool records with a parallel table of allocated texts, where entry i
 * of the table belongs to record i. Adding takes a free record, copies the text and stamps a
 * growing sequence number; removing frees the text before the record. Saving writes the sequence
 * number, the pool and the texts, and loading reads them in that order into temporaries that
 * replace the list only once all are read. The table is walked by Capacity, so texts must be freed
 * before the base pool changes it.
 */
#include "core/g_message_pool.h"

#include <cstring>

#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"

G_MESSAGE_POOL* lpMESSAGEPOOL = nullptr;

u32 G_MESSAGE_InUse(void* record) { return ((G_MESSAGE*)record)->TextSlot != 0; }

void G_MESSAGE_ClearUse(void* record) { ((G_MESSAGE*)record)->TextSlot = 0; }

namespace {

constexpr u32 ELEMENT_SIZE = sizeof(G_MESSAGE);

// Only length bytes are copied and no ending 0 is written, so the extra byte must come zeroed from
// the allocation.
char* CopyText(const char* text, u32 length) {
    char* copy = (char*)ZephraMemory::AllocMemory(length + 1, 0);
    if (copy) std::memcpy(copy, text, length);
    return copy;
}

char** NewTextTable(u32 capacity) {
    return capacity ? (char**)ZephraMemory::AllocMemory(capacity * (u32)sizeof(char*), 0) : nullptr;
}

void FreeTextTable(char** texts, u32 capacity) {
    if (!texts) return;
    for (u32 i = 0; i < capacity; i++) ZephraMemory::FreeMemory(texts[i]);
    ZephraMemory::FreeMemory(texts);
}

// The text word is converted with the sequence number, so that a save holds 1 for a
// message in use on every host.
void ConvertRecords(L_POOL& pool) {
    for (u32 i = 0; i < pool.Capacity; i++) {
        G_MESSAGE* m = (G_MESSAGE*)pool.GetElementPtr(i);
        ZephraEndian::ConvertLongLSB(&m->Sequence);
        ZephraEndian::ConvertLongLSB(&m->TextSlot);
    }
}

// A saved text: at most G_MESSAGE_MAX_TEXT bytes, then the byte that ends it. Null when
// the file ends first.
char* ReadText(int* file) {
    char text[G_MESSAGE_MAX_TEXT + 1];
    u32 n = 0;
    for (;;) {
        u8 c;
        if (ZephraFile::FileRead(file, &c, 1, 0) != 1) return nullptr;
        // The byte after the 999th is consumed and dropped whatever it is. A text of exactly 999
        // bytes thus has its ending 0 read here, and the file stands at the next text.
        if (c == 0 || n == G_MESSAGE_MAX_TEXT) break;
        text[n++] = (char)c;
    }
    return CopyText(text, n);
}

}  // namespace

void G_MESSAGE_POOL::Construct(u32 capacity) {
    Destruct();
    L_POOL::Construct(capacity, ELEMENT_SIZE, G_MESSAGE_InUse, G_MESSAGE_ClearUse);
    Texts = NewTextTable(Capacity);
    if (Capacity && !Texts) {
        ZephraApp::Abort("G_MESSAGE_POOL::Construct: no memory for %u texts", Capacity);
        // Should Abort return, the records are dropped too, so that no pool is left without its
        // text table.
        L_POOL::Destruct();
    }
}

void G_MESSAGE_POOL::Destruct() {
    FreeTexts();
    L_POOL::Destruct();
    NextSequence = 0;
}

void G_MESSAGE_POOL::FreeTexts() {
    FreeTextTable(Texts, Capacity);
    Texts = nullptr;
}

u16 G_MESSAGE_POOL::AddMessage(const char* text, u8 kind) {
    if (!text || !Texts) return G_MESSAGE_NONE;
    const u32 n = AddElement();
    if (n == NoElement) return G_MESSAGE_NONE;
    G_MESSAGE* m = GetPtr((u16)n);
    m->TextSlot = 1;
    const size_t length = std::strlen(text);
    Texts[n] = CopyText(text, length < G_MESSAGE_MAX_TEXT ? (u32)length : G_MESSAGE_MAX_TEXT);
    if (!Texts[n]) {
        // The record goes back to the pool, and no sequence number has been spent yet.
        RemoveElement(n);
        return G_MESSAGE_NONE;
    }
    m->Sequence = NextSequence++;
    m->Kind = kind;
    m->x = 255;
    m->y = 255;
    return (u16)n;
}

u16 G_MESSAGE_POOL::AddMessage(const char* text, u8 kind, u8 x, u8 y) {
    const u16 n = AddMessage(text, kind);
    if (n == G_MESSAGE_NONE) return n;
    G_MESSAGE* m = GetPtr(n);
    m->x = x;
    m->y = y;
    return n;
}

void G_MESSAGE_POOL::RemoveMessage(u16 index) {
    if (index < Capacity && Texts) {
        ZephraMemory::FreeMemory(Texts[index]);
        Texts[index] = nullptr;
    }
    RemoveElement(index);
}

void G_MESSAGE_POOL::EndianFix() { ConvertRecords(*this); }

u32 G_MESSAGE_POOL::Save(int* file) {
    if (!file) return 0;
    u32 ok = ZephraEndian::FileWriteLongLSB(file, NextSequence) == 4;
    // The records are turned to file order for the write and back at once, whatever the write
    // returned, because the list stays in use.
    EndianFix();
    ok &= WriteToFile(file);
    EndianFix();
    for (u32 i = 0; Used && i <= HighestUsed; i++) {
        if (!G_MESSAGE_InUse(GetElementPtr(i))) continue;
        const char* text = Texts[i] ? Texts[i] : "";
        // The ending 0 is counted, so an empty text still writes one byte and Load stays in step
        // with the records.
        const s32 bytes = (s32)std::strlen(text) + 1;
        ok &= ZephraFile::FileWrite(file, text, bytes) == bytes;
    }
    return ok;
}

u32 G_MESSAGE_POOL::Load(int* file) {
    if (!file) return 0;
    u8 word[4];
    if (ZephraFile::FileRead(file, word, 4, 0) != 4) return 0;
    L_POOL loaded;
    if (!loaded.LoadPool(file, ELEMENT_SIZE, G_MESSAGE_InUse, G_MESSAGE_ClearUse)) return 0;
    if (loaded.Capacity != G_MESSAGE_POOL_CAPACITY) return 0;
    ConvertRecords(loaded);
    char** texts = NewTextTable(loaded.Capacity);
    if (!texts) return 0;
    for (u32 i = 0; loaded.Used && i <= loaded.HighestUsed; i++) {
        G_MESSAGE* m = (G_MESSAGE*)loaded.GetElementPtr(i);
        if (!G_MESSAGE_InUse(m)) continue;
        m->TextSlot = 1;
        // The kind picks the message's picture: one read from a file that names none is a goal.
        if (m->Kind > G_MESSAGE_ALLIANCES) m->Kind = G_MESSAGE_GOAL;
        texts[i] = ReadText(file);
        if (texts[i]) continue;
        FreeTextTable(texts, loaded.Capacity);
        return 0;
    }
    // No failure is returned from here on. The old texts go first, while Capacity still counts
    // them; after TakeOver it belongs to the loaded pool.
    FreeTexts();
    TakeOver(loaded);
    Texts = texts;
    NextSequence = ZephraEndian::GetLongLSB(word);
    return 1;
}
