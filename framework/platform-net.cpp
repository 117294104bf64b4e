/*
 * Runs each link on one ENet host and turns what ENet reports into NetLinkEvent values. Listen or
 * Open creates the host through Make; until then Connect and Service fail quietly. Service drives
 * all receiving: connection traffic comes back from ENet as events, while datagrams with the magic
 * are diverted by Intercept into the link's own queue and handed out by TakeDatagram. A count
 * shared by the links and Resolve decides when the library starts and stops.
 */
#include "platform-net.h"

#include <enet/enet.h>

#include <cstring>
#include <deque>
#include <map>

namespace {

constexpr u32 CHANNELS = 2;
constexpr u8 RELIABLE_CHANNEL = 0;
constexpr u8 UNRELIABLE_CHANNEL = 1;
constexpr size_t MAX_DATAGRAMS = 256;

// The library is set up while any link lives.
u32 LinksAlive = 0;

bool UseLibrary() {
    // Counted only on success, so each true result needs exactly one LeaveLibrary and a false one
    // needs none.
    if (LinksAlive == 0 && enet_initialize() != 0) return false;
    LinksAlive++;
    return true;
}

void LeaveLibrary() {
    if (LinksAlive && --LinksAlive == 0) enet_deinitialize();
}

ENetAddress ToENet(const NetAddress& a) {
    ENetAddress out;
    // ENet keeps the host in network order but the port in host order, so only the host is
    // converted. On a little-endian machine 0x7F000001 becomes 0x0100007F.
    out.host = ENET_HOST_TO_NET_32(a.Host);
    out.port = a.Port;
    return out;
}

class ENET_LINK : public NetLink {
public:
    ~ENET_LINK() override {
        // Without a host the link holds no share of the library, since Make gives it back on
        // failure.
        if (!Host) return;
        // The map entry goes first so that no key is left pointing at a destroyed host, and the
        // library is left last because destroying the host still needs it.
        Intercepting().erase(Host);
        enet_host_destroy(Host);
        LeaveLibrary();
    }

    bool Listen(u16 port, u32 peers) override {
        ENetAddress address;
        address.host = ENET_HOST_ANY;
        address.port = port;
        return Make(&address, peers);
    }
    bool Open() override { return Make(nullptr, 1); }

    u32 Connect(const NetAddress& to, u32 data) override {
        if (!Host) return 0;
        const ENetAddress address = ToENet(to);
        ENetPeer* peer = enet_host_connect(Host, &address, CHANNELS, data);
        return peer ? Handle(peer) : 0;
    }

    bool Send(u32 peer, const u8* data, u32 length, bool reliable) override {
        ENetPeer* p = Peer(peer);
        // A handle from Connect is not enough: until the connection is made the peer is in another
        // state and the packet is refused.
        if (length > NET_MAX_PACKET || !p || p->state != ENET_PEER_STATE_CONNECTED) return false;
        // ENet copies the bytes here, so the caller may reuse its buffer at once.
        ENetPacket* packet = enet_packet_create(data, length, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (!packet) return false;
        if (enet_peer_send(p, reliable ? RELIABLE_CHANNEL : UNRELIABLE_CHANNEL, packet) == 0) return true;
        // A successful send gives the packet to ENet; after a failed one it is still ours to
        // destroy.
        enet_packet_destroy(packet);
        return false;
    }

    void SendDatagram(const NetAddress& to, const u8* data, u32 length) override {
        if (!Host) return;
        const ENetAddress address = ToENet(to);
        ENetBuffer buffer;
        buffer.data = const_cast<u8*>(data);
        buffer.dataLength = length;
        // Uses the host's own socket, so an answer to the sender's port arrives where Intercept
        // sees it. The caller supplies the magic as part of data.
        enet_socket_send(Host->socket, &address, &buffer, 1);
    }

    void Disconnect(u32 peer, u32 reason) override {
        if (ENetPeer* p = Peer(peer)) enet_peer_disconnect_later(p, reason);
    }

    void SetTimeout(u32 peer, u32 ms) override {
        // The 0 selects ENet's default retry limit; with equal minimum and maximum, the time alone
        // decides.
        if (ENetPeer* p = Peer(peer)) enet_peer_timeout(p, 0, ms, ms);
    }

    bool Service(NetLinkEvent& event, u32 wait) override {
        // Datagrams left from an earlier call go out first, without waiting on the network.
        if (TakeDatagram(event)) return true;
        if (!Host) return false;
        ENetEvent e;
        const int got = enet_host_service(Host, &e, wait);
        // ENet reports nothing for an intercepted datagram, so one may have been queued during
        // this very call.
        if (got <= 0) return TakeDatagram(event);
        event = NetLinkEvent();
        event.Peer = e.peer ? Handle(e.peer) : 0;
        event.Data = e.data;
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT: event.Kind = NET_LINK_CONNECTED; break;
            case ENET_EVENT_TYPE_DISCONNECT: event.Kind = NET_LINK_DISCONNECTED; break;
            case ENET_EVENT_TYPE_RECEIVE:
                event.Kind = NET_LINK_RECEIVED;
                event.Data = 0;
                // The bytes are copied out because the packet belongs to us now and is destroyed
                // next.
                event.Bytes.assign(e.packet->data, e.packet->data + e.packet->dataLength);
                enet_packet_destroy(e.packet);
                break;
            default: return false;
        }
        return true;
    }

