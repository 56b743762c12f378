// DBMS_PIPE's pipes, in memory the server's processes share: named per
// database, as many as memory holds, each a queue of messages within its
// size limit. A pipe made by a send (implicit) goes when it is emptied;
// one made by CREATE_PIPE (explicit) stays until REMOVE_PIPE. A private
// pipe serves its owner (and superusers) alone. The pipes of a database
// that is dropped are freed by the next session that makes a pipe or
// lists them; all go when the server stops.
//
// Errors (a private pipe of another user, memory exhausted) are raised
// as the server's errors with their ORA- text.
#pragma once

#include <cstdint>

#include "server/pipe_buffer.h"

namespace vlmoci::pipes
{

constexpr int32_t kNameLimit = 128;

// A pipe's name within its database, zero-filled after the name.
struct PipeKey {
  uint32_t database;
  char name[kNameLimit + 1];
};

// Who calls: a private pipe is its owner's.
struct Caller {
  uint32_t user;
  bool superuser;
};

// SEND_MESSAGE's and RECEIVE_MESSAGE's answers.
enum Outcome : int32_t {
  kDone = 0,
  kTimedOut = 1,
  kInterrupted = 3,
};

// Places the message in the pipe (made public and implicit when there is
// none), waiting up to `timeout_ms` for room; `limit` raises the pipe's
// size limit. The message is left as it was.
Outcome send(const PipeKey &key, const Caller &caller, const Message &message, int64_t timeout_ms,
             int64_t limit);

// Takes the pipe's first message into `into`, waiting up to `timeout_ms`
// for one.
Outcome receive(const PipeKey &key, const Caller &caller, int64_t timeout_ms, Message &into);

// Makes the pipe explicit (public or the caller's), or keeps the one there
// and its messages, raising its limit.
void create(const PipeKey &key, const Caller &caller, int64_t limit, bool private_pipe);

// Frees the pipe and its messages; nothing when there is none.
void remove(const PipeKey &key, const Caller &caller);

// Drops the pipe's messages (an implicit pipe goes with them).
void purge(const PipeKey &key, const Caller &caller);

struct PipeRow {
  uint32_t database;
  uint32_t owner; // 0 for a public pipe
  char name[kNameLimit + 1];
  int64_t size; // bytes of its messages
  int32_t messages;
  int64_t limit;
};

// Every pipe of the server's databases (palloc'd rows, `*count` of them),
// after those of dropped databases are freed.
PipeRow *list(int32_t *count);

} // namespace vlmoci::pipes
