#include "gk_coordref.h"
#include "trace_capture.h"
#include "vlm_trace_schema.h"

#include <gtest/gtest.h>

#include <cstring>

namespace trace_schema_test
{

namespace
{

const std::string in9(9, ' ');
const std::string in24(24, ' ');
const std::string in28(28, ' ');

size_t count_of(const std::string &text, const std::string &piece)
{
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++n;
  return n;
}

TEST(TraceSchema, ShapeWhoseCallsAllFailWritesEveryErrorLine)
{
  VL_SHAPE shape{};
  EXPECT_EQ(traced([&] { VLS_apitrace_shape("shape", &shape, 64); }),
            "Output Value:           VL_SHAPE shape\n" + in24 + "anno:             0\n" + in24 +
                "area:             Error - could not get area\n" + in24 + "cad:              0\n" +
                in24 + "coordref:         0\n" + in24 +
                "extent:           Error - could not get extent\n" + in24 +
                "length:           Error - could not get length\n" + in24 + "3D_length:        \n" +
                in24 + "Mrange:\n" + in24 + "num_parts:        Error - could not get num_parts\n" +
                in24 + "num_subparts:     Error - could not get num_subparts\n" + in24 +
                "num_pts:          Error - could not get num_pts\n" + in24 +
                "shape_type:       Error - could not get shape_type\n" + in24 +
                "text_size:        Error - could not get text_size\n" + in24 +
                "Zrange:           Error - could not get Zrange\n");
}

TEST(TraceSchema, CoordrefWithoutSystemAndAFailingOne)
{
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&coordref), 0);
  const std::string text = traced([&] { VLS_apitrace_coordref("coordref", coordref, 32); });
  GkCoordRefFree(coordref);
  const std::string head = "Input Value:            VL_COORDREF coordref\n" + in24 +
                           "description:    UNKNOWN\n" + in24 + "id:             0\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  VL_COORDREF dead{};
  const std::string failed = traced([&] { VLS_apitrace_coordref("coordref", &dead, 32); });
  EXPECT_NE(failed.find("falsex:         Error - could not get false x\n" + in24 +
                        "falsey:         Error - could not get false y\n"),
            std::string::npos);
  EXPECT_NE(failed.find(in24 + "id:             Error - could not get id\n"), std::string::npos);
  EXPECT_NE(failed.find(in24 + "Precision: Error - could not get id\n"), std::string::npos);
}

TEST(TraceSchema, CoordrefWithACatalogueSystem)
{
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&coordref), 0);
  ASSERT_EQ(GkCoordRefSetById(coordref, 4326), 0);
  const std::string text = traced([&] { VLS_apitrace_coordref("coordref", coordref, 32); });
  GkCoordRefFree(coordref);
  EXPECT_NE(text.find(in24 + "id:             4326\n"), std::string::npos) << text;
}

TEST(TraceSchema, AnnotationPointersAndEmptyText)
{
  VL_ANNO anno{};
  GkShape leader{};
  anno.justification = 8;
  anno.level = 2;
  anno.leader_line = &leader;
  anno.height = 1.5;
  EXPECT_EQ(traced([&] { VLS_apitrace_anno("anno", &anno, 32); }),
            "Input Value:            VL_ANNO anno\n" + in24 +
                "justification:    VL_ANNO_LOWER_CENTER\n" + in24 +
                "leader_line:      " + hex(&leader) + "\n" + in24 + "level:            2\n" + in24 +
                "x_offset:         0.00000\n" + in24 + "y_offset:         0.00000\n" + in24 +
                "placement:        NULL\n" + in24 + "symbol:           0\n" + in24 +
                "text:             empty string\n" + in24 + "height:           1.50000\n" + in24 +
                "gap_ratio:        0.00000\n" + in24 + "level:            2\n");
}

