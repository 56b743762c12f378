#include "korageo_fixture.h"

#include "korageo_rule_files.h"

#include <string>

namespace table_files_test
{

// A file holding `text`, positioned at its start.
TBL_FILE *file_with(const std::string &text)
{
  TBL_FILE *file = tbl_fcreate();
  if (file != nullptr && tbl_fwrite(text.data(), 1, text.size(), file) == text.size())
    tbl_rewind(file);
  return file;
}

TEST(TableFiles, LinesReadWithCarriageReturnsDropped)
{
  TBL_FILE *file = file_with("FIELD HN 10 HOUSE\r\nFIELD SN 40 NAME\r\n");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(tbl_fgetc(file), 'F');
  tbl_rewind(file);
  char line[64];
  ASSERT_NE(tbl_fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "FIELD HN 10 HOUSE\n");
  ASSERT_NE(tbl_fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "FIELD SN 40 NAME\n");
  EXPECT_EQ(tbl_fgets(line, sizeof line, file), nullptr);
  EXPECT_EQ(tbl_feof(file), 1);
  // A line longer than the buffer is cut; the next call reads the next line.
  tbl_rewind(file);
  char small[6];
  ASSERT_NE(tbl_fgets(small, sizeof small, file), nullptr);
  EXPECT_STREQ(small, "FIELD");
  ASSERT_NE(tbl_fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "FIELD SN 40 NAME\n");
  EXPECT_EQ(tbl_fclose(file), 0);
  EXPECT_EQ(tbl_fclose(nullptr), -1);
}

TEST(TableFiles, SeeksStayInsideTheContent)
{
  TBL_FILE *file = file_with("abc\xff");
  ASSERT_NE(file, nullptr);
  const struct {
    long offset;
    int32_t whence, status, position;
  } cases[] = {
      {0, 2, -1, 0}, // the end itself is not a position
      {1, 2, 0, 3},  {-1, 1, 0, 2}, {4, 0, -1, 2}, {-3, 1, -1, 2}, {0, 0, 0, 0}, {1, 7, -1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + " from " + std::to_string(c.whence));
    EXPECT_EQ(tbl_fseek(file, c.offset, c.whence), c.status);
    EXPECT_EQ(file->position, c.position);
  }
  // The byte 0xFF is a byte, not the end.
  ASSERT_EQ(tbl_fseek(file, 1, 2), 0);
  EXPECT_EQ(tbl_fgetc(file), 0xFF);
  EXPECT_EQ(tbl_fgetc(file), -1);
  tbl_rewind(file);
  char bytes[8] = "";
  EXPECT_EQ(tbl_fread(bytes, 3, 2, file), 1u);
  EXPECT_EQ(std::string(bytes, 3), "abc");
  EXPECT_EQ(tbl_fread(bytes, 3, 2, file), 0u);
  tbl_fclose(file);
}

TEST(TableFiles, WritesGrowTheContent)
{
  TBL_FILE *file = tbl_fcreate();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->tag, TBL_FILE_TAG);
  EXPECT_EQ(file->capacity, 1024);
  const std::string block(3000, 'x');
  EXPECT_EQ(tbl_fwrite(block.data(), 1000, 3, file), 3u);
  EXPECT_EQ(file->capacity, 3000);
  EXPECT_EQ(tbl_fwrite(block.data(), 1, 100, file), 100u);
  EXPECT_EQ(file->capacity, 6000);
  EXPECT_EQ(file->length, 3100);
  // Overwriting inside the content keeps its length.
  ASSERT_EQ(tbl_fseek(file, 0, 0), 0);
  EXPECT_EQ(tbl_fwrite("yy", 1, 2, file), 2u);
  EXPECT_EQ(file->length, 3100);
  EXPECT_EQ(tbl_fgetc(file), 'x');
  tbl_fclose(file);
}

class TableFileOpen : public EngineTest
{
};

TEST_F(TableFileOpen, WithoutAConnectionNothingIsOpened)
{
  EXPECT_EQ(tbl_fopen("us_addr.stn", "rt"), nullptr);
  EXPECT_EQ(last_error().first, -1);
}

TEST_F(TableFileOpen, TheMatchingLibraryReadsThroughTheCallbacks)
{
  KORA_LIB *lib = nullptr;
  ASSERT_NE(KORA_LibInit(&lib), 0);
  ASSERT_EQ(tbl_install_callbacks(lib), 0);
  KORA_MK *mk = nullptr;
  ASSERT_EQ(KORA_mkInit(lib, &mk), KORA_OK);
  KORA_STAN *stan = nullptr;
  // The library opens the rule through the callbacks: without a
  // connection to read the rule table on, the open fails and is recorded.
  EXPECT_EQ(KORA_asStanComp("us_addr.stn", &stan, mk, nullptr), KORA_ERR_OPEN);
  EXPECT_EQ(last_error().first, -1);
  KORA_mkClose(mk);
  KORA_LibFree(lib);
}

} // namespace table_files_test
