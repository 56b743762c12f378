// The record readers of the channel, by family, each with the writer that
// makes its seeds: shared by fuzz_vlmclient_channel_{layers,rasters,
// versions} and their seed writer. A read takes fresh destination records
// (with the coordinate references that layers and spatial references read
// into) and frees whatever the read allocated.
#ifndef VLM_FUZZ_CLIENT_CHANNEL_RECORDS_TABLE_H
#define VLM_FUZZ_CLIENT_CHANNEL_RECORDS_TABLE_H

#include "client/sample_records.h"

#include "vlm_filter_values.h"
#include "vlm_query_values.h"

#include "vlm_channel_records.h"

#include "gk_coordref.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace vlm_fuzz
{

struct ChannelRecordCase {
  const char *name;
  void (*read)(CHANLSYS *channel);
  void (*write)(CHANLSYS *channel, const SampleRecords &records);
};

// Coordinate references that a read fills, freed with the holder.
struct OwnedCoordrefs {
  VL_COORDREF *refs[3] = {};
  OwnedCoordrefs()
  {
    for (VL_COORDREF *&ref : refs)
      GkCoordRefCreate(&ref);
  }
  ~OwnedCoordrefs()
  {
    for (VL_COORDREF *ref : refs)
      GkCoordRefFree(ref);
  }
  OwnedCoordrefs(const OwnedCoordrefs &) = delete;
  OwnedCoordrefs &operator=(const OwnedCoordrefs &) = delete;
};

// Lists are read into room for three records.
constexpr int32_t kListRoom = 3;

template <typename T, VL_ERROR_CODE (*Read)(CHANLSYS *, T *)> void read_plain(CHANLSYS *channel)
{
  T record{};
  Read(channel, &record);
}

template <typename T, VL_ERROR_CODE (*Read)(CHANLSYS *, T *, int32_t *)>
void read_plain_list(CHANLSYS *channel)
{
  T records[kListRoom]{};
  int32_t count = kListRoom;
  Read(channel, records, &count);
}

inline std::vector<ChannelRecordCase> layer_record_cases()
{
  return {
      {"layer",
       [](CHANLSYS *c) {
         OwnedCoordrefs own;
         VL_LAYERINFO layer{};
         layer.coordref = own.refs[0];
         CH_read_layer(c, &layer);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_layer(c, &r.layers[0]); }},
      {"layer-list",
       [](CHANLSYS *c) {
         OwnedCoordrefs own;
         VL_LAYERINFO layers[kListRoom]{};
         for (int i = 0; i < kListRoom; ++i)
           layers[i].coordref = own.refs[i];
         int32_t count = kListRoom;
         CH_read_layer_list(c, layers, &count);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_layer_list(c, r.layers, 2); }},
      {"coordref",
       [](CHANLSYS *c) {
         OwnedCoordrefs own;
         CH_read_coordref(c, own.refs[0]);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_coordref(c, r.coordref); }},
      {"spatialref",
       [](CHANLSYS *c) {
         OwnedCoordrefs own;
         VL_SPATIALREF ref{};
         ref.coordref = own.refs[0];
         CH_read_spatialref(c, &ref);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_spatialref(c, &r.spatialrefs[0]); }},
      {"spatialref-list",
       [](CHANLSYS *c) {
         OwnedCoordrefs own;
         VL_SPATIALREF refs[kListRoom]{};
         for (int i = 0; i < kListRoom; ++i)
           refs[i].coordref = own.refs[i];
         int32_t count = kListRoom;
         CH_read_spatialref_list(c, refs, &count);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_spatialref_list(c, r.spatialrefs, 2); }},
      {"release", read_plain<VL_RELEASE, CH_read_release>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_release(c, &r.release); }},
      {"release-83", read_plain<VL_RELEASE, CH_read_release_83>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_release_83(c, &r.release); }},
      {"registration", read_plain<VL_REGINFO, CH_read_registration>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_registration(c, &r.registrations[0]); }},
      {"registration-list", read_plain_list<VL_REGINFO, CH_read_registration_list>,
       [](CHANLSYS *c, const SampleRecords &r) {
         CH_write_registration_list(c, r.registrations, 2);
       }},
      {"registered-column", read_plain<VL_COLUMNINFO, CH_read_registered_column>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_registered_column(c, &r.columns[0]); }},
      {"registered-column-list",
       [](CHANLSYS *c) {
         VL_COLUMNINFO columns[kListRoom]{};
         int16_t count = kListRoom;
         CH_read_registered_column_list(c, columns, &count);
       },
       [](CHANLSYS *c, const SampleRecords &r) {
         CH_write_registered_column_list(c, r.columns, 2);
       }},
      {"metadata", read_plain<VL_METADATAINFO, CH_read_metadata>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_metadata(c, &r.metadata[0]); }},
      {"metadata-list", read_plain_list<VL_METADATAINFO, CH_read_metadata_list>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_metadata_list(c, r.metadata, 2); }},
      {"locator",
       [](CHANLSYS *c) {
         VL_LOCATORINFO locator{};
         if (CH_read_locator(c, &locator) == 0) {
           std::free(locator.property_names);
           std::free(locator.property_values);
         }
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_locator(c, &r.locators[0]); }},
      {"locator-list",
       [](CHANLSYS *c) {
         VL_LOCATORINFO locators[kListRoom]{};
         int32_t count = kListRoom;
         if (CH_read_locator_list(c, locators, &count) == 0)
           for (int32_t i = 0; i < count; ++i) {
             std::free(locators[i].property_names);
             std::free(locators[i].property_values);
           }
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_locator_list(c, r.locators, 2); }},
      {"construct",
       [](CHANLSYS *c) {
         VL_SQL_CONSTRUCT construct{};
         CH_read_construct(c, &construct);
         std::free(construct.tables);
         std::free(construct.where);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_construct(c, &r.construct); }},
      {"column-def",
       [](CHANLSYS *c) {
         int16_t count = 0;
         VL_COLUMN_DEF *columns = nullptr;
         CH_read_column_def(c, &count, &columns);
         std::free(columns);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_column_def(c, 2, r.column_defs); }},
      {"filter-array",
       [](CHANLSYS *c) {
         int16_t count = 0;
         VL_FILTER *filters = nullptr;
         if (CH_read_filter_array(c, &count, &filters) == 0)
           VLS_free_filter_array(count, filters);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_filter_array(c, 2, r.filters); }},
      {"input-desc",
       [](CHANLSYS *c) {
         int16_t count = 0;
         VL_INPUT_DESC *descs = nullptr;
         CH_read_input_desc(c, &count, &descs);
         std::free(descs);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_input_desc(c, 2, r.input_descs); }},
      {"index-def",
       [](CHANLSYS *c) {
         int16_t count = 0;
         VL_INDEX_DEF *defs = nullptr;
         if (CH_read_index_def(c, &count, &defs) == 0)
           VLS_free_index_defs(count, defs);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_index_def(c, 1, r.index_defs); }},
      {"xml-tag-array",
       [](CHANLSYS *c) {
         VL_XMLTAGINFO tags[2]{};
         CH_read_xml_tag_array(c, tags, 2);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_xml_tag_array(c, r.tags, 2); }},
  };
}