TEST(TraceSchema, LayerWordsAndSpatialIndexGrids)
{
  VL_LAYERINFO layer{};
  layer.eflags = 0x40012;
  layer.privileges = 0x2 | 0x10;
  const std::string text = traced([&] { VLS_apitrace_layerinfo("*layer", &layer, 64); });
  EXPECT_NE(text.find(in24 + "privileges:            SELECT DELETE \n"), std::string::npos);
  EXPECT_NE(text.find(in28 + "maxy:              0.00000 \n"), std::string::npos);
  EXPECT_NE(text.find(in24 + "shape_types:           POINT AREA MULTI_PART \n" + in24 +
                      "eflags:                0x   40012\n"),
            std::string::npos)
      << text;

  VL_SI_STATS stats{};
  stats.nGrids = 1;
  stats.grids[2].groupCounts[7] = 9;
  const std::string grids = traced([&] { VLS_apitrace_si_stats("stats", &stats, 64); });
  EXPECT_EQ(count_of(grids, "grids["), 3u);
  EXPECT_EQ(count_of(grids, "groupCounts:"), 3u);
  EXPECT_NE(grids.find(std::string(48, ' ') + "9\n" + in28 + "maxFPG:"), std::string::npos);
}

TEST(TraceSchema, ColumnFlagWords)
{
  struct Case {
    int32_t flags;
    const char *nulls;
    const char *kind;
    int tdb;
  };
  const Case cases[] = {
      {0x0, "FALSE", "VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE", 0},
      {0x7, "TRUE", "VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM", 0},
      {0x301, "FALSE", "VL_REGISTRATION_ROW_ID_COLUMN_TYPE_USER", 3},
  };
  for (const Case &c : cases) {
    VL_COLUMNINFO column{};
    column.vlm_type = 17;
    column.column_flags = c.flags;
    const std::string text = traced([&] { VLS_apitrace_columninfo("info", &column, 64); });
    EXPECT_NE(text.find(in24 + "vlm_type:          UNKNOWN\n"), std::string::npos);
    EXPECT_NE(text.find(in24 + "nulls_allowed:     " + c.nulls + "\n" + in24 +
                        "row_id_type:       " + c.kind + "\n" + in24 +
                        "tdb flag:          " + std::to_string(c.tdb) + "\n"),
              std::string::npos)
        << text;
  }
}

TEST(TraceSchema, RasterFamilyIndentsByNine)
{
  int32_t bands[] = {4, 5};
  VL_RASCONSTRAINT constraint{};
  constraint.num_bands = 2;
  constraint.band_list = bands;
  constraint.level = 1;
  constraint.max_row = 7;
  constraint.has_envelope = 1;
  EXPECT_EQ(traced([&] { VLS_apitrace_rasterconstraint("constraint", &constraint, 32); }),
            "Input Value:            VL_RASCONSTRAINT constraint\n" + in9 + "number of bands: 2\n" +
                in9 + "scaling factor: 1\n" + in9 + "band number: 4\n" + in9 + "minx: 0\n" + in9 +
                "miny: 0\n" + in9 + "maxx: 0\n" + in9 + "maxy: 7\n" + in9 +
                "has_envelope:     TRUE\n");
}

TEST(TraceSchema, XmlColumnShowsItsIndexAndTagsByAddress)
{
  VL_XMLTAGINFO tags[2]{};
  VL_XMLINDEXINFO index{};
  index.index_type = 2;
  std::strcpy(index.owner, "bob");
  std::strcpy(index.index_name, "ix");
  index.num_tags = 2;
  index.tags = tags;
  VL_XMLCOLUMNINFO column{};
  column.minimum_id = 5;
  std::strcpy(column.table, "bob.docs");
  std::strcpy(column.column, "doc");
  column.index = &index;
  const std::string index_lines =
      in9 + "index_type: 2\n" + in9 + "owner: bob\n" + in9 + "name: ix\n" + in9 +
      "description: \n" + in9 + "num_tags: 2\n" + "Input Address:          VL_XMLTAGINFO tag " +
      hex(&tags[0]) + "\n" + "Input Address:          VL_XMLTAGINFO tag " + hex(&tags[1]) + "\n";
  EXPECT_EQ(traced([&] { VLS_apitrace_xmlcolumninfo("*column", &column, 64); }),
            "Output Value:           VL_XMLCOLUMNINFO *column\n" + in9 + "minimum_id: 5\n" + in9 +
                "table: bob.docs\n" + in9 + "column_name: doc\n" + in9 + "config_keyword: \n" +
                "Input Address:          VL_XMLINDEXINFO index " + hex(&index) + "\n");
  EXPECT_EQ(traced([&] { VLS_apitrace_xmlindexinfo("*index", &index, 64); }),
            "Output Value:           VL_XMLINDEXINFO *index\n" + index_lines);
  column.index = nullptr;
  index.tags = nullptr;
  const std::string without = traced([&] {
    VLS_apitrace_xmlcolumninfo("column", &column, 32);
    VLS_apitrace_xmlindexinfo("index", &index, 32);
  });
  EXPECT_NE(without.find("Input Address:          VL_XMLINDEXINFO index NULL\n"),
            std::string::npos);
  EXPECT_EQ(without.find("VL_XMLTAGINFO"), std::string::npos);
}

