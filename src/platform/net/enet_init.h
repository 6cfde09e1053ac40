#pragma once
// ENet is initialised once per process, by whichever of the client and the
// room server opens a socket first. No ENet in this header.

namespace orv::net {

// Safe to call from any thread, any number of times.
void EnsureEnet();

}  // namespace orv::net
