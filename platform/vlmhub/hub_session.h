// One client of the listener: its two login requests, the worker started
// for it and the answer that tells the client how to reach the worker.
#ifndef PLATFORM_VLMHUB_HUB_SESSION_H
#define PLATFORM_VLMHUB_HUB_SESSION_H

#include <string>

struct HubSettings {
  std::string home;
  std::string service;
};

// Serves the client on `client` (a Unix-domain peer when `unix_peer`).
void hub_serve_client(const HubSettings &settings, int client, bool unix_peer);

#endif
