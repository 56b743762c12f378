// Scans of every connection's lock rows with visitors, their display lines
// and the listings of the locks in use.
#include <cstdio>
#include <string>

#include "core/instance.h"
#include "runtime/server_cache/server_record.h"
#include "vlm_smlocks.h"

namespace
{

constexpr int32_t kEnd = -4;
constexpr int32_t kLineSize = 1024;

const char *const kLayerNames[] = {"Shared Layer", "Update Layer", "Shared Area", "Update Area",
                                   "Auto Area"};
const char *const kStateNames[] = {"Shared Tree",     "Exclusive Tree",    "Shared State",
                                   "Exclusive State", "Auto Shared State", "Auto Exclusive State",
                                   "State Mark"};
const char *const kTableNames[] = {"", "Shared Table", "Exclusive Table"};
const char *const kObjectNames[] = {"Shared Object", "Exclusive Object", "Auto Shared Object",
                                    "Auto Exclusive Object"};

template <std::size_t N> const char *name_of(const char *const (&names)[N], int32_t type)
{
  return type >= 0 && type < static_cast<int32_t>(N) && names[type][0] != '\0' ? names[type]
                                                                               : "Unknown";
}

const char *application_name(int32_t application_id)
{
  switch (application_id) {
  case 1:
    return "User";
  case 999:
    return "Velmor Internal";
  case 1001:
    return "Terrabase";
  default:
    return "Other";
  }
}

// The scans of the four kinds in one form: scan(mode, row) on the record's
// scan handle of the kind.
struct LayerLockScan {
  using Row = layer_lock_t;
  static DBS_LOCK_SCAN **handle(SM_SERVER *s)
  {
    return &s->locks.layer_scan;
  }
  static int32_t run(SM_SERVER *s, int32_t mode, const char *filter, Row *row)
  {
    return DBS_layer_lock_scan(s->instance, mode, filter, row, handle(s));
  }
};
struct StateScan {
  using Row = state_lock_t;
  static DBS_LOCK_SCAN **handle(SM_SERVER *s)
  {
    return &s->locks.state_scan;
  }
  static int32_t run(SM_SERVER *s, int32_t mode, const char *filter, Row *row)
  {
    return DBS_state_lock_scan(s->instance, mode, filter, 0, row, handle(s));
  }
};
struct TableScan {
  using Row = table_lock_t;
  static DBS_LOCK_SCAN **handle(SM_SERVER *s)
  {
    return &s->locks.table_scan;
  }
  static int32_t run(SM_SERVER *s, int32_t mode, const char *filter, Row *row)
  {
    return DBS_table_lock_scan(s->instance, mode, filter, row, handle(s));
  }
};
struct ObjectScan {
  using Row = object_lock_t;
  static DBS_LOCK_SCAN **handle(SM_SERVER *s)
  {
    return &s->locks.object_scan;
  }
  static int32_t run(SM_SERVER *s, int32_t mode, const char *filter, Row *row)
  {
    return DBS_object_lock_scan(s->instance, mode, filter, row, handle(s));
  }
};

// Visits every row meeting the filter: 0 at the end, the visitor's
// non-zero answer (the scan ended; -4 counts as 0), or a failed scan's
// status.
template <typename Scan, typename Visit>
int32_t visit_rows(SM_SERVER *server, const char *filter, Visit visit)
{
  typename Scan::Row row{};
  for (int32_t status = Scan::run(server, 1, filter, &row);;
       status = Scan::run(server, 2, filter, &row)) {
    if (status == kEnd)
      return 0;
    if (status != 0)
      return status;
    if (const int32_t answer = visit(row); answer != 0) {
      Scan::run(server, 3, filter, &row);
      return answer == kEnd ? 0 : answer;
    }
  }
}

// Every row of the kind handed on; the number handed on.
template <typename Scan, typename Hand> int32_t hand_rows(SM_SERVER *server, Hand hand)
{
  int32_t count = 0;
  visit_rows<Scan>(server, nullptr, [&](const typename Scan::Row &row) {
    count += hand(row) ? 1 : 0;
    return 0;
  });
  return count;
}

} // namespace

