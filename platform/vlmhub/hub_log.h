// The listener's log, "etc/vlmhub_<service>.log" under the home folder:
// one line per event, each with its local time, whole even when threads
// write at once.
#ifndef PLATFORM_VLMHUB_HUB_LOG_H
#define PLATFORM_VLMHUB_HUB_LOG_H

#include <string>

// Opens the log of `service` under `home` (no link followed, owner-only);
// without a log (no etc folder, a service name that is no plain name) lines
// go nowhere.
void hub_log_open(const std::string &home, const std::string &service);
void hub_log_close();

// Writes "<YYYY-MM-DD HH:MM:SS> <text>" and a line end.
void hub_log(const std::string &text);

// A text from a peer made safe for one log line: printable ASCII only, at
// most 64 characters.
std::string hub_log_quote(const char *text);

#endif