TEST(TraceSchema, DateHasNoMinuteLine)
{
  struct tm t {
  };
  t.tm_sec = 5;
  t.tm_min = 59;
  t.tm_hour = 13;
  t.tm_mday = 2;
  t.tm_mon = 11;
  t.tm_year = 126;
  EXPECT_EQ(traced([&] { VLS_apitrace_date("date_time", &t, 32); }),
            "Input Value:            STRUCT TM date_time\n" + in24 + "sec:      5\n" + in24 +
                "hour:     13\n" + in24 + "day:      2\n" + in24 + "month:    11\n" + in24 +
                "year:     126\n");
}

TEST(TraceSchema, TimestampListEntriesOf164Bytes)
{
  unsigned char list[2 * 164] = {};
  std::memcpy(list, "ROADS", 5);
  const int32_t first = 3, second = 9;
  std::memcpy(list + 160, &first, 4);
  std::memcpy(list + 164, "RIVERS", 6);
  std::memcpy(list + 324, &second, 4);
  EXPECT_EQ(traced([&] { VLS_apitrace_tdbtable_timestamp_list("list", list, 2, 64); }),
            "Output Value:           VL_TDBTABLE_TIMESTAMP list\n" + in24 +
                "table_name:            ROADS\n" + in24 + "last_modified_count:   3\n" + in24 +
                "table_name:            RIVERS\n" + in24 + "last_modified_count:   9\n");
}

TEST(TraceSchema, LargeValuesStopAtTheirLengthOrNul)
{
  unsigned char bytes[] = {'a', 'b', 'c', 'd'};
  char with_nul[] = {'x', 0, 'y'};
  VL_BLOB_INFO blob{3, bytes};
  VL_CLOB_INFO clob{3, with_nul};
  VL_BLOB_INFO none{0, nullptr};
  char text[] = "<a>b</a>trailing";
  VL_XMLDOC doc{};
  doc.length = 8;
  doc.text = text;
  EXPECT_EQ(traced([&] {
              VLS_apitrace_blob_info("blob", &blob, 32);
              VLS_apitrace_clob_info("clob", &clob, 32);
              VLS_apitrace_blob_info("blob", &none, 64);
              VLS_apitrace_xmldoc("doc", &doc, 32);
            }),
            "Input Value:            VL_BLOB_INFO blob\n" + in24 + "blob_length:    3\n" + in24 +
                "blob_buffer:    abc\n"
                "Input Value:            VL_CLOB_INFO clob\n" +
                in24 + "clob_length:    3\n" + in24 + "clob_buffer:    x\n" +
                "Output Value:           VL_BLOB_INFO blob\n" + in24 + "blob_length:    0\n" +
                in24 +
                "blob_buffer:    \n"
                "Input Value:            VL_XMLDOC doc\n" +
                in24 + "length: 8\n" + in24 + "buffer: <a>b</a>\n");
}

TEST(TraceSchema, ColumnStatistics)
{
  VL_STATS stats{};
  stats.count = 12;
  stats.min = -1.5;
  stats.average = 2.125;
  stats.max = 9;
  stats.std_dev = 0.333333;
  EXPECT_EQ(traced([&] { VLS_apitrace_stats("*stats", &stats, 64); }),
            "Output Value:           VL_STATS *stats\n" + in24 + "count:      12\n" + in24 +
                "min:        -1.50000\n" + in24 + "average:    2.12500\n" + in24 +
                "max:        9.00000\n" + in24 + "std_dev:    0.33333\n");
}

