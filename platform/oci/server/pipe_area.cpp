// DBMS_PIPE's pipes in memory the server's processes share: a hash table
// of pipes in a dynamic shared area, found through a small record in the
// server's main shared memory. The first session that needs it makes it
// (loaded after start-up, the module asks only the few bytes of that
// record there); it lasts until the server stops.
//
// PostgreSQL reports errors by a long jump: nothing here owns memory that
// a jump would leak, and no lock of the table is held across a call that
// reads the catalogue.
#include "server/pipe_area.h"

#include <cstddef>
#include <cstring>

extern "C" {
#include "postgres.h"

#include "lib/dshash.h"
#include "miscadmin.h"
#include "storage/condition_variable.h"
#include "storage/lwlock.h"
#include "storage/shmem.h"
#include "storage/spin.h"
#include "utils/dsa.h"
#include "utils/memutils.h"
#include "utils/syscache.h"
#include "utils/timeout.h"
#include "utils/timestamp.h"
#include "utils/wait_event.h"
}

namespace vlmoci::pipes
{

namespace
{

// The record's name carries its layout: a module of another layout loaded
// by the same server keeps pipes of its own.
constexpr const char *kSharedName = "vlmoci dbms_pipe 1";
constexpr const char *kTrancheName = "vlmoci_dbms_pipe";
// All pipes together hold at most this much.
constexpr size_t kAreaLimit = size_t{256} * 1024 * 1024;
// A waiting session looks at a cancel request at least this often.
constexpr long kWaitSliceMs = 100;
// Pipes of dropped databases are looked for at most this often when pipes
// are made.
constexpr long kSweepIntervalMs = 10000;

struct Shared {
  bool ready;
  int tranche;
  dsa_handle area;
  dshash_table_handle table;
  ConditionVariable changed; // a message placed or taken, a pipe gone
  slock_t mutex;             // guards last_sweep
  TimestampTz last_sweep;
};

// A pipe: its key first, as the hash table wants.
struct Pipe {
  PipeKey key;
  Oid owner; // InvalidOid: public
  bool made_explicitly;
  int64 limit;
  int64 size;
  int32 count;
  dsa_pointer first;
  dsa_pointer last;
};

// A message in a pipe; its bytes follow.
struct StoredMessage {
  dsa_pointer next;
  int32 length;
};

Shared *shared = nullptr;
dsa_area *area = nullptr;
dshash_table *pipes = nullptr;

dshash_parameters table_parameters(int tranche)
{
  return dshash_parameters{sizeof(PipeKey), sizeof(Pipe), dshash_memcmp, dshash_memhash, tranche};
}

// Makes or finds the shared record, the area and the table, once per
// session.
void attach()
{
  if (pipes != nullptr)
    return;
  MemoryContext caller = MemoryContextSwitchTo(TopMemoryContext);
  LWLockAcquire(AddinShmemInitLock, LW_EXCLUSIVE);
  bool found = false;
  shared = static_cast<Shared *>(ShmemInitStruct(kSharedName, sizeof(Shared), &found));
  if (!found)
    shared->ready = false;
  if (!shared->ready) {
    shared->tranche = LWLockNewTrancheId();
    LWLockRegisterTranche(shared->tranche, kTrancheName);
    dsa_area *made = dsa_create(shared->tranche);
    dsa_pin(made);
    dsa_pin_mapping(made);
    dsa_set_size_limit(made, kAreaLimit);
    const dshash_parameters parameters = table_parameters(shared->tranche);
    dshash_table *table = dshash_create(made, &parameters, nullptr);
    ConditionVariableInit(&shared->changed);
    SpinLockInit(&shared->mutex);
    shared->last_sweep = 0;
    shared->area = dsa_get_handle(made);
    shared->table = dshash_get_hash_table_handle(table);
    shared->ready = true;
    area = made;
    pipes = table;
  } else {
    LWLockRegisterTranche(shared->tranche, kTrancheName);
    area = dsa_attach(shared->area);
    dsa_pin_mapping(area);
    const dshash_parameters parameters = table_parameters(shared->tranche);
    pipes = dshash_attach(area, &parameters, shared->table, nullptr);
  }
  LWLockRelease(AddinShmemInitLock);
  MemoryContextSwitchTo(caller);
}

bool may_use(const Pipe *pipe, const Caller &caller)
{
  return pipe->owner == InvalidOid || pipe->owner == caller.user || caller.superuser;
}

[[noreturn]] void refuse_private()
{
  ereport(ERROR, (errcode(ERRCODE_INSUFFICIENT_PRIVILEGE),
                  errmsg("ORA-23322: Privilege error accessing pipe")));
  pg_unreachable();
}

StoredMessage *stored(dsa_pointer at)
{
  return static_cast<StoredMessage *>(dsa_get_address(area, at));
}

uint8 *stored_bytes(StoredMessage *message)
{
  return reinterpret_cast<uint8 *>(message + 1);
}

void free_messages(Pipe *pipe)
{
  dsa_pointer at = pipe->first;
  while (DsaPointerIsValid(at)) {
    const dsa_pointer next = stored(at)->next;
    dsa_free(area, at);
    at = next;
  }
  pipe->first = pipe->last = InvalidDsaPointer;
  pipe->size = 0;
  pipe->count = 0;
}

// Lets go of a pipe looked up with a lock: an implicit pipe left empty
// goes.
void release(Pipe *pipe)
{
  if (pipe->count == 0 && !pipe->made_explicitly)
    dshash_delete_entry(pipes, pipe);
  else
    dshash_release_lock(pipes, pipe);
}

void init_pipe(Pipe *pipe, Oid owner, bool made_explicitly, int64 limit)
{
  pipe->owner = owner;
  pipe->made_explicitly = made_explicitly;
  pipe->limit = limit;
  pipe->size = 0;
  pipe->count = 0;
  pipe->first = pipe->last = InvalidDsaPointer;
}

bool database_exists(Oid database)
{
  return SearchSysCacheExists1(DATABASEOID, ObjectIdGetDatum(database));
}

// Frees the pipes of databases that are gone: their ids are gathered
// first, looked up without a lock of the table, then their pipes freed.
void sweep()
{
  int room = 8;
  int seen_count = 0;
  auto *seen = static_cast<Oid *>(palloc(sizeof(Oid) * room));
  dshash_seq_status scan;
  dshash_seq_init(&scan, pipes, false);
  while (auto *pipe = static_cast<Pipe *>(dshash_seq_next(&scan))) {
    bool known = false;
    for (int k = 0; k < seen_count && !known; ++k)
      known = seen[k] == pipe->key.database;
    if (known)
      continue;
    if (seen_count == room) {
      room *= 2;
      seen = static_cast<Oid *>(repalloc(seen, sizeof(Oid) * room));
    }
    seen[seen_count++] = pipe->key.database;
  }
  dshash_seq_term(&scan);
  int gone_count = 0;
  for (int k = 0; k < seen_count; ++k) {
    if (!database_exists(seen[k]))
      seen[gone_count++] = seen[k];
  }
  if (gone_count > 0) {
    dshash_seq_init(&scan, pipes, true);
    while (auto *pipe = static_cast<Pipe *>(dshash_seq_next(&scan))) {
      for (int k = 0; k < gone_count; ++k) {
        if (seen[k] == pipe->key.database) {
          free_messages(pipe);
          dshash_delete_current(&scan);
          break;
        }
      }
    }
    dshash_seq_term(&scan);
  }
  pfree(seen);
}

// Sweeps when the last sweep is old enough.
void sweep_now_and_then()
{
  const TimestampTz now = GetCurrentTimestamp();
  SpinLockAcquire(&shared->mutex);
  const bool due = TimestampDifferenceExceeds(shared->last_sweep, now, kSweepIntervalMs);
  if (due)
    shared->last_sweep = now;
  SpinLockRelease(&shared->mutex);
  if (due)
    sweep();
}

// The pipe, locked, when there is one the caller may use; null when there
// is none.
Pipe *locked_for(const PipeKey &key, const Caller &caller)
{
  attach();
  auto *pipe = static_cast<Pipe *>(dshash_find(pipes, &key, true));
  if (pipe != nullptr && !may_use(pipe, caller)) {
    dshash_release_lock(pipes, pipe);
    refuse_private();
  }
  return pipe;
}

void announce_change()
{
  ConditionVariableBroadcast(&shared->changed);
}

// A cancel the user asked for, not a statement or lock time-out (those
// stay errors).
bool user_cancel_pending()
{
  return QueryCancelPending && !get_timeout_indicator(LOCK_TIMEOUT, false) &&
         !get_timeout_indicator(STATEMENT_TIMEOUT, false);
}

// Sleeps until a pipe changes, the deadline passes or the user cancels.
// The caller has prepared to sleep on `shared->changed`.
Outcome wait_for_change(TimestampTz deadline)
{
  const TimestampTz now = GetCurrentTimestamp();
  if (now >= deadline)
    return kTimedOut;
  const long slice = Min(TimestampDifferenceMilliseconds(now, deadline), kWaitSliceMs);
  // HOLD_CANCEL_INTERRUPTS and RESUME_CANCEL_INTERRUPTS, without the
  // increment of a volatile that C++20 deprecates.
  QueryCancelHoldoffCount = QueryCancelHoldoffCount + 1;
  PG_TRY();
  {
    ConditionVariableTimedSleep(&shared->changed, Max(slice, 1L), PG_WAIT_EXTENSION);
  }
  PG_FINALLY();
  {
    QueryCancelHoldoffCount = QueryCancelHoldoffCount - 1;
  }
  PG_END_TRY();
  if (user_cancel_pending()) {
    QueryCancelPending = false;
    return kInterrupted;
  }
  CHECK_FOR_INTERRUPTS();
  return kDone;
}

TimestampTz deadline_after(int64_t timeout_ms)
{
  return TimestampTzPlusMilliseconds(GetCurrentTimestamp(), timeout_ms);
}

void start_waiting(int64_t timeout_ms)
{
  if (timeout_ms > 0)
    ConditionVariablePrepareToSleep(&shared->changed);
}

Outcome stop_waiting(Outcome outcome)
{
  ConditionVariableCancelSleep();
  return outcome;
}

} // namespace

Outcome send(const PipeKey &key, const Caller &caller, const Message &message, int64_t timeout_ms,
             int64_t limit)
{
  attach();
  const int64 size = stored_size(message);
  const dsa_pointer made = dsa_allocate_extended(
      area, sizeof(StoredMessage) + static_cast<size_t>(message.length), DSA_ALLOC_NO_OOM);
  if (!DsaPointerIsValid(made)) {
    ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY),
                    errmsg("ORA-04031: unable to allocate %lld bytes of shared memory",
                           static_cast<long long>(sizeof(StoredMessage) + message.length))));
  }
  StoredMessage *copy = stored(made);
  copy->next = InvalidDsaPointer;
  copy->length = message.length;
  std::memcpy(stored_bytes(copy), message.bytes, static_cast<size_t>(message.length));

  const TimestampTz deadline = deadline_after(timeout_ms);
  start_waiting(timeout_ms);
  for (;;) {
    bool found = false;
    auto *pipe = static_cast<Pipe *>(dshash_find_or_insert(pipes, &key, &found));
    if (!found) {
      init_pipe(pipe, InvalidOid, false, limit);
    } else if (!may_use(pipe, caller)) {
      dshash_release_lock(pipes, pipe);
      ConditionVariableCancelSleep();
      dsa_free(area, made);
      refuse_private();
    }
    pipe->limit = Max(pipe->limit, limit);
    if (pipe->size + size <= pipe->limit) {
      if (DsaPointerIsValid(pipe->last))
        stored(pipe->last)->next = made;
      else
        pipe->first = made;
      pipe->last = made;
      pipe->size += size;
      pipe->count += 1;
      dshash_release_lock(pipes, pipe);
      announce_change();
      if (!found)
        sweep_now_and_then();
      return stop_waiting(kDone);
    }
    release(pipe);
    if (const Outcome outcome = wait_for_change(deadline); outcome != kDone) {
      dsa_free(area, made);
      return stop_waiting(outcome);
    }
  }
}

