#include "export/handle/vlmx_handle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{

struct HandleFree {
  void operator()(VL_VLMXINFO *handle) const
  {
    VL_vlmxinfo_free(handle);
  }
};
using Handle = std::unique_ptr<VL_VLMXINFO, HandleFree>;

Handle make_handle()
{
  VL_VLMXINFO *handle = nullptr;
  EXPECT_EQ(VL_vlmxinfo_create(&handle), 0);
  return Handle(handle);
}

TEST(ExportHandle, NewHandleHoldsItsFirstValues)
{
  Handle handle = make_handle();
  VL_VLMXINFO &h = *handle;
  EXPECT_STREQ(h.tag, "VlX");
  EXPECT_EQ(h.image.volume_type, 'S');
  EXPECT_EQ(h.rowid_kind, 3);
  EXPECT_EQ(h.target_rowid_kind, 3);
  for (int16_t position :
       {h.rowid_column_index, h.spatial_column_index, h.target_spatial_column_index,
        h.raster_column_index, h.target_raster_column_index, h.xml_column_index,
        h.target_xml_column_index})
    EXPECT_EQ(position, -1);
  EXPECT_EQ(h.state_id, -1);
  EXPECT_EQ(h.new_state_id, -1);
  EXPECT_EQ(h.dbms_id, -1);
  EXPECT_EQ(h.anno_text_word, 1);
  EXPECT_EQ(h.message_stream, stderr);
  EXPECT_STREQ(h.layer.tag, "LaY");
  EXPECT_EQ(VL_vlmxinfo_create(nullptr), -65);
}

TEST(ExportHandle, OperationsRefuseWhatIsNotALiveHandle)
{
  VL_VLMXINFO other{};
  std::memcpy(other.tag, "xEr", 4);
  VL_vlmxinfo_free(nullptr);
  VL_vlmxinfo_free(&other); // another tag: left alone
  EXPECT_STREQ(other.tag, "xEr");
  EXPECT_EQ(VL_vlmxinfo_set_verbose(&other, 1), -65);
  EXPECT_EQ(VL_vlmxfile_alloc_feature(&other), -65);
  EXPECT_EQ(VL_vlmxfile_write_header(&other), -65);
  EXPECT_EQ(VL_vlmxfile_close_handle(&other), -65);
  EXPECT_FALSE(VL_vlmxinfo_has_spatial_col(&other));
}

TEST(ExportHandle, VolumeSizeRoundsUpToFourAndStartsAtAPage)
{
  Handle handle = make_handle();
  EXPECT_EQ(VL_vlmxinfo_set_volume_size(handle.get(), 4093), 0);
  EXPECT_EQ(handle->volume_size, 4096);
  EXPECT_EQ(VL_vlmxinfo_set_volume_size(handle.get(), 4092), -66);
  EXPECT_EQ(handle->volume_size, 4096);
  EXPECT_EQ(VL_vlmxinfo_set_volume_size(handle.get(), INT64_MAX), -66);
}

TEST(ExportHandle, ColumnDefinitionsAreCheckedAndCopied)
{
  Handle handle = make_handle();
  VL_COLUMN_DEF columns[2] = {{"ID", 2, 4, 0, 0, 3}, {"NAME", 5, 20, 0, 1, 3}};
  int32_t count = 0;
  VL_COLUMN_DEF *copy = nullptr;
  EXPECT_EQ(VL_vlmxinfo_get_column_def(handle.get(), &count, &copy), -38);
  EXPECT_EQ(VL_vlmxinfo_set_column_def(handle.get(), 0, columns), -66);
  VL_COLUMN_DEF bad = {"X", 16, 4, 0, 0, 3};
  EXPECT_EQ(VL_vlmxinfo_set_column_def(handle.get(), 1, &bad), -53);
  ASSERT_EQ(VL_vlmxinfo_set_column_def(handle.get(), 2, columns), 0);
  ASSERT_EQ(VL_vlmxinfo_get_column_def(handle.get(), &count, &copy), 0);
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(copy[1].column_name, "NAME");
  EXPECT_NE(copy, handle->column_defs);
  std::free(copy);
}

TEST(ExportHandle, ValuesAreBoundOnceTheColumnsAreKnown)
{
  Handle handle = make_handle();
  ASSERT_EQ(VL_vlmxfile_alloc_feature(handle.get()), 0);
  EXPECT_EQ(handle->values, nullptr);

  VL_COLUMN_DEF columns[4] = {
      {"D", 7, 0, 0, 1, 3}, {"S", 5, 10, 0, 1, 3}, {"N", 14, 10, 0, 1, 3}, {"B", 6, 0, 0, 1, 3}};
  ASSERT_EQ(VL_vlmxinfo_set_column_def(handle.get(), 4, columns), 0);
  ASSERT_EQ(VL_vlmxfile_alloc_feature(handle.get()), 0);
  ASSERT_NE(handle->values, nullptr);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(handle->values[i], nullptr) << i;
    EXPECT_EQ(handle->indicators[i], 2);
  }
  // The date buffer takes a whole broken-down time.
  auto *date = static_cast<struct tm *>(handle->values[0]);
  date->tm_gmtoff = 3600;

  void *first = handle->values[1];
  EXPECT_EQ(
      VLS_vlmxfile_bind_values(4, handle->column_defs, handle->values, nullptr, nullptr, nullptr),
      -6);
  EXPECT_EQ(handle->values[1], first);
  ASSERT_EQ(VL_vlmxfile_alloc_feature(handle.get()), 0);
  EXPECT_EQ(handle->values[1], first);
}

