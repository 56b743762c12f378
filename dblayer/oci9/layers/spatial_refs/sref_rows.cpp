// Reads of spatial reference rows, 100 rows a batch.
#include "layers/spatial_refs/sref_rows.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "gk_coordref.h"
#include "gk_system_units.h"

namespace
{

constexpr int32_t kBatch = 100;
constexpr int32_t kDescriptionSize = 64;
constexpr int32_t kAuthNameSize = 256;
constexpr int32_t kTextSize = 2048;
constexpr int32_t kNotFound = -255;
constexpr int32_t kInUse = -256;

struct RowBuffers {
  int32_t srid[kBatch];
  char description[kBatch][kDescriptionSize];
  char auth_name[kBatch][kAuthNameSize];
  int32_t auth_srid[kBatch];
  double values[7][kBatch]; // falsex, falsey, xyunits, falsez, zunits, falsem, munits
  int32_t object_flags[kBatch];
  char srtext[kBatch][kTextSize];
  int16_t description_null[kBatch], auth_name_null[kBatch], auth_srid_null[kBatch];
  uint16_t description_length[kBatch], auth_name_length[kBatch], srtext_length[kBatch];
};

std::string select_sql(bool with_srid)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_srid_table_name(table);
  std::string sql = std::string("SELECT  srid, description, auth_name, auth_srid, falsex, falsey, "
                                "xyunits, falsez, zunits, falsem, munits, object_flags, srtext "
                                "FROM ") +
                    table;
  if (with_srid)
    sql += " WHERE srid = :srid";
  return sql;
}

int32_t define_rows(DB_SDA *sda, RowBuffers *b)
{
  int32_t status = db_sda_define_array_by_pos(sda, 1, b->srid, sizeof(int32_t), SQLT_INT, nullptr,
                                              nullptr, sizeof(int32_t), nullptr);
  if (status == 0)
    status = db_sda_define_array_by_pos(sda, 2, b->description, kDescriptionSize, SQLT_CHR,
                                        b->description_null, b->description_length,
                                        kDescriptionSize, nullptr);
  if (status == 0)
    status =
        db_sda_define_array_by_pos(sda, 3, b->auth_name, kAuthNameSize, SQLT_CHR, b->auth_name_null,
                                   b->auth_name_length, kAuthNameSize, nullptr);
  if (status == 0)
    status = db_sda_define_array_by_pos(sda, 4, b->auth_srid, sizeof(int32_t), SQLT_INT,
                                        b->auth_srid_null, nullptr, sizeof(int32_t), nullptr);
  for (int32_t i = 0; i < 7 && status == 0; ++i)
    status = db_sda_define_array_by_pos(sda, 5 + i, b->values[i], sizeof(double), SQLT_FLT, nullptr,
                                        nullptr, sizeof(double), nullptr);
  if (status == 0)
    status = db_sda_define_array_by_pos(sda, 12, b->object_flags, sizeof(int32_t), SQLT_INT,
                                        nullptr, nullptr, sizeof(int32_t), nullptr);
  if (status == 0)
    status = db_sda_define_array_by_pos(sda, 13, b->srtext, kTextSize, SQLT_STR, nullptr,
                                        b->srtext_length, kTextSize, nullptr);
  return status;
}

void copy_text(char *target, size_t size, const char *source, int16_t null, uint16_t length)
{
  if (null == -1)
    return;
  const size_t n = length < size - 1 ? length : size - 1;
  std::memcpy(target, source, n);
  target[n] = '\0';
}

// The record of one row, with a new coordinate reference.
int32_t take_row(const RowBuffers &b, int32_t row, VL_SPATIALREF *record)
{
  std::memset(record, 0, sizeof *record);
  VL_COORDREF *coordref = nullptr;
  if (int32_t status = GkCoordRefCreate(&coordref); status != 0)
    return VLS_map_shape_error_to_vlm(status);
  record->coordref = coordref;
  copy_text(record->description, sizeof record->description, b.description[row],
            b.description_null[row], b.description_length[row]);
  copy_text(record->auth_name, sizeof record->auth_name, b.auth_name[row], b.auth_name_null[row],
            b.auth_name_length[row]);
  record->auth_srid = b.auth_srid_null[row] == -1 ? 0 : b.auth_srid[row];
  record->srid = coordref->srid = b.srid[row];
  coordref->falseX = b.values[0][row];
  coordref->falseY = b.values[1][row];
  coordref->xyUnits = b.values[2][row];
  coordref->falseZ = b.values[3][row];
  coordref->zUnits = b.values[4][row];
  coordref->falseM = b.values[5][row];
  coordref->mUnits = b.values[6][row];
  coordref->precisionFlags = static_cast<uint32_t>(b.object_flags[row]);
  const char *text = b.srtext[row];
  if (text[0] == '\0' || std::strcmp(text, "UNKNOWN") == 0)
    return 0;
  coordref->text = strdup(text);
  if (!coordref->text)
    return -12;
  GksCalcCRound(coordref->xyUnits, &coordref->xyRound);
  GksCalcHalfSU(coordref->xyRound, &coordref->xyHalf);
  GksCalcCRound(coordref->zUnits, &coordref->zRound);
  GksCalcHalfSU(coordref->zRound, &coordref->zHalf);
  GksCalcCRound(coordref->mUnits, &coordref->mRound);
  GksCalcHalfSU(coordref->mRound, &coordref->mHalf);
  return 0;
}