inline std::vector<ChannelRecordCase> raster_record_cases()
{
  return {
      {"raster-column",
       [](CHANLSYS *c) {
         VL_RASCOLINFO column{};
         CH_read_rastercolumn(c, &column);
         GkCoordRefFree(column.coordref);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_rastercolumn(c, &r.rastercolumns[0]); }},
      {"raster-column-list",
       [](CHANLSYS *c) {
         VL_RASCOLINFO columns[kListRoom]{};
         int32_t count = kListRoom;
         CH_read_rastercolumn_list(c, columns, &count);
         for (VL_RASCOLINFO &column : columns)
           GkCoordRefFree(column.coordref);
       },
       [](CHANLSYS *c, const SampleRecords &r) {
         CH_write_rastercolumn_list(c, r.rastercolumns, 2);
       }},
      {"raster-band", read_plain<VL_RASBANDINFO, CH_read_rasterband>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_rasterband(c, &r.rasterbands[0]); }},
      {"raster-band-list", read_plain_list<VL_RASBANDINFO, CH_read_rasterband_list>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_rasterband_list(c, r.rasterbands, 2); }},
      {"raster", read_plain<VL_RASTERINFO, CH_read_raster>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_raster(c, &r.raster); }},
      {"raster-attr", read_plain<VL_RASTERATTR, CH_read_rasterattr>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_rasterattr(c, &r.rasterattr); }},
      {"raster-constraint",
       [](CHANLSYS *c) {
         VL_RASCONSTRAINT *constraint = nullptr;
         if (CH_read_rasconstraint(c, &constraint) == 0 && constraint != nullptr)
           std::free(constraint->band_list);
         std::free(constraint);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_rasconstraint(c, &r.constraint); }},
  };
}

