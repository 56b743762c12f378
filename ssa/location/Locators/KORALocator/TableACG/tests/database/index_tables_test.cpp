#include "korageo_database.h"

#include "korageo_config.h"
#include "korageo_index_tables.h"
#include "le_locate.h"
#include "le_status.h"
#include "vlm_build_paths.h"
#include "vlm_error.h"

#include <cstddef>
#include <map>

namespace index_tables_test
{

using korageo_database::column;

// A cancel tracker whose step progressor records what the build tells it
// and which cancels at its `cancel_at`-th question (0: never).
struct Tracker {
  const IUnknownVtbl *unknown;
  const ITrackCancelVtbl *track;
  const IStepProgressorVtbl *step;
  int32_t cancel_at = 0;
  int32_t questions = 0, low = -1, high = -1, step_value = 0, position = -1, shown = 0;

  static Tracker *of(IUnknown *self)
  {
    return reinterpret_cast<Tracker *>(self);
  }
  static Tracker *of(ITrackCancel *self)
  {
    return reinterpret_cast<Tracker *>(reinterpret_cast<char *>(self) - offsetof(Tracker, track));
  }
  static Tracker *of(IStepProgressor *self)
  {
    return reinterpret_cast<Tracker *>(reinterpret_cast<char *>(self) - offsetof(Tracker, step));
  }
  static int32_t unknown_query(IUnknown *self, const GUID *iid, void **out)
  {
    *out = nullptr;
    if (CO_guid_equal(iid, &IID_ITrackCancel) != 0)
      *out = &of(self)->track;
    else if (CO_guid_equal(iid, &IID_IStepProgressor) != 0)
      *out = &of(self)->step;
    return *out != nullptr ? 0 : -1;
  }
  static int32_t track_query(ITrackCancel *self, const GUID *iid, void **out)
  {
    *out = CO_guid_equal(iid, &IID_ITrackCancel) != 0 ? self : nullptr;
    return *out != nullptr ? 0 : -1;
  }
  static int32_t step_query(IStepProgressor *self, const GUID *iid, void **out)
  {
    *out = CO_guid_equal(iid, &IID_IStepProgressor) != 0 ? self : nullptr;
    return *out != nullptr ? 0 : -1;
  }
  template <typename T> static int32_t no_count(T *)
  {
    return 0;
  }
  static int32_t get_progressor(ITrackCancel *self, IUnknown **out)
  {
    *out = reinterpret_cast<IUnknown *>(&of(self)->unknown);
    return 0;
  }
  static int32_t continue_(ITrackCancel *self, int32_t *keep_going)
  {
    Tracker *tracker = of(self);
    if (++tracker->questions == tracker->cancel_at)
      *keep_going = 0;
    return 0;
  }
  static int32_t show(IStepProgressor *self)
  {
    return ++of(self)->shown, 0;
  }
  static int32_t set_low(IStepProgressor *self, int32_t low)
  {
    return of(self)->low = low, 0;
  }
  static int32_t set_high(IStepProgressor *self, int32_t high)
  {
    return of(self)->high = high, 0;
  }
  static int32_t set_step(IStepProgressor *self, int32_t step)
  {
    return of(self)->step_value = step, 0;
  }
  static int32_t set_position(IStepProgressor *self, int32_t rows)
  {
    return of(self)->position = rows, 0;
  }
};

// The range setters sit in the slots the engine's interface leaves unnamed.
IStepProgressorVtbl step_table()
{
  IStepProgressorVtbl table{};
  table.query_interface = Tracker::step_query;
  table.add_ref = Tracker::no_count<IStepProgressor>;
  table.release = Tracker::no_count<IStepProgressor>;
  table.show = Tracker::show;
  table.slots_6_to_8[2] = reinterpret_cast<LE_UNCALLED_SLOT>(Tracker::set_low);
  table.slot_10 = reinterpret_cast<LE_UNCALLED_SLOT>(Tracker::set_high);
  table.set_step_value = Tracker::set_step;
  table.set_position = Tracker::set_position;
  return table;
}
const IUnknownVtbl UNKNOWN_TABLE = {Tracker::unknown_query, Tracker::no_count<IUnknown>,
                                    Tracker::no_count<IUnknown>};
const ITrackCancelVtbl TRACK_TABLE = {Tracker::track_query,
                                      Tracker::no_count<ITrackCancel>,
                                      Tracker::no_count<ITrackCancel>,
                                      {},
                                      Tracker::get_progressor,
                                      {},
                                      Tracker::continue_};
const IStepProgressorVtbl STEP_TABLE = step_table();

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A street table made through the worker, and a table-based locator
// whose index tables KG_IX_CODES (Soundex of the name) and KG_IX_UPPER
// (the name's first letters) are derived from it.
class IndexTables : public korageo_database::LocatorDatabase
{
protected:
  void SetUp() override
  {
    LocatorDatabase::SetUp();
    env_ = environment();
    ASSERT_NE(env_, nullptr);
    drop_all();
    VL_COLUMN_DEF columns[] = {column("OBJECTID", VL_INT32_TYPE),
                               column("STNAME", VL_STRING_TYPE, 40),
                               column("CITY", VL_STRING_TYPE, 20)};
    ASSERT_EQ(env_->vtbl->table_create(env_, "KG_IX_STREETS", 3, columns), 0);
    ASSERT_EQ(CO_create_instance_from_lib(KORAGEO_LIBRARY_NAME, &CLSID_KORALocatorFactory,
                                          &IID_ILocatorFactory,
                                          reinterpret_cast<void **>(&factory_)),
              0);
  }
  void TearDown() override
  {
    LE_set_instance_attr(instance_, &LE_ENV_CANCEL_TRACKER, nullptr);
    if (factory_ != nullptr)
      factory_->vtbl->release(factory_);
    if (env_ != nullptr)
      drop_all();
    LocatorDatabase::TearDown();
  }
  void drop_all()
  {
    for (const char *table : {"KG_IX_STREETS", "KG_IX_CODES", "KG_IX_UPPER"})
      env_->vtbl->table_delete(env_, table);
  }
  void insert_streets(const std::vector<std::pair<int32_t, std::string>> &rows)
  {
    IQueryEngine *loader = nullptr;
    ASSERT_EQ(env_->vtbl->return_query_engine(env_, 0, nullptr, &loader), 0);
    char table[] = "KG_IX_STREETS";
    char id[] = "OBJECTID", name[] = "STNAME", city[] = "CITY";
    char *tables[] = {table};
    char *names[] = {id, name, city};
    ASSERT_EQ(loader->vtbl->init(loader, instance_, 1, tables, 3, names, 0, nullptr), 0);
    ASSERT_EQ(loader->vtbl->insert(loader), 0);
    for (const auto &[number, text] : rows) {
      ASSERT_EQ(loader->vtbl->set_value(loader, 0, &number), 0);
      ASSERT_EQ(loader->vtbl->set_value(loader, 1, text.c_str()), 0);
      ASSERT_EQ(loader->vtbl->set_value(loader, 2, "Springfield"), 0);
      ASSERT_EQ(loader->vtbl->execute(loader), 0);
    }
    ASSERT_EQ(loader->vtbl->close(loader), 0);
    loader->vtbl->release(loader);
  }
  Pairs locator(const std::string &codes_expression = "@SX($S.STNAME)")
  {
    char clsid[64];
    CO_convert_guid_to_string(clsid, &CLSID_VlmDBEnv);
    char table_acg[64];
    CO_convert_guid_to_string(table_acg, &CLSID_TableACG);
    return {
        {"Query.CLSID", table_acg},
        {"DBEnv.CLSID", clsid},
        {"DBEnv.Library", KORAGEO_LIBRARY_NAME},
        {"GeocodePath",
         std::string(vlm_build::source_dir) + "/ssa/location/Locators/KORALocator/geocode"},
        {"FileMAT", "us_addr.mat"},
        {"RD.Func", "SX,Builtin,SX"},
        {"RD.Func", "LEFT,Builtin,Substr"},
        {"RD.Table", "S,\"Street segments\""},
        {"RD.VAL.S", "KG_IX_STREETS"},
        {"RD.S.Column", "OBJECTID,text,y,TRUE"},
        {"RD.VAL.S.OBJECTID", "OBJECTID"},
        {"RD.S.Column", "STNAME,text,,TRUE"},
        {"RD.VAL.S.STNAME", "STNAME"},
        {"RD.S.Column", "CITY,text,,TRUE"},
        {"RD.VAL.S.CITY", "CITY"},
        {"RD.IdxTable", "I,\"Name codes\""},
        {"RD.VAL.I", "KG_IX_CODES"},
        {"RD.I.IdxColumn", "ID,text,,$S.OBJECTID"},
        {"RD.VAL.I.ID", "SEG_ID"},
        {"RD.I.IdxColumn", "CODE,text,y," + codes_expression},
        {"RD.VAL.I.CODE", "SX_CODE"},
        {"RD.IdxTable", "U,\"Name starts\""},
        {"RD.VAL.U", "KG_IX_UPPER"},
        {"RD.U.IdxColumn", "ID,text,y,$S.OBJECTID"},
        {"RD.VAL.U.ID", "SEG_ID"},
        {"RD.U.IdxColumn", "HEAD,text,,@LEFT($S.STNAME,0,3)"},
        {"RD.VAL.U.HEAD", "HEAD"},
    };
  }
  int32_t define(const Pairs &pairs, const char *table = "")
  {
    int32_t count = 0;
    LE_PROPERTY **list = properties(pairs, count);
    return factory_->vtbl->define_locator(factory_, instance_, count, list, table);
  }
  int32_t refresh(const Pairs &pairs, const char *table = "")
  {
    int32_t count = 0;
    LE_PROPERTY **list = properties(pairs, count);
    return factory_->vtbl->refresh_locator(factory_, instance_, count, list, table);
  }
  // The rows of an index table: first column's text to the second's.
  std::map<std::string, std::string> rows_of(const char *table, const char *key, const char *value)
  {
    std::map<std::string, std::string> rows;
    IQueryEngine *reader = nullptr;
    EXPECT_EQ(env_->vtbl->return_query_engine(env_, 0, nullptr, &reader), 0);
    std::string table_text = table, key_text = key, value_text = value;
    char *tables[] = {table_text.data()};
    char *names[] = {key_text.data(), value_text.data()};
    if (reader->vtbl->init(reader, instance_, 1, tables, 2, names, 0, nullptr) == 0 &&
        reader->vtbl->select(reader, "") == 0 && reader->vtbl->execute(reader) == 0) {
      while (reader->vtbl->fetch(reader) == 0) {
        char first[64] = "", second[64] = "";
        reader->vtbl->get_string_value(reader, 0, first, sizeof first);
        reader->vtbl->get_string_value(reader, 1, second, sizeof second);
        rows[first] = second;
      }
    } else {
      rows["<missing>"] = "";
    }
    reader->vtbl->close(reader);
    reader->vtbl->release(reader);
    return rows;
  }
  bool table_exists(const char *table)
  {
    int16_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    if (env_->vtbl->table_describe(env_, table, &count, &columns) != 0)
      return false;
    env_->vtbl->table_free_descriptions(env_, columns);
    return true;
  }
  // Dropping an index tells whether it was there.
  int32_t drop_index(const char *table, const char *index)
  {
    return env_->vtbl->table_delete_index(env_, table, index);
  }

