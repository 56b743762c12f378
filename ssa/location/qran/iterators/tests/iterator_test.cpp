#include "container/metafile.h"
#include "grid/base_size.h"
#include "iterators/chain_iterators.h"
#include "iterators/shape_iterator.h"
#include "iterators/street_iterator.h"
#include "iterators/zone_iterator.h"
#include "status/qran_status.h"
#include "street_writer.h"

#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

using namespace qran_test;

int32_t RaisedExtended(const std::function<void()> &operation)
{
  try {
    operation();
  } catch (const CQranX &raised) {
    return raised.extended;
  }
  return 0;
}

// A database's record files in one container, with the source the
// iterators read.
class QranIterators : public ::testing::Test
{
protected:
  void Open(ContainerWriter writer, bool version1 = false)
  {
    const std::string path = folder_.file("records.qran");
    ASSERT_TRUE(writer.Version(version1 ? 1 : 2).Write(path));
    container_ = std::make_unique<CQRANGenMetafile>(nullptr, path);
    const struct {
      const char *name;
      CQRANGenericFile **slot;
    } files[] = {{"Street", &source_.street},     {"Zone", &source_.zone},
                 {"AltRefs", &source_.alt_refs},  {"Chain", &source_.chain},
                 {"Chain2", &source_.chain2},     {"BadAddr", &source_.bad_address},
                 {"Shape", &source_.shape},       {"ShapeIndex", &source_.shape_index}};
    for (const auto &file : files) {
      files_.push_back(container_->GetFile(file.name, kAnyFileType, kPlainStyle, false));
      *file.slot = files_.back().get();
    }
    source_.grid = &grid_;
    source_.version1 = version1;
    source_.max_points = 508;
  }

  VlmTempFolder folder_{"qran-iterators"};
  std::unique_ptr<CQRANGenMetafile> container_;
  std::vector<std::unique_ptr<CQRANGenericFile>> files_;
  CQRANBaseSize grid_;
  StreetSource source_;
  ESFullBox box_;
};

TEST_F(QranIterators, StreetsWithBasesAndEnds)
{
  Bytes streets(13, 0xEE); // another box's street before this box's section
  Append(streets, StreetRecord({.name_reference = 0x123456, .directions = 0x21, .type = 0x85,
                                .first_run_start = 0, .second_run_start = 0, .first_primary = 0,
                                .first_secondary = 0}));
  Append(streets, StreetRecord({.name_reference = 7, .first_run_start = 10, .second_run_start = 4,
                                .first_primary = 2, .first_secondary = 1}));
  Append(streets, StreetRecord({.name_reference = 8, .first_run_start = 30, .second_run_start = 9,
                                .first_primary = 5, .first_secondary = 1}));
  Open(ContainerWriter().AddInternal(1, "Street", streets));
  box_.box.street_start = 13;
  box_.box.street_end = 13 + 3 * 13;
  box_.box.shape_start = 100;
  box_.box.shape_first_part = 60;
  box_.box.shape_end = 180;
  box_.box.primary_count = 9;
  box_.box.secondary_count = 4;
  // From the second street on the first run counts from 1000.
  box_.first_run_bases = {{1000, 0}, {0, kBaseTableEnd}};
  box_.second_run_bases = {{0, kBaseTableEnd}};

  CStreetIterator iterator(source_, box_);
  iterator.StartLoop(0, 100);
  ASSERT_TRUE(iterator.Next());
  ESStreetComplete street = iterator.CurrentStreet();
  EXPECT_EQ(street.name_reference, 0x123456u);
  EXPECT_EQ(street.directions, 0x21);
  EXPECT_EQ(street.type, 0x85);
  EXPECT_EQ(street.street_number, 1);
  EXPECT_EQ(street.first_run_start, 0u);
  EXPECT_EQ(street.first_run_end, 1010u);
  EXPECT_EQ(street.second_run_end, 4u);
  EXPECT_EQ(street.primary_end, 2);
  EXPECT_EQ(street.secondary_end, 1);

  ASSERT_TRUE(iterator.Next());
  street = iterator.CurrentStreet();
  EXPECT_EQ(street.first_run_start, 1010u);
  EXPECT_EQ(street.first_run_end, 1030u);
  EXPECT_EQ(street.street_number, 2);

  // The last street takes its ends from the box.
  ASSERT_TRUE(iterator.Next());
  street = iterator.CurrentStreet();
  EXPECT_EQ(street.street_number, 3);
  EXPECT_EQ(street.first_run_end, 60u);
  EXPECT_EQ(street.second_run_end, 20u);
  EXPECT_EQ(street.primary_end, 9);
  EXPECT_EQ(street.secondary_end, 4);
  EXPECT_FALSE(iterator.Next());

  // A loop that starts inside the loaded window.
  iterator.StartLoop(2, 2);
  ASSERT_TRUE(iterator.Next());
  EXPECT_EQ(iterator.CurrentStreet().name_reference, 8u);
  EXPECT_FALSE(iterator.Next());
}

