/*
 * Moves packets between links of one process by appending events straight to the receiving link's
 * queue, where they wait until that link's Service takes them one at a time. A connection is
 * stored twice, once in the peer table of either end, and each entry holds the other end's handle,
 * so an event can carry the number its receiver knows. The network and its links point at each
 * other without owning, and whichever is destroyed first clears the other's reference.
 */
#include "tests/support/loopback-link.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/zephra-os.h"

class LoopbackNetwork::LINK : public NetLink {
public:
    explicit LINK(LoopbackNetwork& net) : Net(&net) { net.Live.push_back(this); }
    ~LINK() override {
        // Peers hold raw pointers to this link, so it must leave their tables before its memory
        // goes.
        GoSilent();
        if (Net) Net->Live.erase(std::remove(Net->Live.begin(), Net->Live.end(), this), Net->Live.end());
    }

    bool Listen(u16 port, u32 peers) override {
        // Port 0 marks a link not yet opened, so a link takes a port once.
        if (Port || !Net || Net->AtPort(port)) return false;
        Port = port;
        Capacity = peers;
        return true;
    }
    bool Open() override {
        if (Port || !Net) return false;
        Port = Net->NextOutPort++;
        Capacity = 1;
        return true;
    }

    u32 Connect(const NetAddress& to, u32 data) override {
        if (!Net || Silent) return 0;
        // Handles start at 1, which leaves 0 to mean failure.
        const u32 handle = NextHandle++;
        LINK* remote = to.Host == NET_THIS_COMPUTER ? Net->AtPort(to.Port) : nullptr;
        // Nobody there, or nobody who takes one more: it never connects.
        if (!remote || remote == this || remote->Silent || remote->Peers.size() >= remote->Capacity) return handle;
        // Each end numbers the connection itself: a host that has taken two clients calls the next
        // one 3, while that client may call the host 1.
        const u32 theirs = remote->NextHandle++;
        Peers[handle] = {remote, theirs};
        remote->Peers[theirs] = {this, handle};
        remote->Push(NET_LINK_CONNECTED, theirs, data);
        Push(NET_LINK_CONNECTED, handle, 0);
        return handle;
    }

    bool Send(u32 peer, const u8* data, u32 length, bool reliable) override {
        auto it = Peers.find(peer);
        if (it == Peers.end() || Silent || length > NET_MAX_PACKET) return false;
        // The hook alters this copy, not the caller's buffer.
        std::vector<u8> bytes(data, data + length);
        LINK* remote = it->second.Link;
        if (Net && Net->OnPacket) {
            PACKET packet{Port, remote->Port, &bytes, reliable};
            Net->OnPacket(packet);
            // A lost packet still counts as sent, so the sender learns nothing of the loss.
            if (bytes.empty()) return true;
        }
        NetLinkEvent e;
        e.Kind = NET_LINK_RECEIVED;
        e.Peer = it->second.Handle;
        e.Bytes = std::move(bytes);
        remote->Events.push_back(std::move(e));
        return true;
    }

    void SendDatagram(const NetAddress& to, const u8* data, u32 length) override {
        if (!Net || Silent || (to.Host != NET_THIS_COMPUTER && to.Host != NET_BROADCAST)) return;
        LINK* remote = Net->AtPort(to.Port);
        if (!remote || remote->Silent) return;
        NetLinkEvent e;
        e.Kind = NET_LINK_DATAGRAM;
        e.From = {NET_THIS_COMPUTER, Port};
        e.Bytes.assign(data, data + length);
        remote->Events.push_back(std::move(e));
    }

    void Disconnect(u32 peer, u32 reason) override {
        auto it = Peers.find(peer);
        if (it == Peers.end()) return;
        // Copied because the erase invalidates the iterator.
        const PEER p = it->second;
        Peers.erase(it);
        if (!Silent) {
            p.Link->Peers.erase(p.Handle);
            p.Link->Push(NET_LINK_DISCONNECTED, p.Handle, reason);
        }
        // The caller's own queue hears the end too; the reason goes to the other side alone.
        Push(NET_LINK_DISCONNECTED, peer, 0);
    }

    void SetTimeout(u32, u32) override {}

    bool Service(NetLinkEvent& event, u32 wait) override {
        if (Events.empty()) {
            // The pause may let other links send here; the call still returns false, and the next
            // one takes what came.
            if (wait) ZephraOS::Pause(wait);
            return false;
        }
        event = std::move(Events.front());
        Events.pop_front();
        return true;
    }

    void Flush() override {}

    // Its peers hear it time out.
    void GoSilent() {
        if (Silent) return;
        Silent = true;
        for (auto& [handle, p] : Peers) {
            p.Link->Peers.erase(p.Handle);
            p.Link->Push(NET_LINK_DISCONNECTED, p.Handle, 0);
        }
        Peers.clear();
        // Packets not yet taken are lost as well, but the port stays occupied until the link is
        // destroyed.
        Events.clear();
    }

    u16 Port = 0;
    LoopbackNetwork* Net;

private:
    struct PEER {
        LINK* Link;
        u32 Handle;
    };
    u32 Capacity = 0;
    bool Silent = false;
    u32 NextHandle = 1;
    std::map<u32, PEER> Peers;
    std::deque<NetLinkEvent> Events;

    void Push(u8 kind, u32 peer, u32 data) {
        NetLinkEvent e;
        e.Kind = kind;
        e.Peer = peer;
        e.Data = data;
        Events.push_back(std::move(e));
    }
};

LoopbackNetwork::~LoopbackNetwork() {
    // Links may outlive the network; with Net null they refuse to listen, open or connect.
    for (LINK* link : Live) link->Net = nullptr;
}

NetLink* LoopbackNetwork::NewLink() { return new LINK(*this); }

bool LoopbackNetwork::Resolve(const char* name, u32& host) {
    if (!name) return false;
    if (std::strcmp(name, "localhost") == 0) {
        host = NET_THIS_COMPUTER;
        return true;
    }
    unsigned a, b, c, d;
    char rest;
    if (std::sscanf(name, "%u.%u.%u.%u%c", &a, &b, &c, &d, &rest) != 4 || a > 255 || b > 255 || c > 255 || d > 255)
        return false;
    host = a << 24 | b << 16 | c << 8 | d;
    return true;
}

void LoopbackNetwork::Silence(u16 port) {
    if (LINK* link = AtPort(port)) link->GoSilent();
}

LoopbackNetwork::LINK* LoopbackNetwork::AtPort(u16 port) const {
    for (LINK* link : Live)
        if (link->Port == port) return link;
    return nullptr;
}
