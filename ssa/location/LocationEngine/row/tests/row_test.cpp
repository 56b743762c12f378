#include "le_com.h"
#include "le_row.h"
#include "le_shape.h"

#include "instance/tests/instance_fixture.h"
#include "row/row_record.h"
#include "vlm_connection.h"

#include <cfloat>
#include <cstring>
#include <ctime>
#include <string>

namespace
{

VL_COLUMN_DEF column(int32_t type, int32_t size = 0, int16_t decimals = 0)
{
  VL_COLUMN_DEF def{};
  def.vlm_type = type;
  def.size = size;
  def.decimal_digits = decimals;
  return def;
}

// A row of the given columns, with a connection record for its shapes.
class Rows : public EngineInstance
{
protected:
  void SetUp() override
  {
    EngineInstance::SetUp();
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection), 7, &connection), 0);
  }
  void TearDown() override
  {
    for (IVlmRow *row : made)
      row->vtbl->release(row);
    VLS_connection_list_remove(connection);
    VLS_connection_destroy(connection);
    EngineInstance::TearDown();
  }
  IVlmRow *make(std::vector<VL_COLUMN_DEF> columns)
  {
    IUnknown *unknown = Row_Make();
    void *vlm = nullptr;
    EXPECT_EQ(unknown->vtbl->query_interface(unknown, &IID_IVlmRow, &vlm), 0);
    auto *row = static_cast<IVlmRow *>(vlm);
    made.push_back(row);
    const auto count = static_cast<int16_t>(columns.size());
    VL_COLUMN_DEF *arrays[] = {columns.data()};
    EXPECT_EQ(row->vtbl->init(row, instance, 1, &count, arrays), 0);
    return row;
  }
  static IRow *as_row(IVlmRow *row)
  {
    void *out = nullptr;
    EXPECT_EQ(row->vtbl->query_interface(row, &IID_IRow, &out), 0);
    auto *irow = static_cast<IRow *>(out);
    irow->vtbl->release(irow);
    return irow;
  }
  static std::string text(IRow *row, int16_t index, int32_t length = 64)
  {
    char buffer[256];
    EXPECT_EQ(row->vtbl->get_string_value(row, index, buffer, length), 0);
    return buffer;
  }

  VL_CONNECTION *connection = nullptr;
  std::vector<IVlmRow *> made;
};

TEST_F(Rows, BuffersFollowTheColumnTypesOnEightByteSteps)
{
  IVlmRow *vlm = make({column(1), column(5, 10), column(8), column(4)});
  le::Row *row = le::row_of(vlm);
  const int32_t sizes[] = {2, 11, static_cast<int32_t>(sizeof(void *)), 8};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(row->column_controls[i].size, sizes[i]);
    EXPECT_EQ((row->column_controls[i].buf_ptr - row->buffer) % 8, 0);
  }
  EXPECT_EQ(row->column_controls[2].buf_ptr - row->column_controls[1].buf_ptr, 16);
  void *shape = nullptr;
  ASSERT_EQ(vlm->vtbl->get_value_direct(vlm, 2, &shape), 0);
  EXPECT_EQ(LE_shape_is_nil(static_cast<LE_SHAPE *>(shape)), 1);
  EXPECT_EQ(le::value_size(7, 0), static_cast<int32_t>(sizeof(struct tm)));
}

TEST_F(Rows, ValuesAreKeptToTheColumnSize)
{
  IRow *row = as_row(make({column(1), column(5, 10), column(8), column(4, 0, 3)}));
  ASSERT_EQ(row->vtbl->set_value(row, 1, "fifteen-letters"), 0);
  EXPECT_EQ(text(row, 1), "fifteen-le");
  const double value = 12.5;
  ASSERT_EQ(row->vtbl->set_value(row, 3, &value), 0);
  EXPECT_EQ(text(row, 3), "12.5");
  const double whole = 7;
  ASSERT_EQ(row->vtbl->set_value(row, 3, &whole), 0);
  EXPECT_EQ(text(row, 3), "7");
  void *out = &out;
  EXPECT_EQ(row->vtbl->get_value(row, 4, &out), LE_ROW_INVALID_COLUMN_INDEX);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(row->vtbl->get_value(row, -1, &out), LE_ROW_INVALID_COLUMN_INDEX);
}

