// The listener's files in shared folders: its Unix-domain socket
// "/tmp/s.<service>.hub" and its FIFO folder under $TMPDIR (else /tmp).
// What an earlier listener of the same account left after it was killed is
// removed, with a line on standard error and in the log; a file of another
// account at the socket's path refuses the start with a message naming it
// and its owner.
#ifndef PLATFORM_VLMHUB_HUB_SHARED_FILES_H
#define PLATFORM_VLMHUB_HUB_SHARED_FILES_H

#include <string>

// The socket bound at `path` (not yet listening), or -1 after the reason
// was printed.
int hub_bind_unix(const std::string &path);

// A fresh private folder "vlmhub.<service>.XXXXXX" for the FIFOs, once
// the folders of that name pattern left by an earlier listener of this
// account are gone; "" after the reason was printed. Call it only when no
// other listener of the service runs (its ports and socket are ours).
std::string hub_make_fifo_folder(const std::string &service);

#endif
