// The lock file a service's processes share, in the account's run folder:
// "VLM_9.1_<service>_hub_shared_semaphore".
#pragma once

#include <cstdint>
#include <string>

struct SM_SERVER;

// Opens (creating, mode 0600, never through a link) the lock file of the
// service into the record, the run folder made when missing. 0, or -79
// logged and kept as the instance's error with the refused path named: a
// run folder that is not the account's private folder, a lock file that is
// a link, not a regular file or another account's.
int32_t sm_lock_file_open(SM_SERVER *server, const char *service);

// Removes a lock file, and its run folder once empty.
void sm_lock_file_remove(const std::string &path);
// Removes the service's lock file as above; nothing when the run folder is
// not the account's private folder.
void sm_service_lock_file_remove(const char *service);