TEST_F(Rows, NullValues)
{
  IVlmRow *vlm = make({column(1), column(8)});
  IRow *row = as_row(vlm);
  const int16_t number = 3;
  ASSERT_EQ(row->vtbl->set_value(row, 0, &number), 0);
  ASSERT_EQ(row->vtbl->set_value(row, 0, nullptr), 0);
  void *out = nullptr;
  EXPECT_EQ(row->vtbl->get_value(row, 0, &out), -1004);
  EXPECT_EQ(text(row, 0), "");
  ASSERT_EQ(row->vtbl->set_value(row, 1, nullptr), 0);
  int16_t *indicators = nullptr;
  ASSERT_EQ(vlm->vtbl->get_indicators_direct(vlm, &indicators), 0);
  EXPECT_EQ(indicators[0], 1);
  EXPECT_EQ(indicators[1], 2);
  ASSERT_EQ(row->vtbl->get_value(row, 1, &out), 0);
  EXPECT_EQ(LE_shape_is_nil(static_cast<LE_SHAPE *>(out)), 1);
}

TEST_F(Rows, ShapeTextIsTheNativeHandle)
{
  IRow *row = as_row(make({column(8)}));
  ASSERT_EQ(row->vtbl->set_value(row, 0, nullptr), 0);
  void *shape = nullptr;
  ASSERT_EQ(row->vtbl->get_value(row, 0, &shape), 0);
  char expected[64];
  snprintf(expected, sizeof expected, "%p",
           static_cast<void *>(static_cast<LE_SHAPE *>(shape)->handle));
  EXPECT_EQ(text(row, 0), expected);
  char small[4];
  EXPECT_EQ(row->vtbl->get_string_value(row, 0, small, sizeof small), -1);
}

TEST_F(Rows, ConvertedValues)
{
  IVlmRow *vlm = make({column(11), column(7), column(5, 20), column(2)});
  const int16_t minus_five = -5;
  const VL_COLUMN_DEF small_def = column(1);
  ASSERT_EQ(vlm->vtbl->set_value_convert(vlm, 0, &minus_five, &small_def), 0);
  void *value = nullptr;
  ASSERT_EQ(vlm->vtbl->get_value_direct(vlm, 0, &value), 0);
  EXPECT_EQ(*static_cast<int64_t *>(value), -5);
  const int32_t number = 4;
  const VL_COLUMN_DEF int_def = column(2);
  EXPECT_EQ(vlm->vtbl->set_value_convert(vlm, 1, &number, &int_def), -1);
  const float real = 2.25f;
  const VL_COLUMN_DEF real_def = column(3, 0, 2);
  ASSERT_EQ(vlm->vtbl->set_value_convert(vlm, 2, &real, &real_def), 0);
  EXPECT_EQ(text(as_row(vlm), 2), "2.25");
  const VL_COLUMN_DEF bad = column(16);
  EXPECT_EQ(vlm->vtbl->set_value_convert(vlm, 3, &number, &bad), -1);
  const VL_COLUMN_DEF int64_def = column(11);
  EXPECT_EQ(vlm->vtbl->set_value_convert(vlm, 3, &value, &int64_def), -1);
}

TEST_F(Rows, CopyRowChecksPlaceAndTypes)
{
  IVlmRow *source = make({column(1), column(5, 4), column(4)});
  IVlmRow *wide = make({column(2), column(1), column(5, 8), column(4), column(1)});
  IVlmRow *four = make({column(1), column(1), column(1), column(1)});
  IRow *from = as_row(source);
  const int16_t number = 9;
  ASSERT_EQ(from->vtbl->set_value(from, 0, &number), 0);
  ASSERT_EQ(from->vtbl->set_value(from, 1, "abcd"), 0);
  ASSERT_EQ(from->vtbl->set_value(from, 2, nullptr), 0);
  EXPECT_EQ(four->vtbl->copy_row(four, from, 2), LE_ROW_INVALID_COLUMN_INDEX);
  EXPECT_EQ(four->vtbl->copy_row(four, from, 0), LE_ROW_TYPE_MISMATCH);
  EXPECT_EQ(wide->vtbl->copy_row(wide, from, 0), LE_ROW_TYPE_MISMATCH);
  ASSERT_EQ(wide->vtbl->copy_row(wide, from, 1), 0);
  int16_t *indicators = nullptr;
  ASSERT_EQ(wide->vtbl->get_indicators_direct(wide, &indicators), 0);
  EXPECT_EQ(indicators[3], 1);
  indicators[1] = indicators[2] = 2;
  EXPECT_EQ(text(as_row(wide), 1), "9");
  EXPECT_EQ(text(as_row(wide), 2), "abcd");
}