TEST_F(QranIterators, StreetSectionOutsideTheFile)
{
  Open(ContainerWriter().AddInternal(1, "Street", StreetRecord({})));
  box_.box.street_start = 0;
  box_.box.street_end = 26;
  CStreetIterator iterator(source_, box_);
  EXPECT_EQ(RaisedExtended([&] { iterator.StartLoop(0, 10); }), 24);

  box_.box.street_end = -13;
  CStreetIterator backwards(source_, box_);
  EXPECT_EQ(RaisedExtended([&] { backwards.StartLoop(0, 10); }), 24);
}

TEST_F(QranIterators, PrimaryChainsWithBadAddresses)
{
  Bytes chains = Chain1Record(0, 0, 0); // another box's chain
  Append(chains, Chain1Record(1, 40, 1u << 29 | 12 | 1u << 27 | 1u << 28));
  Append(chains, Chain1Record(0, 50, 2)); // bad-address entry 2
  Append(chains, Chain1Record(2, 60, 0)); // class index beyond the table
  Bytes bad(8, 0);
  Append(bad, BadAddressEntry(1, 9, 2, 10));
  Append(bad, BadAddressEntry(11, 19, 12, 20));
  Open(ContainerWriter().AddInternal(4, "Chain", chains).AddInternal(11, "BadAddr", bad));
  box_.box.first_primary = 1;
  box_.box.primary_count = 3;
  box_.box.bad_address_start = 8;
  box_.box.bad_address_end = 8 + 32;
  box_.classes = {{0, 0, 5}, {0, 1, 9}};

  auto iterator = GetChain1Iterator(source_, box_, false);
  iterator->StartLoop(0, 1);
  ASSERT_TRUE(iterator->Next());
  EXPECT_EQ(iterator->FeatureClass(), 9);
  EXPECT_EQ(iterator->CurrentChain().shape_offset, 40);
  EXPECT_EQ(iterator->CurrentChain().class_index, 1);
  EXPECT_EQ(iterator->CurrentChain().ranges.left_from, 1201);
  EXPECT_EQ(iterator->CurrentChain().ranges.right_to, 1298);
  ASSERT_TRUE(iterator->Next());
  EXPECT_EQ(iterator->FeatureClass(), 5);
  EXPECT_EQ(iterator->CurrentChain().ranges.left_from, 11);
  EXPECT_EQ(iterator->CurrentChain().ranges.right_to, 20);
  EXPECT_FALSE(iterator->Next());

  iterator->StartLoop(2, 2);
  EXPECT_EQ(RaisedExtended([&] { iterator->Next(); }), 24);

  // A code naming an entry beyond the section.
  box_.box.bad_address_end = 8 + 16;
  auto short_section = GetChain1Iterator(source_, box_, false);
  short_section->StartLoop(1, 1);
  EXPECT_EQ(RaisedExtended([&] { short_section->Next(); }), 24);

  // Class-only iterations read no bad addresses and unpack nothing.
  auto classes = GetChain1Iterator(source_, box_, true);
  classes->StartLoop(0, 1);
  ASSERT_TRUE(classes->Next());
  ASSERT_TRUE(classes->Next());
  EXPECT_EQ(classes->FeatureClass(), 5);
  EXPECT_EQ(classes->CurrentChain().shape_offset, 0);
}

