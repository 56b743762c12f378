// Locators defined and refreshed through the geocoding plug-in's locator
// manager, in a worker behind the listener.
#include "korageo_plugin_hub.h"

#include "client_statements.h"
#include "korageo_interfaces.h"
#include "le_com.h"
#include "vlm_connection_api.h"
#include "vlm_fetch_api.h"
#include "vlm_table_api.h"

#include <gtest/gtest.h>

namespace locators_through_plugin_test
{

using namespace korageo_plugin_hub;
using stream_test::client_statement;
using stream_test::client_table;

std::string guid_text(const GUID &guid)
{
  char text[64];
  CO_convert_guid_to_string(text, &guid);
  return text;
}

class LocatorsThroughPlugin : public ::testing::Test
{
protected:
  void SetUp() override
  {
    hub_test::Hub &hub = *plugin_hub().hub;
    ASSERT_GT(hub.pid, 0) << hub.start_errors();
    VL_ERROR error{};
    ASSERT_EQ(VL_connection_create("localhost", hub.service.c_str(), "", DB_TEST_USER,
                                   worker_test::login_password().c_str(), &error, &connection_),
              0)
        << error.err_msg1;
    ASSERT_EQ(VL_stream_create(connection_, &stream_), 0);
  }
  void TearDown() override
  {
    if (stream_ != nullptr)
      VL_stream_free(stream_);
    if (connection_ != nullptr)
      VL_connection_free(connection_);
  }
  std::string stream_error()
  {
    VL_ERROR error{};
    VL_stream_get_ext_error(stream_, &error);
    return std::to_string(error.vlm_error) + " " + error.err_msg1 + " | " + error.err_msg2;
  }
  // The locator manager's definition (0) or refresh (2) of a locator.
  VL_ERROR_CODE manage(const Pairs &locator, int32_t operation, const std::string &info = "")
  {
    VL_stream_close(stream_, 1);
    VL_ERROR_CODE status =
        invoke(stream_, 5, {text(property_string(locator)), number(operation), text(info)});
    if (status == 0)
      status = VL_stream_execute(stream_);
    return status;
  }
  static Pairs locator(const GUID &generator)
  {
    return {{"Locator.Library", "korageo"},
            {"Locator.CLSID", guid_text(CLSID_KORAGeocoder)},
            {"Locator.FactoryLibrary", "korageo"},
            {"Locator.FactoryCLSID", guid_text(CLSID_KORALocatorFactory)},
            {"Query.Library", "korageo"},
            {"Query.CLSID", guid_text(generator)}};
  }
  static Pairs street_locator(const std::string &file)
  {
    Pairs pairs = locator(CLSID_QranACG);
    pairs.insert(pairs.end(), {{"Ref.File", file},
                               {"DefaultPath", plugin_hub().geocode_file("")},
                               {"FileMAT", "streets.mat"},
                               {"FileSTN", "streets.stn"},
                               {"Fields", "Address"},
                               {"Fields", "Zip"},
                               {"FieldsRequired", "TRUE"},
                               {"FieldsRequired", "FALSE"},
                               {"FieldSizes", "60"},
                               {"FieldSizes", "10"},
                               {"MKeyField", "XX"},
                               {"MKeyField", "ZP"},
                               {"WriteReferenceIDField", "TRUE"}});
    return pairs;
  }

