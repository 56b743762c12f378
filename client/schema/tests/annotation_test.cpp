// Annotation records: the values of a new record, the rule of each setter
// (a refused value changes nothing), the leader line and placement sharing
// one coordinate reference, the alignment block, and copies that outlive
// their source.
#include "shape_fixtures.h"

#include "vlm_anno_api.h"

#include <string>

namespace annotation_test
{
namespace
{

using namespace shape_fixtures;

class Annotation : public WithConnection
{
protected:
  void SetUp() override
  {
    WithConnection::SetUp();
    ASSERT_EQ(VL_anno_create(&anno_), 0);
  }
  void TearDown() override
  {
    VL_anno_free(anno_);
    WithConnection::TearDown();
  }
  VL_ANNO *anno_ = nullptr;
};

// A two-point line on a reference of `units`.
Shape line_on(double units)
{
  Shape line = nil_shape(units);
  const VL_POINT ends[] = {{1, 1}, {2, 3}};
  EXPECT_EQ(VL_shape_generate_line(2, 1, nullptr, ends, nullptr, nullptr, line.get()), 0);
  return line;
}

TEST_F(Annotation, ANewRecordHoldsItsFirstValues)
{
  int32_t value = -1;
  LFLOAT a = -1;
  LFLOAT b = -1;
  EXPECT_EQ(VL_anno_get_level(anno_, &value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(VL_anno_get_symbol(anno_, &value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(VL_anno_get_justification(anno_, &value), 0);
  EXPECT_EQ(value, VL_ANNO_LOWER_LEFT);
  EXPECT_EQ(VL_anno_get_text_size(anno_, &a, &b), 0);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(VL_anno_get_offset(anno_, &a, &b), 0);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  char text[VL_ANNO_TEXT_SIZE] = "x";
  EXPECT_EQ(VL_anno_get_text(anno_, text), 0);
  EXPECT_STREQ(text, "");
  Shape leader = line_on(1000);
  EXPECT_EQ(VL_anno_get_leader(anno_, leader.get()), 0);
  EXPECT_EQ(VL_shape_is_nil(leader.get()), 1);
  Shape placement = line_on(1000);
  EXPECT_EQ(VL_anno_get_placement(anno_, placement.get()), 0);
  EXPECT_EQ(VL_shape_is_nil(placement.get()), 1);
  EXPECT_EQ(VL_anno_get_alignment(anno_, &value), 0);
  EXPECT_EQ(value, 0);
}

TEST_F(Annotation, RefusedValuesChangeNothing)
{
  ASSERT_EQ(VL_anno_set_text_size(anno_, 1.5, 0.25), 0);
  ASSERT_EQ(VL_anno_set_justification(anno_, 5), 0);
  ASSERT_EQ(VL_anno_set_level(anno_, 3), 0);
  struct Case {
    const char *name;
    VL_ERROR_CODE status;
  } cases[] = {
      {"height -0.1", VL_anno_set_text_size(anno_, -0.1, 0)},
      {"gap -1", VL_anno_set_text_size(anno_, 0, -1)},
      {"justification 0", VL_anno_set_justification(anno_, 0)},
      {"justification 10", VL_anno_set_justification(anno_, 10)},
      {"level -1", VL_anno_set_level(anno_, -1)},
  };
  for (const Case &k : cases)
    EXPECT_EQ(k.status, -66) << k.name;
  LFLOAT height = 0;
  LFLOAT gap = 0;
  EXPECT_EQ(VL_anno_get_text_size(anno_, &height, &gap), 0);
  EXPECT_EQ(height, 1.5);
  EXPECT_EQ(gap, 0.25);
  int32_t value = 0;
  EXPECT_EQ(VL_anno_get_justification(anno_, &value), 0);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(VL_anno_get_level(anno_, &value), 0);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(VL_anno_set_symbol(anno_, -1), 0);
  EXPECT_EQ(VL_anno_set_justification(anno_, 1), 0);
  EXPECT_EQ(VL_anno_set_justification(anno_, 9), 0);
  EXPECT_EQ(VL_anno_set_text_size(anno_, 0, 0), 0);
  EXPECT_EQ(VL_anno_get_level(anno_, nullptr), -65);
  EXPECT_EQ(VL_anno_get_text_size(anno_, &height, nullptr), -65);
  EXPECT_EQ(VL_anno_set_text(anno_, nullptr), -65);
  VL_ANNO bad{};
  EXPECT_EQ(VL_anno_set_level(&bad, 1), -71);
  EXPECT_EQ(VL_anno_get_level(nullptr, &value), -71);
}

TEST_F(Annotation, TextsUpTo254CharactersAreKept)
{
  const std::string longest(254, 'a');
  ASSERT_EQ(VL_anno_set_text(anno_, longest.c_str()), 0);
  char text[VL_ANNO_TEXT_SIZE] = {};
  ASSERT_EQ(VL_anno_get_text(anno_, text), 0);
  EXPECT_EQ(std::string(text), longest);
  const std::string too_long(255, 'b');
  EXPECT_EQ(VL_anno_set_text(anno_, too_long.c_str()), -66);
  ASSERT_EQ(VL_anno_get_text(anno_, text), 0);
  EXPECT_EQ(std::string(text), longest);
}

TEST_F(Annotation, LeaderAndPlacementShareOneCoordinateReference)
{
  Shape fine = line_on(1000);
  Shape coarse = line_on(10);
  Shape nil = nil_shape(10);
  // Either order is refused once the other is present; a nil shape removes.
  ASSERT_EQ(VL_anno_set_placement(anno_, fine.get()), 0);
  EXPECT_EQ(VL_anno_set_leader(anno_, coarse.get()), -138);
  EXPECT_EQ(anno_->leader_line, nullptr);
  ASSERT_EQ(VL_anno_set_placement(anno_, nil.get()), 0);
  EXPECT_EQ(anno_->placement, nullptr);
  ASSERT_EQ(VL_anno_set_leader(anno_, coarse.get()), 0);
  EXPECT_EQ(VL_anno_set_placement(anno_, fine.get()), -138);
  EXPECT_EQ(anno_->placement, nullptr);
  EXPECT_EQ(VL_anno_set_leader(anno_, nullptr), -134);
  Shape out = nil_shape();
  ASSERT_EQ(VL_anno_get_leader(anno_, out.get()), 0);
  EXPECT_EQ(VL_shape_is_line(out.get()), 1);
  EXPECT_EQ(VL_anno_get_leader(anno_, nullptr), -134);
}

TEST_F(Annotation, TheAlignmentBlockIsMadeBeforeItsCodeIsChecked)
{
  EXPECT_EQ(VL_anno_set_alignment(anno_, 5), -66);
  ASSERT_NE(anno_->alignment_info, nullptr);
  int32_t alignment = -1;
  ASSERT_EQ(VL_anno_get_alignment(anno_, &alignment), 0);
  EXPECT_EQ(alignment, 0);
  EXPECT_EQ(VL_anno_get_alignment(anno_, nullptr), -66);
  VL_ANNO bad{};
  EXPECT_EQ(VL_anno_set_alignment(&bad, 1), -71);
  EXPECT_EQ(VL_anno_get_alignment(&bad, &alignment), -71);
  EXPECT_EQ(bad.alignment_info, nullptr);
  ASSERT_EQ(VL_anno_set_alignment(anno_, 4), 0);
  VL_ANNO *copy = nullptr;
  ASSERT_EQ(VL_anno_create(&copy), 0);
  ASSERT_EQ(VL_anno_duplicate(anno_, copy), 0);
  ASSERT_EQ(VL_anno_get_alignment(copy, &alignment), 0);
  EXPECT_EQ(alignment, 4);
  VL_anno_free(copy);
}

TEST_F(Annotation, ACopyOutlivesItsSource)
{
  VL_ANNO *source = nullptr;
  ASSERT_EQ(VL_anno_create(&source), 0);
  ASSERT_EQ(VL_anno_set_text(source, "Elm St"), 0);
  Shape leader = line_on(1000);
  ASSERT_EQ(VL_anno_set_leader(source, leader.get()), 0);
  ASSERT_EQ(VL_anno_set_placement(anno_, leader.get()), 0);
  ASSERT_EQ(VL_anno_duplicate(source, anno_), 0);
  EXPECT_EQ(anno_->placement, nullptr); // the source has none
  VL_anno_free(source);
  char text[VL_ANNO_TEXT_SIZE] = {};
  ASSERT_EQ(VL_anno_get_text(anno_, text), 0);
  EXPECT_STREQ(text, "Elm St");
  Shape out = nil_shape();
  ASSERT_EQ(VL_anno_get_leader(anno_, out.get()), 0);
  expect_same_outline(outline_of(out.get()), outline_of(leader.get()));
  VL_ANNO bad{};
  EXPECT_EQ(VL_anno_duplicate(anno_, &bad), -71);
}

TEST(AnnotationWithoutConnection, OnlyTheAlignmentAndTheFreeWork)
{
  VL_ANNO anno{};
  ASSERT_EQ(VLS_initialize_anno(&anno), 0);
  EXPECT_EQ(VL_anno_set_level(&anno, 1), -5);
  int32_t alignment = -1;
  EXPECT_EQ(VL_anno_get_alignment(&anno, &alignment), 0);
  EXPECT_EQ(alignment, 0);
  ASSERT_EQ(VL_anno_set_alignment(&anno, 2), 0);
  VLS_anno_alignment_free(&anno.alignment_info);
  VL_anno_free(nullptr);
}

} // namespace
} // namespace annotation_test
