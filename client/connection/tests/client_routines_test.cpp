// Qualified table names split by the worker's rules, coordinate systems as
// travelling text, envelope checks and shape kinds against layer masks.
#include "test_connection.h"
#include "vlm_client_routines.h"

#include "gk_coordref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace client_routines_test
{

namespace
{

using fake::Long;
using fake::String;

constexpr int32_t kOracleFlags = 53;

fake::Step rules(int32_t status, int32_t flags, std::string separators)
{
  return fake::request(DbmsQualifyRules, {}, {Long(status), Long(flags), String(separators)});
}

struct Parts {
  char database[32];
  char owner[32];
  char table[160];
};

VL_ERROR_CODE parse(VL_CONNECTION *connection, const std::string &name, Parts &parts)
{
  std::memset(&parts, 'x', sizeof parts);
  return VLS_parse_table_name(connection, name.c_str(), parts.database, parts.owner, parts.table);
}

TEST(TableName, OracleRulesAreFetchedOnceAndSplitOwnerAndTable)
{
  struct Case {
    std::string name;
    VL_ERROR_CODE status;
    const char *owner, *table;
  };
  const Case cases[] = {
      {"t", 0, "", "t"},
      {"o.t", 0, "o", "t"},
      {"a.b.c", -66, "", ""},
      {std::string(31, 'o') + "." + std::string(159, 't'), 0, nullptr, nullptr},
      {std::string(32, 'o') + ".t", -66, "", ""},
      {"o." + std::string(160, 't'), -66, "", ""},
      {std::string(160, 't'), -66, "", ""},
      {".t", 0, "", "t"},
  };
  TestConnection c(CH_KIND_XDR, {rules(0, kOracleFlags, " ..")});
  Parts parts;
  EXPECT_EQ(parse(c.get(), std::string(227, 'n'), parts), -66); // before any request
  EXPECT_EQ(c->qualify_flags, 0);
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(parse(c.get(), test.name, parts), test.status);
    EXPECT_STREQ(parts.database, "");
    if (test.owner != nullptr) {
      EXPECT_STREQ(parts.owner, test.owner);
      EXPECT_STREQ(parts.table, test.table);
    }
  }
  EXPECT_EQ(c->qualify_flags, kOracleFlags);
  EXPECT_STREQ(c->qualify_chars, " ..");
  EXPECT_EQ(c.worker->count(DbmsQualifyRules), 1);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(TableName, DatabaseLevelAndSeparatorsKeptToThreeCharacters)
{
  struct Case {
    std::string name;
    VL_ERROR_CODE status;
    const char *database, *owner, *table;
  };
  const std::string database(31, 'd');
  const Case cases[] = {
      {"d:o.t", 0, "d", "o", "t"},
      {"o.t", 0, "", "o", "t"},
      {database + ":o.t", 0, database.c_str(), "o", "t"},
      {std::string(32, 'd') + ":o.t", -66, "", "", ""},
      {"a:b:o.t", -66, "", "", ""}, // a database holding its separator
      {"d:a.o.t", -66, "", "", ""}, // an owner holding the owner separator
  };
  TestConnection c(CH_KIND_SOCKET, {rules(0, 1, ":.!more text")});
  Parts parts;
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(parse(c.get(), test.name, parts), test.status);
    EXPECT_STREQ(parts.database, test.database);
    EXPECT_STREQ(parts.owner, test.owner);
    EXPECT_STREQ(parts.table, test.table);
  }
  EXPECT_STREQ(c->qualify_chars, ":.!");
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(TableName, MissingSeparatorsMeanNoSuchLevel)
{
  // Without separators nothing splits the name, and a blank owner
  // separator keeps the whole name within a table name's length unless
  // flag 4 is set.
  TestConnection c(CH_KIND_SOCKET, {rules(0, 1, "")});
  Parts parts;
  EXPECT_EQ(parse(c.get(), "o.t", parts), 0);
  EXPECT_STREQ(parts.table, "o.t");
  EXPECT_STREQ(parts.owner, "");
  EXPECT_EQ(parse(c.get(), std::string(160, 't'), parts), -66);
  c->qualify_flags |= VLS_QUALIFY_LONG_NAMES;
  EXPECT_EQ(parse(c.get(), std::string(160, 't'), parts), -66); // still a table name
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(TableName, RefusedRulesAreAskedForAgainAndALostLinkIsReported)
{
  TestConnection c(CH_KIND_SOCKET, {rules(-51, 0, " .."), rules(0, kOracleFlags, " .."),
                                    fake::request(DbmsQualifyRules, {}, {}, fake::End::Close)});
  Parts parts;
  EXPECT_EQ(parse(c.get(), "o.t", parts), -51);
  EXPECT_STREQ(parts.table, "");
  EXPECT_EQ(parse(c.get(), "o.t", parts), 0);
  EXPECT_STREQ(parts.owner, "o");
  EXPECT_EQ(c.worker->count(DbmsQualifyRules), 2);

  c->qualify_flags = 0;
  EXPECT_EQ(parse(c.get(), "o.t", parts), -10);
  EXPECT_EQ(c->qualify_flags, 0); // nothing of a failed read is kept
  char out[160];
  EXPECT_EQ(VLS_parse_table_name(c.get(), nullptr, out, out, out), -65);
  EXPECT_EQ(VLS_parse_table_name(c.get(), "t", out, nullptr, out), -65);
}

constexpr const char *kWgs84 =
    "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
    "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";

struct CoordRef {
  VL_COORDREF *ref = nullptr;
  CoordRef()
  {
    if (GkCoordRefCreate(&ref) != GK_SUCCESS)
      std::abort();
  }
  ~CoordRef()
  {
    GkCoordRefFree(ref);
  }
};

TEST(CoordSysText, PreparedTextRebuildsTheCoordinateSystem)
{
  CoordRef sent;
  ASSERT_EQ(GkCoordRefSetByDescription(sent.ref, kWgs84), GK_SUCCESS);
  sent.ref->text = strdup("UNKNOWN"); // a received text shorter than the description
  ASSERT_EQ(VLS_prepare_coordsys_for_transmission(sent.ref), 0);
  ASSERT_NE(sent.ref->text, nullptr);
  EXPECT_NE(std::string(sent.ref->text).find("GCS_WGS_1984"), std::string::npos);

  CoordRef received;
  received.ref->text = strdup(sent.ref->text);
  ASSERT_EQ(VLS_rebuild_transmitted_coordsys(received.ref), 0);
  EXPECT_EQ(received.ref->text, nullptr);
  EXPECT_NE(received.ref->coordSys, nullptr);
  EXPECT_EQ(VLS_rebuild_transmitted_coordsys(received.ref), 0); // no text left

  CoordRef none;
  ASSERT_EQ(VLS_prepare_coordsys_for_transmission(none.ref), 0);
  EXPECT_STREQ(none.ref->text, "UNKNOWN");
}

TEST(CoordSysText, FailuresAreClientStatusesAndKeepTheText)
{
  CoordRef ref;
  ref.ref->text = strdup("GEOGCS[nonsense");
  EXPECT_EQ(VLS_rebuild_transmitted_coordsys(ref.ref), -143);
  EXPECT_STREQ(ref.ref->text, "GEOGCS[nonsense");
  VL_COORDREF dead{};
  EXPECT_EQ(VLS_prepare_coordsys_for_transmission(&dead), -141);
  EXPECT_EQ(VLS_prepare_coordsys_for_transmission(nullptr), -65);
  EXPECT_EQ(VLS_rebuild_transmitted_coordsys(nullptr), -65);
  EXPECT_EQ(VLS_map_shape_error_to_client(GK_OUT_OF_MEMORY), -13);
  EXPECT_EQ(VLS_map_shape_error_to_client(GK_SUCCESS), 0);
  EXPECT_EQ(VLS_map_shape_error_to_client(-7), -1);
}

TEST(Envelope, InsideOutAndNotANumberAreInvalid)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    VL_ENVELOPE envelope;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, 0},     {{1, 2, 1, 2}, 0},     {{1, 5, 3, 4}, -58},   {{3, 2, 1, 4}, -58},
      {{nan, 2, 3, 4}, -58}, {{1, 2, 3, nan}, -58}, {{1, nan, 3, 4}, -58},
  };
  for (const Case &test : cases) {
    EXPECT_EQ(VLS_validate_vl_envelope(&test.envelope), test.status)
        << test.envelope.minx << " " << test.envelope.miny << " " << test.envelope.maxx << " "
        << test.envelope.maxy;
    if (!std::isnan(test.envelope.minx + test.envelope.miny + test.envelope.maxx +
                    test.envelope.maxy)) {
      const GkSysEnvelope system{static_cast<int64_t>(test.envelope.minx) - (1LL << 40),
                                 static_cast<int64_t>(test.envelope.miny),
                                 static_cast<int64_t>(test.envelope.maxx) - (1LL << 40),
                                 static_cast<int64_t>(test.envelope.maxy)};
      EXPECT_EQ(VLS_validate_envelope(&system), test.status);
    }
  }
  EXPECT_EQ(VLS_validate_vl_envelope(nullptr), -65);
  EXPECT_EQ(VLS_validate_envelope(nullptr), -65);
}

