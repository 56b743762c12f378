// Oracle srids of Oracle Spatial layers and the spatial references they
// share.
#include "layers/sdo_layers/sdo_spatial_refs.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "gk_coordref.h"
#include "layers/cache/layers_cache.h"
#include "layers/sdo/sdo_layer_coordref.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/spatial_refs/spatial_references.h"
#include "layers/spatial_refs/sref_rows.h"
#include "vlm_dbspatialref.h"

namespace
{

constexpr int32_t kNoData = 1403;
constexpr int32_t kNotFound = -255;
constexpr int32_t kAlreadyExists = -254;
constexpr int32_t kMetadataMissing = -300;
constexpr int32_t kExternalStorage = 0x08000000;
constexpr int32_t kRefreshCache = 0x20;

struct CoordRefDeleter {
  void operator()(VL_COORDREF *c) const
  {
    GkCoordRefFree(c);
  }
};
using CoordRef = std::unique_ptr<VL_COORDREF, CoordRefDeleter>;

// A reference of default numbers holding the coordinate system of a text;
// null when the text does not read.
CoordRef system_of(const char *text)
{
  VL_COORDREF *made = nullptr;
  if (!text || GkCoordRefCreate(&made) != 0)
    return nullptr;
  CoordRef reference(made);
  if (GkCoordRefSetByDescription(made, text) != 0 || !made->coordSys)
    return nullptr;
  return reference;
}

const char *authority_of(int32_t release)
{
  switch (release) {
  case 7:
    return "ORACLE816";
  case 8:
    return "ORACLE817";
  case 10:
    return "ORACLE900";
  default:
    return "ORACLE000";
  }
}

struct SharingLayer {
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  char column[DB_COLUMN_NAME_SIZE];
  int32_t eflags;
};

// The layers of the srid, at most count of them. 0; -51 recorded.
int32_t layers_of(DB_INSTANCE *instance, int32_t srid, int32_t count,
                  std::vector<SharingLayer> *layers)
{
  layers->assign(static_cast<size_t>(count), SharingLayer{});
  int32_t key = srid;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  sda.defines_requested = 4;
  const std::string sql = std::string("select owner,table_name,spatial_column, eflags from ") +
                          DB_SYSTEM_OWNER + ".layers where srid = :srid";
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  const auto skip = static_cast<uint32_t>(sizeof(SharingLayer));
  SharingLayer &first = layers->front();
  if (status == 0)
    status = db_sda_define_array_by_pos(&sda, 1, first.owner, sizeof first.owner, SQLT_STR, nullptr,
                                        nullptr, skip, nullptr);
  if (status == 0)
    status = db_sda_define_array_by_pos(&sda, 2, first.table, sizeof first.table, SQLT_STR, nullptr,
                                        nullptr, skip, nullptr);
  if (status == 0)
    status = db_sda_define_array_by_pos(&sda, 3, first.column, sizeof first.column, SQLT_STR,
                                        nullptr, nullptr, skip, nullptr);
  if (status == 0)
    status = db_sda_define_array_by_pos(&sda, 4, &first.eflags, sizeof first.eflags, SQLT_INT,
                                        nullptr, nullptr, skip, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(&sda, ":srid", &key, sizeof key, SQLT_INT, nullptr, nullptr);
  if (status == 0) {
    status = db_sda_execute_and_fetch(&sda, count);
    if (status != 0 && status != kNoData)
      VLS_print_vlmerr(instance->log, 1,
                       "db_check_shared_srid_conditions: Execute/Fetch error %d.\n\n", status);
  }
  if (status != 0 && status != kNoData) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return -51;
  }
  layers->resize(static_cast<size_t>(db_sda_get_rpc(&sda)));
  db_sda_free(&sda);
  return 0;
}

bool same_dimensions(const DB_SDO_METADATA &a, const DB_SDO_METADATA &b)
{
  if (a.dimension_count != b.dimension_count || a.srid != b.srid)
    return false;
  for (int32_t i = 0; i < a.dimension_count && i < DB_SDO_MAX_DIMENSIONS; ++i) {
    const DB_SDO_DIM_ELEMENT &x = a.dimensions[i], &y = b.dimensions[i];
    if (strcasecmp(x.name, y.name) != 0 || x.lower_bound != y.lower_bound ||
        x.upper_bound != y.upper_bound || x.tolerance != y.tolerance) {
      return false;
    }
  }
  return true;
}

int32_t read_metadata(DB_INSTANCE *instance, const char *owner, const char *table,
                      const char *column, DB_SDO_METADATA *metadata)
{
  const int32_t status = db_sqltype_select_sdo_geom_metadata(instance, owner, table, column,
                                                             instance->dbms_release, metadata);
  return status == kMetadataMissing ? 0 : status;
}

// The layer's spatial reference rewritten with the catalogue's system,
// or a new one when other layers share it and may not.
int32_t rewrite_reference(DB_INSTANCE *instance, VL_LAYERINFO *layer, int32_t oracle_srid,
                          const char *text)
{
  const int32_t layer_srid = layer->coordref->srid;
  VL_SPATIALREF reference{};
  if (int32_t status = DB_spatial_ref_get_info(instance, layer_srid, &reference); status != 0)
    return status;
  CoordRef owned(reference.coordref);
  std::snprintf(reference.auth_name, sizeof reference.auth_name, "%s",
                authority_of(instance->dbms_release));
  reference.auth_srid = oracle_srid;
  char *copy = strdup(text);
  if (!copy)
    return -12;
  std::free(reference.coordref->text);
  reference.coordref->text = copy;
  int32_t users = 0;
  if (int32_t status = db_sref_count_active_layers(instance, layer_srid, &users); status != 0)
    return status;
  if (users <= 1)
    return DB_spatial_ref_alter(instance, &reference);
  int32_t shared = 0;
  if (int32_t status = db_check_shared_srid_conditions(instance, layer, layer_srid, users, &shared);
      status != 0) {
    return status;
  }
  if (shared)
    return 0;
  const int32_t created = DB_spatial_ref_create(instance, &reference);
  if (created != 0 && created != kAlreadyExists)
    return created;
  if (int32_t status = db_update_layer_srid(instance, layer->layer_id, reference.srid);
      status != 0) {
    return status;
  }
  return db_transaction_commit(instance);
}

} // namespace