TEST_F(Rows, CopyColumnsRefusesASmallerSourceBuffer)
{
  IVlmRow *source = make({column(1), column(4)});
  IVlmRow *target = make({column(4), column(1)});
  IRow *from = as_row(source);
  const int16_t number = 1;
  const double real = 2;
  ASSERT_EQ(from->vtbl->set_value(from, 0, &number), 0);
  ASSERT_EQ(from->vtbl->set_value(from, 1, &real), 0);
  EXPECT_EQ(target->vtbl->copy_columns(target, from, 0, 1), LE_ROW_TYPE_MISMATCH);
  EXPECT_EQ(target->vtbl->copy_columns(target, from, 1, 1), 0);
  EXPECT_EQ(target->vtbl->copy_columns(target, from, 1, 2), LE_ROW_INVALID_COLUMN_INDEX);
}

TEST_F(Rows, RowsFromDescriptionsAndUnsupportedTypes)
{
  IUnknown *unknown = Row_Make();
  void *vlm = nullptr;
  ASSERT_EQ(unknown->vtbl->query_interface(unknown, &IID_IVlmRow, &vlm), 0);
  auto *row = static_cast<IVlmRow *>(vlm);
  made.push_back(row);
  const LE_INPUT_DESC descriptions[] = {{5, 30}, {2, 0}};
  ASSERT_EQ(row->vtbl->init_on_desc(row, instance, 2, descriptions), 0);
  EXPECT_EQ(le::row_of(row)->column_controls[0].size, 31);
  EXPECT_STREQ(le::row_of(row)->columns[1].column_name, "");
  const LE_INPUT_DESC raster[] = {{9, 0}};
  EXPECT_EQ(row->vtbl->init_on_desc(row, instance, 1, raster), LE_ROW_INVALID_COLUMN_TYPE);
}

TEST_F(Rows, EngineLibraryMakesRowsAnsweringBothInterfaces)
{
  void *irow = nullptr;
  ASSERT_EQ(create_instance(&IID_IRow, &IID_IRow, &irow), 0);
  void *vlm = nullptr;
  auto *row = static_cast<IRow *>(irow);
  ASSERT_EQ(row->vtbl->query_interface(row, &IID_IVlmRow, &vlm), 0);
  EXPECT_EQ(le::row_of(static_cast<IVlmRow *>(vlm)), le::row_of(row));
  static_cast<IVlmRow *>(vlm)->vtbl->release(static_cast<IVlmRow *>(vlm));
  row->vtbl->release(row);
  void *other = nullptr;
  EXPECT_EQ(create_instance(&IID_IRow, &IID_ILocate, &other), LE_CREATE_INSTANCE_FAILED);
}

TEST(ValueFunctions, ConversionsAndCopies)
{
  const int16_t small = -3;
  double real = 0;
  EXPECT_EQ(_LE_convert_to_double(1, &small, &real), 0);
  EXPECT_EQ(real, -3);
  EXPECT_EQ(_LE_convert_to_double(5, "2.5x", &real), 0);
  EXPECT_EQ(real, 2.5);
  EXPECT_EQ(_LE_convert_to_double(8, &small, &real), LE_ROW_INVALID_COLUMN_TYPE);
  char text[8];
  EXPECT_EQ(_LE_convert_to_string_uppercase(5, "abcdefghij", 0, 1, sizeof text, text), 0);
  EXPECT_STREQ(text, "ABCDEFG");
  const double third = 1.0 / 3;
  EXPECT_EQ(_LE_convert_to_string(4, &third, 2, sizeof text, text), 0);
  EXPECT_STREQ(text, "0.33");
  EXPECT_EQ(_LE_convert_to_string(4, &third, 2, 0, text), -1);

  int16_t indicator = 0;
  unsigned char target[8];
  memset(target, 0xAB, sizeof target);
  const float largest = FLT_MAX;
  EXPECT_EQ(_LE_copy_value(&largest, target, &indicator, 3, 4), 0);
  EXPECT_EQ(indicator, 1);
  EXPECT_EQ(target[3], 0);
  EXPECT_EQ(target[4], 0xAB); // a 32-bit real zeroes its own 4 bytes only
  const double value = 1.5;
  EXPECT_EQ(_LE_copy_value(&value, target, &indicator, 4, 8), 0);
  EXPECT_EQ(indicator, 2);
  EXPECT_EQ(_LE_copy_value(&value, target, &indicator, 9, 8), -53);
  char copied[4];
  EXPECT_EQ(_LE_copy_value("abcdef", copied, &indicator, 5, 3), 0);
  EXPECT_STREQ(copied, "abc");
}

} // namespace
