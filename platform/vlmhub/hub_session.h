// One connection to the listener: a login (two requests, the worker
// started for it and the answer that tells the client how to reach the
// worker) or an administrative request.
#ifndef PLATFORM_VLMHUB_HUB_SESSION_H
#define PLATFORM_VLMHUB_HUB_SESSION_H

#include <cstdint>

#include "hub_admin.h"
#include "hub_clients.h"
#include "hub_places.h"
#include "hub_settings.h"
#include "hub_throttle.h"
#include "hub_worker_start.h"

// What the connections served at once share.
struct HubContext {
  HubContext(const HubSettings &hub_settings, HubAdmin &hub_admin)
      : settings(hub_settings), admin(hub_admin), logins(hub_settings.max_logins)
  {
  }
  const HubSettings &settings;
  HubAdmin &admin;
  LoginThrottle throttle;
  FifoPairs pairs;
  OrderedPlaces logins; // logins whose client is sending its requests
};

// Serves `client` on its own thread. Failed logins, and control commands
// with a wrong administrator password, are logged with the user name or
// command, the peer and the time, and slow down the peer's next tries.
void hub_serve_client(HubContext &context, HubClient &client);

#endif
