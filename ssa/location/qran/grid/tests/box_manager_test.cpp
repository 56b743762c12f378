#include "container/metafile.h"
#include "grid/base_size.h"
#include "grid/box_manager.h"
#include "grid/zip_manager.h"
#include "status/qran_status.h"
#include "street_writer.h"

#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace qran_test;

// A 4 x 4 grid of quarter-degree boxes round (0, 0).
const CQRANBaseSize kGrid(2, -1, 1, 1, -1, 2, 2, 50, 50, 4);
const CQRANBaseSize kGridV1(1, -1, 1, 1, -1, 2, 2, -1, -1, 4);

class QranBoxes : public ::testing::Test
{
protected:
  // Opens a container of the given internal files.
  CQRANGenMetafile &Open(const ContainerWriter &writer)
  {
    const std::string path = folder_.file("boxes.qran");
    EXPECT_TRUE(writer.Write(path));
    container_ = std::make_unique<CQRANGenMetafile>(nullptr, path);
    return *container_;
  }

  std::unique_ptr<CBoxMan> Manager(const ContainerWriter &writer, const CQRANBaseSize &grid)
  {
    CQRANGenMetafile &container = Open(writer);
    return std::make_unique<CBoxMan>(grid, container.GetFile("BoxIndex", 2, kPlainStyle, true),
                                     container.GetFile("Box", 0, kPlainStyle, true),
                                     container.GetFile("BoxChainInd", 8, kPlainStyle, false));
  }

  VlmTempFolder folder_{"qran-boxes"};
  std::unique_ptr<CQRANGenMetafile> container_;
};

// Row 1 holds boxes 5 and 6 (a run at column 1) and box 7 (a run at
// column 3 with another base); the other rows hold none.
ContainerWriter TwoRuns(const Bytes &boxes, const Bytes &chain_index = {})
{
  const Bytes index = BoxIndexWriter(4)
                          .AddRun(1, {1, 0, {0, 120}})
                          .AddRun(1, {3, 100, {140}})
                          .Build();
  ContainerWriter writer;
  writer.AddInternal(2, "BoxIndex", index).AddInternal(0, "Box", boxes);
  if (!chain_index.empty())
    writer.AddInternal(8, "BoxChainInd", chain_index);
  return writer;
}

Bytes ThreeBoxes()
{
  Bytes boxes = BoxRecord({.box = 5, .first_primary = 0, .primary_count = 3,
                           .secondary_before = 0, .secondary_count = 2},
                          {{1000, 0}}, {}, {{1, 2, 17}}, {94105, 94107});
  boxes.resize(120, 0);
  const Bytes six = BoxRecord({.box = 6, .first_primary = 3, .primary_count = 0,
                               .secondary_before = 2, .secondary_count = 0});
  boxes.insert(boxes.end(), six.begin(), six.end());
  boxes.resize(240, 0);
  const Bytes seven = BoxRecord({.box = 7, .first_primary = 3, .primary_count = 4,
                                 .secondary_before = 2, .secondary_count = 1});
  boxes.insert(boxes.end(), seven.begin(), seven.end());
  return boxes;
}

TEST_F(QranBoxes, FileOffsetsFromRuns)
{
  auto manager = Manager(TwoRuns(ThreeBoxes()), kGrid);
  const struct {
    int32_t box, offset;
  } cases[] = {{4, -1}, {5, 0}, {6, 120}, {7, 240}, {0, -1}, {12, -1}, {-1, -1}, {16, -1}};
  for (const auto &c : cases)
    EXPECT_EQ(manager->GetBoxFileOffset(c.box), c.offset) << c.box;
  EXPECT_EQ(manager->GetBoxCount(), 3);

  ESBox header;
  EXPECT_FALSE(manager->LoadBox(4, header));
  ASSERT_TRUE(manager->LoadBox(7, header));
  EXPECT_EQ(header.box, 7);
  EXPECT_EQ(header.primary_count, 4);
}

