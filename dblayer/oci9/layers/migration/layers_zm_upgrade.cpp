// The z and measure extents added to an older layers table and filled
// from each layer's shapes or Oracle Spatial metadata.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/systables/existence_probes.h"
#include "layers/sdo/sdo_metadata.h"
#include "vlm_dbsystem_tables.h"

namespace
{

constexpr int32_t kBatch = 250;
constexpr int32_t kBinaryStorage = 0x1000000;
constexpr int32_t kSdoStorage = 0x8000000;
constexpr int32_t kHasZ = 0x10000;
constexpr int32_t kHasMeasures = 0x80000;

// One batch of the layer list.
struct LayerRows {
  char owner[kBatch][DB_OWNER_NAME_SIZE];
  char table[kBatch][DB_TABLE_NAME_SIZE];
  char column[kBatch][DB_OWNER_NAME_SIZE];
  int32_t layer_id[kBatch];
  int32_t eflags[kBatch];
};

struct Layer {
  const char *owner;
  const char *table;
  const char *column;
  int32_t id;
  int32_t eflags;
};

int32_t bind_text(DB_SDA *sda, const char *name, const char *value)
{
  return db_sda_bind_by_name(sda, name, const_cast<char *>(value),
                             static_cast<int32_t>(std::strlen(value)), SQLT_CHR, nullptr, nullptr);
}

int32_t bind_layer_names(DB_SDA *sda, const Layer &layer)
{
  int32_t status = bind_text(sda, ":table_name", layer.table);
  if (status == 0)
    status = bind_text(sda, ":owner", layer.owner);
  if (status == 0)
    status = bind_text(sda, ":spatial_column", layer.column);
  return status;
}

// The extents of a layer of binary shapes from its feature table; a
// failure is a warning and the walk goes on.
void upgrade_binary_layer(DB_INSTANCE *instance, const Layer &layer)
{
  int32_t status = -66;
  if (db_is_plain_identifier(layer.owner, DB_OWNER_NAME_SIZE)) {
    // The layer's names are bound, and the feature table is built of a
    // checked owner and the id.
    const std::string sql =
        "UPDATE  vlm.LAYERS set (minz, maxz, minm, maxm) =                            (SELECT "
        "min(eminz), max(emaxz), min(min_measure), max(max_measure)                            "
        "FROM " +
        std::string(layer.owner) + ".F" + std::to_string(layer.id) +
        ")                            WHERE table_name = :table_name and owner = :owner and "
        "spatial_column = :spatial_column";
    DB_SDA sda;
    db_sda_init(instance, &sda);
    sda.binds_requested = 3;
    status = db_sda_prepare_stmt(&sda, sql.c_str());
    if (status == 0)
      status = bind_layer_names(&sda, layer);
    if (status == 0)
      status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
    db_sda_free(&sda);
  }
  if (status != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "Warning: Fail to upgrade the ZM extent for layer %s.%s for %d \n",
                     layer.owner, layer.table, status);
  }
}

// The bounds of one extent, or NULL.
struct Extent {
  double low = 0;
  double high = 0;
  int16_t null = -1;
};

Extent extent_of(const DB_SDO_METADATA &metadata, int32_t dimension)
{
  if (dimension >= metadata.dimension_count)
    return {};
  const DB_SDO_DIM_ELEMENT &element = metadata.dimensions[dimension];
  return {element.lower_bound, element.upper_bound, 0};
}