TEST_F(QranIterators, SecondaryChainsFromRuns)
{
  // Classes 1, 1, 1, 0, 0 as two runs, behind another box's section.
  const Bytes packed{9, 9, 9, 3, 1, 0, 2, 0, 0};
  Open(ContainerWriter().AddInternal(5, "Chain2", packed));
  box_.box.secondary_start = 3;
  box_.box.secondary_end = 9;
  box_.box.secondary_count = 5;
  box_.classes = {{0, 0, 4}, {0, 0, 7}};

  auto iterator = GetChain2Iterator(source_, box_, false);
  std::vector<int32_t> classes;
  iterator->StartLoop(2, 10);
  while (iterator->Next()) {
    classes.push_back(iterator->FeatureClass());
    EXPECT_EQ(iterator->CurrentChain().shape_offset, -1);
    EXPECT_EQ(iterator->CurrentChain().ranges.left_from, 0);
  }
  EXPECT_EQ(classes, (std::vector<int32_t>{7, 4, 4}));

  // The section unpacks to fewer records than the box counts.
  box_.box.secondary_count = 6;
  auto short_section = GetChain2Iterator(source_, box_, false);
  EXPECT_EQ(RaisedExtended([&] { short_section->StartLoop(0, 10); }), 24);
}

TEST_F(QranIterators, VersionOneChains)
{
  Bytes chains = Chain1RecordV1(0x2ABCD, 17, 3, 51, 4, 50, -2);
  Append(chains, Chain1RecordV1(7, 2, 1, 0, 0, 10, 1));
  Append(chains, Chain1RecordV1(8, 2, 1, 0xFFFF, 0, 6, 0));
  Open(ContainerWriter().AddInternal(4, "Chain", chains), true);
  box_.box.primary_count = 3;

  auto iterator = GetChain1Iterator(source_, box_, false);
  auto *v1 = dynamic_cast<CChain1V1Iterator *>(iterator.get());
  ASSERT_NE(v1, nullptr);
  iterator->StartLoop(0, 2);
  ASSERT_TRUE(iterator->Next());
  const ESStreetChain &chain = iterator->CurrentChain();
  EXPECT_EQ(chain.shape_offset, 0x2ABCD);
  EXPECT_EQ(chain.feature_class, 17);
  EXPECT_EQ(chain.class_index, 3);
  EXPECT_EQ(chain.ranges.left_from, 101);
  EXPECT_EQ(chain.ranges.left_to, 109);
  EXPECT_EQ(chain.ranges.right_from, 100);
  EXPECT_EQ(chain.ranges.right_to, 96);
  ASSERT_TRUE(iterator->Next());
  EXPECT_EQ(chain.ranges.left_from, 0);
  EXPECT_EQ(chain.ranges.left_to, 0);
  EXPECT_EQ(chain.ranges.right_to, 22);
  EXPECT_EQ(v1->BadAddressEntry(), 0);
  // A bad address keeps the ranges and names its entry.
  ASSERT_TRUE(iterator->Next());
  EXPECT_EQ(v1->BadAddressEntry(), 6);
  EXPECT_EQ(chain.ranges.right_to, 22);
}

TEST_F(QranIterators, ZonesAndAlternateReferences)
{
  Bytes zones = ZoneRecord(0x1234, 6, 3, 40);
  Append(zones, ZoneRecord(0x5678, 41, 0, 0));
  Bytes alt_refs{0xAA};
  Append(alt_refs, AltRefRecord(2, {1, 3}));
  Append(alt_refs, AltRefRecord(5, {}));
  Open(ContainerWriter().AddInternal(6, "Zone", zones).AddInternal(10, "AltRefs", alt_refs));

  CZoneIterator iterator(source_, box_);
  iterator.StartLoop(1, 10);
  ASSERT_TRUE(iterator.Next());
  EXPECT_EQ(iterator.CurrentZone().dictionary_reference, 0x5678u);
  EXPECT_EQ(iterator.CurrentZone().state, 41);
  EXPECT_FALSE(iterator.Next());
  iterator.StartLoop(0, 0);
  ASSERT_TRUE(iterator.Next());
  EXPECT_EQ(iterator.CurrentZone().list_count, 3);
  EXPECT_EQ(iterator.CurrentZone().list_offset, 40u);

  box_.box.altrefs_start = 1;
  box_.box.altrefs_end = static_cast<int32_t>(alt_refs.size());
  CAltRefsIterator refs(source_, box_);
  AltRef record;
  ASSERT_TRUE(refs.NextRecord(record));
  EXPECT_EQ(record.chain, 2);
  EXPECT_EQ(record.streets, (std::vector<uint16_t>{1, 3}));
  ASSERT_TRUE(refs.NextRecord(record));
  EXPECT_EQ(record.chain, 5);
  EXPECT_TRUE(record.streets.empty());
  EXPECT_FALSE(refs.NextRecord(record));

  // A record cut by the section's end, and a section above 32760 bytes.
  box_.box.altrefs_end = 5;
  CAltRefsIterator cut(source_, box_);
  EXPECT_EQ(RaisedExtended([&] { cut.NextRecord(record); }), 24);
  box_.box.altrefs_end = 1 + 32761;
  EXPECT_EQ(RaisedExtended([&] { CAltRefsIterator(source_, box_); }), 24);
}

