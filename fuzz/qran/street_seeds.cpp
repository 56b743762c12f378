// Seeds of fuzz_qranfind_street: street databases from the tests' writers,
// with box indexes of both versions, box records with their tables, a
// chain index and a ZIP-to-box table.
#include "common/seed_corpus.h"
#include "container_writer.h"
#include "street_writer.h"

namespace
{

using namespace qran_test;

Bytes Boxes()
{
  Bytes boxes = BoxRecord({.box = 5, .primary_count = 3, .secondary_count = 2}, {{1000, 0}},
                          {{20, 1}}, {{1, 2, 17}}, {94105, 94107});
  boxes.resize(120, 0);
  const Bytes seven = BoxRecord({.box = 7, .first_primary = 3, .primary_count = 4,
                                 .secondary_before = 2, .secondary_count = 1});
  boxes.insert(boxes.end(), seven.begin(), seven.end());
  return boxes;
}

ContainerWriter Database(bool chain_index)
{
  ContainerWriter writer;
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

} // namespace

VLM_FUZZ_SEEDS(fuzz_qranfind_street)
{
  seeds.add("boxes_with_chain_index", Database(true).Build());
  seeds.add("boxes_built_chain_index", Database(false).Build());
  seeds.add("version1_boxes", VersionOneDatabase());
}
