// Seeds of fuzz_qranfind_street: street databases from the tests' writers,
// with box indexes of both versions, box records with their tables, a
// chain index and a ZIP-to-box table.
#include "common/seed_corpus.h"
#include "container_writer.h"
#include "street_writer.h"

namespace
{

using namespace qran_test;

// Box 5's records: three streets, three primary chains (one with a bad
// address), two secondary chains, an alternate reference and three shapes
// in two segments.
Bytes Boxes()
{
  Bytes boxes = BoxRecord({.box = 5, .street_start = 0, .street_end = 39, .shape_start = 0,
                           .shape_first_part = 12, .shape_end = 20, .primary_count = 3,
                           .secondary_start = 0, .secondary_end = 6, .secondary_count = 2,
                           .altrefs_start = 0, .altrefs_end = 7, .bad_address_start = 0,
                           .bad_address_end = 16, .segment_table_offset = 0, .segment_count = 1},
                          {{1000, 0}}, {{20, 1}}, {{1, 2, 17}, {0, 1, 3}}, {94105, 94107});
  boxes.resize(120, 0);
  const Bytes seven = BoxRecord({.box = 7, .first_primary = 3, .primary_count = 4,
                                 .secondary_before = 2, .secondary_count = 1});
  boxes.insert(boxes.end(), seven.begin(), seven.end());
  return boxes;
}

void AddRecords(ContainerWriter &writer)
{
  Bytes streets = StreetRecord({.name_reference = 1, .first_primary = 0});
  Append(streets, StreetRecord({.name_reference = 2, .first_run_start = 6, .first_primary = 1}));
  Append(streets, StreetRecord({.name_reference = 3, .first_run_start = 12, .first_primary = 2,
                                .first_secondary = 1}));
  Bytes chains = Chain1Record(0, 0, 1u << 29 | 12 | 1u << 27);
  Append(chains, Chain1Record(1, 6, 1));
  Append(chains, Chain1Record(0, 12, 3u << 29 | 50));
  Bytes shapes{0x00, 1, 0x00, 1, 4, 0, 0x03, 1, 0x00, 9, 4, 250};
  Append(shapes, {0x40, 2, 0x00, 2, 1, 1, 1, 1});
  Bytes segment_sizes;
  PutU16(segment_sizes, 12);
  writer.AddInternal(1, "Street", streets)
      .AddInternal(4, "Chain", chains)
      .AddInternal(5, "Chain2", {1, 1, 0, 1, 0, 0})
      .AddInternal(11, "BadAddr", BadAddressEntry(1, 9, 2, 10))
      .AddInternal(10, "AltRefs", AltRefRecord(1, {1, 3}))
      .AddInternal(3, "Shape", shapes)
      .AddInternal(12, "ShapeIndex", segment_sizes)
      .AddInternal(6, "Zone", ZoneRecord(0x41, 6, 1, 0));
}

void AddDictionaries(ContainerWriter &writer)
{
  std::vector<std::vector<ZoneKeyEntry>> zones(95);
  zones['M' - 0x20] = ZoneEntriesOf({"MAIN", "MAINE", "MADISON"});
  zones['S' - 0x20] = ZoneEntriesOf({"SPRINGFIELD"});
  writer.AddInternal(8, "ZoneDict", ZoneDictFile(zones, 40))
      .AddInternal(7, "StreetDict",
                   StreetDictFile({"MAIN", "MAYN", "MAINE", "MAINLAND", "ELM", "OAK"}));
}

ContainerWriter Database(bool chain_index)
{
  ContainerWriter writer;
  AddRecords(writer);
  AddDictionaries(writer);
  writer.AddInternal(2, "BoxIndex",
                     BoxIndexWriter(4).AddRun(1, {1, 0, {0}}).AddRun(1, {3, 100, {20}}).Build())
      .AddInternal(0, "Box", Boxes())
      .AddInternal(6, "ZipBox", ZipBox({{94105, {5, 7}}, {94107, {5}}}));
  if (chain_index)
    writer.AddInternal(8, "BoxChainInd", BoxChainIndex({{5, 0, 5}, {7, 5, 5}}));
  return writer;
}

Bytes VersionOneDatabase()
{
  Bytes record(66, 0);
  record[0] = 7;
  record.insert(record.end(), {1, 0, 1, 0});
  PutU32(record, 500);
  PutU16(record, 2);
  PutU16(record, 11);
  PutU16(record, 12);
  return ContainerWriter()
      .Version(1)
      .AddInternal(2, "BoxIndex", BoxIndexWriter(4, true).AddRun(1, {3, 0, {0}}).Build())
      .AddInternal(0, "Box", record)
      .Build();
}

// A whole street database on the default grid: one box near (-100, 40)
// with the records above and a description.
Bytes WholeDatabase()
{
  // Row 400, column 640 of 2880 by 1440 boxes of 1/8 degree.
  constexpr int32_t kRow = 400, kColumn = 640;
  const Bytes record = BoxRecord({.box = kRow * 2880 + kColumn, .street_start = 0,
                                  .street_end = 39, .shape_start = 0, .shape_first_part = 12,
                                  .shape_end = 20, .primary_count = 3, .secondary_start = 0,
                                  .secondary_end = 6, .secondary_count = 2},
                                 {}, {}, {{1, 2, 17}, {0, 1, 3}}, {94105, 94107});
  ContainerWriter writer;
  AddRecords(writer);
  AddDictionaries(writer);
  writer.AddInternal(2, "BoxIndex",
                     BoxIndexWriter(1440).AddRun(kRow, {kColumn, 0, {0}}).Build())
      .AddInternal(0, "Box", record)
      .AddInternal(13, "Description",
                   DescriptionRecord({.left = -101000000, .top = 41000000, .right = -99000000,
                                      .bottom = 39000000, .state = 6}));
  return writer.Build();
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_qranfind_street)
{
  seeds.add("boxes_with_chain_index", Database(true).Build());
  seeds.add("boxes_built_chain_index", Database(false).Build());
  seeds.add("version1_boxes", VersionOneDatabase());
  seeds.add("whole_database", WholeDatabase());
}
