// The worker's handlers of the layer, table, registration,
// raster, spatial reference, metadata and locator requests, reading what a
// client sent: byte 0 picks the channel (bit 0: XDR) and small array and
// blob limits (bit 1); the rest is a run of those requests, served until a
// read fails or another code arrives. The operations that need a database
// (the raster and registration ones among them) are scripted; the replies
// are drained. The layer reads
// (6, 7), the registration lists (81, 82), the layer, table and object
// locks, and the state and version requests reach the database and are
// left to their own tests.
#include "request_session.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

#include "main/handlers/catalogue_operations.h"
#include "main/handlers/layer_operations.h"
#include "main/handlers/locator_operations.h"
#include "main/handlers/raster_operations.h"
#include "main/handlers/registration_operations.h"
#include "main/handlers/table_operations.h"
#include "vlm_record_checks.h"

namespace
{

const std::set<int32_t> &served()
{
  static const std::set<int32_t> codes = {
      3,   4,   5,   8,   14,  24,  25,  26,  27,  30,  31,  32,  35,  69,  70,  71,  72,
      74,  75,  76,  77,  78,  79,  80,  83,  84,  85,  86,  87,  88,  89,  90,
      91,  92,  96,  97,  98,  129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140,
      141, 142, 143, 144, 145, 146, 147, 148, 149, 160, 161, 162, 163, 165, 168, 169, 170,
      171, 172, 173, 174, 175, 176, 177, 178, 179, 181, 182, 183, 184, 185, 186, 187, 188,
      195, 205, 206, 207, 208, 211, 217, 229, 230, 231, 246, 247, 249, 250, 251};
  return codes;
}

// Raster operations succeed with empty records; a band's attachment is a
// statistics block of 12 bytes that claims 12; tile queries find nothing.
void script_raster_operations()
{
  SV_RASTER_OPERATIONS &o = SV_raster_operations;
  // A tile query takes the constraint and finds no tiles.
  o.query_raster_tile = [](Server_Stream *, VL_RASCONSTRAINT *constraint, int32_t, int32_t,
                           int32_t) {
    VLS_rasconstraint_free(constraint);
    return VL_ERROR_CODE{-113};
  };
  o.rastercolumn_alter = [](Server_Connection *, VL_RASCOLINFO *) { return VL_ERROR_CODE{0}; };
  o.rastercolumn_create = o.rastercolumn_alter;
  o.rastercolumn_remove = [](Server_Connection *, const char *, const char *, int32_t) {
    return VL_ERROR_CODE{0};
  };
  o.rastercolumn_get_by_id = [](Server_Connection *, int32_t, VL_RASCOLINFO *) {
    return VL_ERROR_CODE{0};
  };
  o.rastercolumn_get_by_name = [](Server_Connection *, const char *, const char *,
                                  VL_RASCOLINFO *) { return VL_ERROR_CODE{0}; };
  o.rastercolumn_get_list = [](Server_Connection *, VL_RASCOLINFO **list, int32_t *count) {
    *list = nullptr;
    *count = 0;
    return VL_ERROR_CODE{0};
  };
  o.rastercolumn_grant_access = [](Server_Connection *, const char *, const char *, int32_t,
                                   int32_t, const char *) { return VL_ERROR_CODE{0}; };
  o.rastercolumn_revoke_access = [](Server_Connection *, const char *, const char *, int32_t,
                                    const char *) { return VL_ERROR_CODE{0}; };
  o.rasterband_alter = [](Server_Connection *, VL_RASBANDINFO *, SV_BAND_BLOCK, SV_BAND_BLOCK,
                          SV_BAND_BLOCK, SV_BAND_BLOCK,
                          const SV_BAND_STATISTICS *) { return VL_ERROR_CODE{0}; };
  o.rasterband_create = [](Server_Connection *, VL_RASBANDINFO *band, int32_t, SV_BAND_BLOCK) {
    band->band_id = 1;
    return VL_ERROR_CODE{0};
  };
  o.rasterband_delete = [](Server_Connection *, int32_t, int32_t) { return VL_ERROR_CODE{0}; };
  o.rasterband_get_by_id = [](Server_Connection *, int32_t, int32_t, VL_RASBANDINFO *) {
    return VL_ERROR_CODE{0};
  };
  o.rasterband_get_list = [](Server_Connection *, int32_t, int32_t, VL_RASBANDINFO **list,
                             int32_t *count) {
    *list = nullptr;
    *count = 0;
    return VL_ERROR_CODE{0};
  };
  o.rasterband_get_object = [](Server_Connection *, int32_t, int32_t, int32_t, void **object,
                               int32_t *stored) {
    static const unsigned char block[12] = {0, 0, 0, 12, 1, 2, 3, 4, 5, 6, 7, 8};
    *object = std::malloc(sizeof block);
    if (!*object)
      return VL_ERROR_CODE{-12};
    std::memcpy(*object, block, sizeof block);
    *stored = sizeof block;
    return VL_ERROR_CODE{0};
  };
  o.raster_create = [](Server_Connection *, VL_RASTERINFO *raster, void *) {
    raster->raster_id = 1;
    return VL_ERROR_CODE{0};
  };
  o.raster_delete = [](Server_Connection *, int32_t, int32_t) { return VL_ERROR_CODE{0}; };
  o.raster_get_by_id = [](Server_Connection *, int32_t, int32_t, VL_RASTERINFO *) {
    return VL_ERROR_CODE{0};
  };
  o.raster_add_band = [](Server_Connection *, int32_t, int32_t, int32_t, int32_t) {
    return VL_ERROR_CODE{0};
  };
  o.raster_drop_band = [](Server_Connection *, int32_t, int32_t, int32_t) {
    return VL_ERROR_CODE{0};
  };
}

// Table operations answer as for a missing table, but for a describe of
// two columns and a list of one name, whose replies are written.
void script_table_operations(SV_TABLE_OPERATIONS &t)
{
  t.registered_column_get_list = [](Registration_Cache *, const char *, VL_COLUMNINFO **list,
                                    int16_t *count) {
    *list = nullptr;
    *count = 0;
    return VL_ERROR_CODE{-220};
  };
  t.table_create = [](Server_Connection *, const char *, int32_t, VL_COLUMN_DEF *, const char *) {
    return VL_ERROR_CODE{-37};
  };
  t.registered_column_alter = [](Registration_Cache *, const char *, VL_COLUMNINFO *) {
    return VL_ERROR_CODE{-220};
  };
  t.table_create_view = [](Server_Connection *, const char *, int16_t, int16_t, char **, char **,
                           VL_SQL_CONSTRUCT *) { return VL_ERROR_CODE{-37}; };
  t.table_delete = [](Server_Connection *, const char *, int32_t) { return VL_ERROR_CODE{-37}; };
  t.table_describe = [](Server_Connection *, const char *, int16_t *count,
                        VL_COLUMN_DEF **columns) {
    *count = 0;
    *columns = static_cast<VL_COLUMN_DEF *>(std::calloc(2, sizeof **columns));
    if (*columns == nullptr)
      return VL_ERROR_CODE{-12};
    std::strcpy((*columns)[0].column_name, "ID");
    (*columns)[0].vlm_type = 2;
    std::strcpy((*columns)[1].column_name, "NAME");
    (*columns)[1].vlm_type = 5;
    (*columns)[1].size = 20;
    *count = 2;
    return VL_ERROR_CODE{0};
  };
  t.table_list = [](Server_Connection *, int32_t, int32_t *count, char ***names) {
    *count = 0;
    *names = static_cast<char **>(std::calloc(1, sizeof **names));
    if (*names == nullptr || ((*names)[0] = strdup("OWNER.PARCELS")) == nullptr)
      return VL_ERROR_CODE{-12};
    *count = 1;
    return VL_ERROR_CODE{0};
  };
  t.table_get_permissions = [](Server_Connection *, const char *, int32_t *permissions) {
    *permissions = 0;
    return VL_ERROR_CODE{-37};
  };
  t.table_create_index = [](Server_Connection *, const char *, const char *, int32_t, int32_t,
                            const char *, const char *) { return VL_ERROR_CODE{-37}; };
  t.table_delete_index = [](Server_Connection *, const char *, const char *) {
    return VL_ERROR_CODE{-64};
  };
  t.table_grant_access = [](Server_Connection *, const char *, int32_t, int32_t, const char *) {
    return VL_ERROR_CODE{-37};
  };
  t.table_revoke_access = [](Server_Connection *, const char *, int32_t, const char *) {
    return VL_ERROR_CODE{-37};
  };
  t.table_rename = [](Server_Connection *, const char *, const char *) {
    return VL_ERROR_CODE{-37};
  };
  t.table_add_column = [](Server_Connection *, const char *, VL_COLUMN_DEF *) {
    return VL_ERROR_CODE{-37};
  };
  t.table_drop_column = [](Server_Connection *, const char *, const char *) {
    return VL_ERROR_CODE{-37};
  };
  t.table_create_indexes = [](Server_Connection *, const char *, int32_t, VL_INDEX_DEF *,
                              const char *) { return VL_ERROR_CODE{-37}; };
  t.table_describe_indexes = [](Server_Connection *, const char *, int16_t *count,
                                VL_INDEX_DEF **indexes) {
    *count = 0;
    *indexes = nullptr;
    return VL_ERROR_CODE{0};
  };
  t.table_create_imv_view = [](Server_Connection *, const char *, const char *) {
    return VL_ERROR_CODE{-220};
  };
  t.table_delete_imv_view = [](Server_Connection *, const char *) { return VL_ERROR_CODE{-220}; };
  t.table_update_dbms_stats = [](Server_Connection *, const char *, const char *, const char *,
                                 int32_t) { return VL_ERROR_CODE{-37}; };
  t.populate_uuid_column = [](Server_Connection *, const char *, const char *) {
    return VL_ERROR_CODE{-37};
  };
  t.table_rebuild_index = [](Server_Connection *, const char *, int32_t, VL_REGINFO) {
    return VL_ERROR_CODE{-220};
  };
  t.tdbtable_get_timestamp = [](Server_Connection *, const char *, uint32_t *stamp) {
    *stamp = 0;
    return VL_ERROR_CODE{-37};
  };
  t.tdbtable_get_timestamp_list = [](Server_Connection *, SV_TDBTABLE_TIMESTAMP **list,
                                     int32_t *count) {
    *list = nullptr;
    *count = 0;
    return VL_ERROR_CODE{-37};
  };
}

// Metadata, locator and spatial reference operations answer as for a
// missing table, locator or reference.
void script_catalogue_operations()
{
  SV_CATALOGUE_OPERATIONS &c = SV_catalogue_operations;
  c.spatial_ref_alter = [](Server_Connection *, VL_SPATIALREF *) { return VL_ERROR_CODE{-255}; };
  c.spatial_ref_create = c.spatial_ref_alter;
  c.spatial_ref_delete = [](Server_Connection *, int32_t) { return VL_ERROR_CODE{-255}; };
  c.spatial_ref_get_info = [](Server_Connection *, int32_t, VL_SPATIALREF *) {
    return VL_ERROR_CODE{-255};
  };
  c.spatial_ref_get_info_list = [](Server_Connection *, VL_SPATIALREF **list, int32_t *count) {
    *list = nullptr;
    *count = 0;
    return VL_ERROR_CODE{0};
  };
  c.table_metadata_add = [](Server_Connection *, const char *, int32_t, VL_METADATAINFO *) {
    return VL_ERROR_CODE{-220};
  };
  c.table_metadata_alter = c.table_metadata_add;
  c.table_metadata_remove = [](Server_Connection *, const char *, int32_t, const int32_t *) {
    return VL_ERROR_CODE{-220};
  };
  c.table_metadata_remove_where = [](Server_Connection *, const char *, const char *) {
    return VL_ERROR_CODE{-220};
  };
  c.table_metadata_get_list = [](Server_Connection *, const char *, VL_METADATAINFO **list,
                                 int32_t *count) {
    *list = nullptr;
    *count = 0;
    return VL_ERROR_CODE{0};
  };
  c.metadata_get_list = c.table_metadata_get_list;
  c.metadata_get_by_id = [](Server_Connection *, int32_t, VL_METADATAINFO *) {
    return VL_ERROR_CODE{-267};
  };
  SV_LOCATOR_OPERATIONS &l = SV_locator_operations;
  l.alter = [](Server_Connection *, VL_LOCATORINFO *) { return VL_ERROR_CODE{-275}; };
  l.create = l.alter;
  l.remove = [](Server_Connection *, int32_t) { return VL_ERROR_CODE{-275}; };
  l.get_info = [](Server_Connection *, const char *, VL_LOCATORINFO *) {
    return VL_ERROR_CODE{-275};
  };
  l.get_info_by_id = [](Server_Connection *, int32_t, VL_LOCATORINFO *) {
    return VL_ERROR_CODE{-275};
  };
  l.get_info_list = [](Server_Connection *, const char *, VL_LOCATORINFO **list, int32_t *count) {
    *list = nullptr;
    *count = 0;
    return VL_ERROR_CODE{0};
  };
  l.table_add = [](Server_Connection *, const char *, VL_LOCATORINFO *) {
    return VL_ERROR_CODE{-220};
  };
  l.table_delete = [](Server_Connection *, const char *, int32_t) { return VL_ERROR_CODE{-220}; };
  l.table_get = [](Server_Connection *, const char *, int32_t **ids, int32_t *count) {
    *ids = nullptr;
    *count = 0;
    return VL_ERROR_CODE{-220};
  };
}

void script_operations()
{
  script_catalogue_operations();
  SV_REGISTRATION_OPERATIONS &r = SV_registration_operations;
  r.get_by_id = [](Registration_Cache *, int32_t, VL_REGINFO *) { return VL_ERROR_CODE{-220}; };
  r.get_by_name = [](Registration_Cache *, const char *, VL_REGINFO *) {
    return VL_ERROR_CODE{-220};
  };
  r.get_rowid_range = [](Registration_Cache *, int32_t, uint32_t wanted, uint32_t *first,
                         uint32_t *count) {
    *first = 1;
    *count = wanted;
    return VL_ERROR_CODE{0};
  };
  r.return_rowid_range = [](Registration_Cache *, int32_t, uint32_t, uint32_t) {
    return VL_ERROR_CODE{0};
  };
  // Operations that reach the database answer as a missing table would.
  r.alter = [](Registration_Cache *, VL_REGINFO *) { return VL_ERROR_CODE{-220}; };
  r.create = [](Registration_Cache *, VL_REGINFO *) { return VL_ERROR_CODE{-37}; };
  r.remove = [](Registration_Cache *, const char *) { return VL_ERROR_CODE{-220}; };
  r.make_single_version = [](Registration_Cache *, const char *, VL_REGINFO *) {
    return VL_ERROR_CODE{-220};
  };
  // Two dependent tables, whose names the reply writes.
  r.get_dependent_tables = [](Registration_Cache *, const char *, char ***names,
                              int32_t *count) {
    *count = 0;
    *names = static_cast<char **>(std::calloc(2, sizeof **names));
    if (*names == nullptr || ((*names)[0] = strdup("A7")) == nullptr ||
        ((*names)[1] = strdup("D7")) == nullptr) {
      if (*names)
        std::free((*names)[0]);
      std::free(*names);
      *names = nullptr;
      return VL_ERROR_CODE{-12};
    }
    *count = 2;
    return VL_ERROR_CODE{0};
  };
  SV_LAYER_OPERATIONS &l = SV_layer_operations;
  l.create = [](Server_Connection *, VL_LAYERINFO *, int32_t, int32_t) {
    return VL_ERROR_CODE{-37};
  };
  l.alter = [](Server_Connection *, VL_LAYERINFO *, int32_t) { return VL_ERROR_CODE{-20}; };
  l.remove = [](Server_Connection *, const char *, const char *, int32_t) {
    return VL_ERROR_CODE{-20};
  };
  l.get_all_info = [](Server_Connection *, VL_LAYERINFO **list, int32_t *count) {
    *list = nullptr;
    *count = 0;
    return VL_ERROR_CODE{0};
  };
  l.calculate_envelope = [](Server_Connection *, const char *, const char *, int32_t,
                            VL_SQL_CONSTRUCT *, VL_ENVELOPE *, double *, double *) {
    return VL_ERROR_CODE{-20};
  };
  l.grant_access = [](Server_Connection *, const char *, const char *, int32_t, int32_t,
                      const char *) { return VL_ERROR_CODE{-20}; };
  l.revoke_access = [](Server_Connection *, const char *, const char *, int32_t, const char *) {
    return VL_ERROR_CODE{-20};
  };
  l.statistics = [](Server_Connection *, const char *, const char *, VL_LAYER_STATS *) {
    return VL_ERROR_CODE{-20};
  };
  l.si_statistics = [](Server_Connection *, const char *, const char *, VL_SI_STATS *) {
    return VL_ERROR_CODE{-20};
  };
  l.convert_binary_layer = [](Server_Connection *, const char *, const char *, int32_t) {
    return VL_ERROR_CODE{-20};
  };
  l.convert_binary_table = [](Server_Connection *, const char *, int32_t) {
    return VL_ERROR_CODE{-20};
  };
  SV_TABLE_OPERATIONS &t = SV_table_operations;
  t.table_calculate_stats = [](Server_Connection *, const char *, int32_t, VL_SQL_CONSTRUCT *,
                               int32_t, int32_t *, VL_STATS *) { return VL_ERROR_CODE{-37}; };
  script_table_operations(t);
  t.row_lock_add = [](Server_Connection *, const char *, int32_t, const int32_t *, int32_t,
                      int32_t *) { return VL_ERROR_CODE{-220}; };
  t.row_lock_remove = t.row_lock_add;
  t.row_lock_get_by_user = [](Server_Connection *, const char *, const char *, int32_t *,
                              int32_t **, char ***) { return VL_ERROR_CODE{-220}; };
  SV_layer_operations.shared_info = [](SM_SERVER *, SM_INFO_CODE) { return uint32_t{2}; };
  script_raster_operations();
  SV_layer_operations.layers_change_stamp = [](Server_Connection *) {
    return time_t{1700000000};
  };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const bool scripted = [] {
    script_operations();
    return true;
  }();
  (void)scripted;
  Server_Stream insert{};
  insert.stream_id = 1;
  insert.registration_id = 7;
  insert.operation_kind = SV_STREAM_OPERATION_INSERT;
  insert.buffered = 1;
  return vlm_fuzz::serve_requests(
      data, size,
      [&insert](Server_Connection &conn, uint8_t flags) {
        conn.max_blob_size = (flags & 2) ? 64 : 1000000;
        conn.max_array_bytes = (flags & 2) ? 64 : 1000000;
        insert.connection = &conn;
        conn.streams = &insert;
      },
      [](int32_t code) { return served().count(code) > 0; });
}
