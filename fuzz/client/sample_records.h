// Small valid records of every family the channel carries, for the seed
// writers: two of each list, the second plainer than the first.
#ifndef VLM_FUZZ_CLIENT_SAMPLE_RECORDS_H
#define VLM_FUZZ_CLIENT_SAMPLE_RECORDS_H

#include "vlm_anno.h"
#include "vlm_column_def_values.h"
#include "vlm_compressed_feature.h"
#include "vlm_construct_values.h"
#include "vlm_filter.h"
#include "vlm_instance_records.h"
#include "vlm_layerinfo.h"
#include "vlm_loginfo.h"
#include "vlm_query_records.h"
#include "vlm_raster_records.h"
#include "vlm_reginfo.h"
#include "vlm_release.h"
#include "vlm_shape.h"
#include "vlm_spatialref.h"
#include "vlm_table_records.h"
#include "vlm_wire_tables.h"

#include "gk_coordref.h"

#include <cstdlib>
#include <cstring>

namespace vlm_fuzz
{

struct SampleRecords {
  VL_COORDREF *coordref = nullptr;
  VL_LAYERINFO layers[2]{};
  VL_SPATIALREF spatialrefs[2]{};
  VL_RASCOLINFO rastercolumns[2]{};
  VL_RASBANDINFO rasterbands[2]{};
  VL_RASTERINFO raster{};
  VL_RASTERATTR rasterattr{};
  int32_t bands[2] = {4, 5};
  VL_RASCONSTRAINT constraint{};
  VL_METADATAINFO metadata[2]{};
  unsigned char lineage[3] = {2, 7, 9}; // a byte count, then ids 7 and 9
  VL_STATEINFO states[2]{};
  VL_VERSIONINFO versions[2]{};
  VL_REGINFO registrations[2]{};
  VL_COLUMNINFO columns[2]{};
  VL_LOGINFO logfiles[2]{};
  char name_text[VL_LOCATOR_PROPERTY_NAME_SIZE] = "colour";
  char value_text[VL_LOCATOR_PROPERTY_VALUE_SIZE] = "blue";
  char *property_names[1] = {name_text};
  char *property_values[1] = {value_text};
  VL_LOCATORINFO locators[2]{};
  VL_OBJECTLOCKINFO object_locks[2]{};
  VL_LAYER_LOCKS layer_locks[2]{};
  VL_TABLE_LOCK table_locks[2]{};
  VL_SI_STATS si_stats{};
  VL_LAYER_STATS layer_stats{};
  VL_SERVERINFO server{};
  VL_INSTANCE_STATUS status{};
  VL_INSTANCE_LOCK instance_locks[2]{};
  VL_INSTANCE_TABLE_LOCK instance_table_locks[2]{};
  VL_INSTANCE_STATE_LOCK instance_state_locks[2]{};
  VL_INSTANCE_VERSION_LOCK instance_version_locks[2]{};
  VL_INSTANCE_USER users[2]{};
  VL_INSTANCE_STATS stats[2]{};
  VL_XMLTAGINFO tags[2]{};
  VL_RELEASE release{};
  VL_COLUMN_DEF column_defs[2]{};
  VL_INPUT_DESC input_descs[2] = {{1, 4}, {5, 100}};
  char index_column[VL_INDEX_COLUMN_NAME_SIZE] = "ID";
  char *index_columns[1] = {index_column};
  int32_t ascending[1] = {1};
  VL_INDEX_DEF index_defs[1]{};
  char construct_table[VLS_CONSTRUCT_TABLE_SLOT] = "PARCELS";
  char *construct_tables[1] = {construct_table};
  char where[16] = "ID > 3";
  VL_SQL_CONSTRUCT construct{1, construct_tables, where};

  // A line of two points with z values, compressed.
  GkSysPoint points[2] = {{-5, 7}, {3000000000LL, -2}};
  int64_t z[2] = {-1, 9};
  VL_SHAPE shape{};
  VL_FILTER filters[2]{};

  // Query information with columns, hints, XPath and parameter markers.
  char query_column_1[8] = "NAME", query_column_2[8] = "SHAPE";
  char *query_columns[2] = {query_column_1, query_column_2};
  char by_clause[16] = " ORDER BY NAME";
  char hint[8] = "FIRST";
  char *hints[1] = {hint};
  char logfile[8] = "LOG7";
  char xpath[16] = "/doc[@a=1]", xpath_table[8] = "DOCS", xpath_column[8] = "XCOL";
  char *xpath_exprs[1] = {xpath}, *xpath_tables[1] = {xpath_table},
       *xpath_columns[1] = {xpath_column};
  VL_QUERYINFO query{};