  IDBEnv *env_ = nullptr;
  ILocatorFactory *factory_ = nullptr;
};

TEST(IndexNames, TableAndPositionWithAChecksumForLongNames)
{
  VL_COLUMN_DEF columns[6]{};
  const char *names[] = {"OBJECTID", "FL", "TL", "STNAME", "CITY", "ZIP"};
  for (int i = 0; i < 6; ++i)
    std::strcpy(columns[i].column_name, names[i]);
  struct Case {
    const char *table, *column, *name;
    int32_t status;
  };
  for (const Case &c : {Case{"STREETS", "STNAME", "STREETS_003", 0},
                        Case{"STREETS_ALTNAMES", "zip", "STREETS_ALadffc89e", 0},
                        Case{"STREETS_ALTNAM", "OBJECTID", "STREETS_ALTNAM_000", 0},
                        Case{"STREETS", "NOSUCH", "", -1}}) {
    SCOPED_TRACE(c.table);
    char name[320] = "";
    EXPECT_EQ(_TableACGCfg_generate_index_name(c.table, c.column, 6, columns, name), c.status);
    EXPECT_STREQ(name, c.name);
  }
}

TEST_F(IndexTables, DefineBuildsEveryIndexTableWithItsIndexes)
{
  insert_streets({{1, "Robert"}, {2, "Leeds"}, {3, "Tymczak"}});
  ASSERT_EQ(define(locator()), 0) << last_error().first << " " << last_error().second;
  EXPECT_EQ(rows_of("KG_IX_CODES", "SEG_ID", "SX_CODE"),
            (std::map<std::string, std::string>{{"1", "R163"}, {"2", "L320"}, {"3", "T522"}}));
  EXPECT_EQ(rows_of("KG_IX_UPPER", "SEG_ID", "HEAD"),
            (std::map<std::string, std::string>{{"1", "Rob"}, {"2", "Lee"}, {"3", "Tym"}}));
  // The flagged columns: OBJECTID of the source, SX_CODE and the second
  // table's SEG_ID; SEG_ID of the codes table is not flagged. Index
  // columns come in the sorted order of their property values, so CODE
  // is the first column of its table and HEAD of the other.
  EXPECT_EQ(drop_index("KG_IX_STREETS", "KG_IX_STREETS_000"), 0);
  EXPECT_EQ(drop_index("KG_IX_CODES", "KG_IX_CODES_000"), 0);
  EXPECT_EQ(drop_index("KG_IX_UPPER", "KG_IX_UPPER_001"), 0);
  EXPECT_EQ(drop_index("KG_IX_CODES", "KG_IX_CODES_001"), VL_INDEX_NOEXIST);
}

TEST_F(IndexTables, DefineSkipsExistingTablesButMakesMissingIndexes)
{
  insert_streets({{1, "Robert"}});
  ASSERT_EQ(define(locator()), 0);
  insert_streets({{2, "Leeds"}});
  ASSERT_EQ(drop_index("KG_IX_CODES", "KG_IX_CODES_000"), 0);
  ASSERT_EQ(define(locator()), 0);
  EXPECT_EQ(rows_of("KG_IX_CODES", "SEG_ID", "SX_CODE"),
            (std::map<std::string, std::string>{{"1", "R163"}}));
  EXPECT_EQ(drop_index("KG_IX_CODES", "KG_IX_CODES_000"), 0);

  // A refresh drops and rebuilds them.
  ASSERT_EQ(refresh(locator()), 0);
  EXPECT_EQ(rows_of("KG_IX_CODES", "SEG_ID", "SX_CODE"),
            (std::map<std::string, std::string>{{"1", "R163"}, {"2", "L320"}}));
  EXPECT_EQ(drop_index("KG_IX_CODES", "KG_IX_CODES_000"), 0);
}

TEST_F(IndexTables, ATableNameRebuildsOnlyThatTable)
{
  insert_streets({{1, "Robert"}});
  ASSERT_EQ(define(locator()), 0);
  insert_streets({{2, "Leeds"}});
  ASSERT_EQ(refresh(locator(), "KG_IX_UPPER"), 0);
  EXPECT_EQ(rows_of("KG_IX_UPPER", "SEG_ID", "HEAD"),
            (std::map<std::string, std::string>{{"1", "Rob"}, {"2", "Lee"}}));
  EXPECT_EQ(rows_of("KG_IX_CODES", "SEG_ID", "SX_CODE"),
            (std::map<std::string, std::string>{{"1", "R163"}}));

  // Defining one table of none built makes only that one.
  ASSERT_EQ(env_->vtbl->table_delete(env_, "KG_IX_CODES"), 0);
  ASSERT_EQ(env_->vtbl->table_delete(env_, "KG_IX_UPPER"), 0);
  ASSERT_EQ(define(locator(), "KG_IX_CODES"), 0);
  EXPECT_TRUE(table_exists("KG_IX_CODES"));
  EXPECT_FALSE(table_exists("KG_IX_UPPER"));
}

TEST_F(IndexTables, ExpressionsThatCannotMakeAColumnAreRefused)
{
  insert_streets({{1, "Robert"}});
  struct Case {
    std::string expression;
    int32_t status;
  };
  Pairs second_table = locator("@SX($T.NAME)");
  second_table.insert(second_table.end(), {{"RD.Table", "T,\"Other\""},
                                           {"RD.VAL.T", "KG_IX_STREETS"},
                                           {"RD.T.Column", "NAME,text,,TRUE"},
                                           {"RD.VAL.T.NAME", "CITY"}});
  // Columns of two tables in one index table.
  EXPECT_EQ(define(second_table), LE_VLMACG_INVALID_EXPR);
  // A column that is not one entry.
  EXPECT_EQ(define(locator("@SX($S.STNAME) x")), -1);
  EXPECT_FALSE(table_exists("KG_IX_CODES"));
}

TEST_F(IndexTables, ProgressEveryStepAndCancellationLeavesNothingBuilt)
{
  std::vector<std::pair<int32_t, std::string>> rows;
  for (int32_t i = 1; i <= 1000; ++i)
    rows.emplace_back(i, "Name" + std::to_string(i));
  insert_streets(rows);
  Tracker tracker{&UNKNOWN_TABLE, &TRACK_TABLE, &STEP_TABLE};
  ASSERT_EQ(LE_set_instance_attr(instance_, &LE_ENV_CANCEL_TRACKER, &tracker), 0);
  ASSERT_EQ(define(locator(), "KG_IX_CODES"), 0);
  EXPECT_EQ(tracker.questions, 3); // after rows 256, 512 and 768
  EXPECT_EQ(tracker.low, 0);
  EXPECT_EQ(tracker.high, 1000);
  EXPECT_EQ(tracker.step_value, 256);
  EXPECT_EQ(tracker.position, 1000);
  EXPECT_EQ(tracker.shown, 1);

  Tracker cancelling{&UNKNOWN_TABLE, &TRACK_TABLE, &STEP_TABLE};
  cancelling.cancel_at = 2;
  ASSERT_EQ(LE_set_instance_attr(instance_, &LE_ENV_CANCEL_TRACKER, &cancelling), 0);
  EXPECT_EQ(define(locator(), "KG_IX_UPPER"), LE_OPERATION_CANCELLED);
  EXPECT_EQ(cancelling.position, 512);
  // The table of the cancelled build is gone, so the next definition
  // builds it rather than taking it for built.
  EXPECT_FALSE(table_exists("KG_IX_UPPER"));
  ASSERT_EQ(LE_set_instance_attr(instance_, &LE_ENV_CANCEL_TRACKER, nullptr), 0);
  ASSERT_EQ(define(locator(), "KG_IX_UPPER"), 0);
  EXPECT_EQ(rows_of("KG_IX_UPPER", "SEG_ID", "HEAD").size(), 1000u);
}

TEST_F(IndexTables, DeleteOfEitherFactoryChangesNothing)
{
  insert_streets({{1, "Robert"}});
  ASSERT_EQ(define(locator()), 0);
  ILocatorFactory *null_factory = nullptr;
  ASSERT_EQ(CO_create_instance_from_lib(KORAGEO_LIBRARY_NAME, &CLSID_NullLocatorFactory,
                                        &IID_ILocatorFactory,
                                        reinterpret_cast<void **>(&null_factory)),
            0);
  int32_t count = 0;
  LE_PROPERTY **list = properties(locator(), count);
  EXPECT_EQ(factory_->vtbl->delete_locator(factory_, instance_, count, list, ""), 0);
  EXPECT_EQ(null_factory->vtbl->delete_locator(null_factory, instance_, count, list, ""), 0);
  EXPECT_EQ(null_factory->vtbl->define_locator(null_factory, instance_, count, list, ""), 0);
  EXPECT_EQ(null_factory->vtbl->refresh_locator(null_factory, instance_, count, list, ""), 0);
  null_factory->vtbl->release(null_factory);
  EXPECT_TRUE(table_exists("KG_IX_CODES"));
  EXPECT_EQ(rows_of("KG_IX_CODES", "SEG_ID", "SX_CODE").size(), 1u);
}

TEST_F(IndexTables, UpdatesRecomputeTheRowsOfTheModifiedSource)
{
  insert_streets({{1, "Robert"}});
  ASSERT_EQ(define(locator()), 0);
  insert_streets({{2, "Leeds"}, {3, "Tymczak"}});
  int32_t count = 0;
  LE_PROPERTY **list = properties(locator(), count);
  TableACGCfg *cfg = nullptr;
  ASSERT_EQ(TableACGCfg_init(&cfg, instance_), 0);
  ASSERT_EQ(TableACGCfg_read_properties(cfg, instance_, count, list), 0);
  ASSERT_EQ(TableACGCfg_set_variable_values(cfg, count, list), 0);
  ASSERT_EQ(TableACGCfg_get_idx_builders(cfg), 0);
  ASSERT_EQ(TableACGCfg_prepare_builders(cfg), 0);
  for (const char *table : {"", static_cast<const char *>(nullptr)})
    EXPECT_EQ(TableACGCfg_update_index_tables(cfg, instance_, count, list, "", table, 1), -66);
  // The new rows of the source reach both of its index tables.
  EXPECT_EQ(TableACGCfg_update_index_tables(cfg, instance_, count, list, "OBJECTID > 1",
                                            "KG_IX_STREETS", 1),
            0);
  EXPECT_EQ(rows_of("KG_IX_CODES", "SEG_ID", "SX_CODE"),
            (std::map<std::string, std::string>{{"1", "R163"}, {"2", "L320"}, {"3", "T522"}}));
  EXPECT_EQ(rows_of("KG_IX_UPPER", "SEG_ID", "HEAD").size(), 3u);
  // A table that is no builder's source changes nothing.
  EXPECT_EQ(TableACGCfg_update_index_tables(cfg, instance_, count, list, "", "KG_IX_CODES", 1), 0);
  // Rows are not updated in place by this engine.
  EXPECT_EQ(TableACGCfg_update_index_tables(cfg, instance_, count, list, "OBJECTID = 1",
                                            "KG_IX_STREETS", 0),
            LE_NOT_IMPLEMENTED);
  TableACGCfg_delete(cfg);
}

} // namespace index_tables_test
