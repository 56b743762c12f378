// The listener's administrative requests: the instance's status,
// configuration, users, statistics, locks and variables, and the control
// commands that need the administrator's password.
//
// The status and the liveness probe answer everyone. What tells about the
// instance's users and settings (configuration, server configuration,
// users, statistics, locks, variables) answers only a peer on the
// listener's Unix-domain socket that runs as the listener's own user: the
// client's calls for them carry no password. Others get -15 ("No access to
// object") as the count of a list, and no configuration record (-88 at the
// client).
#ifndef PLATFORM_VLMHUB_HUB_ADMIN_H
#define PLATFORM_VLMHUB_HUB_ADMIN_H

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "vlm_dbinstance.h"
#include "vlm_smserver.h"

// The administrator's instance the listener reads and changes the
// instance through; null when the listener was started without the
// administrator's password or it was refused. Requests served at once
// take turns on it.
struct HubAdmin {
  std::mutex mutex; // guards instance and master
  DB_INSTANCE *instance = nullptr;
  SM_SERVER *master = nullptr;             // purges what ended workers left, at start and end
  std::atomic<bool> stop_requested{false}; // a control command asked the listener to end
};

// Opens the administrator's instance with the password (wiped by the
// caller); false when it is refused.
bool hub_admin_open(HubAdmin &admin, const char *password, const std::string &service);
void hub_admin_close(HubAdmin &admin);

// How the administrator's password of a control command went.
enum class HubPassword { not_asked, accepted, refused };

// True for the control commands, which carry the administrator's password.
bool hub_admin_asks_password(int32_t code);

// Serves one administrative code on `client`, whose request has been read;
// `owner_peer` says whether the peer may read the instance's information.
HubPassword hub_serve_admin(HubAdmin &admin, const std::string &home, int client, int32_t code,
                            bool owner_peer);

#endif
