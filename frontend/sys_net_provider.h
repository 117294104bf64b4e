// The transport providers the provider screen offers: at most five, each a name and the
// data a session object is set up with. The session service fills the table.
#pragma once
#include "framework/zephra-types.h"

constexpr u8 SYS_NET_PROVIDERS = 5;
constexpr u32 SYS_NET_ADDRESS_SIZE = 80;

// How a session of the provider finds and is found: a ZEPNET_SEARCH kind, and for an
// address the text the player typed (a host name or IPv4 address, an optional ":port").
struct SYS_NET_PROVIDER_DATA {
    u8 Search = 0;
    char Address[SYS_NET_ADDRESS_SIZE] = {};
};

class SYS_NET_PROVIDER {
public:
    SYS_NET_PROVIDER() { Clear(); }
    ~SYS_NET_PROVIDER() { Destruct(); }
    SYS_NET_PROVIDER(const SYS_NET_PROVIDER&) = delete;
    SYS_NET_PROVIDER& operator=(const SYS_NET_PROVIDER&) = delete;

    void Construct() { Clear(); }
    void Destruct();
    void Clear();
    // A copy of the name with bit 7 of every byte cleared, and of the data; a sixth is ignored.
    void AddNewProvider(const SYS_NET_PROVIDER_DATA& data, const char* name);
    // The providers of this program's session service.
    void Enumerate();

    char* Name[SYS_NET_PROVIDERS];
    SYS_NET_PROVIDER_DATA* Data[SYS_NET_PROVIDERS];
    u8 Count;
};
