#pragma once
// Why the client's connection ended, as the lobby shows it to the player.
#include <cstdint>

namespace orv::net {

enum class DisconnectCause : uint8_t {
  ClientDisconnect,            // this client asked for it
  ConnectFailed,               // the transport handshake never completed
  InvalidAuthentication,       // wrong application, or refused by a full server
  CustomAuthenticationFailed,  // the hello was refused (e.g. protocol version)
  ServerDisconnect,            // the server closed the connection (e.g. shutdown)
  Timeout,                     // the server fell silent
};

// The cause's name ("Timeout", ...), shown by the lobby.
constexpr const char* DisconnectCauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::ClientDisconnect:
      return "ClientDisconnect";
    case DisconnectCause::ConnectFailed:
      return "ConnectFailed";
    case DisconnectCause::InvalidAuthentication:
      return "InvalidAuthentication";
    case DisconnectCause::CustomAuthenticationFailed:
      return "CustomAuthenticationFailed";
    case DisconnectCause::ServerDisconnect:
      return "ServerDisconnect";
    case DisconnectCause::Timeout:
      return "Timeout";
  }
  return "Unknown";
}

}  // namespace orv::net