Outcome receive(const PipeKey &key, const Caller &caller, int64_t timeout_ms, Message &into)
{
  attach();
  const TimestampTz deadline = deadline_after(timeout_ms);
  start_waiting(timeout_ms);
  for (;;) {
    if (auto *pipe = static_cast<Pipe *>(dshash_find(pipes, &key, true))) {
      if (!may_use(pipe, caller)) {
        dshash_release_lock(pipes, pipe);
        ConditionVariableCancelSleep();
        refuse_private();
      }
      if (pipe->count > 0) {
        const dsa_pointer taken = pipe->first;
        StoredMessage *message = stored(taken);
        pipe->first = message->next;
        if (!DsaPointerIsValid(pipe->first))
          pipe->last = InvalidDsaPointer;
        pipe->size -= int64{message->length} + 1;
        pipe->count -= 1;
        load(into, stored_bytes(message), message->length);
        release(pipe);
        dsa_free(area, taken);
        announce_change();
        return stop_waiting(kDone);
      }
      dshash_release_lock(pipes, pipe);
    }
    if (const Outcome outcome = wait_for_change(deadline); outcome != kDone)
      return stop_waiting(outcome);
  }
}

void create(const PipeKey &key, const Caller &caller, int64_t limit, bool private_pipe)
{
  attach();
  bool found = false;
  auto *pipe = static_cast<Pipe *>(dshash_find_or_insert(pipes, &key, &found));
  if (!found) {
    init_pipe(pipe, private_pipe ? caller.user : InvalidOid, true, limit);
  } else if (!may_use(pipe, caller)) {
    dshash_release_lock(pipes, pipe);
    refuse_private();
  } else {
    pipe->made_explicitly = true;
    pipe->limit = Max(pipe->limit, limit);
  }
  dshash_release_lock(pipes, pipe);
  if (!found)
    sweep_now_and_then();
}