TEST(ShapeKinds, LayerMaskDecidesWhatIsAllowed)
{
  constexpr uint32_t top = VLS_MASK_NORMALIZED;
  struct Case {
    GK_SHAPE_KIND kind;
    uint32_t mask;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {GK_SHAPE_SIMPLE_LINE, VLS_MASK_LINE, 0},
      {GK_SHAPE_SIMPLE_LINE, VLS_MASK_SIMPLE_LINE, 0},
      {GK_SHAPE_LINE, VLS_MASK_SIMPLE_LINE, -35},
      {GK_SHAPE_SIMPLE_LINE, top | VLS_MASK_SIMPLE_LINE, -35}, // normalized: needs the line bit
      {GK_SHAPE_SIMPLE_LINE, top | VLS_MASK_LINE, 0},
      {GK_SHAPE_MULTIAREA, VLS_MASK_AREA, -35},
      {GK_SHAPE_MULTIAREA, VLS_MASK_AREA | VLS_MASK_MULTIPART, 0},
      {GK_SHAPE_MULTIAREA, top | VLS_MASK_AREA, 0},
      {GK_SHAPE_MULTI_SIMPLE_LINE, VLS_MASK_MULTIPART | VLS_MASK_LINE, 0},
      {GK_SHAPE_MULTI_SIMPLE_LINE, VLS_MASK_LINE, -35},
      {GK_SHAPE_MULTIPOINT, VLS_MASK_MULTIPART | VLS_MASK_POINT, 0},
      {GK_SHAPE_NIL, VLS_MASK_POINT, -35},
      {GK_SHAPE_NIL, VLS_MASK_NIL, 0},
      {GK_SHAPE_POINT, VLS_MASK_POINT | VLS_MASK_AREA, 0},
      {3, 0xFFFFFFFFu, -29},
      {0x110, 0xFFFFFFFFu, -29},
  };
  for (const Case &test : cases) {
    VL_SHAPE shape{};
    shape.geometry.kind = test.kind;
    EXPECT_EQ(VLS_verify_allowable_features(nullptr, &shape, static_cast<int32_t>(test.mask)),
              test.status)
        << test.kind << " in " << std::hex << test.mask;
  }
  EXPECT_EQ(VLS_verify_allowable_features(nullptr, nullptr, VLS_MASK_POINT), -65);
}

