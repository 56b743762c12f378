// Random column lists and rows for the row image tests: every column type,
// NULL and kept values, absent records for optional values, row ids,
// texts, shapes with and without annotation and with broken headers, band
// lists with long names, extended XML, large objects. A read row for the
// same list checks what came back.
#ifndef VLM_ROWS_TESTS_RANDOM_ROWS_H
#define VLM_ROWS_TESTS_RANDOM_ROWS_H

#include "vlm_anno.h"
#include "vlm_compressed_feature.h"
#include "vlm_row.h"
#include "vlm_row_buffer.h"
#include "vlm_xmldoc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace randomrows
{

constexpr int32_t kColumnSize = 64;

class Random
{
public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  int32_t below(int32_t bound)
  {
    return static_cast<int32_t>(engine_() % static_cast<uint32_t>(bound));
  }
  bool chance(int32_t percent)
  {
    return below(100) < percent;
  }
  uint32_t word()
  {
    return engine_();
  }
  template <typename T> T bits()
  {
    T value;
    uint64_t raw = (uint64_t{engine_()} << 32) | engine_();
    std::memcpy(&value, &raw, sizeof value);
    return value;
  }
  // `length` characters from 1 to 255.
  std::string text(int32_t length)
  {
    std::string out;
    for (int32_t i = 0; i < length; ++i)
      out.push_back(static_cast<char>(1 + below(255)));
    return out;
  }
  std::string bytes(int32_t length)
  {
    std::string out;
    for (int32_t i = 0; i < length; ++i)
      out.push_back(static_cast<char>(below(256)));
    return out;
  }

private:
  std::mt19937 engine_;
};

// A column list; shape columns may carry an annotation, which both sides
// must know.
struct ColumnList {
  std::vector<VL_COLUMN_DEF> columns;
  std::vector<bool> with_anno;
  int16_t row_ids = 0;
  bool valid = true; // every type inside 1-15

  explicit ColumnList(Random &random)
  {
    const int32_t count = 1 + random.below(12);
    for (int32_t c = 0; c < count; ++c) {
      VL_COLUMN_DEF column{};
      column.vlm_type = 1 + random.below(15);
      if (random.chance(1)) {
        column.vlm_type = random.chance(50) ? 0 : 16;
        valid = false;
      }
      column.size = kColumnSize;
      columns.push_back(column);
      with_anno.push_back(random.chance(40));
    }
    row_ids = static_cast<int16_t>(random.below(4));
  }
  int32_t type(int16_t c) const
  {
    return columns[static_cast<size_t>(c)].vlm_type;
  }
};

// The values of one row, owned here.
struct Cell {
  int16_t i16 = 0;
  int32_t i32 = 0;
  float f32 = 0;
  double f64 = 0;
  int64_t i64 = 0;
  std::string text; // strings and UUIDs
  struct tm date {
  };
  VL_SHAPE shape{};
  std::string compressed;
  VL_ANNO anno{};
  VL_ROW_RASTER raster{};
  std::vector<VL_RASBANDINFO> bands;
  VL_XMLDOC doc{};
  std::string xml;
  std::vector<uint16_t> units;
};

struct RandomRow {
  std::vector<int16_t> indicators;
  std::vector<void *> values;
  std::vector<int32_t> row_ids;
  std::vector<std::unique_ptr<Cell>> cells;
  std::vector<std::string> blobs; // the large objects' bytes, by column
  Row_Pointers row{};

  RandomRow(ColumnList &list, Random &random)
  {
    const auto n = list.columns.size();
    indicators.resize(n);
    values.resize(n);
    blobs.resize(n);
    row_ids.resize(static_cast<size_t>(list.row_ids));
    for (int32_t &id : row_ids)
      id = static_cast<int32_t>(random.word());
    for (size_t c = 0; c < n; ++c) {
      const int32_t pick = random.below(100);
      indicators[c] = static_cast<int16_t>(pick < 75   ? VL_IND_VALUE
                                           : pick < 92 ? VL_IND_NULL
                                                       : VL_IND_KEEP);
      cells.push_back(std::make_unique<Cell>());
      values[c] = fill(*cells.back(), list.columns[c].vlm_type, list.with_anno[c], random);
      if (random.chance(2))
        values[c] = nullptr; // a present value without its record
      blobs[c] = random.bytes(random.below(60));
    }
    row.num_columns = static_cast<int16_t>(n);
    row.columns = list.columns.data();
    row.indicators = indicators.data();
    row.values = values.data();
    row.num_row_ids = list.row_ids;
    row.row_ids = row_ids.data();
  }

  static void *fill(Cell &cell, int32_t type, bool with_anno, Random &random)
  {
    switch (type) {
    case VL_INT16_TYPE:
      cell.i16 = random.bits<int16_t>();
      return &cell.i16;
    case VL_INT32_TYPE:
      cell.i32 = random.bits<int32_t>();
      return &cell.i32;
    case VL_FLOAT32_TYPE:
      cell.f32 = random.bits<float>();
      return &cell.f32;
    case VL_FLOAT64_TYPE:
      cell.f64 = random.bits<double>();
      return &cell.f64;
    case VL_INT64_TYPE:
      cell.i64 = random.bits<int64_t>();
      return &cell.i64;
    case VL_STRING_TYPE:
      cell.text = random.text(random.below(kColumnSize + 1));
      return cell.text.data();
    case VL_UUID_TYPE:
      cell.text = random.text(random.below(41));
      return cell.text.data();
    case VL_DATE_TYPE: {
      int *fields[] = {&cell.date.tm_sec,  &cell.date.tm_min,  &cell.date.tm_hour,
                       &cell.date.tm_mday, &cell.date.tm_mon,  &cell.date.tm_year,
                       &cell.date.tm_wday, &cell.date.tm_yday, &cell.date.tm_isdst};
      for (int *field : fields)
        *field = random.bits<int32_t>();
      return &cell.date;
    }
    case VL_SHAPE_TYPE:
      fill_shape(cell, with_anno, random);
      return &cell.shape;
    case VL_RASTER_TYPE:
      cell.bands.resize(static_cast<size_t>(random.below(4)));
      for (VL_RASBANDINFO &band : cell.bands) {
        band = VL_RASBANDINFO{};
        int32_t *words[] = {&band.band_id,     &band.sequence_nbr, &band.cdate,
                            &band.mdate,       &band.band_flags,   &band.band_types,
                            &band.band_width,  &band.band_height,  &band.tile_width,
                            &band.tile_height, &band.raster_id,    &band.rastercolumn_id};
        for (int32_t *word : words)
          *word = random.bits<int32_t>();
        double *numbers[] = {&band.block_origin_x, &band.block_origin_y, &band.extent.minx,
                             &band.extent.miny,    &band.extent.maxx,    &band.extent.maxy};
        for (double *number : numbers)
          *number = random.bits<double>();
        const std::string name = random.text(random.below(71));
        std::memcpy(band.band_name, name.data(), std::min<size_t>(name.size(), 64));
      }
      cell.raster.bands = cell.bands.empty() ? nullptr : cell.bands.data();
      cell.raster.num_bands = static_cast<int32_t>(cell.bands.size());
      cell.raster.band_capacity = random.bits<int32_t>();
      return &cell.raster;
    case VL_XML_TYPE: {
      const int32_t length = random.below(90);
      // Bytes beyond the length in a grown buffer, and a sixth byte with
      // bit 0x02 set, never travel.
      cell.xml = random.bytes(length) + random.bytes(8);
      if (length >= 6 && random.chance(50))
        cell.xml[5] = static_cast<char>(cell.xml[5] | 0x02);
      cell.doc.text = random.chance(length > 0 ? 3 : 50) ? nullptr : cell.xml.data();
      cell.doc.length = length;
      cell.doc.capacity = random.chance(50) ? length + 8 : length;
      return &cell.doc;
    }
    case VL_NSTRING_TYPE:
      cell.units.resize(static_cast<size_t>(random.below(kColumnSize)));
      for (uint16_t &unit : cell.units)
        unit = static_cast<uint16_t>(1 + random.below(0xfffe));
      cell.units.push_back(0);
      return cell.units.data();
    default:
      return &cell.i64; // large objects and types outside the table
    }
  }

  // A compressed buffer of a random payload behind its header; sometimes
  // a header that does not hold, which travels as length 0.
  static void fill_shape(Cell &cell, bool with_anno, Random &random)
  {
    const int32_t payload = random.below(120);
    unsigned char header[16] = {};
    VLS_encode_varLONG(payload, header);
    header[5] = static_cast<unsigned char>(random.below(64));
    header[6] = static_cast<unsigned char>(random.below(64));
    header[7] = static_cast<unsigned char>(random.below(256));
    if (random.chance(10))
      header[5] |= 0x80; // not a one-byte number
    cell.compressed.assign(reinterpret_cast<char *>(header), 8);
    cell.compressed += random.bytes(payload);
    cell.shape.compressed = reinterpret_cast<unsigned char *>(cell.compressed.data());
    cell.shape.compressed_capacity = static_cast<int32_t>(cell.compressed.size());
    cell.shape.geometry.reserved[1] = random.word();
    cell.shape.geometry.numPoints = random.bits<int32_t>();
    cell.shape.geometry.kind = static_cast<GK_SHAPE_KIND>(random.below(20));
    if (!with_anno)
      return;
    // A text that fills its field without a NUL now and then.
    const int32_t length = random.chance(5) ? VL_ANNO_TEXT_SIZE : random.below(VL_ANNO_TEXT_SIZE);
    const std::string text = random.text(length);
    std::memcpy(cell.anno.text, text.data(), static_cast<size_t>(length));
    cell.shape.anno = &cell.anno;
  }
};

// A row with storage to read rows of a list into.
struct ReadRow {
  Row_Pointers row{};
  std::vector<int32_t> row_ids;

  explicit ReadRow(ColumnList &list) : row_ids(static_cast<size_t>(list.row_ids))
  {
    row.num_columns = static_cast<int16_t>(list.columns.size());
    row.columns = list.columns.data();
    row.num_row_ids = list.row_ids;
    row.row_ids = row_ids.data();
    EXPECT_EQ(VLS_allocate_row_pointers(&row, 0), 0);
    for (int16_t c = 0; c < row.num_columns; ++c) {
      if (list.type(c) == VL_SHAPE_TYPE && list.with_anno[static_cast<size_t>(c)]) {
        EXPECT_EQ(VLS_anno_create(&static_cast<VL_SHAPE *>(row.storage[c])->anno), 0);
      }
    }
  }
  ~ReadRow()
  {
    VLS_free_row_pointers(&row);
  }
  ReadRow(const ReadRow &) = delete;
  ReadRow &operator=(const ReadRow &) = delete;
};

inline std::string bytes_of(const void *data, size_t count)
{
  return std::string(static_cast<const char *>(data), count);
}

inline std::string band_image(const VL_RASBANDINFO &b)
{
  const int32_t words[] = {b.band_id,    b.sequence_nbr, b.cdate,      b.mdate,
                           b.band_flags, b.band_types,   b.band_width, b.band_height,
                           b.tile_width, b.tile_height,  b.raster_id,  b.rastercolumn_id};
  const double numbers[] = {b.block_origin_x, b.block_origin_y, b.extent.minx,
                            b.extent.miny,    b.extent.maxx,    b.extent.maxy};
  return bytes_of(words, sizeof words) + bytes_of(numbers, sizeof numbers) +
         std::string(b.band_name, strnlen(b.band_name, 63));
}

// Checks that column c of `read` holds what `sent` sent.
inline void expect_value(const RandomRow &sent, const Row_Pointers &read, int16_t c,
                         int32_t release)
{
  SCOPED_TRACE("column " + std::to_string(c) + " type " + std::to_string(read.columns[c].vlm_type));
  const void *value = sent.values[static_cast<size_t>(c)];
  const void *got = read.values[c];
  ASSERT_NE(got, nullptr);
  switch (read.columns[c].vlm_type) {
  case VL_INT16_TYPE:
    EXPECT_EQ(bytes_of(got, 2), bytes_of(value, 2));
    break;
  case VL_INT32_TYPE:
  case VL_FLOAT32_TYPE:
    EXPECT_EQ(bytes_of(got, 4), bytes_of(value, 4));
    break;
  case VL_FLOAT64_TYPE:
  case VL_INT64_TYPE:
    EXPECT_EQ(bytes_of(got, 8), bytes_of(value, 8));
    break;
  case VL_STRING_TYPE:
    EXPECT_STREQ(static_cast<const char *>(got), value ? static_cast<const char *>(value) : "");
    break;
  case VL_UUID_TYPE:
    EXPECT_EQ(std::string(static_cast<const char *>(got)),
              std::string(static_cast<const char *>(value),
                          strnlen(static_cast<const char *>(value), 38)));
    break;
  case VL_DATE_TYPE: {
    const auto *a = static_cast<const struct tm *>(value);
    const auto *b = static_cast<const struct tm *>(got);
    EXPECT_EQ(std::vector<int>({a->tm_sec, a->tm_min, a->tm_hour, a->tm_mday, a->tm_mon, a->tm_year,
                                a->tm_wday, a->tm_yday, a->tm_isdst}),
              std::vector<int>({b->tm_sec, b->tm_min, b->tm_hour, b->tm_mday, b->tm_mon, b->tm_year,
                                b->tm_wday, b->tm_yday, b->tm_isdst}));
    break;
  }
  case VL_SHAPE_TYPE: {
    const auto *a = static_cast<const VL_SHAPE *>(value);
    const auto *b = static_cast<const VL_SHAPE *>(got);
    EXPECT_EQ(b->geometry.reserved[1], a->geometry.reserved[1]);
    EXPECT_EQ(b->geometry.numPoints, a->geometry.numPoints);
    EXPECT_EQ(b->geometry.kind, a->geometry.kind);
    if (a->anno) {
      EXPECT_EQ(std::string(b->anno->text),
                std::string(a->anno->text, strnlen(a->anno->text, 255)));
    }
    const int32_t size = VLS_get_compressed_buffer_size(a);
    if (size == 0) { // an empty header, when the reader has a buffer
      EXPECT_TRUE(!b->compressed || bytes_of(b->compressed, 8) == std::string(8, '\0'));
      break;
    }
    ASSERT_EQ(VLS_get_compressed_buffer_size(b), size);
    EXPECT_EQ(bytes_of(b->compressed, static_cast<size_t>(size)),
              bytes_of(a->compressed, static_cast<size_t>(size)));
    break;
  }
  case VL_RASTER_TYPE: {
    if (release < 89001)
      break; // an older peer's word leaves the band array alone
    const auto *a = static_cast<const VL_ROW_RASTER *>(value);
    const auto *b = static_cast<const VL_ROW_RASTER *>(got);
    ASSERT_EQ(b->num_bands, a->num_bands);
    for (int32_t i = 0; i < a->num_bands; ++i)
      EXPECT_EQ(band_image(b->bands[i]), band_image(a->bands[i])) << "band " << i;
    break;
  }
  case VL_XML_TYPE: {
    const auto *a = static_cast<const VL_XMLDOC *>(value);
    const auto *b = static_cast<const VL_XMLDOC *>(got);
    const int32_t travels = a && a->text && a->length > 0 ? a->length : 0;
    ASSERT_EQ(b->length, travels);
    if (travels > 0) {
      EXPECT_EQ(bytes_of(b->text, static_cast<size_t>(travels)),
                bytes_of(a->text, static_cast<size_t>(travels)));
    }
    break;
  }
  case VL_NSTRING_TYPE: {
    const auto *a = static_cast<const uint16_t *>(value);
    const auto *b = static_cast<const uint16_t *>(got);
    size_t n = 0;
    if (a)
      while (a[n] != 0)
        ++n;
    EXPECT_EQ(bytes_of(b, 2 * (n + 1)), a ? bytes_of(a, 2 * (n + 1)) : std::string(2, '\0'));
    break;
  }
  default:
    break;
  }
}

} // namespace randomrows

#endif