  VL_CONNECTION *connection_ = nullptr;
  VL_STREAM *stream_ = nullptr;
};

// Locating through the plug-in reads the rule files from the database's
// rule table; the geocoder over the street database is tested in process
// in Src/tests.
TEST_F(LocatorsThroughPlugin, AStreetDatabaseLocatorIsDefinedByOpeningItsDatabase)
{
  ASSERT_EQ(manage(street_locator("sample.qran"), 0), 0) << stream_error();
  ASSERT_EQ(manage(street_locator("sample.qran"), 2), 0) << stream_error();
  // A street database the library cannot open is refused, and named as
  // the locator gives it.
  std::ofstream(plugin_hub().geocode_file("broken.qran")) << "not a street database";
  EXPECT_NE(manage(street_locator("broken.qran"), 0), 0);
  EXPECT_NE(stream_error().find("\"broken.qran\""), std::string::npos) << stream_error();
  EXPECT_EQ(stream_error().find(plugin_hub().geocode_file("")), std::string::npos)
      << stream_error();
}

TEST_F(LocatorsThroughPlugin, ATableLocatorDefinitionBuildsItsIndexTables)
{
  client_statement(connection_, "DROP TABLE kg_pl_codes");
  client_statement(connection_, "DROP TABLE kg_pl_streets");
  ASSERT_EQ(client_statement(connection_,
                             "CREATE TABLE kg_pl_streets (OBJECTID INTEGER, STNAME VARCHAR2(40))"),
            0);
  for (const char *row : {"(1, 'Robert')", "(2, 'Tymczak')"})
    ASSERT_EQ(client_statement(connection_, std::string("INSERT INTO kg_pl_streets VALUES ") + row),
              0);
  Pairs pairs = locator(CLSID_TableACG);
  pairs.insert(pairs.end(), {{"DBEnv.CLSID", guid_text(CLSID_VlmDBEnv)},
                             {"DBEnv.Library", "korageo"},
                             {"FileMAT", "us_addr.mat"},
                             {"RD.Func", "SX,Builtin,SX"},
                             {"RD.Table", "S,\"Streets\""},
                             {"RD.VAL.S", "KG_PL_STREETS"},
                             {"RD.S.Column", "OBJECTID,text,,TRUE"},
                             {"RD.VAL.S.OBJECTID", "OBJECTID"},
                             {"RD.S.Column", "STNAME,text,,TRUE"},
                             {"RD.VAL.S.STNAME", "STNAME"},
                             {"RD.IdxTable", "I,\"Name codes\""},
                             {"RD.VAL.I", "KG_PL_CODES"},
                             {"RD.I.IdxColumn", "CODE,text,y,@SX($S.STNAME)"},
                             {"RD.VAL.I.CODE", "SX_CODE"},
                             {"RD.I.IdxColumn", "ID,text,,$S.OBJECTID"},
                             {"RD.VAL.I.ID", "SEG_ID"}});
  ASSERT_EQ(manage(pairs, 0), 0) << stream_error();
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT string_agg(seg_id || ':' || sx_code, ';' ORDER BY seg_id) FROM " +
                client_table("kg_pl_codes")),
            "1:R163;2:T522");
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT count(*) FROM pg_indexes WHERE indexname = 'kg_pl_codes_000'"),
            "1");
  // A refresh of that table rebuilds it from the rows of now.
  ASSERT_EQ(client_statement(connection_, "INSERT INTO kg_pl_streets VALUES (3, 'Lee')"), 0);
  ASSERT_EQ(manage(pairs, 2, "KG_PL_CODES"), 0) << stream_error();
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT string_agg(seg_id || ':' || sx_code, ';' ORDER BY seg_id) FROM " +
                client_table("kg_pl_codes")),
            "1:R163;2:T522;3:L000");
}

TEST_F(LocatorsThroughPlugin, ExpressionsAreEvaluatedByTheLocatorLibrary)
{
  ASSERT_EQ(invoke(stream_, 7,
                   {text(property_string({{"RD.Func", "SX,Builtin,SX"}})), text("@SX(\"Robert\")"),
                    text("Main Street")}),
            0)
      << stream_error();
  ASSERT_EQ(VL_stream_execute(stream_), 0) << stream_error();
  ASSERT_EQ(VL_stream_fetch(stream_), 0) << stream_error();
  char code[8] = "", literal[16] = "";
  EXPECT_EQ(VL_stream_get_string(stream_, 1, code), 0);
  EXPECT_STREQ(code, "R163");
  EXPECT_EQ(VL_stream_get_string(stream_, 2, literal), 0);
  EXPECT_STREQ(literal, "Main Street");
  VL_stream_close(stream_, 1);
  // A call of a name that is no function fails the request.
  EXPECT_NE(invoke(stream_, 7, {text(property_string({})), text("@SX(Robert)")}), 0);
}

} // namespace locators_through_plugin_test
