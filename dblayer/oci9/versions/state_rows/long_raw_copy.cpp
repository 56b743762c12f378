#include "versions/state_rows/long_raw_copy.h"

#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/oci_lobs.h"
#include "core/ora_errors.h"
#include "tables/table_describe.h"

namespace
{

constexpr int32_t kLongRawType = 24;
constexpr size_t kPiece = 1048576;

// The Oracle error of the statement, recorded: -51.
int32_t failed(DB_INSTANCE *instance, DB_SDA *statement)
{
  dberr(instance, db_sda_oci_error(statement));
  return -51;
}

// Reads the value of the row the fetch stopped at, piece by piece, into
// the buffer from its start; *length its size, *fetched the fetch's last
// status (0 when the row is complete).
int32_t read_value(DB_SDA *select, std::vector<unsigned char> *buffer, uint32_t *length,
                   int32_t *fetched)
{
  *length = 0;
  while (*fetched == 99) {
    if (*length == buffer->size())
      buffer->resize(buffer->size() + kPiece);
    int16_t indicator = 0;
    uint16_t return_code = 0;
    uint32_t piece = 0;
    const uint32_t room = static_cast<uint32_t>(buffer->size()) - *length;
    if (int32_t status = db_sda_set_piecewise_info(select, buffer->data() + *length, room,
                                                   &indicator, &piece, &return_code);
        status != 0) {
      return status;
    }
    *fetched = db_sda_fetch(select, 1);
    *length += piece;
  }
  return 0;
}

int32_t write_value(DB_INSTANCE *instance, const std::string &update,
                    std::vector<unsigned char> &buffer, uint32_t length)
{
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = 1;
  int32_t status = db_sda_prepare_stmt(&statement, update.c_str());
  if (status == 0) {
    status = db_sda_bind_by_pos(&statement, 1, buffer.data(), static_cast<int32_t>(length),
                                SQLT_LBI, nullptr, nullptr);
    if (status == 0 && db_sda_execute_stmt(&statement, 1, DB_EXEC_DEFAULT) < 0)
      status = -51;
    if (status != 0)
      status = failed(instance, &statement);
  }
  db_sda_free(&statement);
  return status;
}

} // namespace

bool db_column_is_long_raw(DB_INSTANCE *instance, const char *table, const char *column)
{
  const std::string probe = std::string("SELECT ") + column + " FROM " + table;
  DB_BLOB_TRANSFER blobs{};
  db_BLOBTYPE_initialize(&blobs);
  const bool long_raw = db_table_describe_blob_types(instance, &blobs, probe.c_str(), 1) == 0 &&
                        blobs.oracle_types[0] == kLongRawType;
  db_BLOBTYPE_free(&blobs);
  return long_raw;
}

int32_t db_copy_long_raw_values(DB_INSTANCE *instance, const char *table, const char *column,
                                const char *row_id_column, const char *select,
                                const char *condition)
{
  std::vector<unsigned char> buffer(kPiece);
  int16_t null_value = 0;
  int32_t row_id = 0;
  DB_SDA rows;
  db_sda_init(instance, &rows);
  rows.defines_requested = 2;
  int32_t status = db_sda_prepare_stmt(&rows, select);
  if (status != 0) {
    db_sda_free(&rows);
    return status;
  }
  if (db_sda_define_by_pos(&rows, 1, nullptr, 0, SQLT_LBI, &null_value, nullptr, nullptr) != 0 ||
      db_sda_define_by_pos(&rows, 2, &row_id, sizeof row_id, SQLT_INT, nullptr, nullptr, nullptr) !=
          0) {
    status = failed(instance, &rows);
    db_sda_free(&rows);
    return status;
  }
  int32_t fetched = db_sda_execute_stmt(&rows, 0, DB_EXEC_DEFAULT);
  if (fetched == 0 || fetched == 99)
    fetched = db_sda_fetch(&rows, 1);
  while (status == 0 && (fetched == 0 || fetched == 99)) {
    const bool in_pieces = fetched == 99;
    uint32_t length = 0;
    status = read_value(&rows, &buffer, &length, &fetched);
    if (status == 0 && fetched != 0)
      break;
    if (status == 0 && (in_pieces || null_value != -1)) {
      status = write_value(instance,
                           std::string("UPDATE ") + table + " SET " + column + " = :1 WHERE " +
                               row_id_column + " = " + std::to_string(row_id) +
                               (condition ? std::string(" AND ") + condition : std::string()),
                           buffer, length);
    }
    if (status == 0)
      fetched = db_sda_fetch(&rows, 1);
  }
  if (status == 0 && fetched != 1403 && fetched != 100)
    status = failed(instance, &rows);
  db_sda_free(&rows);
  return status;
}
