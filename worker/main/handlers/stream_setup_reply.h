// Pieces the stream set-up requests share: the column names they read,
// the query information by client release, and the reply of a set-up (the
// column definitions, a raster column id, the shape columns).
#ifndef WORKER_MAIN_HANDLERS_STREAM_SETUP_REPLY_H
#define WORKER_MAIN_HANDLERS_STREAM_SETUP_REPLY_H

#include <cstdint>
#include <vector>

#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "vlm_query_records.h"

namespace sv
{

// The first client release that sends a query information record in 53
// and 56 (older clients send column names and an SQL construct).
constexpr int32_t kQueryInfoRelease = 89000;
// Bytes of the empty name slot 65 and 204 append.
constexpr size_t kEmptyNameSlot = 32;

// Column names read from a request, each its own allocation, freed with
// the object.
class ColumnNames
{
public:
  ColumnNames() = default;
  ColumnNames(const ColumnNames &) = delete;
  ColumnNames &operator=(const ColumnNames &) = delete;
  ~ColumnNames();
  // A short count (negative: -66) and that many dynamic strings; a name
  // that cannot be allocated answers -12.
  void read(Request &request);
  // `count` names.
  void read(Request &request, int16_t count);
  // Appends a copy of `name`; false when out of memory.
  bool append_copy(const char *name, size_t size);
  // Drops the names past the first `count`.
  void keep_first(int16_t count);
  // Empties the last name (the slot a set-up fills with the row-id column).
  void empty_last();
  int16_t count() const
  {
    return static_cast<int16_t>(names_.size());
  }
  char **data()
  {
    return names_.data();
  }

private:
  std::vector<char *> names_;
};

// The query information of a request, zero-filled before it is read, with
// everything the read allocated freed with the object.
class OwnedQueryInfo
{
public:
  OwnedQueryInfo();
  OwnedQueryInfo(const OwnedQueryInfo &) = delete;
  OwnedQueryInfo &operator=(const OwnedQueryInfo &) = delete;
  ~OwnedQueryInfo();
  VL_QUERYINFO *get()
  {
    return info_;
  }
  // The record could not be made: reads go into a scratch record and the
  // request is refused with -12 once read.
  bool made() const
  {
    return info_ != &scratch_;
  }
  // Keeps the construct's tables and where clause: the stream holds them.
  void leave_construct_texts();

private:
  VL_QUERYINFO scratch_{};
  VL_QUERYINFO *info_ = nullptr;
};

// A query information record as the client's release sends it in 53 and
// 56: the record itself from kQueryInfoRelease on, else a column count,
// the names and an SQL construct built into one.
void read_query_by_release(Request &request, const Server_Connection *conn, OwnedQueryInfo &query);
// A query information record.
void read_query_info(Request &request, OwnedQueryInfo &query);

// Copies the query's parameter descriptions into the stream; 0 or -12.
VL_ERROR_CODE take_query_parameters(Server_Stream *stream, const VL_QUERYINFO *query);

// The raster column id of the stream's first raster column, once its
// set-up succeeded; the look-up's status replaces `status`.
VL_ERROR_CODE look_up_raster_column(Server_Connection *conn, Server_Stream *stream,
                                    const char *table, int16_t columns, VL_ERROR_CODE status,
                                    int32_t *rastercolumn_id);

// What follows the status 0 of a set-up.
struct SetupReply {
  bool raster_id = false; // a raster column id above 0 goes after the definitions
  bool precision = false; // the 64-bit bit follows the connection's precision
  int32_t rastercolumn_id = 0;
};
// The status, then after 0 the column definitions, the raster column id
// and the shape columns. Returns the handler's result.
int answer_setup(Server_Connection *conn, Server_Stream *stream, VL_ERROR_CODE status,
                 const SetupReply &form);
// The column definitions and the shape columns.
void write_columns(Reply &reply, const Server_Connection *conn, const Server_Stream *stream,
                   const SetupReply &form);

} // namespace sv

#endif