// The extents of a layer of Oracle Spatial geometries from its metadata.
int32_t upgrade_sdo_layer(DB_INSTANCE *instance, const Layer &layer)
{
  DB_SDO_METADATA metadata{};
  int32_t status = db_sqltype_select_sdo_geom_metadata(
      instance, layer.owner, layer.table, layer.column, instance->dbms_release, &metadata);
  if (status != 0) {
    // Without the metadata the bounds are unknown: the row stays as it is.
    VLS_print_vlmerr(instance->log, 0,
                     "Warning: Failed to upgrade ZM extent for layer %s.%s for %d \n", layer.owner,
                     layer.table, status);
    return status;
  }
  const bool z = layer.eflags & kHasZ;
  const bool m = layer.eflags & kHasMeasures;
  if (!z && !m)
    return 0;
  const bool third_is_measure =
      metadata.dimension_count > 2 && std::strcmp(metadata.dimensions[2].name, "M") == 0;
  Extent zext, mext;
  if (z && m) {
    zext = extent_of(metadata, third_is_measure ? 3 : 2);
    mext = extent_of(metadata, third_is_measure ? 2 : 3);
  } else if (third_is_measure) {
    mext = extent_of(metadata, 2);
  } else {
    zext = extent_of(metadata, 2);
  }

  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 7;
  status = db_sda_prepare_stmt(
      &sda, "UPDATE  vlm.LAYERS set minz = :minz, maxz = :maxz, minm = :minm, maxm = :maxm        "
            "                     WHERE table_name = :table_name and owner = :owner and "
            "spatial_column = :spatial_column");
  if (status != 0) {
    db_sda_free(&sda);
    VLS_print_vlmerr(instance->log, 0,
                     "Warning: Failed to upgrade ZM extent for layer %s.%s for %d \n", layer.owner,
                     layer.table, status);
    return status;
  }
  struct Bound {
    const char *name;
    double *value;
    int16_t *null;
  } bounds[] = {{":minz", &zext.low, &zext.null},
                {":maxz", &zext.high, &zext.null},
                {":minm", &mext.low, &mext.null},
                {":maxm", &mext.high, &mext.null}};
  for (const Bound &bound : bounds) {
    if (status == 0)
      status = db_sda_bind_by_name(&sda, bound.name, bound.value, sizeof(double), SQLT_FLT,
                                   bound.null, nullptr);
  }
  if (status == 0)
    status = bind_layer_names(&sda, layer);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    db_sda_free(&sda);
    VLS_print_vlmerr(instance->log, 0, "DB_instance_upgrade_sqltype_zmextent (%d)\n", error.code);
    return -51;
  }
  status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  db_sda_free(&sda);
  return status;
}

// Defines the batch arrays of the layer list.
int32_t define_rows(DB_SDA *sda, LayerRows *rows)
{
  int32_t status = db_sda_define_by_pos(sda, 1, rows->owner, DB_OWNER_NAME_SIZE, SQLT_STR, nullptr,
                                        nullptr, nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(sda, 2, rows->table, DB_TABLE_NAME_SIZE, SQLT_STR, nullptr,
                                  nullptr, nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(sda, 3, rows->column, DB_OWNER_NAME_SIZE, SQLT_STR, nullptr,
                                  nullptr, nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(sda, 4, rows->layer_id, sizeof(int32_t), SQLT_INT, nullptr,
                                  nullptr, nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(sda, 5, rows->eflags, sizeof(int32_t), SQLT_INT, nullptr, nullptr,
                                  nullptr);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE DB_instance_layers_upgrade_zmextent(DB_INSTANCE *instance)
{
  int32_t status = S_instance_column_exists(instance, "minz", "vlm.LAYERS");
  if (status == -37)
    return -78;
  if (status == 0)
    return 0;
  if (status != -38)
    return -1;
  status = db_execute_ddlsql(instance,
                             " ALTER TABLE vlm.LAYERS  ADD                        (minz FLOAT(64), "
                             "minm FLOAT(64),                        maxz FLOAT(64), maxm "
                             "FLOAT(64)  )",
                             0, DB_EXEC_RESET);
  if (status != 0)
    return status;

  std::vector<LayerRows> buffer(1);
  LayerRows *rows = buffer.data();
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 5;
  status = db_sda_prepare_stmt(
      &sda, "SELECT owner,table_name,spatial_column,layer_id,eflags FROM vlm.LAYERS");
  if (status != 0) {
    db_sda_free(&sda);
    return status;
  }
  status = define_rows(&sda, rows);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, kBatch);
  int32_t result = 0;
  int32_t seen = 0;
  while (status == 0 || status == 1403) {
    const int32_t count = sda.rows_processed - seen;
    seen = sda.rows_processed;
    for (int32_t i = 0; i < count; ++i) {
      const Layer layer{rows->owner[i], rows->table[i], rows->column[i], rows->layer_id[i],
                        rows->eflags[i]};
      if (layer.eflags & kBinaryStorage)
        upgrade_binary_layer(instance, layer);
      else if (layer.eflags & kSdoStorage)
        result = upgrade_sdo_layer(instance, layer);
    }
    if (status == 1403) {
      db_sda_free(&sda);
      return result;
    }
    status = db_sda_fetch(&sda, kBatch);
  }
  dberr(instance, db_sda_oci_error(&sda));
  db_sda_free(&sda);
  return -51;
}