TEST(TraceSchema, FileInfoWithItsColumns)
{
  VL_COLUMN_DEF columns[2]{};
  std::strcpy(columns[0].column_name, "ID");
  columns[0].vlm_type = 2;
  columns[0].row_id_type = 3;
  std::strcpy(columns[1].column_name, "NAME");
  columns[1].vlm_type = 5;
  columns[1].size = 40;
  columns[1].nulls_allowed = 1;
  columns[1].row_id_type = 3;
  VL_FILEINFO file{};
  std::strcpy(file.name, "/data/roads.vlx");
  file.file_type = 1;
  file.file_version = 3;
  std::strcpy(file.feat_class, "lp+");
  file.lyr_eflags = 0x40006;
  file.num_columns = 2;
  file.column_defs = columns;
  const std::string column_lines =
      "Input Value:            VL_COLUMN_DEF column_defs[0]\n" + in24 + "column_name:       ID\n" +
      in24 + "vlm_type:          VL_INT32_TYPE\n" + in24 + "size:              0\n" + in24 +
      "decimal_digits:    0\n" + in24 + "nulls_allowed:     FALSE\n" + in24 +
      "row_id_type:       VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE\n" +
      "Input Value:            VL_COLUMN_DEF column_defs[1]\n" + in24 +
      "column_name:       NAME\n" + in24 + "vlm_type:          VL_STRING_TYPE\n" + in24 +
      "size:              40\n" + in24 + "decimal_digits:    0\n" + in24 +
      "nulls_allowed:     TRUE\n" + in24 +
      "row_id_type:       VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE\n";
  const std::string head = "Output Value:           VL_FILEINFO fileinfo\n" + in24 +
                           "name:                  /data/roads.vlx\n" + in24 +
                           "io_mode:               0\n" + in24 +
                           "file_type:             VL_FILEINFO_OBJECT_TYPE_EXPORT_FMT\n" + in24 +
                           "file_version:          3\n" + in24 + "feat_class:            lp+\n" +
                           in24 + "lyr_eflags:            262150\n" + std::string(16, ' ') +
                           "ADDR of extfile_handle:        0\n" + in24;
  EXPECT_EQ(traced([&] { VLS_apitrace_fileinfo("fileinfo", &file, 64); }),
            head + "num_columns:           2\n" + column_lines);

  // No column groups for 0 columns, nor for a count without an array.
  file.num_columns = 0;
  EXPECT_EQ(traced([&] { VLS_apitrace_fileinfo("fileinfo", &file, 64); }),
            head + "num_columns:           0\n");
  file.num_columns = 2;
  file.column_defs = nullptr;
  EXPECT_EQ(traced([&] { VLS_apitrace_fileinfo("fileinfo", &file, 64); }),
            head + "num_columns:           2\n");
}

TEST(TraceSchema, FileInfoTypeWordsAndFullWidthName)
{
  const std::pair<int32_t, const char *> types[] = {
      {2, "VL_FILEINFO_OBJECT_TYPE_SHAPEFILE"},
      {3, "VL_FILEINFO_OBJECT_TYPE_COVERAGE"},
      {0, "VL_FILEINFO_OBJECT_TYPE *Unknown*"},
      {4, "VL_FILEINFO_OBJECT_TYPE *Unknown*"},
  };
  for (const auto &[type, word] : types) {
    VL_FILEINFO file{};
    file.file_type = type;
    const std::string text = traced([&] { VLS_apitrace_fileinfo("f", &file, 32); });
    EXPECT_NE(text.find(in24 + "file_type:             " + word + "\n"), std::string::npos) << type;
  }
  VL_FILEINFO file{};
  std::memset(file.name, 'n', sizeof file.name);
  file.io_mode = 7;
  const std::string text = traced([&] { VLS_apitrace_fileinfo("f", &file, 32); });
  EXPECT_NE(text.find(in24 + "name:                  " + std::string(512, 'n') + "\n" + in24 +
                      "io_mode:               7\n"),
            std::string::npos);
}

TEST(TraceSchema, RasterTransformAtTheGeometryIndent)
{
  VL_TRANSFORMINFO transform{};
  std::strcpy(transform.name, "to UTM");
  transform.type = 3;
  VL_TRANSFORMINFO stray{};
  stray.type = 5;
  EXPECT_EQ(traced([&] {
              VLS_apitrace_transforminfo("*transform", &transform, 64);
              VLS_apitrace_transforminfo("transform", &stray, 32);
            }),
            "Output Value:           VL_TRANSFORMINFO *transform\n" + in24 +
                "name:              to UTM\n" + in24 +
                "type:              VL_TRANSFORM_POLYNOMIAL\n"
                "Input Value:            VL_TRANSFORMINFO transform\n" +
                in24 + "name:              \n" + in24 + "type:              INVALID\n");
}

} // namespace

} // namespace trace_schema_test