int32_t db_sqltype_select_cs_srs_text(DB_INSTANCE *instance, int32_t srid, char *text)
{
  text[0] = '\0';
  int32_t key = srid;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  sda.defines_requested = 1;
  if (int32_t status =
          db_sda_prepare_stmt(&sda, "SELECT wktext from MDSYS.CS_SRS WHERE srid = :id");
      status != 0) {
    db_sda_free(&sda);
    return status;
  }
  if (db_sda_define_by_pos(&sda, 1, text, DB_CS_SRS_TEXT_SIZE, SQLT_STR, nullptr, nullptr,
                           nullptr) != 0 ||
      db_sda_bind_by_name(&sda, ":id", &key, sizeof key, SQLT_INT, nullptr, nullptr) != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    VLS_print_vlmerr(instance->log, 0, "S_sqltype_select_spatial_ref_text Bind Error (%d)\n",
                     error.code);
    dberr(instance, error);
    db_sda_free(&sda);
    return -51;
  }
  const int32_t status = db_sda_execute_and_fetch(&sda, 1);
  const DB_ORA_ERROR error = db_sda_oci_error(&sda);
  db_sda_free(&sda);
  if (status == 0)
    return 0;
  text[0] = '\0';
  if (status == kNoData) {
    VLS_print_vlmerr(instance->log, 0,
                     "db_sqltype_select_cs_srs_text::Spatial Ref(%d) not found.\n", srid);
    return kNotFound;
  }
  VLS_print_vlmerr(instance->log, 0, "db_sqltype_select_cs_srs_text::Execute/Fetch error(%d)\n",
                   error.code);
  dberr(instance, error);
  return -51;
}

int32_t db_sqltype_validate_spatial_ref_text(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                                             int32_t oracle_srid, int32_t *srid)
{
  *srid = 0;
  if (!layer || !layer->coordref)
    return -65;
  std::vector<char> text(DB_CS_SRS_TEXT_SIZE);
  const int32_t status = db_sqltype_select_cs_srs_text(instance, oracle_srid, text.data());
  if (status == kNotFound) {
    VLS_print_vlmerr(instance->log, 0,
                     "db_sqltype_validate_spatial_ref_text::DBTune SDO_SRID (%d) does not exits "
                     "in mdsys.CS_SRS\nUsing input projection...\n",
                     oracle_srid);
    return 0;
  }
  if (status != 0)
    return status;
  const CoordRef oracle = system_of(text.data());
  if (!oracle) {
    VLS_print_vlmerr(instance->log, 0,
                     "db_sqltype_validate_spatial_ref_text::DBTune SDO_SRID (%d) cannot be "
                     "validated (kp_coordsys_from_string)\nUsing input projection...\n",
                     oracle_srid);
    return 0;
  }
  *srid = oracle_srid;
  const CoordRef own = system_of(layer->coordref->text);
  if (own && GkCoordRefIsEqual(own.get(), oracle.get()))
    return 0;
  if (int32_t rewritten = rewrite_reference(instance, layer, oracle_srid, text.data());
      rewritten != 0) {
    return rewritten;
  }
  if (layer->eflags & kRefreshCache)
    return db_layer_cache_refresh(instance, nullptr, layer->layer_id, 1);
  return 0;
}

int32_t db_sref_lookup_srid(DB_INSTANCE *instance, VL_SPATIALREF *reference, int32_t *srid)
{
  if (!reference || !reference->coordref || !srid)
    return -65;
  const int32_t status = db_get_srid(instance, reference->coordref, srid, 0);
  return status == -1 ? kNotFound : status;
}

int32_t db_check_shared_srid_conditions(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                        int32_t srid, int32_t count, int32_t *shared)
{
  *shared = 0;
  if (count < 1)
    return 0;
  std::vector<SharingLayer> layers;
  try {
    if (int32_t status = layers_of(instance, srid, count, &layers); status != 0)
      return status;
  } catch (const std::bad_alloc &) {
    return -12;
  }
  if (layers.empty())
    return 0;
  for (const SharingLayer &other : layers) {
    if ((other.eflags & kExternalStorage) == 0)
      return 0;
  }
  DB_SDO_METADATA own{}, first{};
  if (int32_t status =
          read_metadata(instance, layer->owner, layer->table, layer->spatial_column, &own);
      status != 0) {
    return status;
  }
  const SharingLayer &other = layers.front();
  if (int32_t status = read_metadata(instance, other.owner, other.table, other.column, &first);
      status != 0) {
    return status;
  }
  *shared = same_dimensions(own, first) ? 1 : 0;
  return 0;
}