TEST_F(QranBoxes, StoredColumnsOfARowAreListedOnceInsideTheGrid)
{
  // Runs that overlap (columns 1-2 and 2-3), one reaching past the grid's
  // last column (3) and one starting before its first list each column
  // once, within the grid.
  const Bytes index = BoxIndexWriter(4)
                          .AddRun(1, {-1, 0, {0, 120, 240}})
                          .AddRun(2, {1, 0, {0, 120}})
                          .AddRun(2, {2, 0, {0, 120}})
                          .AddRun(3, {3, 0, {0, 120, 240}})
                          .Build();
  ContainerWriter writer;
  writer.AddInternal(2, "BoxIndex", index).AddInternal(0, "Box", ThreeBoxes());
  auto manager = Manager(writer, kGrid);
  EXPECT_EQ(manager->StoredColumns(2), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(manager->StoredColumns(3), (std::vector<int32_t>{3}));
  EXPECT_EQ(manager->StoredColumns(1), (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(manager->StoredColumns(0).empty());
  EXPECT_TRUE(manager->StoredColumns(4).empty());
}

TEST_F(QranBoxes, FullBoxTablesWithEndMarkers)
{
  auto manager = Manager(TwoRuns(ThreeBoxes()), kGrid);
  ESFullBox full;
  ASSERT_TRUE(manager->LoadFullBox(5, full));
  ASSERT_EQ(full.first_run_bases.size(), 2u);
  EXPECT_EQ(full.first_run_bases[0].base, 1000u);
  EXPECT_EQ(full.first_run_bases[1].first_street, kBaseTableEnd);
  ASSERT_EQ(full.second_run_bases.size(), 1u);
  EXPECT_EQ(full.second_run_bases[0].first_street, kBaseTableEnd);
  ASSERT_EQ(full.classes.size(), 1u);
  EXPECT_EQ(full.classes[0].right_zip_index, 2);
  EXPECT_EQ(full.classes[0].feature_class, 17);
  EXPECT_EQ(full.zips, (std::vector<uint32_t>{94105, 94107}));

  // Reloading another box replaces the tables.
  ASSERT_TRUE(manager->LoadFullBox(6, full));
  EXPECT_TRUE(full.classes.empty());
  EXPECT_TRUE(full.zips.empty());
}

TEST_F(QranBoxes, ChainNumbersToBoxes)
{
  // Box 6 holds no chains: the chain number equal to its first finds it.
  const Bytes stored = BoxChainIndex({{5, 0, 5}, {6, 5, 0}, {9, 6, 3}});
  const struct {
    int32_t chain, box;
  } from_file[] = {{0, 5}, {4, 5}, {5, 6}, {6, 9}, {8, 9}, {9, -1}, {-1, -1}};
  auto stored_manager = Manager(TwoRuns(ThreeBoxes(), stored), kGrid);
  for (const auto &c : from_file)
    EXPECT_EQ(stored_manager->GetBoxIDByChainOrdNo(c.chain), c.box) << c.chain;

  // Without "BoxChainInd" the index is built from the box headers.
  auto built_manager = Manager(TwoRuns(ThreeBoxes()), kGrid);
  const struct {
    int32_t chain, box;
  } built[] = {{0, 5}, {4, 5}, {5, 6}, {9, 7}, {10, -1}};
  for (const auto &c : built)
    EXPECT_EQ(built_manager->GetBoxIDByChainOrdNo(c.chain), c.box) << c.chain;
}

TEST_F(QranBoxes, IndexOutsideItsFileIsRefused)
{
  Bytes index = BoxIndexWriter(4).AddRun(1, {1, 0, {0, 120}}).Build();
  index.resize(index.size() - 2); // the last box's offset is missing
  auto manager = Manager(ContainerWriter()
                             .AddInternal(2, "BoxIndex", index)
                             .AddInternal(0, "Box", ThreeBoxes()),
                         kGrid);
  EXPECT_EQ(manager->GetBoxFileOffset(5), 0);
  try {
    manager->GetBoxFileOffset(6);
    ADD_FAILURE();
  } catch (const CQranX &raised) {
    EXPECT_EQ(raised.extended, 24);
  }

  // A box offset beyond "Box": a header that cannot be read whole.
  auto beyond = Manager(TwoRuns(Bytes(100, 0)), kGrid);
  ESBox header;
  EXPECT_TRUE(beyond->LoadBox(5, header));
  try {
    beyond->LoadBox(6, header);
    ADD_FAILURE();
  } catch (const CQranX &raised) {
    EXPECT_EQ(raised.extended, 24);
  }
}

TEST_F(QranBoxes, VersionOneIndexAndRecord)
{
  Bytes record;
  for (uint32_t value : {7u}) // box number
    PutU32(record, value);
  record.push_back(0xAA); // dropped
  for (uint32_t value : {100u, 200u, 300u, 40u, 400u, 0xFFu, 24u, 60u, 8u, 20u, 1u, 2u, 3u, 4u,
                         5u})
    PutU32(record, value);
  record.push_back(3);
  ASSERT_EQ(record.size(), 66u);
  // Counts A = 1, B = 0, E = 1; one base entry; one zone entry.
  record.insert(record.end(), {1, 0, 1, 0});
  PutU32(record, 500);
  PutU16(record, 2);
  PutU16(record, 11);
  PutU16(record, 12);

  const Bytes index = BoxIndexWriter(4, true).AddRun(1, {3, 0, {0}}).Build();
  auto manager = Manager(ContainerWriter()
                             .Version(1)
                             .AddInternal(2, "BoxIndex", index)
                             .AddInternal(0, "Box", record),
                         kGridV1);
  EXPECT_EQ(manager->GetBoxFileOffset(0), -1); // row offset 0xFFFF
  ESFullBox full;
  ASSERT_TRUE(manager->LoadFullBox(7, full));
  EXPECT_EQ(full.box.box, 7);
  EXPECT_EQ(full.box.street_start, 100);
  EXPECT_EQ(full.box.first_primary, 2);
  EXPECT_EQ(full.box.primary_count, 36);
  EXPECT_EQ(full.box.secondary_start, 8);
  EXPECT_EQ(full.box.secondary_before, 8);
  EXPECT_EQ(full.box.secondary_end, 20);
  EXPECT_EQ(full.box.secondary_count, 12);
  EXPECT_EQ(full.box.segment_table_offset, 5);
  EXPECT_EQ(full.box.segment_count, 3);
  ASSERT_EQ(full.first_run_bases.size(), 2u);
  EXPECT_EQ(full.first_run_bases[0].base, 500u);
  ASSERT_EQ(full.zones_v1.size(), 1u);
  EXPECT_EQ(full.zones_v1[0].left_zone, 11);
  EXPECT_EQ(full.zones_v1[0].right_zone, 12);
}

TEST_F(QranBoxes, ZipIndex)
{
  CQRANGenMetafile &container =
      Open(ContainerWriter().AddInternal(6, "ZipBox", ZipBox({{94105, {5, 6}}, {10001, {}},
                                                              {94105, {7}}})));
  auto file = container.GetFile("ZipBox", 6, kPlainStyle, true);
  CZipMan zips;
  ASSERT_TRUE(zips.Load(*file));
  ASSERT_NE(zips.FindZip(94105), nullptr);
  EXPECT_EQ(zips.FindZip(94105)->boxes, (std::vector<uint32_t>{5, 6}));
  ASSERT_NE(zips.FindZip(10001), nullptr);
  EXPECT_TRUE(zips.FindZip(10001)->boxes.empty());
  EXPECT_EQ(zips.FindZip(12345), nullptr);
}

TEST_F(QranBoxes, ZipIndexEndingEarlyKeepsWhatWasRead)
{
  Bytes bytes = ZipBox({{94105, {5}}, {10001, {6, 7}}});
  bytes[4 + 12 + 4] = 0xFF; // the second entry's box count runs past the file
  CQRANGenMetafile &container = Open(ContainerWriter().AddInternal(6, "ZipBox", bytes));
  auto file = container.GetFile("ZipBox", 6, kPlainStyle, true);
  CZipMan zips;
  EXPECT_FALSE(zips.Load(*file));
  EXPECT_EQ(zips.Count(), 1u);
  EXPECT_NE(zips.FindZip(94105), nullptr);
}

} // namespace