class QranShapes : public QranIterators
{
protected:
  // Two segments: 12 bytes (two shapes of kind 00) and the rest (one of
  // kind 01).
  void OpenShapes(uint8_t stored_segments = 1)
  {
    Bytes area{0x00, 1, 0x00, 1, 4, 0};  // (1,1) -> (5,1)
    Append(area, {0x00, 1, 0x00, 9, 4, 0}); // (1,9) -> (5,9)
    Append(area, {0x40, 2, 0x00, 2, 1, 1, 1, 1});
    Bytes shape_file(4, 0);
    Append(shape_file, area);
    Bytes index(2, 0);
    PutU16(index, 12);
    Open(ContainerWriter()
             .AddInternal(3, "Shape", shape_file)
             .AddInternal(12, "ShapeIndex", index));
    box_.box.box = 0;
    box_.box.shape_start = 4;
    box_.box.shape_end = 4 + static_cast<int32_t>(area.size());
    box_.box.segment_table_offset = 2;
    box_.box.segment_count = stored_segments;
  }
};

TEST_F(QranShapes, ShapesOfEverySegment)
{
  OpenShapes();
  CShapeIterator shapes(source_, box_);
  shapes.Start(0, box_.box.shape_end - box_.box.shape_start);
  const _ESIPoint origin = grid_.GetBoxOrigin(0);
  std::vector<int32_t> offsets;
  std::vector<size_t> counts;
  while (shapes.Loop(1) == 1) {
    offsets.push_back(shapes.LastOffset());
    counts.push_back(shapes.Points().size());
  }
  EXPECT_EQ(offsets, (std::vector<int32_t>{0, 6, 12}));
  EXPECT_EQ(counts, (std::vector<size_t>{2, 2, 3}));
  EXPECT_EQ(shapes.Points()[0].x, origin.x + 2 * 16);

  // From one shape to another.
  shapes.Start(6, 12);
  EXPECT_EQ(shapes.Loop(10), 1);
  EXPECT_EQ(shapes.Loop(10), 0);
  EXPECT_EQ(RaisedExtended([&] { shapes.Start(0, 100); }), 24);
}

TEST_F(QranShapes, IdentifierFindsTheShapeUnderAPoint)
{
  OpenShapes();
  const _ESIPoint origin = grid_.GetBoxOrigin(0);
  // On the second shape's segment, (3, 9) in units.
  const _ESIPoint target{origin.x + 3 * 16, origin.y - 9 * 16};
  CShapeIdTor identifier(source_, box_, target, {2, 2});
  identifier.Start(0, box_.box.shape_end - box_.box.shape_start);
  EXPECT_EQ(identifier.Loop(100), 2);
  EXPECT_TRUE(identifier.LastResult());
  EXPECT_EQ(identifier.LastOffset(), 6);

  CShapeIdTor nowhere(source_, box_, {origin.x - 1000, origin.y}, {2, 2});
  nowhere.Start(0, box_.box.shape_end - box_.box.shape_start);
  EXPECT_EQ(nowhere.Loop(100), 3);
  EXPECT_FALSE(nowhere.LastResult());
}

TEST_F(QranShapes, SegmentTablesBeyondTheirLimits)
{
  OpenShapes(24);
  EXPECT_EQ(RaisedExtended([&] { CShapeIterator(source_, box_); }), 24);
  OpenShapes(255);
  EXPECT_EQ(RaisedExtended([&] { CShapeIterator(source_, box_); }), 24);
  // A stored size beyond the area.
  OpenShapes(2);
  EXPECT_NE(RaisedExtended([&] { CShapeIterator(source_, box_); }), 0);
}

} // namespace