void remove(const PipeKey &key, const Caller &caller)
{
  if (Pipe *pipe = locked_for(key, caller)) {
    free_messages(pipe);
    dshash_delete_entry(pipes, pipe);
    announce_change();
  }
}

void purge(const PipeKey &key, const Caller &caller)
{
  if (Pipe *pipe = locked_for(key, caller)) {
    free_messages(pipe);
    release(pipe);
    announce_change();
  }
}

PipeRow *list(int32_t *count)
{
  attach();
  sweep();
  SpinLockAcquire(&shared->mutex);
  shared->last_sweep = GetCurrentTimestamp();
  SpinLockRelease(&shared->mutex);
  int32_t room = 16;
  int32_t used = 0;
  auto *rows = static_cast<PipeRow *>(palloc(sizeof(PipeRow) * room));
  dshash_seq_status scan;
  dshash_seq_init(&scan, pipes, false);
  while (auto *pipe = static_cast<Pipe *>(dshash_seq_next(&scan))) {
    if (used == room) {
      room *= 2;
      rows = static_cast<PipeRow *>(repalloc(rows, sizeof(PipeRow) * room));
    }
    PipeRow &row = rows[used++];
    row.database = pipe->key.database;
    row.owner = pipe->owner;
    std::memcpy(row.name, pipe->key.name, sizeof row.name);
    row.size = pipe->size;
    row.messages = pipe->count;
    row.limit = pipe->limit;
  }
  dshash_seq_term(&scan);
  *count = used;
  return rows;
}

} // namespace vlmoci::pipes
