// The SDO_GEOMETRY bind values of a stream's writes and searches: per bind
// row the gtype and srid with their indicators, the element-info and
// ordinate collections (emptied and refilled for each row) and the point
// object of the point form, and the search filter the query engine hands
// in. A row's collections may hold the values of an earlier write or of an
// earlier holder of the pooled set. A part of the stream's SDO section.
#pragma once

#include <stdint.h>
#include <vector>

#include "gk_types.h"
#include "mdsys_types.h"

struct DbSdoWriteSlots {
  int32_t rows = 0;        // bind rows allocated
  int32_t current = 0;     // the row the next conversion fills
  bool point_form = false; // the statement writes "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,:point,...)"
  std::vector<int32_t> gtypes, srids;
  std::vector<int16_t> gtype_indicators, srid_indicators;
  std::vector<int16_t> srid_nulls; // a srid parameter bound without a value
  std::vector<SDO_ELEM_INFO_ARRAY *> elem_infos;
  std::vector<SDO_ORDINATE_ARRAY *> ordinates;
  std::vector<OCIInd> elem_info_indicators, ordinate_indicators;
  std::vector<OCIInd *> elem_info_indicator_refs, ordinate_indicator_refs;
  std::vector<sdo_point_type *> points;
  std::vector<sdo_point_type_ind> point_indicators;
  std::vector<sdo_point_type_ind *> point_indicator_refs;
  int32_t srid3 = 0; // the layer srid of a geodetic search's viewport transform
  OCIType *elem_info_type = nullptr;
  OCIType *ordinate_type = nullptr;
  OCIType *point_type = nullptr;
  std::vector<uint8_t> binary; // the stored binary form of the shape written; only grows

  // Set by the query engine when it binds a search: the filter shape, and
  // whether the statement carries the filter a second time (a versioned
  // read's two branches) or inside the versioned-read subqueries.
  bool filter_mode = false;
  const GkShape *filter_shape = nullptr;
  bool second_set = false;
  bool filter_in_subqueries = false;
};
