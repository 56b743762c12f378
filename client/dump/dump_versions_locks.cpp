// Dumps of states, versions and locks.
#include "dump/dump_lines.h"
#include "vlm_compressed_feature.h"
#include "vlm_connection_info.h"
#include "vlm_table_records.h"

#include <cstring>
#include <string>

namespace
{

using vlm::dump::Lines;

// Reads one varLONG without passing `end`: a value cut short by the end
// reads as if zero bytes followed.
const unsigned char *decode_bounded(const unsigned char *at, const unsigned char *end,
                                    int32_t *value)
{
  if (end - at >= VLS_VARLONG_MAX_SIZE)
    return VLS_decode_varLONG(at, value);
  unsigned char padded[VLS_VARLONG_MAX_SIZE] = {};
  memcpy(padded, at, static_cast<size_t>(end - at));
  return at + (VLS_decode_varLONG(padded, value) - padded);
}

// The lineage block: a varLONG byte count, then the state ids.
std::string lineage_text(const VL_STATEINFO &state)
{
  if (state.lineage == nullptr)
    return "<null>";
  int32_t length = 0;
  const unsigned char *at = VLS_decode_varLONG(state.lineage, &length);
  const unsigned char *end = at + (length > 0 ? length : 0);
  std::string text;
  for (int32_t i = 0; i < state.lineage_length && at < end; ++i) {
    int32_t id = 0;
    at = decode_bounded(at, end, &id);
    if (i > 0)
      text += ", ";
    text += std::to_string(id);
  }
  return text;
}

const char *version_status(uint32_t access)
{
  return (access & 1) ? "Public" : (access & 2) ? "Protected" : "Private";
}

const char *application_name(int32_t application)
{
  if (application == 1)
    return "User";
  if (application == 999)
    return "Velmor Internal";
  if (application == VLS_accepted_application_id())
    return "Terrabase";
  return "Other";
}

void list_locks(FILE *stream, const VL_TABLE_LOCK *locks, int32_t count, const char *prefix,
                const char *type_label)
{
  if (locks == nullptr)
    return;
  const Lines out(stream, prefix, 12);
  for (int32_t i = 0; i < count; ++i) {
    out.text("User Name:", locks[i].username);
    out.number(type_label, locks[i].lock_type);
  }
}

} // namespace

extern "C" void VL_list_state_list(FILE *stream, const VL_STATEINFO *states, int32_t count,
                                   const char *prefix)
{
  if (states == nullptr)
    return;
  const Lines out(stream, prefix, 16);
  for (int32_t i = 0; i < count; ++i) {
    const VL_STATEINFO &state = states[i];
    out.number("State ID:", state.id);
    out.text("Owner:", state.owner);
    out.text("Status:", state.closing_time != 0 ? "Closed" : "Open");
    out.time("CreationTime:", state.creation_time);
    if (state.closing_time != 0)
      out.time("ClosingTime:", state.closing_time);
    out.number("Lineage Name:", state.lineage_name);
    out.number("LineageLength:", state.lineage_length);
    out.text("Lineage:", lineage_text(state).c_str());
  }
}

extern "C" void VL_list_version_list(FILE *stream, const VL_VERSIONINFO *versions, int32_t count,
                                     const char *prefix)
{
  if (versions == nullptr)
    return;
  const Lines out(stream, prefix, 16);
  for (int32_t i = 0; i < count; ++i) {
    const VL_VERSIONINFO &version = versions[i];
    out.text("Name:", version.name);
    out.text("Owner:", version.owner);
    out.number("Version ID:", version.version_id);
    out.text("Status:", version_status(version.access));
    out.number("State ID:", version.state_id);
    out.text("Description:", version.description);
    out.text("Parent Name:", version.parent_name);
    out.text("Parent Owner:", version.parent_owner);
    fprintf(stream, "%sParent Version ID:%d\n", out.prefix(), version.parent_version_id);
    out.time("Creation Time:", version.creation_time);
  }
}

extern "C" void VL_list_table_lock_list(FILE *stream, const VL_TABLE_LOCK *locks, int32_t count,
                                        int32_t /*test_empty*/, const char *prefix)
{
  list_locks(stream, locks, count, prefix, "Lock Type:");
}

extern "C" void VL_list_version_lock_list(FILE *stream, const VL_TABLE_LOCK *locks, int32_t count,
                                          int32_t /*test_empty*/, const char *prefix)
{
  list_locks(stream, locks, count, prefix, "Lock Mode:");
}

extern "C" void VL_list_object_lock_list(FILE *stream, const VL_OBJECTLOCKINFO *locks,
                                         int32_t count, int32_t /*test_empty*/, const char *prefix)
{
  if (locks == nullptr)
    return;
  const Lines out(stream, prefix, 15);
  for (int32_t i = 0; i < count; ++i) {
    const VL_OBJECTLOCKINFO &lock = locks[i];
    out.number("Server pid:", lock.pid);
    out.text("Owner:", lock.owner);
    out.number("Object Id:", lock.object_id);
    out.number("Object Type:", lock.object_type);
    fprintf(stream, "%sApplication:   %s (%d)\n", out.prefix(), application_name(lock.application),
            lock.application);
    out.number("Lock Type:", lock.lock_type);
  }
}