void sm_lock_scans_end(SM_SERVER *server)
{
  layer_lock_t layer{};
  state_lock_t state{};
  table_lock_t table{};
  object_lock_t object{};
  if (server->locks.layer_scan)
    LayerLockScan::run(server, 3, nullptr, &layer);
  if (server->locks.state_scan)
    StateScan::run(server, 3, nullptr, &state);
  if (server->locks.table_scan)
    TableScan::run(server, 3, nullptr, &table);
  if (server->locks.object_scan)
    ObjectScan::run(server, 3, nullptr, &object);
}

extern "C" {

VL_ERROR_CODE SM_locks_find_on_layer(SM_SERVER *server, int32_t layer_id, int32_t,
                                     SM_LAYER_LOCK_VISITOR visitor, void *context)
{
  const std::string filter = "layer_id = " + std::to_string(layer_id);
  return visit_rows<LayerLockScan>(server, filter.c_str(),
                                   [&](const layer_lock_t &row) { return visitor(context, &row); });
}

VL_ERROR_CODE SM_layer_locks_get_all(DB_INSTANCE *, SM_SERVER *server, void *context,
                                     SM_LAYER_LOCK_VISITOR visitor)
{
  return visit_rows<LayerLockScan>(server, nullptr,
                                   [&](const layer_lock_t &row) { return visitor(context, &row); });
}

VL_ERROR_CODE SM_state_locks_get_all(DB_INSTANCE *, SM_SERVER *server, void *context,
                                     SM_STATE_LOCK_VISITOR visitor)
{
  return visit_rows<StateScan>(server, nullptr,
                               [&](const state_lock_t &row) { return visitor(context, &row); });
}

VL_ERROR_CODE SM_locks_find_on_table(SM_SERVER *server, int32_t registration_id, int32_t,
                                     SM_TABLE_LOCK_VISITOR visitor, void *context)
{
  const std::string filter = "registration_id = " + std::to_string(registration_id);
  return visit_rows<TableScan>(server, filter.c_str(),
                               [&](const table_lock_t &row) { return visitor(context, &row); });
}

VL_ERROR_CODE SM_table_locks_get_all(DB_INSTANCE *, SM_SERVER *server, void *context,
                                     SM_TABLE_LOCK_VISITOR visitor)
{
  return visit_rows<TableScan>(server, nullptr,
                               [&](const table_lock_t &row) { return visitor(context, &row); });
}

VL_ERROR_CODE SM_object_locks_find_by_example(SM_SERVER *server, const object_lock_t *example,
                                              int32_t, SM_OBJECT_LOCK_VISITOR visitor,
                                              void *context)
{
  std::string filter;
  const auto add = [&](const char *column, int32_t value) {
    if (value == 0)
      return;
    filter += (filter.empty() ? "" : " AND ") + std::string(column) + " = " + std::to_string(value);
  };
  add("OBJECT_ID", example->object_id);
  add("OBJECT_TYPE", example->object_type);
  add("APPLICATION_ID", example->application_id);
  return visit_rows<ObjectScan>(server, filter.empty() ? nullptr : filter.c_str(),
                                [&](const object_lock_t &row) { return visitor(context, &row); });
}

VL_ERROR_CODE SM_object_locks_get_all(DB_INSTANCE *, SM_SERVER *server, void *context,
                                      SM_OBJECT_LOCK_RECORD_VISITOR visitor)
{
  return visit_rows<ObjectScan>(
      server, nullptr, [&](const object_lock_t &row) { return visitor(server, context, &row); });
}

void SM_lock_display(SM_SERVER *, const layer_lock_t *row, VLS_ERROR_LOG *log, int32_t number,
                     int32_t area)
{
  char line[kLineSize];
  const char *type = name_of(kLayerNames, row->lock_type);
  int length =
      number != 0
          ? std::snprintf(line, sizeof line, "%3d  VLM Id: %5d, Map Layer: %3d, Lock Type: %s\n",
                          number, row->vlm_id, row->layer_id, type)
          : std::snprintf(line, sizeof line, "VLM Id: %5d, Map Layer: %3d, Lock Type: %s\n",
                          row->vlm_id, row->layer_id, type);
  if (area && row->lock_type >= VL_INSTANCE_AREA_READ_LOCK &&
      row->lock_type <= VL_INSTANCE_AUTO_LOCK && length > 0 && length < kLineSize) {
    std::snprintf(line + length, sizeof line - length,
                  "    Lock Area: minx: %.0f, miny: %.0f, maxx: %.0f, maxy: %.0f\n",
                  static_cast<double>(row->minx), static_cast<double>(row->miny),
                  static_cast<double>(row->maxx), static_cast<double>(row->maxy));
  }
  VLS_print_vlmerr(log, 0, "%s", line);
}

void SM_state_lock_display(SM_SERVER *, const state_lock_t *row, VLS_ERROR_LOG *log, int32_t number,
                           int32_t)
{
  const char *type = name_of(kStateNames, row->lock_type);
  if (number != 0)
    VLS_print_vlmerr(log, 0, "%3d  VLM Id: %5d, State: %3d, Lock Type: %s\n", number, row->vlm_id,
                     row->state_id, type);
  else
    VLS_print_vlmerr(log, 0, "VLM Id: %5d, State: %3d, Lock Type: %s\n", row->vlm_id, row->state_id,
                     type);
}

void SM_table_lock_display(SM_SERVER *, const table_lock_t *row, VLS_ERROR_LOG *log, int32_t number,
                           int32_t)
{
  const char *type = name_of(kTableNames, row->lock_type);
  if (number != 0)
    VLS_print_vlmerr(log, 0, "%3d  VLM Id: %5d, table: %3d, Lock Type: %s\n", number, row->vlm_id,
                     row->registration_id, type);
  else
    VLS_print_vlmerr(log, 0, "VLM Id: %5d, table: %3d, Lock Type: %s\n", row->vlm_id,
                     row->registration_id, type);
}

void SM_object_lock_display(SM_SERVER *, const object_lock_t *row, VLS_ERROR_LOG *log,
                            int32_t number, int32_t)
{
  const char *type = name_of(kObjectNames, row->lock_type);
  const char *application = application_name(row->application_id);
  if (number != 0)
    VLS_print_vlmerr(log, 0,
                     "%3d  VLM Id: %5d, Object Id: %3d, Object Type: %3d Application: [%s]  Lock "
                     "Type: %s\n",
                     number, row->vlm_id, row->object_id, row->object_type, application, type);
  else
    VLS_print_vlmerr(log, 0,
                     "VLM Id: %5d, Object Id: %3d, Object Type: %3d Application: [%s]  Lock Type: "
                     "%s\n",
                     row->vlm_id, row->object_id, row->object_type, application, type);
}

int32_t SM_locks_display_used(SM_SERVER *server, SM_LAYER_LOCK_VISITOR visitor, void *context)
{
  if (!visitor)
    VLS_print_vlmerr(server->log, 0, "LOCKS IN USE:\n");
  return hand_rows<LayerLockScan>(server, [&](const layer_lock_t &row) {
    if (visitor)
      visitor(context, &row);
    else
      SM_lock_display(server, &row, server->log, 0, 1);
    return true;
  });
}

int32_t SM_state_locks_display_used(SM_SERVER *server, SM_STATE_LOCK_VISITOR visitor, void *context)
{
  if (!visitor)
    VLS_print_vlmerr(server->log, 0, "STATE LOCKS IN USE:\n");
  return hand_rows<StateScan>(server, [&](const state_lock_t &row) {
    if (row.lock_type == DBS_STATE_MARK_LOCK)
      return false;
    if (visitor)
      visitor(context, &row);
    else
      SM_state_lock_display(server, &row, server->log, 0, 0);
    return true;
  });
}

int32_t SM_table_locks_display_used(SM_SERVER *server, SM_TABLE_LOCK_VISITOR visitor, void *context)
{
  if (!visitor)
    VLS_print_vlmerr(server->log, 0, "TABLE LOCKS IN USE:\n");
  return hand_rows<TableScan>(server, [&](const table_lock_t &row) {
    if (visitor)
      visitor(context, &row);
    else
      SM_table_lock_display(server, &row, server->log, 0, 0);
    return true;
  });
}

int32_t SM_object_locks_display_used(SM_SERVER *server, SM_OBJECT_LOCK_VISITOR visitor,
                                     void *context)
{
  if (!visitor)
    VLS_print_vlmerr(server->log, 0, "OBJECT LOCKS IN USE:\n");
  return hand_rows<ObjectScan>(server, [&](const object_lock_t &row) {
    if (visitor)
      visitor(context, &row);
    else
      SM_object_lock_display(server, &row, server->log, 0, 0);
    return true;
  });
}

} // extern "C"
