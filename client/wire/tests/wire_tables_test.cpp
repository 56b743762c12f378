#include "vlm_wire_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace wire_tables_test
{

namespace
{

using Bytes = std::vector<unsigned char>;

int32_t le32(const Bytes &image, size_t offset)
{
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | image[offset + static_cast<size_t>(i)];
  return static_cast<int32_t>(value);
}

std::string text_at(const Bytes &image, size_t offset)
{
  return std::string(reinterpret_cast<const char *>(&image[offset]));
}

template <typename T, typename Filter> size_t xdr_round_trip(Filter filter, T *source, T *target)
{
  Bytes buffer(8192);
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(buffer.data()), 8192, XDR_ENCODE);
  EXPECT_TRUE(filter(&xdrs, source));
  const u_int size = xdr_getpos(&xdrs);
  xdr_destroy(&xdrs);
  xdrmem_create(&xdrs, reinterpret_cast<char *>(buffer.data()), size, XDR_DECODE);
  EXPECT_TRUE(filter(&xdrs, target));
  EXPECT_EQ(xdr_getpos(&xdrs), size);
  xdr_destroy(&xdrs);
  return size;
}

VL_REGINFO sample_registration()
{
  VL_REGINFO reg{};
  std::memcpy(reg.tag, "ReG", 4);
  reg.reg_id = 12;
  std::strcpy(reg.database, "gis");
  std::strcpy(reg.owner, "MAPS");
  std::strcpy(reg.table_name, "ROADS");
  std::strcpy(reg.rowid_column, "OBJECTID");
  reg.flags = 0x8 | 1;
  reg.registration_date = 3000000000u;
  std::strcpy(reg.config_keyword, "DEFAULTS");
  reg.minimum_id = 7;
  std::strcpy(reg.imv_view_name, "ROADS_MV");
  return reg;
}

TEST(WireTables, ImagesPutFieldsAtTheirOffsets)
{
  const VL_REGINFO reg = sample_registration();
  Bytes image(VLS_REGINFO_IMAGE_SIZE, 0xee);
  VLS_put_registration_image(&reg, image.data());
  EXPECT_EQ(text_at(image, 0), "ReG");
  EXPECT_EQ(text_at(image, 72), "ROADS");
  EXPECT_EQ(text_at(image, 232), "OBJECTID");
  EXPECT_EQ(le32(image, 328), 9);
  EXPECT_EQ(static_cast<uint32_t>(le32(image, 332)), 3000000000u);
  EXPECT_EQ(text_at(image, 376), "ROADS_MV");
  VL_REGINFO reg_back{};
  VLS_get_registration_image(image.data(), &reg_back);
  EXPECT_EQ(std::memcmp(&reg.reg_id, &reg_back.reg_id, sizeof reg - 4), 0);

  VL_LOGINFO log{};
  std::memcpy(log.tag, "LoG", 4);
  std::strcpy(log.logfile_name, "SEL1");
  log.logfile_id = 44;
  log.flags = 8;
  log.registration = reg;
  log.pool_id = 3;
  std::strcpy(log.idtable_name, "POOL_3");
  image.assign(VLS_LOGINFO_IMAGE_SIZE, 0xee);
  VLS_put_loginfo_image(&log, image.data());
  EXPECT_EQ(le32(image, 492), 44);
  EXPECT_EQ(le32(image, 500), 8);
  EXPECT_EQ(text_at(image, 512), "ReG");
  EXPECT_EQ(text_at(image, 512 + 72), "ROADS");
  EXPECT_EQ(le32(image, 1048), 3);
  EXPECT_EQ(text_at(image, 1116), "POOL_3");
  EXPECT_EQ(image[1342], 0);

  struct Case {
    int32_t release;
    int32_t size;
  };
  for (const Case c : {Case{89001, 1048}, Case{89002, 1344}}) {
    EXPECT_EQ(VLS_loginfo_image_size(c.release), c.size);
    VL_LOGINFO back{};
    back.pool_id = -1;
    VLS_get_loginfo_image(image.data(), c.size, &back);
    EXPECT_STREQ(back.registration.imv_view_name, "ROADS_MV");
    EXPECT_EQ(back.pool_id, c.size == 1344 ? 3 : -1);
  }
}

TEST(WireTables, OlderFormsMoveOrRestoreFields)
{
  VL_METADATAINFO md{};
  std::memcpy(md.tag, "MtD", 4);
  md.record_id = 5;
  std::strcpy(md.object_name, "ROADS");
  std::strcpy(md.object_database, "gis");
  std::strcpy(md.object_owner, "MAPS");
  md.object_type = 1;
  std::strcpy(md.value, "v");
  std::strcpy(md.description, "about roads");
  md.date_modified = 99;
  Bytes image(VLS_METADATA_IMAGE_SIZE, 0xee);
  VLS_put_metadata_image(&md, VLS_FORM_CURRENT, image.data());
  EXPECT_EQ(text_at(image, 168), "gis");
  EXPECT_EQ(text_at(image, 555), "about roads");
  EXPECT_EQ(image[619], 0);
  EXPECT_EQ(le32(image, 620), 99);
  Bytes old(VLS_METADATA_811_IMAGE_SIZE, 0xee);
  VLS_put_metadata_image(&md, VLS_FORM_811, old.data());
  EXPECT_EQ(text_at(old, 168), "MAPS");
  EXPECT_EQ(le32(old, 200), 1);
  EXPECT_EQ(text_at(old, 523), "about roads");
  EXPECT_EQ(le32(old, 588), 99);
  VL_METADATAINFO md_back{};
  std::strcpy(md_back.object_database, "stale");
  VLS_get_metadata_image(old.data(), VLS_FORM_811, &md_back);
  EXPECT_STREQ(md_back.object_database, "");
  EXPECT_STREQ(md_back.object_owner, "MAPS");
  EXPECT_STREQ(md_back.value, "v");
  EXPECT_EQ(md_back.date_modified, 99u);

  VL_STATEINFO state{};
  state.id = 40;
  std::strcpy(state.owner, "EDITOR");
  state.lineage_name = 12;
  state.lineage_length = 3;
  Bytes state_image(VLS_STATE_IMAGE_SIZE, 0xee);
  VLS_put_state_image(&state, VLS_FORM_811, state_image.data());
  EXPECT_EQ(le32(state_image, 48), 3);
  VL_STATEINFO state_back{};
  VLS_get_state_image(state_image.data(), VLS_FORM_811, &state_back);
  EXPECT_EQ(state_back.lineage_name, 40);
  EXPECT_EQ(state_back.lineage_length, 3);
  state_back = {};
  EXPECT_EQ(xdr_round_trip(xdr_STATE_811, &state, &state_back), 4 + 12 + 4 + 4 + 4u);
  EXPECT_EQ(state_back.lineage_name, 40);
  EXPECT_EQ(xdr_round_trip(xdr_STATE, &state, &state_back), 4 + 4 + 12 + 4 + 4 + 4u);
  EXPECT_EQ(state_back.lineage_name, 12);

  VL_COLUMN_DEF column{};
  std::strcpy(column.column_name, "NAME");
  column.vlm_type = 5;
  column.size = 40;
  column.decimal_digits = -1;
  column.nulls_allowed = 1;
  column.row_id_type = 1;
  Bytes column_image(VLS_COLUMN_DEF_IMAGE_SIZE, 0xee);
  VLS_put_column_def_image(&column, column_image.data());
  EXPECT_EQ(le32(column_image, 40) & 0xffff, 0xffff);
  EXPECT_EQ(le32(column_image, 48), 1);
  VL_COLUMN_DEF column_back{};
  VLS_get_column_def_image(column_image.data(), VLS_FORM_30, &column_back);
  EXPECT_EQ(column_back.row_id_type, 3);
  EXPECT_EQ(column_back.decimal_digits, -1);
  column_back = {};
  EXPECT_EQ(xdr_round_trip(xdr_COLUMN_DEF_30, &column, &column_back), 32 * 4 + 16u);
  EXPECT_STREQ(column_back.column_name, "NAME");
  EXPECT_EQ(column_back.row_id_type, 3);
  EXPECT_EQ(xdr_round_trip(xdr_COLUMN_DEF, &column, &column_back), 8 + 20u);
  EXPECT_EQ(column_back.row_id_type, 1);
}

TEST(WireTables, XdrFiltersRoundTripEveryField)
{
  VL_REGINFO reg = sample_registration();
  VL_REGINFO reg_back{};
  xdr_round_trip(xdr_REGISTRATION, &reg, &reg_back);
  EXPECT_EQ(std::memcmp(&reg.reg_id, &reg_back.reg_id, sizeof reg - 4), 0);

  VL_LOGINFO log{};
  std::strcpy(log.logfile_name, "SEL1");
  std::strcpy(log.spatial_column, "SHAPE");
  log.registration_id = 12;
  log.session_tag = 4000000000u;
  log.reserved = -3;
  log.registration = reg;
  log.pool_id = 9;
  VL_LOGINFO log_back{};
  xdr_round_trip(xdr_LOGFILE, &log, &log_back);
  EXPECT_STREQ(log_back.spatial_column, "SHAPE");
  EXPECT_EQ(log_back.session_tag, 4000000000u);
  EXPECT_EQ(log_back.reserved, -3);
  EXPECT_STREQ(log_back.registration.imv_view_name, "ROADS_MV");
  EXPECT_EQ(log_back.pool_id, 0); // the id-table part is not sent

  VL_VERSIONINFO version{};
  std::strcpy(version.name, "DEFAULT");
  version.state_id = 40;
  std::strcpy(version.parent_owner, "ADMIN");
  version.creation_time = 7;
  VL_VERSIONINFO version_back{};
  xdr_round_trip(xdr_VERSION, &version, &version_back);
  EXPECT_EQ(std::memcmp(&version, &version_back, sizeof version), 0);

  VL_METADATAINFO md{};
  std::strcpy(md.object_database, "gis");
  std::strcpy(md.value, std::string(254, 'v').c_str());
  VL_METADATAINFO md_back{};
  xdr_round_trip(xdr_METADATA, &md, &md_back);
  EXPECT_STREQ(md_back.object_database, "gis");
  EXPECT_EQ(std::string(md_back.value).size(), 254u);
  std::strcpy(md_back.object_database, "stale");
  xdr_round_trip(xdr_METADATA_811, &md, &md_back);
  EXPECT_STREQ(md_back.object_database, "");

  VL_OBJECTLOCKINFO lock{};
  lock.pid = 77;
  lock.application = 1001;
  lock.lock_type = -2;
  VL_OBJECTLOCKINFO lock_back{};
  xdr_round_trip(xdr_VL_OBJECT_LOCK, &lock, &lock_back);
  EXPECT_EQ(lock_back.application, 1001);
  EXPECT_EQ(lock_back.lock_type, -2);

  VL_COLUMNINFO column{};
  std::strcpy(column.column_name, "SHAPE");
  column.column_flags = 0x104;
  VL_COLUMNINFO column_back{};
  xdr_round_trip(xdr_REGISTERED_COLUMN, &column, &column_back);
  EXPECT_EQ(std::memcmp(&column, &column_back, sizeof column), 0);

  VL_TABLE_LOCK table_lock{};
  std::strcpy(table_lock.username, "bob");
  table_lock.lock_type = 3;
  VL_TABLE_LOCK table_lock_back{};
  EXPECT_EQ(xdr_round_trip(xdr_VL_VERSION_LOCK, &table_lock, &table_lock_back), 12u);
  EXPECT_EQ(table_lock_back.lock_type, 3);
}

TEST(WireTables, LocatorImagesKeepTheReceiversPropertyBlocks)
{
  VL_LOCATORINFO locator{};
  std::memcpy(locator.tag, "LoC", 4);
  locator.locator_id = 2;
  std::strcpy(locator.category, "Address");
  locator.type = 1;
  locator.num_properties = 2;
  Bytes image(VLS_LOCATOR_IMAGE_SIZE, 0xee);
  VLS_put_locator_image(&locator, image.data());
  EXPECT_EQ(text_at(image, 72), "Address");
  EXPECT_EQ(le32(image, 172), 2);
  EXPECT_EQ(le32(image, 176), 0);
  EXPECT_EQ(le32(image, 180), 0);
  VL_LOCATORINFO back{};
  char *names[1] = {nullptr};
  back.property_names = names;
  VLS_get_locator_image(image.data(), &back);
  EXPECT_EQ(back.num_properties, 2);
  EXPECT_EQ(back.property_names, names);
}

} // namespace

} // namespace wire_tables_test
