// Reading what a listener answers to the list commands, once the command
// (and the handshake) went: the count, then the records. Each reader gives
// 0 with the list and its count, or the failure with NULL and 0: -88 when
// the count cannot be read (a listener of another form), the listener's
// status for a negative count, -10 for a record that cannot be read, -13
// when the list cannot be held (the records are still read).
#ifndef VLM_CONNECTION_INSTANCE_LISTENER_ANSWERS_H
#define VLM_CONNECTION_INSTANCE_LISTENER_ANSWERS_H

#include "connection/instance/instance_target.h"
#include "vlm_table_records.h"

#include <cstdint>
#include <cstdlib>
#include <rpc/xdr.h>

namespace instance_admin
{

// The count: 0 with *count (0 when the listener answered a negative
// status, which is in *status), or -88.
VL_ERROR_CODE read_count(XDR *stream, int32_t *count, VL_ERROR_CODE *status);

// The next room of a list growing towards `announced` entries.
inline int32_t grown_room(int32_t room, int32_t announced)
{
  const int64_t next = room < 64 ? 64 : 2 * static_cast<int64_t>(room);
  return next < announced ? static_cast<int32_t>(next) : announced;
}

template <typename T>
VL_ERROR_CODE read_record_list(XDR *stream, int (*read_one)(XDR *, T *), T **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  int32_t announced = 0;
  VL_ERROR_CODE status = 0;
  if (const VL_ERROR_CODE read = read_count(stream, &announced, &status);
      read != 0 || announced == 0)
    return read != 0 ? read : status;
  // The array grows with the records that came, so that a count no
  // answer backs holds no memory; without room the records are still read.
  T *records = nullptr;
  int32_t room = 0;
  bool held = true;
  for (int32_t i = 0; i < announced; ++i) {
    if (held && i == room) {
      room = grown_room(room, announced);
      auto *grown = static_cast<T *>(std::realloc(records, static_cast<size_t>(room) * sizeof(T)));
      if (grown == nullptr) {
        std::free(records);
        records = nullptr;
        held = false;
      } else {
        records = grown;
      }
    }
    T scratch{};
    T *record = held ? &records[i] : &scratch;
    *record = T{};
    if (read_one(stream, record) != 0) {
      std::free(records);
      return network_error;
    }
  }
  if (!held)
    return client_memory;
  *list = records;
  *count = announced;
  return 0;
}

// count + 1 string pointers, the last NULL.
VL_ERROR_CODE read_variables(XDR *stream, char ***variables, int32_t *count);
// One block of pointers and records; a count above the largest lock list
// or a list whose own count differs from the count announced is -10.
VL_ERROR_CODE read_object_locks(XDR *stream, VL_OBJECTLOCKINFO ***list, int32_t *count);

} // namespace instance_admin

#endif
