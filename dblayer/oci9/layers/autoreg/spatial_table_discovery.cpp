// Discovery of the Oracle Spatial columns that are not layers yet.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "gk_coordref.h"
#include "layers/autoreg/spatial_table_candidates.h"
#include "layers/autoreg/spatial_table_registration.h"
#include "layers/sdo/sdo_layer_coordref.h"
#include "layers/sdo/sdo_metadata.h"

namespace
{

constexpr int32_t kBatch = 20;
constexpr int32_t kNameSlot = 32;

constexpr const char *kCandidates =
    "SELECT m.owner,m.table_name,m.column_name FROM ALL_SDO_GEOM_METADATA m           WHERE "
    "(m.owner,m.table_name,m.column_name) NOT IN           ((SELECT "
    "l.owner,l.table_name,l.spatial_column FROM VLM.LAYERS l)            UNION ALL (SELECT "
    "md.owner,md.table_name,md.column_name            FROM ALL_SDO_GEOM_METADATA md, "
    "table(md.diminfo) d            WHERE (md.table_name LIKE 'A%' AND d.sdo_dimname = "
    "'_Velmor Delta Table_')                  OR d.sdo_dimname = '_Velmor IMV Table_'))";

struct Candidate {
  const char *owner;
  const char *table;
  const char *column;
};

// The description: "Oracle Spatial 2D " and the table, or what the
// dimensions beyond two hold.
void describe(VL_LAYERINFO *layer, int32_t dimensions)
{
  const char *suffix = layer->table;
  if (dimensions == 3)
    suffix = (layer->eflags & 0x80000) ? "with Measures" : "with Elevation";
  else if (dimensions == 4)
    suffix = "with Elevation and Measure";
  // The table's name is cut to the room the description leaves it.
  constexpr int kSuffixRoom = static_cast<int>(sizeof layer->description) - 19;
  std::snprintf(layer->description, sizeof layer->description, "Oracle Spatial 2D %.*s",
                kSuffixRoom, suffix);
}

// Reads the column's metadata and derives the layer's coordinate
// reference and envelope from it.
int32_t S_get_diminfo_info(DB_INSTANCE *instance, const Candidate &c, VL_LAYERINFO *layer,
                           DB_SDO_METADATA *metadata)
{
  if (int32_t status = db_sqltype_select_sdo_geom_metadata(instance, c.owner, c.table, c.column,
                                                           instance->dbms_release, metadata);
      status != 0) {
    return status;
  }
  if (int32_t status = db_sqltype_set_layer_coordref(instance, metadata, layer); status != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "S_get_diminfo_info::Error setting SQL type coordref (%d).\n", status);
    return status;
  }
  if (metadata->srid > 0) {
    int32_t srid = 0;
    const int32_t status =
        db_sqltype_validate_spatial_ref_text(instance, layer, metadata->srid, &srid);
    if (status != 0 && status != -255) {
      VLS_print_vlmerr(instance->log, 0,
                       "S_get_diminfo_info::Error validating SQL type Spatial Reference (%d).\n",
                       status);
      return status;
    }
  }
  return 0;
}

// Fills the layer record of a usable candidate; false (logged) when the
// candidate is refused.
bool fill(DB_INSTANCE *instance, const Candidate &c, VL_LAYERINFO *layer, char *text)
{
  int32_t flags = 0;
  const int32_t typed = S_get_geometry_type(instance, c.owner, c.table, c.column, &flags);
  if (typed == DB_NO_SHAPES) {
    VLS_print_vlmerr(instance->log, 0,
                     "(AUTOREG) Attempt to auto-register %s.%s.%s failed (NO_SHAPES).\n", c.owner,
                     c.table, c.column);
    return false;
  }
  if (typed != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "(AUTOREG) DB_layer_discover_spatial_tables::S_get_geometry_type error "
                     "(%d).\nError getting SDO_GEOMETRY from %s.%s.%s \n",
                     typed, c.owner, c.table, c.column);
    return false;
  }
  layer->eflags = flags;
  DB_SDO_METADATA metadata{};
  if (int32_t status = S_get_diminfo_info(instance, c, layer, &metadata); status != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "(AUTOREG) DB_layer_discover_spatial_tables::S_get_diminfo_info error "
                     "(%d).\nError getting DIMINFO from %s.%s.%s \n",
                     status, c.owner, c.table, c.column);
    return false;
  }
  layer->grid_sizes[0] = layer->grid_sizes[1] = layer->grid_sizes[2] = 0;
  layer->database[0] = '\0';
  std::snprintf(layer->owner, sizeof layer->owner, "%s", c.owner);
  std::snprintf(layer->table, sizeof layer->table, "%s", c.table);
  std::snprintf(layer->spatial_column, sizeof layer->spatial_column, "%s", c.column);
  describe(layer, metadata.dimension_count);
  layer->cdate = layer->privileges = layer->layer_mask = layer->stats_date = 0;
  layer->minimum_id = 0;
  layer->zm_extent = {VL_EMPTY_EXTENT, VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT};
  std::snprintf(layer->layer_config, sizeof layer->layer_config, "DEFAULTS");
  layer->optimal_array_size = 0;
  if (metadata.srid == 0)
    std::snprintf(text, DB_AUTOREG_TEXT_SIZE, "UNKNOWN");
  return true;
}