  SampleRecords()
  {
    GkCoordRefCreate(&coordref);
    coordref->text = strdup("GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\","
                            "6378137.0,298.257223563]],PRIMEM[\"Greenwich\",0.0],"
                            "UNIT[\"Degree\",0.0174532925199433]]");
    coordref->srid = 26;
    for (int i = 0; i < 2; ++i) {
      layers[i].layer_id = 10 + i;
      std::strcpy(layers[i].table, "ROADS");
      layers[i].coordref = coordref;
      layers[i].layer_mask = 3;
      spatialrefs[i].srid = 20 + i;
      spatialrefs[i].coordref = coordref;
      rastercolumns[i].rastercolumn_id = 30 + i;
      rasterbands[i].band_id = 40 + i;
      metadata[i].record_id = 50 + i;
      std::strcpy(metadata[i].object_database, "DB");
      states[i].id = 60 + i;
      versions[i].version_id = 70 + i;
      registrations[i].reg_id = 80 + i;
      columns[i].object_id = 90 + i;
      logfiles[i].registration_id = 100 + i;
      locators[i].locator_id = 110 + i;
      object_locks[i].object_id = 120 + i;
      layer_locks[i].lock_type = 130 + i;
      table_locks[i].lock_type = 140 + i;
      instance_locks[i].pid = 150 + i;
      instance_table_locks[i].pid = 160 + i;
      instance_state_locks[i].pid = 170 + i;
      instance_version_locks[i].pid = 180 + i;
      users[i].svrpid = 190 + i;
      stats[i].pid = 200 + i;
      tags[i].data_type = 1 + i;
      std::strcpy(tags[i].tag_name, "/doc/title");
      column_defs[i].vlm_type = 1 + i;
      column_defs[i].row_id_type = 3;
      std::strcpy(column_defs[i].column_name, "COL");
      std::strcpy(filters[i].table, "ROADS");
      std::strcpy(filters[i].column, "SHAPE");
      filters[i].method = 1;
      filters[i].truth = 1;
    }
    rastercolumns[0].coordref = coordref;
    states[0].lineage = lineage;
    states[0].lineage_length = 2;
    locators[0].num_properties = 1;
    locators[0].property_names = property_names;
    locators[0].property_values = property_values;
    raster.raster_id = 220;
    rasterattr.raster_id = 230;
    constraint.level = 2;
    constraint.num_bands = 2;
    constraint.band_list = bands;
    si_stats.nGrids = 1;
    std::strcpy(si_stats.table, "ROADS");
    layer_stats.POINTs = 15;
    server.Max_connections = 48;
    status.connections = 7;
    release.release = 91003;
    std::strcpy(release.desc, "current");
    index_defs[0].num_columns = 1;
    index_defs[0].column_names = index_columns;
    std::strcpy(index_defs[0].index_name, "IX");
    index_defs[0].unique = 1;
    index_defs[0].ascending = ascending;

    std::memcpy(shape.geometry.tag, "HiL", 4);
    shape.geometry.numPoints = 2;
    shape.geometry.kind = GK_SHAPE_SIMPLE_LINE;
    shape.geometry.points = points;
    shape.geometry.zValues = z;
    shape.geometry.capacity = 2;
    shape.geometry.coordRef = coordref;
    VLS_feature_compress(&shape, VL_ENTITY_Z);
    filters[0].filter_type = VL_SHAPE_FILTER;
    filters[0].filter.shape = &shape;
    filters[1].filter_type = VL_ID_FILTER;
    filters[1].filter.id = 211;

    std::memcpy(query.tag, "QuE", 4);
    query.num_columns = 2;
    query.columns = query_columns;
    query.construct = &construct;
    query.query_type = VL_QUERYTYPE_JSF;
    query.by_clause = by_clause;
    query.num_hints = 1;
    query.hints = hints;
    query.logfile = logfile;
    query.entity_type = 0x14;
    query.num_xpath_exprs = 1;
    query.xpath_exprs = xpath_exprs;
    query.xpath_tables = xpath_tables;
    query.xpath_columns = xpath_columns;
    query.num_params = 2;
    query.param_descs = input_descs;
  }
  ~SampleRecords()
  {
    std::free(shape.compressed);
    GkCoordRefFree(coordref);
  }
  SampleRecords(const SampleRecords &) = delete;
  SampleRecords &operator=(const SampleRecords &) = delete;
};

} // namespace vlm_fuzz

#endif