// Appends rows [0, rows) of the batch to the list.
int32_t take_rows(const RowBuffers &b, int32_t rows, VL_SPATIALREF **list, int32_t *count)
{
  if (rows <= 0)
    return 0;
  auto *grown = static_cast<VL_SPATIALREF *>(
      std::realloc(*list, sizeof(VL_SPATIALREF) * static_cast<size_t>(*count + rows)));
  if (!grown)
    return -12;
  *list = grown;
  for (int32_t row = 0; row < rows; ++row) {
    const int32_t status = take_row(b, row, &grown[*count]);
    if (grown[*count].coordref)
      ++*count;
    if (status != 0)
      return status;
  }
  return 0;
}

} // namespace

int32_t db_sref_select_count(DB_INSTANCE *instance, const char *sql, int32_t *result)
{
  if (!sql || !result)
    return -65;
  *result = 0;
  int32_t value = 0;
  int16_t null = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t status =
      db_sda_define_by_pos(&sda, 1, &value, sizeof value, SQLT_INT, &null, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  if (status == 0 || status == 1403) {
    if (status == 0 && null != -1)
      *result = value;
    db_sda_free(&sda);
    return 0;
  }
  dberr(instance, db_sda_oci_error(&sda));
  db_sda_free(&sda);
  return -51;
}

int32_t db_sref_query(DB_INSTANCE *instance, bool with_srid, int32_t srid, VL_SPATIALREF **list,
                      int32_t *count)
{
  auto buffers = std::unique_ptr<RowBuffers>(new (std::nothrow) RowBuffers{});
  if (!buffers)
    return -12;
  int32_t key = srid;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 13;
  sda.binds_requested = with_srid ? 1 : 0;
  if (int32_t status = db_sda_prepare_stmt(&sda, select_sql(with_srid).c_str()); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t status = define_rows(&sda, buffers.get());
  if (status == 0 && with_srid)
    status = db_sda_bind_by_name(&sda, ":srid", &key, sizeof key, SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, kBatch);
  int32_t taken = 0;
  while (status == 0 || status == 1403) {
    const int32_t processed = db_sda_get_rpc(&sda);
    const int32_t fetched = status;
    status = take_rows(*buffers, processed - taken, list, count);
    taken = processed;
    if (status != 0 || fetched == 1403) {
      db_sda_free(&sda);
      return status;
    }
    status = db_sda_fetch(&sda, kBatch);
  }
  if (status != -12) {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}

void db_sref_free_list(VL_SPATIALREF *list, int32_t count)
{
  for (int32_t i = 0; list && i < count; ++i)
    GkCoordRefFree(list[i].coordref);
  std::free(list);
}

int32_t db_sref_count_active_layers(DB_INSTANCE *instance, int32_t srid, int32_t *count)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_layer_table_name(table);
  const std::string sql =
      std::string("SELECT count(*) from ") + table + " WHERE srid = " + std::to_string(srid);
  return db_sref_select_count(instance, sql.c_str(), count);
}

int32_t db_sref_must_exist(DB_INSTANCE *instance, int32_t srid)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_srid_table_name(table);
  const std::string sql =
      std::string("SELECT count(*) from ") + table + " WHERE srid = " + std::to_string(srid);
  int32_t rows = 0;
  if (int32_t status = db_sref_select_count(instance, sql.c_str(), &rows); status != 0)
    return status;
  return rows > 0 ? 0 : kNotFound;
}

int32_t db_sref_must_be_unused(DB_INSTANCE *instance, int32_t srid)
{
  int32_t layers = 0;
  if (int32_t status = db_sref_count_active_layers(instance, srid, &layers); status != 0)
    return status;
  return layers > 0 ? kInUse : 0;
}
