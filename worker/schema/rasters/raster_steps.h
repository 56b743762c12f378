// Steps the raster column, band and raster operations share: their
// transactions, the connection's error record kept across clean-up, and
// the checks of the raster column's business table.
#pragma once

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_raster_records.h"

namespace rasters
{

constexpr int32_t kSchemaRestriction = 0x200;
constexpr int32_t kDataRestriction = 0x400;
constexpr uint32_t kOnView = 0x20000000;
constexpr uint32_t kLoadOnly = 0x100000;

// The update transaction, unless the client holds a user transaction:
// its status, the extended error recorded on failure.
VL_ERROR_CODE open_update(Server_Connection *conn);
// The read transaction: its status, the extended error recorded.
VL_ERROR_CODE open_read(Server_Connection *conn);
// Commits unless a user transaction is open; a failure is recorded and
// rolled back.
VL_ERROR_CODE commit(Server_Connection *conn);
// Rolls back (nothing inside a user transaction).
void roll_back(Server_Connection *conn);
// Records the DBMS layer's extended error and hands the status back.
VL_ERROR_CODE failed(Server_Connection *conn, VL_ERROR_CODE status);

// Keeps the connection's error record while clean-up runs and puts it
// back when it goes.
class KeptError
{
public:
  explicit KeptError(Server_Connection *conn) : conn_(conn), kept_(conn->error) {}
  // Keeps the DBMS layer's extended error instead, with the status when
  // the layer set none.
  void keep_dbms_error(VL_ERROR_CODE status);
  ~KeptError() { conn_->error = kept_; }
  KeptError(const KeptError &) = delete;
  KeptError &operator=(const KeptError &) = delete;

private:
  Server_Connection *conn_;
  VL_ERROR kept_;
};

// "owner.table" of the raster column's business table.
void business_table_name(const VL_RASCOLINFO &column, char *name);
// The raster column by id without coordinate reference; a failure recorded.
VL_ERROR_CODE read_column(Server_Connection *conn, int32_t id, VL_RASCOLINFO *column);
// 0 when the user owns the raster column or is the administrator, else -25.
VL_ERROR_CODE check_owner(Server_Connection *conn, const VL_RASCOLINFO &column);
// 0 when the user may change the raster column's business table: its
// owner, the administrator, or a holder of UPDATE, INSERT or DELETE on it
// (-25 otherwise).
VL_ERROR_CODE check_may_change(Server_Connection *conn, const VL_RASCOLINFO &column);
// 0 when the business table's application allows the operation; the
// registration look-up's failure (-220 unregistered) or -289.
VL_ERROR_CODE check_restricted(Server_Connection *conn, const VL_RASCOLINFO &column,
                               int32_t operation_bit);

} // namespace rasters

namespace rasters
{
// The checks before a band, raster or definition changes: check_may_change,
// then check_restricted, an unregistered table counting as unrestricted.
VL_ERROR_CODE check_change_allowed(Server_Connection *conn, const VL_RASCOLINFO &column,
                                   int32_t operation_bit);
} // namespace rasters

namespace rasters
{
// A coordinate reference with the 1,024-byte text room that raster column
// reads fill; null when out of memory. Free it with GkCoordRefFree.
VL_COORDREF *new_coordref_room();
void free_coordref_room(VL_COORDREF *coordref);
// Reads into the record with a coordinate reference attached; a room the
// read did not keep is freed. The read's status.
template <typename Read> VL_ERROR_CODE read_with_coordref(VL_RASCOLINFO *record, Read read)
{
  VL_COORDREF *room = new_coordref_room();
  if (!room)
    return -12;
  record->coordref = room;
  const VL_ERROR_CODE status = read(record);
  if (record->coordref != room || status != 0) {
    record->coordref = nullptr;
    free_coordref_room(room);
  }
  return status;
}
} // namespace rasters
