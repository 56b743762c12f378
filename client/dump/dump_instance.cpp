// Dumps of an instance's status, users, locks and process statistics.
#include "dump/dump_lines.h"
#include "vlm_instance_records.h"

#include <string>

namespace
{

using vlm::dump::field_text;

// Calls `list` with the prefix for each of `count` records.
template <typename Record, typename List>
void list_each(const Record *records, int32_t count, const char *prefix, List list)
{
  if (records == nullptr)
    return;
  if (prefix == nullptr)
    prefix = "";
  for (int32_t i = 0; i < count; ++i)
    list(records[i], prefix);
}

} // namespace

extern "C" void VL_list_instance_status(FILE *stream, const VL_INSTANCE_STATUS *status,
                                        int32_t /*count*/, const char *prefix)
{
  if (status == nullptr)
    return;
  if (prefix == nullptr)
    prefix = "";
  VL_list_release(stream, &status->release, prefix);
  fprintf(stream, "%sNumber of current connections: %d\n", prefix, status->connections);
  fprintf(stream, "%sSystem mode (Accepting connections or not): %d\n", prefix,
          status->system_mode);
}

extern "C" void VL_list_instance_user_list(FILE *stream, const VL_INSTANCE_USER *users,
                                           int32_t count, int32_t /*test_empty*/,
                                           const char *prefix)
{
  list_each(users, count, prefix, [stream](const VL_INSTANCE_USER &user, const char *p) {
    fprintf(stream, "%sServer Task process id: %d\n", p, user.svrpid);
    fprintf(stream, "%sConnection Start time: %d\n", p, user.cstime);
    fprintf(stream, "%s%sXdr Needed: %s\n", p, p, user.xdr_needed != 0 ? "TRUE" : "FALSE");
    fprintf(stream, "%sClient OS Name:  %s\n", p, VLS_sstr(field_text(user.sysname).c_str()));
    fprintf(stream, "%sClient Host Node Name:  %s\n", p,
            VLS_sstr(field_text(user.nodename).c_str()));
    fprintf(stream, "%sUser Name:  %s\n", p, VLS_sstr(field_text(user.username).c_str()));
  });
}

extern "C" void VL_list_instance_layer_lock_list(FILE *stream, const VL_INSTANCE_LOCK *locks,
                                                 int32_t count, int32_t /*test_empty*/,
                                                 const char *prefix)
{
  list_each(locks, count, prefix, [stream](const VL_INSTANCE_LOCK &lock, const char *p) {
    fprintf(stream, "%sProcess ID: %d\n", p, lock.pid);
    fprintf(stream, "%sLayer ID: %d\n", p, lock.layer_id);
    fprintf(stream, "%sLock Type: %d\n", p, lock.lock_type);
  });
}

extern "C" void VL_list_instance_table_lock_list(FILE *stream, const VL_INSTANCE_TABLE_LOCK *locks,
                                                 int32_t count, int32_t /*test_empty*/,
                                                 const char *prefix)
{
  list_each(locks, count, prefix, [stream](const VL_INSTANCE_TABLE_LOCK &lock, const char *p) {
    fprintf(stream, "%sVlmworker process id: %d\n", p, lock.pid);
    fprintf(stream, "%sTable registration ID: %d\n", p, lock.registration_id);
    fprintf(stream, "%sLock Type: %d\n", p, lock.lock_type);
  });
}

extern "C" void VL_list_instance_state_lock_list(FILE *stream, const VL_INSTANCE_STATE_LOCK *locks,
                                                 int32_t count, int32_t /*test_empty*/,
                                                 const char *prefix)
{
  list_each(locks, count, prefix, [stream](const VL_INSTANCE_STATE_LOCK &lock, const char *p) {
    fprintf(stream, "%sVlmworker process id: %d\n", p, lock.pid);
    fprintf(stream, "%sState ID: %d\n", p, lock.state_id);
    fprintf(stream, "%sLock Type: %d\n", p, lock.lock_type);
  });
}

extern "C" void VL_list_instance_version_lock_list(FILE *stream,
                                                   const VL_INSTANCE_VERSION_LOCK *locks,
                                                   int32_t count, int32_t /*test_empty*/,
                                                   const char *prefix)
{
  list_each(locks, count, prefix, [stream](const VL_INSTANCE_VERSION_LOCK &lock, const char *p) {
    fprintf(stream, "%sVlmworker process id: %d\n", p, lock.pid);
    fprintf(stream, "%sVersion ID: %d\n", p, lock.version_id);
    fprintf(stream, "%sLock Mode:  %d\n", p, lock.lock_type);
  });
}

extern "C" void VL_list_instance_stats_lock_list(FILE *stream, const VL_INSTANCE_STATS *stats,
                                                 int32_t count, int32_t /*test_empty*/,
                                                 const char *prefix)
{
  list_each(stats, count, prefix, [stream](const VL_INSTANCE_STATS &process, const char *p) {
    fprintf(stream, "%sProcess id: %d\n", p, process.pid);
    fprintf(stream, "%sTot. num of reads by process: %d\n", p, process.rcount);
    fprintf(stream, "%sTot. num of writes by process: %d\n", p, process.wcount);
    fprintf(stream, "%sTot. num of operations by process: %d\n", p, process.opcount);
    fprintf(stream, "%sTot. num of locks held by process: %d\n", p, process.numlocks);
    fprintf(stream, "%sTot. num of partial shapes shipped by process: %d\n", p, process.fb_partial);
    fprintf(stream, "%sTot. num of buffers loaded by process: %d\n", p, process.fb_count);
    fprintf(stream, "%sTot. num of shapes buffered by process: %d\n", p, process.fb_shapes);
    fprintf(stream, "%sTot. num of 1k bytes buffered data by process: %d\n", p, process.fb_kbytes);
  });
}
