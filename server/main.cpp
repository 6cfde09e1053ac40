// orvane-server: the room server as a program of its own.
//   orvane-server [--port N] [--region CODE] [--app-id ID] [--bind ADDRESS]
//                 [--max-per-address N] [--reserve N] [--send-interval MS]
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/core/debug.h"
#include "server/room_server.h"

namespace {

orv::server::RoomServer* gServer = nullptr;

extern "C" void OnSignal(int) {
  if (gServer) gServer->Stop();
}

int Usage(const char* why) {
  std::cerr << "orvane-server: " << why << "\n"
            << "usage: orvane-server [--port N] [--region CODE] [--app-id ID] [--bind ADDRESS]\n"
               "                     [--max-per-address N] [--reserve N] [--send-interval MS]\n"
               "  --send-interval MS  gather each player's messages this long (0..100, default 20)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  orv::server::ServerConfig config;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return Usage("room server for online play");
    if (i + 1 >= argc) return Usage(("missing value after " + arg).c_str());
    std::string value = argv[++i];
    if (arg == "--port") {
      char* end = nullptr;
      long port = std::strtol(value.c_str(), &end, 10);
      if (*end != '\0' || port < 0 || port > 65535) return Usage("--port takes 0..65535");
      config.port = static_cast<uint16_t>(port);
    } else if (arg == "--region") {
      if (value.empty() || value.size() > 16) return Usage("--region takes a short code");
      config.region = value;
    } else if (arg == "--app-id") {
      config.appId = value;
    } else if (arg == "--bind") {
      config.bindAddress = value;
    } else if (arg == "--max-per-address" || arg == "--reserve") {
      // Connections one address may hold; slots kept for addresses holding none.
      char* end = nullptr;
      long n = std::strtol(value.c_str(), &end, 10);
      if (*end != '\0' || value.empty() || n < 0 || n > 4095)
        return Usage((arg + " takes 0..4095").c_str());
      (arg == "--reserve" ? config.reservedConnections : config.maxConnectionsPerAddress) =
          static_cast<size_t>(n);
    } else if (arg == "--send-interval") {
      char* end = nullptr;
      long ms = std::strtol(value.c_str(), &end, 10);
      if (*end != '\0' || value.empty() || ms < 0 || ms > 100)
        return Usage("--send-interval takes 0..100 milliseconds");
      config.sendIntervalMs = static_cast<uint32_t>(ms);
    } else {
      return Usage(("unknown option " + arg).c_str());
    }
  }
  orv::server::RoomServer server;
  if (!server.Start(config)) return 1;
  gServer = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  orv::Debug::Log("server: ready (Ctrl+C stops)");
  server.Run();
  orv::server::ServerStats s = server.stats();
  orv::Debug::Log("server: stopped after " + std::to_string(s.received) + " messages in, " +
                  std::to_string(s.relayed) + " out, " + std::to_string(s.malformed) +
                  " malformed dropped");
  gServer = nullptr;
  return 0;
}