inline std::vector<ChannelRecordCase> version_record_cases()
{
  return {
      {"state",
       [](CHANLSYS *c) {
         VL_STATEINFO state{};
         if (CH_read_state(c, &state) == 0)
           std::free(state.lineage);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_state(c, &r.states[0]); }},
      {"state-list",
       [](CHANLSYS *c) {
         VL_STATEINFO states[kListRoom]{};
         int32_t count = kListRoom;
         if (CH_read_state_list(c, states, &count) == 0)
           for (int32_t i = 0; i < count; ++i)
             std::free(states[i].lineage);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_state_list(c, r.states, 2); }},
      {"version", read_plain<VL_VERSIONINFO, CH_read_version>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_version(c, &r.versions[0]); }},
      {"version-list", read_plain_list<VL_VERSIONINFO, CH_read_version_list>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_version_list(c, r.versions, 2); }},
      {"logfile", read_plain<VL_LOGINFO, CH_read_logfile>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_logfile(c, &r.logfiles[0]); }},
      {"logfile-list", read_plain_list<VL_LOGINFO, CH_read_logfile_list>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_logfile_list(c, r.logfiles, 2); }},
      {"object-lock", read_plain<VL_OBJECTLOCKINFO, CH_read_object_lock>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_object_lock(c, &r.object_locks[0]); }},
      {"object-lock-list", read_plain_list<VL_OBJECTLOCKINFO, CH_read_object_lock_list>,
       [](CHANLSYS *c, const SampleRecords &r) {
         CH_write_object_lock_list(c, r.object_locks, 2);
       }},
      {"layer-locks-list", read_plain_list<VL_LAYER_LOCKS, CH_read_vl_layer_locks_list>,
       [](CHANLSYS *c, const SampleRecords &r) {
         CH_write_vl_layer_locks_list(c, r.layer_locks, 2);
       }},
      {"table-lock-list", read_plain_list<VL_TABLE_LOCK, CH_read_vl_table_lock_list>,
       [](CHANLSYS *c, const SampleRecords &r) {
         CH_write_vl_table_lock_list(c, r.table_locks, 2);
       }},
      {"version-lock-list", read_plain_list<VL_VERSION_LOCK, CH_read_vl_version_lock_list>,
       [](CHANLSYS *c, const SampleRecords &r) {
         CH_write_vl_version_lock_list(c, r.table_locks, 2);
       }},
      {"si-stats", read_plain<VL_SI_STATS, CH_read_vl_si_stats>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_vl_si_stats(c, &r.si_stats); }},
      {"layer-stats", read_plain<VL_LAYER_STATS, CH_read_vl_layer_stats>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_vl_layer_stats(c, &r.layer_stats); }},
      {"server-info", read_plain<VL_SERVERINFO, CH_read_serverInfo>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_serverInfo(c, &r.server); }},
      {"instance-status", read_plain<VL_INSTANCE_STATUS, CH_read_vl_instance_status>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_vl_instance_status(c, &r.status); }},
      {"instance-layer-locks",
       read_plain_list<VL_INSTANCE_LOCK, CH_read_vl_instance_layer_lock_list>,
       [](CHANLSYS *c, const SampleRecords &r) {
         CH_write_vl_instance_layer_lock_list(c, r.instance_locks, 2);
       }},
      {"instance-table-locks",
       read_plain_list<VL_INSTANCE_TABLE_LOCK, CH_read_vl_instance_table_lock_list>,
       [](CHANLSYS *c, const SampleRecords &r) {
         CH_write_vl_instance_table_lock_list(c, r.instance_table_locks, 2);
       }},
      {"instance-state-locks",
       read_plain_list<VL_INSTANCE_STATE_LOCK, CH_read_vl_instance_state_lock_list>,
       [](CHANLSYS *c, const SampleRecords &r) {
         CH_write_vl_instance_state_lock_list(c, r.instance_state_locks, 2);
       }},
      {"instance-version-locks",
       read_plain_list<VL_INSTANCE_VERSION_LOCK, CH_read_vl_instance_version_lock_list>,
       [](CHANLSYS *c, const SampleRecords &r) {
         CH_write_vl_instance_version_lock_list(c, r.instance_version_locks, 2);
       }},
      {"instance-users", read_plain_list<VL_INSTANCE_USER, CH_read_vl_instance_user_list>,
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_vl_instance_user_list(c, r.users, 2); }},
      {"instance-statistics",
       read_plain_list<VL_INSTANCE_STATS, CH_read_vl_instance_statistics_lock_list>,
       [](CHANLSYS *c, const SampleRecords &r) {
         CH_write_vl_instance_statistics_lock_list(c, r.stats, 2);
       }},
  };
}

} // namespace vlm_fuzz

#endif
