// A listener of the bench's own, started through VLS_start_hub from a
// private home folder whose bin is the programs' home's and whose lib
// holds the worker library the bench is linked with; it serves a free port
// and is ended with SIGTERM when the object goes, or when the bench fails.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

#include "bench_login.h"
#include "vlm_connection_api.h"

namespace bench
{

class Listener
{
public:
  // `programs`: the home folder whose bin holds vlmhub and vlmworker. Also
  // points VLMHOME at the private home, for the direct connection's worker
  // library. `prepare`, when given, adds to the private home before the
  // listener starts. Fails the bench when the listener does not start.
  explicit Listener(const std::string &programs,
                    const std::function<void(const std::string &home)> &prepare = {});
  ~Listener();
  Listener(const Listener &) = delete;
  Listener &operator=(const Listener &) = delete;

  const std::string &service() const
  {
    return service_;
  }
  // The listener's process (the peer of its Unix socket), or -1.
  pid_t pid() const;
  // The private home folder, whose etc holds the listener's log.
  const std::string &home() const
  {
    return home_;
  }
  // This machine's name: a client connecting to it uses the Unix socket.
  static std::string host();
  // A client connection through this listener as `user`, over its Unix
  // socket unless `server` names another host ("localhost": TCP); fails
  // the bench, naming the refusal, when there is none.
  VL_CONNECTION *client(const char *user, const std::string &password,
                        const std::string &server = host()) const;

private:
  // Ends the listener and removes its home folder.
  void stop();

  std::string service_;
  std::string home_;
  std::unique_ptr<OnFailure> stop_on_failure_;
};

} // namespace bench
