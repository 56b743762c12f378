// The connection's cache of the versioned tables it flagged as modified,
// one bit set of registrations per state, so that each table is flagged
// once per state. The connection's rollback listener empties it.
#include <cstdlib>
#include <string>

#include "main/server_connection.h"
#include "streams/writes/row_writes.h"
#include "vlm_dbregistry.h"
#include "vlm_dbversions.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;

SV_BITMAP_NODE *find_node(Server_Connection *conn, int32_t state_id)
{
  for (SV_BITMAP_NODE *node = conn->bitmaps; node; node = node->next)
    if (node->state_id == state_id)
      return node;
  return nullptr;
}

int32_t rounded_bits(int32_t registration_id)
{
  return (registration_id + 31) / 32 * 32;
}

SV_BITMAP_NODE *push_node(Server_Connection *conn, int32_t state_id, int32_t registration_id)
{
  auto *node = static_cast<SV_BITMAP_NODE *>(std::calloc(1, sizeof(SV_BITMAP_NODE)));
  if (!node)
    return nullptr;
  node->state_id = state_id;
  node->bitmap = VLS_Bitmap_Create(rounded_bits(registration_id), 0);
  if (!node->bitmap) {
    std::free(node);
    return nullptr;
  }
  node->next = conn->bitmaps;
  conn->bitmaps = node;
  ++conn->bitmap_count;
  return node;
}

// A node for the state, first in the list, with the registrations already
// flagged in it. A flag list that does not fit the bit set (another table
// of a higher id was flagged) leaves the node empty: the flags are then
// written again, which the flag call takes as done.
SV_BITMAP_NODE *make_node(Server_Connection *conn, int32_t state_id, int32_t registration_id)
{
  SV_BITMAP_NODE *node = push_node(conn, state_id, registration_id);
  const std::string id = std::to_string(state_id);
  if (node && DB_state_list_get_modified_mvtables(conn->dbms, state_id, id.c_str(), node->bitmap))
    VLS_Bitmap_Clear(node->bitmap, 0);
  return node;
}

} // namespace

extern "C" void S_note_new_state(Server_Connection *conn, int32_t state_id)
{
  if (!find_node(conn, state_id))
    push_node(conn, state_id, 1);
}

extern "C" VL_ERROR_CODE S_mark_table_modified(Server_Stream *stream)
{
  const VL_REGINFO &registration = stream->registration;
  const SV_STATE_SELECTION &selection = stream->primary;
  if (registration.reg_id <= 0 || (registration.flags & VL_REG_MULTIVERSION) == 0 ||
      !selection.active || selection.state.id == 0)
    return 0;
  Server_Connection *conn = stream->connection;
  SV_BITMAP_NODE *node = find_node(conn, selection.state.id);
  if (!node && !(node = make_node(conn, selection.state.id, registration.reg_id)))
    return kNoMemory;
  if (VLS_Bitmap_MaxBits(node->bitmap) < registration.reg_id &&
      VLS_Bitmap_ReSize(node->bitmap, rounded_bits(registration.reg_id), 0) != 0)
    return kNoMemory;
  if (VLS_Bitmap_Test(node->bitmap, registration.reg_id - 1, nullptr) != 0)
    return 0;
  const VL_ERROR_CODE status =
      DB_registered_table_mark_modified(conn->dbms, &registration, &selection.state);
  if (status == 0)
    VLS_Bitmap_Set(node->bitmap, registration.reg_id - 1, 1);
  return status;
}
