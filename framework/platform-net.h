// The framework's binding to the network. A link is one machine's end of UDP connections
// to other machines (peers), each with reliable ordered packets and unreliable ones, plus
// raw datagrams that need no connection (the search for sessions). ENet gives the real
// links; tests give links of their own.
#pragma once
#include <vector>

#include "zephra-types.h"

struct NetAddress {
    u32 Host = 0;  // in host order: 0x7F000001 this computer, 0xFFFFFFFF the local network
    u16 Port = 0;
    bool operator==(const NetAddress&) const = default;
};

constexpr u32 NET_THIS_COMPUTER = 0x7F000001;
constexpr u32 NET_BROADCAST = 0xFFFFFFFF;
// A link passes on only the datagrams that begin with these bytes; any other is the
// link's own business.
constexpr u8 NET_DATAGRAM_MAGIC[4] = {'Z', 'N', 'E', 'T'};
// The largest packet a link carries, and the most bytes one peer may have waiting in a link
// for their turn; a larger packet is neither sent nor taken, so nothing a peer sends makes
// a link hold more than that.
constexpr u32 NET_MAX_PACKET = 10 * 1024;
constexpr u32 NET_MAX_WAITING_DATA = 64 * NET_MAX_PACKET;

enum : u8 {
    NET_LINK_CONNECTED = 1,     // a connection is made: one this end asked for, or one a peer asked for
    NET_LINK_DISCONNECTED = 2,  // a peer is gone; Data is the reason it gave, 0 when it timed out
    NET_LINK_RECEIVED = 3,      // a packet of a peer
    NET_LINK_DATAGRAM = 4,      // a datagram, magic included
};

struct NetLinkEvent {
    u8 Kind = 0;
    u32 Peer = 0;     // the link's handle of the peer, never 0
    u32 Data = 0;     // what a connecting peer sent with its request, or the reason of a disconnection
    NetAddress From;  // of a datagram
    std::vector<u8> Bytes;
};

class NetLink {
public:
    virtual ~NetLink() = default;
    // An end that others connect to, on that port, for that many peers; false when the
    // port is taken or the network cannot be had. Once only, instead of Open.
    virtual bool Listen(u16 port, u32 peers) = 0;
    // An end that only connects out; false when the network cannot be had.
    virtual bool Open() = 0;
    // A connection asked for; its handle, or 0. It is made at NET_LINK_CONNECTED.
    virtual u32 Connect(const NetAddress& to, u32 data) = 0;
    virtual bool Send(u32 peer, const u8* data, u32 length, bool reliable) = 0;
    virtual void SendDatagram(const NetAddress& to, const u8* data, u32 length) = 0;
    // Ends a connection once what was queued for it is sent; the peer hears the reason.
    virtual void Disconnect(u32 peer, u32 reason) = 0;
    // A peer that is silent that long is gone.
    virtual void SetTimeout(u32 peer, u32 ms) = 0;
    // Sends what is queued and takes what came, waiting up to wait ms for it: true with
    // the next event.
    virtual bool Service(NetLinkEvent& event, u32 wait) = 0;
    virtual void Flush() = 0;
};

class NetGeneric {
public:
    virtual ~NetGeneric() = default;
    // A new link, not yet open; the caller deletes it.
    virtual NetLink* NewLink() = 0;
    // A host name or dotted address; false when it cannot be found.
    virtual bool Resolve(const char* name, u32& host) = 0;
};

// ENet over the machine's UDP sockets; the library is set up with the first link and
// shut down with the last.
class NetEnvironment : public NetGeneric {
public:
    NetLink* NewLink() override;
    bool Resolve(const char* name, u32& host) override;
};
