// The network of several machines inside one test program, in place of ENet: links on
// "this computer" that reach each other by port, whose packets and datagrams arrive at once
// and in order. A link with nothing to take lets the wait pass on the framework's clock, so
// waits end on a headless platform too. A test can make a machine fall silent, and can
// watch or alter every packet before it arrives.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "framework/platform-net.h"

class LoopbackNetwork : public NetGeneric {
public:
    struct PACKET {
        u16 FromPort;
        u16 ToPort;
        std::vector<u8>* Bytes;  // may be altered; emptied, the packet is lost
        bool Reliable;
    };
    // Sees every packet between connected links before it is delivered.
    std::function<void(PACKET&)> OnPacket;
    // Ports of the links that connect out, from this one on.
    u16 NextOutPort = 50000;

    ~LoopbackNetwork() override;
    NetLink* NewLink() override;
    // "localhost" and dotted addresses.
    bool Resolve(const char* name, u32& host) override;

    // The link on that port stops answering: its peers hear it time out, and nothing of it
    // reaches anybody any more.
    void Silence(u16 port);
    // The links that live.
    u32 Links() const { return (u32)Live.size(); }

    class LINK;

private:
    friend class LINK;
    std::vector<LINK*> Live;
    LINK* AtPort(u16 port) const;
};
