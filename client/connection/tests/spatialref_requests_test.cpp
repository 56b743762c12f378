// Spatial reference records and spatial reference requests against the
// fake worker.
#include "test_connection.h"
#include "trace_capture.h"

#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_command.h"
#include "vlm_coordref_api.h"
#include "vlm_spatialref_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace spatialref_requests_test
{

namespace
{

using fake::Long;

constexpr int32_t geographic = 4326;

// A record as a worker keeps it: a coordinate reference of `coordsys`
// with its text ready to travel.
struct StoredReference {
  VL_SPATIALREF record{};
  StoredReference(int32_t srid, const char *description, int32_t coordsys = geographic)
  {
    GkCoordRefCreate(&record.coordref);
    VL_coordref_set_by_id_API(record.coordref, coordsys);
    VLS_prepare_coordsys_for_transmission(record.coordref);
    std::memcpy(record.tag, "SrF", 4);
    record.srid = srid;
    std::strcpy(record.description, description);
    std::strcpy(record.auth_name, "EPSG");
  }
  ~StoredReference()
  {
    GkCoordRefFree(record.coordref);
  }
};

int32_t coordsys_id(const VL_COORDREF *coordref)
{
  int32_t id = 0;
  return VL_coordref_get_id(coordref, &id) == 0 ? id : -1;
}

// Reads the record a create or an alter carries: its description and the
// text of a geographic coordinate system.
fake::Hook expect_record(const char *description)
{
  return [=](CHANLSYS *channel) {
    VL_SPATIALREF sent{};
    GkCoordRefCreate(&sent.coordref);
    const bool ok = CH_read_spatialref(channel, &sent) == 0 &&
                    std::strcmp(sent.description, description) == 0 &&
                    sent.coordref->text != nullptr &&
                    std::strncmp(sent.coordref->text, "GEOGCS", 6) == 0;
    GkCoordRefFree(sent.coordref);
    return ok ? 0 : -1;
  };
}

fake::Hook send_record(int32_t srid, const char *description)
{
  return [=](CHANLSYS *channel) {
    const StoredReference stored(srid, description);
    return CH_write_spatialref(channel, &stored.record);
  };
}

class SpatialRefRequests : public ::testing::TestWithParam<CH_KIND>
{
};

TEST(SpatialRefRecords, FieldsKeepTheirLimitsAndCopiesTheirOwnReference)
{
  TestConnection c(CH_KIND_SOCKET, {});
  VL_SPATIALREF *record = nullptr;
  EXPECT_EQ(VL_spatialrefinfo_create(nullptr), -65);
  ASSERT_EQ(VL_spatialrefinfo_create(&record), 0);
  EXPECT_STREQ(record->tag, "SrF");
  ASSERT_NE(record->coordref, nullptr);

  struct Limit {
    VL_ERROR_CODE (*set)(VL_SPATIALREF *, const char *);
    VL_ERROR_CODE (*get)(const VL_SPATIALREF *, char *);
    size_t longest;
  };
  for (const Limit &l :
       {Limit{VL_spatialrefinfo_set_description, VL_spatialrefinfo_get_description, 63},
        Limit{VL_spatialrefinfo_set_auth_name, VL_spatialrefinfo_get_auth_name, 255}}) {
    const std::string longest(l.longest, 'a');
    ASSERT_EQ(l.set(record, longest.c_str()), 0);
    EXPECT_EQ(l.set(record, (longest + "b").c_str()), -66);
    char text[257] = "";
    ASSERT_EQ(l.get(record, text), 0);
    EXPECT_EQ(text, longest);
    EXPECT_EQ(l.set(record, nullptr), -65);
  }
  ASSERT_EQ(VL_spatialrefinfo_set_auth_srid(record, -7), 0);
  int32_t value = 0;
  ASSERT_EQ(VL_spatialrefinfo_get_auth_srid(record, &value), 0);
  EXPECT_EQ(value, -7);
  EXPECT_EQ(VL_spatialrefinfo_get_srid(record, nullptr), -65);

  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(VL_coordref_create(&coordref), 0);
  ASSERT_EQ(VL_coordref_set_by_id(coordref, geographic), 0);
  ASSERT_EQ(VL_spatialrefinfo_set_coordref(record, coordref), 0);
  EXPECT_NE(record->coordref, coordref);
  EXPECT_EQ(coordsys_id(record->coordref), geographic);

  VL_SPATIALREF *copy = nullptr;
  ASSERT_EQ(VL_spatialrefinfo_create(&copy), 0);
  VL_COORDREF *own = copy->coordref;
  ASSERT_EQ(VL_spatialrefinfo_duplicate(record, copy), 0);
  EXPECT_EQ(copy->coordref, own);
  EXPECT_EQ(coordsys_id(copy->coordref), geographic);
  EXPECT_EQ(copy->auth_srid, -7);
  VL_COORDREF *out = nullptr;
  ASSERT_EQ(VL_coordref_create(&out), 0);
  ASSERT_EQ(VL_spatialrefinfo_get_coordref(copy, out), 0);
  EXPECT_EQ(coordsys_id(out), geographic);

  // A record whose tag says it was freed is neither read nor freed.
  std::memcpy(copy->tag, "fRs", 4);
  EXPECT_EQ(VL_spatialrefinfo_duplicate(record, copy), -257);
  EXPECT_EQ(VL_spatialrefinfo_set_auth_srid(copy, 1), -257);
  VL_spatialrefinfo_free(copy);
  std::memcpy(copy->tag, "SrF", 4);
  VL_spatialrefinfo_free(copy);
  VL_spatialrefinfo_free(record);
  VL_coordref_free(coordref);
  VL_coordref_free(out);
}

TEST_P(SpatialRefRequests, AnEqualEntryAnswers254WithTheStoredRecord)
{
  fake::Step create = fake::request(SpatialRefCreate, {}, {Long(-254)});
  create.read_more = expect_record("mine");
  create.answer_more = send_record(7, "stored");
  fake::Step alter = fake::request(SpatialRefAlter, {}, {Long(0)});
  alter.read_more = expect_record("changed");
  fake::Step get = fake::request(SpatialRefGetInfo, {Long(7)}, {Long(0)});
  get.answer_more = send_record(7, "changed");
  TestConnection c(GetParam(),
                   {create, alter, get, fake::request(SpatialRefGetInfo, {Long(8)}, {Long(-255)}),
                    fake::request(SpatialRefDelete, {Long(7)}, {Long(-256)})});
  VL_SPATIALREF *record = nullptr;
  ASSERT_EQ(VL_spatialrefinfo_create(&record), 0);
  ASSERT_EQ(VL_coordref_set_by_id(record->coordref, geographic), 0);
  ASSERT_EQ(VL_spatialrefinfo_set_description(record, "mine"), 0);
  EXPECT_EQ(VL_spatialref_create(c.get(), record), -254);
  EXPECT_EQ(record->srid, 7);
  EXPECT_STREQ(record->description, "stored");
  EXPECT_STREQ(record->tag, "SrF");
  EXPECT_EQ(coordsys_id(record->coordref), geographic);
  EXPECT_EQ(record->coordref->text, nullptr);
  ASSERT_EQ(VL_spatialrefinfo_set_description(record, "changed"), 0);
  EXPECT_EQ(VL_spatialref_alter(c.get(), record), 0);
  EXPECT_EQ(record->coordref->text, nullptr);
  ASSERT_EQ(VL_spatialref_get_info(c.get(), 7, record), 0);
  EXPECT_STREQ(record->description, "changed");
  EXPECT_EQ(coordsys_id(record->coordref), geographic);
  EXPECT_EQ(VL_spatialref_get_info(c.get(), 8, record), -255);
  EXPECT_EQ(VL_spatialref_delete(c.get(), 7), -256);
  VL_SPATIALREF stale{};
  EXPECT_EQ(VL_spatialref_create(c.get(), &stale), -257);
  EXPECT_EQ(VL_spatialref_get_info(c.get(), 7, &stale), -257);
  VL_spatialrefinfo_free(record);
  EXPECT_TRUE(c.worker->failures().empty());
  EXPECT_EQ(c.worker->requests().size(), 5u);
}

TEST_P(SpatialRefRequests, ListsRebuildEveryReferenceAndAnEmptyOneIsNull)
{
  fake::Step three = fake::request(SpatialRefGetInfoList, {}, {Long(0), Long(3)});
  three.answer_more = [](CHANLSYS *channel) {
    const StoredReference a(1, "a"), b(2, "b"), c(3, "c");
    const VL_SPATIALREF list[] = {a.record, b.record, c.record};
    return CH_write_spatialref_list(channel, list, 3);
  };
  TestConnection c(GetParam(),
                   {three, fake::request(SpatialRefGetInfoList, {}, {Long(0), Long(0)})});
  VL_SPATIALREF **list = nullptr;
  int32_t count = 0;
  EXPECT_EQ(VL_spatialref_get_info_list(c.get(), &list, nullptr), -65);
  ASSERT_EQ(VL_spatialref_get_info_list(c.get(), &list, &count), 0);
  ASSERT_EQ(count, 3);
  for (int32_t i = 0; i < count; ++i) {
    EXPECT_EQ(list[i]->srid, i + 1);
    EXPECT_STREQ(list[i]->tag, "SrF");
    EXPECT_EQ(coordsys_id(list[i]->coordref), geographic);
    EXPECT_EQ(list[i]->coordref->text, nullptr);
  }
  VL_spatialref_free_info_list(count, list);
  count = 4;
  ASSERT_EQ(VL_spatialref_get_info_list(c.get(), &list, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(c.worker->failures().empty());
}

using SpatialRefTrace = TraceCapture;

TEST_F(SpatialRefTrace, CreatePrintsTheStoredEntryAndListsTheirElements)
{
  fake::Step create = fake::request(SpatialRefCreate, {}, {Long(-254)});
  create.read_more = expect_record("mine");
  create.answer_more = send_record(7, "stored");
  fake::Step three = fake::request(SpatialRefGetInfoList, {}, {Long(0), Long(3)});
  three.answer_more = [](CHANLSYS *channel) {
    const StoredReference a(1, "a"), b(2, "b"), c(3, "c");
    const VL_SPATIALREF list[] = {a.record, b.record, c.record};
    return CH_write_spatialref_list(channel, list, 3);
  };
  TestConnection c(CH_KIND_SOCKET, {create, three});
  VL_SPATIALREF *record = nullptr;
  ASSERT_EQ(VL_spatialrefinfo_create(&record), 0);
  ASSERT_EQ(VL_coordref_set_by_id(record->coordref, geographic), 0);
  ASSERT_EQ(VL_spatialrefinfo_set_description(record, "mine"), 0);
  EXPECT_EQ(VL_spatialref_create(c.get(), record), -254);
  VL_SPATIALREF **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_spatialref_get_info_list(c.get(), &list, &count), 0);
  VL_spatialref_free_info_list(count, list);
  VL_spatialrefinfo_free(record);
  const std::string text = trace_off();
  const size_t create_at = text.find("~~Function: VL_spatialref_create");
  ASSERT_NE(create_at, std::string::npos) << text;
  const size_t mine = text.find("mine", create_at);
  const size_t stored = text.find("stored", create_at);
  EXPECT_LT(mine, stored) << text;
  EXPECT_NE(text.find("srid:                 7", create_at), std::string::npos) << text;
  EXPECT_NE(text.find("spatialrefinfo[2]"), std::string::npos) << text;
  EXPECT_EQ(text.find("spatialrefinfo[3]"), std::string::npos) << text;
  // The frees log no result.
  const size_t free_at = text.find("~~Function: VL_spatialrefinfo_free");
  ASSERT_NE(free_at, std::string::npos);
  EXPECT_EQ(text.find("Return:", free_at), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpatialRefRequests, ::testing::Values(CH_KIND_SOCKET, CH_KIND_XDR),
                         [](const auto &info) {
                           return info.param == CH_KIND_XDR ? std::string("Xdr")
                                                            : std::string("Native");
                         });

} // namespace

} // namespace spatialref_requests_test