TEST(ShapeKinds, ExtrasNeedTheirBitsWhateverTheKind)
{
  int64_t value = 0;
  VL_ANNO anno{};
  VL_CAD cad{};
  const uint32_t point = VLS_MASK_POINT;
  struct Case {
    bool z, m, anno, cad;
    int32_t cad_length;
    uint32_t mask;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {true, false, false, false, 0, point, -35},
      {true, false, false, false, 0, point | VLS_MASK_Z, 0},
      {false, true, false, false, 0, point, -35},
      {false, true, false, false, 0, point | VLS_MASK_MEASURES, 0},
      {false, false, true, false, 0, point, -35},
      {false, false, true, false, 0, point | VLS_MASK_ANNOTATION, 0},
      {false, false, false, true, 4, point, -35},
      {false, false, false, true, 0, point, 0}, // CAD record without content
      {false, false, false, true, 4, point | VLS_MASK_CAD, 0},
      {true, false, false, false, 0, VLS_MASK_Z, -35},
  };
  for (const Case &test : cases) {
    VL_SHAPE shape{};
    shape.geometry.kind = GK_SHAPE_POINT;
    shape.geometry.zValues = test.z ? &value : nullptr;
    shape.geometry.mValues = test.m ? &value : nullptr;
    shape.anno = test.anno ? &anno : nullptr;
    cad.cad_length = test.cad_length;
    shape.cad = test.cad ? &cad : nullptr;
    EXPECT_EQ(VLS_verify_allowable_features(nullptr, &shape, static_cast<int32_t>(test.mask)),
              test.status)
        << test.z << test.m << test.anno << test.cad << " " << std::hex << test.mask;
  }
}

} // namespace

} // namespace client_routines_test
