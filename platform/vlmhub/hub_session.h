// One client of the listener: its two login requests, the worker started
// for it and the answer that tells the client how to reach the worker.
#ifndef PLATFORM_VLMHUB_HUB_SESSION_H
#define PLATFORM_VLMHUB_HUB_SESSION_H

#include <string>

#include "hub_admin.h"

struct HubSettings {
  std::string home;
  std::string service;
};

// Serves the client on `client` (a Unix-domain peer when `unix_peer`): a
// login, or an administrative request.
void hub_serve_client(const HubSettings &settings, HubAdmin &admin, int client, bool unix_peer);

#endif