    void Flush() override {
        if (Host) enet_host_flush(Host);
    }

private:
    ENetHost* Host = nullptr;
    std::deque<NetLinkEvent> Datagrams;

    static std::map<ENetHost*, ENET_LINK*>& Intercepting() {
        // ENet passes its callback only the host, so this map finds the link that owns it.
        static std::map<ENetHost*, ENET_LINK*> links;
        return links;
    }

    // Datagrams of ours are taken before ENet looks at them.
    static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
        // Returning 0 leaves the data to ENet; 1 marks it as consumed, which also holds for a
        // datagram that is dropped.
        if (host->receivedDataLength < sizeof NET_DATAGRAM_MAGIC ||
            std::memcmp(host->receivedData, NET_DATAGRAM_MAGIC, sizeof NET_DATAGRAM_MAGIC) != 0)
            return 0;
        auto found = Intercepting().find(host);
        // Beyond what a service takes at once, a flood of datagrams is dropped.
        if (found == Intercepting().end() || found->second->Datagrams.size() >= MAX_DATAGRAMS) return 1;
        NetLinkEvent event;
        event.Kind = NET_LINK_DATAGRAM;
        event.From.Host = ENET_NET_TO_HOST_32(host->receivedAddress.host);
        event.From.Port = host->receivedAddress.port;
        event.Bytes.assign(host->receivedData, host->receivedData + host->receivedDataLength);
        found->second->Datagrams.push_back(std::move(event));
        return 1;
    }

    bool Make(const ENetAddress* address, u32 peers) {
        // The host is tested first, so a second Listen or Open fails without raising the library
        // count.
        if (Host || !UseLibrary()) return false;
        Host = enet_host_create(address, peers, CHANNELS, 0, 0);
        if (!Host) {
            LeaveLibrary();
            return false;
        }
        Host->maximumPacketSize = NET_MAX_PACKET;
        Host->maximumWaitingData = NET_MAX_WAITING_DATA;
        Host->intercept = Intercept;
        Intercepting()[Host] = this;
        return true;
    }

    bool TakeDatagram(NetLinkEvent& event) {
        if (Datagrams.empty()) return false;
        event = std::move(Datagrams.front());
        Datagrams.pop_front();
        return true;
    }

    // The handle is the peer's index plus one, which keeps 0 free for no peer: slot 0 is handle 1.
    // ENet reuses slots, so a handle can later stand for another connection.
    u32 Handle(const ENetPeer* peer) const { return (u32)(peer - Host->peers) + 1; }
    ENetPeer* Peer(u32 handle) const {
        if (!Host || handle == 0 || handle > Host->peerCount) return nullptr;
        return &Host->peers[handle - 1];
    }
};

}  // namespace

NetLink* NetEnvironment::NewLink() { return new ENET_LINK(); }

bool NetEnvironment::Resolve(const char* name, u32& host) {
    // The library is held just for the lookup, so a name resolves even when no link is alive. On
    // failure host keeps its old value.
    if (!name || !*name || !UseLibrary()) return false;
    ENetAddress address;
    const bool found = enet_address_set_host(&address, name) == 0;
    LeaveLibrary();
    if (found) host = ENET_NET_TO_HOST_32(address.host);
    return found;
}
