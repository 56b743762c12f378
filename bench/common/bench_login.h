// The database benches' login and failure report: the password comes from
// standard input (never argv) and is wiped as soon as it is no longer needed.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "vlm_dbinstance.h"

namespace bench
{

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start);

// Names the program in failure reports; call first in main.
void set_program(const char *name);

// Prints "<program>: <what>" on standard error, runs the undo steps of the
// OnFailure objects alive, the latest first, and ends with status 1.
[[noreturn]] void fail(const std::string &what);

// What a failed bench must not leave behind (a listener it started): run
// by fail() while this object lives.
class OnFailure
{
public:
  explicit OnFailure(std::function<void()> undo);
  ~OnFailure();
  OnFailure(const OnFailure &) = delete;
  OnFailure &operator=(const OnFailure &) = delete;

private:
  uint64_t id_;
};

// The first line of standard input; fails naming `whose` password it wanted
// ("the login's", "the administrator's").
std::string read_password(const char *whose);

// Overwrites the password in place.
void wipe(std::string &password);

// Opens a session as `user`, or as the administrator VLM when `user` is null;
// fails when the login is refused. The password is left as it is.
DB_INSTANCE *log_in(const char *user, const std::string &password,
                    const DB_INSTANCE_INIT &init = {});

// read_password, log_in, wipe.
DB_INSTANCE *log_in_from_stdin(const char *user, const DB_INSTANCE_INIT &init = {});

} // namespace bench
