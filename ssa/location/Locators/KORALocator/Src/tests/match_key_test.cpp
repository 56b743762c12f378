#include "korageo_fixture.h"

#include "korageo_mkey.h"
#include "le_text.h"

#include <cstring>

namespace match_key_test
{

// Opens a bare rule-file name in the shipped geocode folder, as the
// geocoder's open callback does in its own.
void *open_in_shipped_folder(KORA_LIB *, const char *name, const char *mode)
{
  return fopen_with_search_path(name, mode, shipped_geocode_folder().c_str());
}

class MatchKey : public EngineTest
{
protected:
  void SetUp() override
  {
    EngineTest::SetUp();
    ASSERT_NE(KORA_LibInit(&library_), 0);
    KORA_cbSet(library_, KORA_CB_OPEN, reinterpret_cast<KORA_CALLBACK>(open_in_shipped_folder));
    LE_get_master_lock();
    const int32_t key_status = MKey_init(library_, &key_, "us_addr.stn");
    const int32_t stan_status = Stan_init(library_, &stan_, &key_, "us_addr.stn");
    LE_release_master_lock();
    ASSERT_EQ(key_status, 0);
    ASSERT_EQ(stan_status, 0);
  }
  void TearDown() override
  {
    Stan_close(&stan_);
    EXPECT_EQ(stan_, nullptr);
    MKey_close(&key_, 1);
    EXPECT_EQ(key_.Name, nullptr);
    KORA_LibFree(library_);
    EngineTest::TearDown();
  }
  std::string value(const char *field)
  {
    char buffer[64];
    return MKey_get_field_value(&key_, field, buffer, sizeof buffer) == 0 ? buffer : "<error>";
  }

  KORA_LIB *library_ = nullptr;
  MKey key_{};
  KORA_STAN *stan_ = nullptr;
};

TEST_F(MatchKey, StandardisesAnAddressIntoTheKey)
{
  EXPECT_STREQ(key_.Name, "us_addr");
  const struct {
    const char *address, *house, *prefix, *name, *type, *unit_type, *unit_number;
  } cases[] = {
      {"123 N MAIN ST APT 4", "123", "N", "MAIN", "ST", "APT", "4"},
      {"123-45 MAIN ST", "12345", "", "MAIN", "ST", "", ""},
      {"12B MAIN ST", "12", "", "MAIN", "ST", "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address);
    ASSERT_EQ(Stan_standardize(stan_, &key_, c.address), 0);
    EXPECT_EQ(value("HN"), c.house);
    EXPECT_EQ(value("PD"), c.prefix);
    EXPECT_EQ(value("SN"), c.name);
    EXPECT_EQ(value("ST"), c.type);
    EXPECT_EQ(value("UT"), c.unit_type);
    EXPECT_EQ(value("UN"), c.unit_number);
  }
}

TEST_F(MatchKey, ValuesAreStoredUpperCaseAndCopiedOut)
{
  ASSERT_EQ(MKey_set_field_value(&key_, "ZN", "redlands"), 0);
  EXPECT_EQ(value("ZN"), "REDLANDS");
  ASSERT_EQ(MKey_set_field_value(&key_, "SN", "oak"), 0);
  int32_t count = 0;
  ASSERT_EQ(MKey_get_num_vars(&key_, &count), 0);
  ASSERT_EQ(count, 8);
  char name[32];
  int32_t length = 0;
  ASSERT_EQ(MKey_get_var_info(&key_, 2, name, &length), 0);
  EXPECT_STREQ(name, "SN");
  EXPECT_EQ(length, 40);
  EXPECT_EQ(MKey_get_var_info(&key_, 8, name, &length), -1);
  EXPECT_STREQ(name, "");
  // Only the fields with an output are written.
  char street[41] = "?";
  char zone[11] = "?";
  void *outputs[8] = {nullptr, nullptr, street, nullptr, nullptr, nullptr, nullptr, zone};
  int16_t indicators[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(MKey_output_mkey_fields(&key_, outputs, indicators), 0);
  EXPECT_STREQ(street, "OAK");
  EXPECT_STREQ(zone, "REDLANDS");
  EXPECT_EQ(indicators[2], 2);
  EXPECT_EQ(indicators[0], 0);
  // Saved and loaded back after a reset.
  char saved[128];
  ASSERT_EQ(MKey_save_values(&key_, saved), 0);
  ASSERT_EQ(MKey_reset(&key_), 0);
  EXPECT_EQ(value("ZN"), "");
  ASSERT_EQ(MKey_load_values(&key_, saved), 0);
  EXPECT_EQ(value("ZN"), "REDLANDS");
}

TEST_F(MatchKey, FailuresAreRecordedWithTheirInfo)
{
  EXPECT_EQ(MKey_set_field_value(&key_, "XX", "abc"), LE_MKEY_SET_FAILED);
  EXPECT_EQ(last_error(), std::make_pair(LE_MKEY_SET_FAILED, std::string("XX = ABC")));
  char buffer[8] = "?";
  EXPECT_EQ(MKey_get_field_value(&key_, "XX", buffer, sizeof buffer), -1);
  EXPECT_STREQ(buffer, "");
  KORA_STAN *other = nullptr;
  for (const char *file : {"missing.stn", "../geocode/us_addr.stn", "/etc/hostname"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Stan_init(library_, &other, &key_, file), LE_STAN_INIT_FAILED);
    EXPECT_EQ(last_error(), std::make_pair(LE_STAN_INIT_FAILED, std::string(file)));
    EXPECT_EQ(other, nullptr);
  }
}

} // namespace match_key_test
