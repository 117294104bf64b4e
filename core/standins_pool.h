// The pool that a missing pool's class stands on until it exists: it keeps the pool's
// place in the world's order of creation and saving. Where its stand-in keeps a table
// of world state, the pool saves that table in its place: a u32 record count, then
// every record field by field, all little-endian. The block of the real pool will
// replace it.
#pragma once
#include <type_traits>
#include <vector>

#include "framework/zephra-file.h"
#include "framework/zephra-types.h"

namespace STANDIN {

class POOL {
public:
    u32 Capacity = 0;

    void Construct(u32 capacity) { Capacity = capacity; }
    void Destruct() { Capacity = 0; }
};

// A record of such a table names its fields, in their saved order, to Fields(f).
template <typename V>
void PutField(std::vector<u8>& bytes, const V& v) {
    if constexpr (std::is_array_v<V>) {
        for (const auto& e : v) PutField(bytes, e);
    } else {
        for (u32 k = 0; k < sizeof(V); k++) bytes.push_back((u8)((u64)v >> (8 * k)));
    }
}

template <typename V>
void GetField(const u8*& at, V& v) {
    if constexpr (std::is_array_v<V>) {
        for (auto& e : v) GetField(at, e);
    } else {
        u64 value = 0;
        for (u32 k = 0; k < sizeof(V); k++) value |= (u64)*at++ << (8 * k);
        v = (V)value;
    }
}

// The bytes one record takes.
template <typename T>
u32 RecordSize() {
    std::vector<u8> one;
    T{}.Fields([&](const auto& v) { PutField(one, v); });
    return (u32)one.size();
}

template <typename T>
u32 SaveRecords(int* file, const T* records, u32 count) {
    std::vector<u8> bytes;
    bytes.reserve(4 + (size_t)count * RecordSize<T>());
    PutField(bytes, count);
    for (u32 i = 0; i < count; i++) {
        T r = records[i];
        r.Fields([&](const auto& v) { PutField(bytes, v); });
    }
    return ZephraFile::FileWrite(file, bytes.data(), (s32)bytes.size()) == (s32)bytes.size();
}

// A block of another count, a short one, or one with a record `valid` refuses gives 0
// and leaves the table as it was.
template <typename T>
u32 LoadRecords(int* file, T* records, u32 count, bool (*valid)(const T&)) {
    u8 head[4];
    if (ZephraFile::FileRead(file, head, 4, 0) != 4) return 0;
    const u8* at = head;
    u32 stored = 0;
    GetField(at, stored);
    if (stored != count) return 0;
    std::vector<u8> bytes((size_t)RecordSize<T>() * count);
    if (ZephraFile::FileRead(file, bytes.data(), (s32)bytes.size(), 0) != (s32)bytes.size()) return 0;
    std::vector<T> loaded(count);
    at = bytes.data();
    for (T& r : loaded) {
        r.Fields([&](auto& v) { GetField(at, v); });
        if (!valid(r)) return 0;
    }
    for (u32 i = 0; i < count; i++) records[i] = loaded[i];
    return 1;
}

}  // namespace STANDIN
