// A row of every column type (1 to 15, in order, 16 bytes each) with two
// row ids and a parameter of each type parameters take: empty for a
// reader to fill, or holding small valid values for a writer.
#ifndef VLM_FUZZ_CLIENT_SAMPLE_ROW_H
#define VLM_FUZZ_CLIENT_SAMPLE_ROW_H

#include "client/sample_records.h"

#include "vlm_anno.h"
#include "vlm_compressed_feature.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace vlm_fuzz
{

class SampleRow
{
public:
  static constexpr int kColumns = 15;
  static constexpr int kParams = 9;

  // variant -1: empty storage; 0 or 1: values, variant 1 with NULL text,
  // shape, raster and XML columns.
  explicit SampleRow(int variant = -1)
  {
    for (int c = 0; c < kColumns; ++c) {
      columns_[c].vlm_type = c + 1;
      columns_[c].size = 16;
    }
    constexpr VL_COLUMN_TYPE param_types[kParams] = {
        VL_INT16_TYPE, VL_INT32_TYPE, VL_FLOAT32_TYPE, VL_FLOAT64_TYPE, VL_STRING_TYPE,
        VL_DATE_TYPE,  VL_INT64_TYPE, VL_UUID_TYPE,    VL_NSTRING_TYPE};
    for (int p = 0; p < kParams; ++p)
      params_[p] = {param_types[p], 16};
    row.num_columns = kColumns;
    row.columns = columns_;
    row.num_row_ids = 2;
    row.row_ids = row_ids_;
    row.entity_flags = flags_;
    row.num_params = kParams;
    row.param_defs = params_;
    VLS_allocate_row_pointers(&row, 0);
    VLS_allocate_parameter_pointers(&row);
    VLS_anno_create(&value<VL_SHAPE>(VL_SHAPE_TYPE)->anno);
    if (variant >= 0)
      fill(variant);
  }
  ~SampleRow()
  {
    VLS_free_parameter_pointers(&row);
    VLS_free_row_pointers(&row);
  }
  SampleRow(const SampleRow &) = delete;
  SampleRow &operator=(const SampleRow &) = delete;

  template <typename T> T *value(int type)
  {
    return static_cast<T *>(row.storage[type - 1]);
  }

  Row_Pointers row{};

private:
  void fill(int variant)
  {
    row_ids_[0] = 17;
    row_ids_[1] = 18;
    for (int c = 0; c < kColumns; ++c)
      row.indicators[c] = VL_IND_VALUE;
    *value<int16_t>(VL_INT16_TYPE) = static_cast<int16_t>(-7 * variant);
    *value<int32_t>(VL_INT32_TYPE) = 123456 + variant;
    *value<float>(VL_FLOAT32_TYPE) = 1.5f;
    *value<double>(VL_FLOAT64_TYPE) = -2.25e10;
    std::strcpy(value<char>(VL_STRING_TYPE), "Main Street");
    std::tm *date = value<std::tm>(VL_DATE_TYPE);
    date->tm_year = 124;
    date->tm_mon = 1;
    date->tm_mday = 29;
    *value<int64_t>(VL_INT64_TYPE) = -5000000000LL;
    std::strcpy(value<char>(VL_UUID_TYPE), "{8F0E4A0C-1B2D-4E5F-9A8B-7C6D5E4F3A2B}");
    uint16_t *units = value<uint16_t>(VL_NSTRING_TYPE);
    units[0] = 'N';
    units[1] = 0x00e9;
    for (int c : {VL_BLOB_TYPE, VL_CLOB_TYPE, VL_NCLOB_TYPE}) {
      auto *lob = value<VL_BLOB_INFO>(c);
      lob->blob_length = 5;
      lob->blob_buffer = static_cast<unsigned char *>(std::malloc(5));
      std::memcpy(lob->blob_buffer, "\1\2\3\4\5", 5);
    }
    std::memcpy(value<VL_XMLDOC>(VL_XML_TYPE)->tag, "XdN", 4);
    // Shapes travel compressed; the points are only needed to compress.
    SampleRecords records;
    auto *shape = value<VL_SHAPE>(VL_SHAPE_TYPE);
    shape->geometry = records.shape.geometry;
    shape->geometry.coordRef = nullptr;
    VLS_feature_compress(shape, VL_ENTITY_Z);
    shape->geometry.points = nullptr;
    shape->geometry.zValues = nullptr;
    shape->geometry.capacity = 0;
    if (variant != 0)
      for (int c : {VL_STRING_TYPE, VL_SHAPE_TYPE, VL_RASTER_TYPE, VL_XML_TYPE})
        row.indicators[c - 1] = VL_IND_NULL;
    // Parameters: the same values as the columns of their types.
    for (int p = 0; p < kParams; ++p) {
      *row.param_values[p].indicator = VL_IND_VALUE;
      const VL_COLUMN_TYPE type = params_[p].vlm_type;
      std::memcpy(row.param_values[p].value, row.storage[type - 1],
                  static_cast<size_t>(VLS_row_value_size(type, 16)));
    }
  }

  VL_COLUMN_DEF columns_[kColumns]{};
  VL_INPUT_DESC params_[kParams]{};
  int32_t row_ids_[2] = {};
  int32_t flags_[kColumns]{};
};

} // namespace vlm_fuzz

#endif