// Wires the layer to its coordinate reference slot, made a live
// reference when it is not one, and that to its text.
void wire(VL_LAYERINFO *layer, VL_COORDREF *coordref, char *text)
{
  if (std::memcmp(coordref->tag, "CrS", sizeof coordref->tag) != 0) {
    VL_COORDREF *fresh = nullptr;
    if (GkCoordRefCreate(&fresh) == GK_SUCCESS) {
      std::free(fresh->text);
      fresh->text = nullptr;
      *coordref = *fresh;
      std::free(fresh);
    }
  }
  layer->coordref = coordref;
  coordref->text = text;
}

} // namespace

extern "C" int32_t DB_layer_discover_spatial_tables(DB_INSTANCE *instance, VL_LAYERINFO *layers,
                                                    VL_COORDREF *coordrefs, char *texts,
                                                    int32_t *count)
{
  const int32_t wanted = *count;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 3;
  std::vector<char> names(static_cast<std::size_t>(3 * kBatch * kNameSlot));
  char *owners = names.data();
  char *tables = owners + kBatch * kNameSlot;
  char *columns = tables + kBatch * kNameSlot;
  int32_t status = db_sda_prepare_stmt(&sda, kCandidates);
  if (status != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "(AUTOREG) DB_layer_discover_spatial_tables::OCI Parse error(%d).\n",
                     db_sda_oci_error(&sda).code);
    db_sda_free(&sda);
    *count = 0;
    return 0;
  }
  for (int32_t k = 0; k < 3 && status == 0; ++k) {
    status = db_sda_define_array_by_pos(&sda, k + 1, names.data() + k * kBatch * kNameSlot,
                                        kNameSlot, SQLT_STR, nullptr, nullptr, kNameSlot, nullptr);
  }
  if (status != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "(AUTOREG) DB_layer_register_spatial_tables:: OCI Bind error (%d).\n",
                     db_sda_oci_error(&sda).code);
    db_sda_free(&sda);
    *count = 0;
    return 0;
  }

  int32_t examined = 0;
  int32_t filled = 0;
  int32_t fetched = 0;
  int32_t in_batch = 0;
  int32_t next = 0;
  bool more = true;
  for (bool first = true; examined < wanted;) {
    if (next == in_batch) {
      if (!more)
        break;
      const int32_t result = first ? db_sda_execute_and_fetch(&sda, kBatch) : db_sda_fetch(&sda, kBatch);
      if (result != 0 && result != 1403) {
        VLS_print_vlmerr(instance->log, 0,
                         first ? "(AUTOREG) DB_layer_discover_spatial_tables::OCI Exec/Fetch "
                                 "error (%d).\n"
                               : "(AUTOREG) DB_layer_discover_spatial_tables::OCI Fetch error "
                                 "(%d).\n",
                         db_sda_oci_error(&sda).code);
        db_sda_free(&sda);
        *count = 0;
        return 0;
      }
      first = false;
      more = result == 0;
      in_batch = sda.rows_processed - fetched;
      fetched = sda.rows_processed;
      next = 0;
      if (in_batch == 0)
        break;
    }
    const Candidate c{owners + next * kNameSlot, tables + next * kNameSlot,
                      columns + next * kNameSlot};
    ++next;
    ++examined;
    if ((c.table[0] == 'F' || c.table[0] == 'f') && S_check_for_f_table(instance, c.owner, c.table))
      continue;
    wire(&layers[filled], &coordrefs[filled], texts + filled * DB_AUTOREG_TEXT_SIZE);
    if (fill(instance, c, &layers[filled], texts + filled * DB_AUTOREG_TEXT_SIZE))
      ++filled;
  }
  wire(&layers[filled], &coordrefs[filled], texts + filled * DB_AUTOREG_TEXT_SIZE);
  db_sda_free(&sda);
  *count = filled;
  return 0;
}
