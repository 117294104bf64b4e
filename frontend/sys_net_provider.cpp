/*
 * Owns a small table of named providers: Enumerate fills it through AddNewProvider, and Destruct
 * frees the entries before Clear forgets their pointers and resets the count.
 */
#include "frontend/sys_net_provider.h"

#include "framework/zephra-mem.h"
#include "framework/zephra-net.h"
#include "framework/zephra-string.h"

void SYS_NET_PROVIDER::Clear() {
    for (u8 i = 0; i < SYS_NET_PROVIDERS; i++) {
        Name[i] = nullptr;
        Data[i] = nullptr;
    }
    Count = 0;
}

void SYS_NET_PROVIDER::Destruct() {
    for (u8 i = 0; i < SYS_NET_PROVIDERS; i++) {
        ZephraMemory::FreeMemory(Name[i]);
        delete Data[i];
    }
    Clear();
}

void SYS_NET_PROVIDER::AddNewProvider(const SYS_NET_PROVIDER_DATA& data, const char* name) {
    if (Count >= SYS_NET_PROVIDERS || !name) return;
    const u32 length = ZephraString::StringLength(name);
    char* copy = (char*)ZephraMemory::AllocMemory(length + 1, 0);
    if (!copy) return;
    // Copying up to and including length brings the closing zero along; the mask turns 0xE9 into
    // 0x69.
    for (u32 i = 0; i <= length; i++) copy[i] = (char)(name[i] & 127);
    Name[Count] = copy;
    Data[Count] = new SYS_NET_PROVIDER_DATA(data);
    // Advanced last, so a full table, a null name or a failed allocation leaves the count
    // unchanged.
    Count++;
}

void SYS_NET_PROVIDER::Enumerate() {
    SYS_NET_PROVIDER_DATA data;
    data.Search = ZEPNET_THIS_COMPUTER;
    AddNewProvider(data, "This computer");
    data.Search = ZEPNET_LOCAL_NETWORK;
    AddNewProvider(data, "Local network");
    data.Search = ZEPNET_ADDRESS;
    AddNewProvider(data, "Address");
}