TEST(ExportHandle, BindingRefusesUnknownTypesAndEmptyLists)
{
  VL_COLUMN_DEF unknown = {"X", 16, 0, 0, 1, 3};
  void *values[1] = {};
  EXPECT_EQ(VLS_vlmxfile_bind_values(1, &unknown, values, nullptr, nullptr, nullptr), -53);
  EXPECT_EQ(values[0], nullptr);
  EXPECT_EQ(VLS_vlmxfile_bind_values(0, &unknown, values, nullptr, nullptr, nullptr), -6);
}

TEST(ExportHandle, KeyColumnsStartUnmatched)
{
  Handle handle = make_handle();
  const char *names[] = {"ID", "CODE"};
  ASSERT_EQ(VL_vlmxinfo_set_key_columns(handle.get(), 2, names), 0);
  EXPECT_EQ(handle->key_count, 2);
  EXPECT_STREQ(handle->key_names[1], "CODE");
  EXPECT_STREQ(handle->key_qualified_names[1], "");
  EXPECT_EQ(handle->key_file_columns[1], -1);
  EXPECT_EQ(handle->key_target_columns[0], -1);
  EXPECT_EQ(VL_vlmxinfo_set_key_columns(handle.get(), 0, names), -66);
  const char *too_long[] = {"A_NAME_OF_MORE_THAN_THIRTY_TWO_CHARS"};
  EXPECT_EQ(VL_vlmxinfo_set_key_columns(handle.get(), 1, too_long), -66);
}

TEST(ExportHandle, SettersCheckTheirArguments)
{
  Handle handle = make_handle();
  VL_VLMXINFO *h = handle.get();
  EXPECT_EQ(VL_vlmxinfo_set_version_name(h, ""), -66);
  EXPECT_EQ(VL_vlmxinfo_set_version_name(h, "owner.v1"), 0);
  EXPECT_STREQ(h->version_full_name, "owner.v1");
  EXPECT_EQ(VL_vlmxinfo_set_user_name(h, nullptr), -66);
  EXPECT_EQ(VL_vlmxinfo_set_where_clause(h, nullptr), -65);
  EXPECT_EQ(VL_vlmxinfo_set_where_clause(h, "ID > 3"), 0);
  EXPECT_EQ(VL_vlmxinfo_set_filename(h, std::string(512, 'a').c_str()), -66);
  EXPECT_EQ(VL_vlmxinfo_set_vlm_connection(h, nullptr), 0);
  const VL_RELEASE *release = reinterpret_cast<const VL_RELEASE *>(h);
  EXPECT_EQ(VL_vlmxinfo_get_server_release(h, &release), 0);
  EXPECT_EQ(release, nullptr);

  EXPECT_EQ(VL_vlmxinfo_set_error(h, -20, 7, nullptr, "extended"), 0);
  VL_ERROR_CODE code = 0;
  int32_t ext = 0;
  char text[VL_ERROR_MSG1_SIZE] = "x";
  EXPECT_EQ(VL_vlmxinfo_get_error(h, &code, &ext, text, nullptr), 0);
  EXPECT_EQ(code, -20);
  EXPECT_EQ(ext, 7);
  EXPECT_STREQ(text, "");

  EXPECT_EQ(VL_vlmxinfo_set_spatial_idxord(h, 1), 0);
  EXPECT_EQ(h->image.volume_flags & 1, 1);
  EXPECT_EQ(VL_vlmxinfo_set_spatial_idxord(h, 0), 0);
  EXPECT_EQ(h->image.volume_flags & 1, 0);
}

TEST(ExportHandle, DebugMessagesFollowTheSwitch)
{
  FILE *stream = tmpfile();
  ASSERT_NE(stream, nullptr);
  VL_vlmxfile_set_message_stream(stream);
  VL_vlmxfile_debug(1, "go");
  EXPECT_EQ(VL_vlmxfile_print_debug(nullptr, "value %d\n", 5), 0);
  VL_vlmxfile_toggle_debug(nullptr);
  EXPECT_EQ(VL_vlmxfile_print_debug(nullptr, "hidden\n"), 0);
  VL_vlmxfile_set_message_stream(stderr);
  rewind(stream);
  char text[256] = {};
  size_t length = fread(text, 1, sizeof text - 1, stream);
  fclose(stream);
  EXPECT_EQ(std::string(text, length),
            "In VL_vlmxfile_debug()...ON go\nvalue 5\nIn VL_vlmxfile_toggle_debug()...OFF \n");
}

} // namespace
