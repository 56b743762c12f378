// The listener's administrative requests: the instance's status,
// configuration, users, statistics, locks and variables, and the control
// commands that need the administrator's password.
#ifndef PLATFORM_VLMHUB_HUB_ADMIN_H
#define PLATFORM_VLMHUB_HUB_ADMIN_H

#include <cstdint>
#include <string>

#include "vlm_dbinstance.h"
#include "vlm_smserver.h"

// The administrator's instance the listener reads and changes the
// instance through; null when the listener was started without the
// administrator's password or it was refused.
struct HubAdmin {
  DB_INSTANCE *instance = nullptr;
  SM_SERVER *master = nullptr; // purges what ended workers left, at start and end
  bool stop_requested = false; // a control command asked the listener to end
};

// Opens the administrator's instance with the password (wiped by the
// caller); false when it is refused.
bool hub_admin_open(HubAdmin &admin, const char *password, const std::string &service);
void hub_admin_close(HubAdmin &admin);

// Serves one administrative code on `client`, whose request has been read.
void hub_serve_admin(HubAdmin &admin, const std::string &home, int client, int32_t code);

#endif
