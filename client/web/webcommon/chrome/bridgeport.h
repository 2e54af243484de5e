#pragma once
// Whether the bridge can serve its port, and if not, why: another program listens on it,
// or a connection still holds it.
#include <cstdint>
#include <string>

// True when an established TCP connection uses `port` as its local port.
bool BridgePortConnected(uint16_t port);
// True, with the reason, when another program listens on 127.0.0.1:`port` or a connection
// holds it.
bool BridgePortTaken(uint16_t port, std::string* why);
