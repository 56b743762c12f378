// Seeds of fuzz_qranfind_container: containers from the tests' container
// writer, with every internal file of a street database, entries naming
// other containers and members, and directories ended early.
#include "common/seed_corpus.h"
#include "container_writer.h"

#include <string>

namespace
{

using qran_test::Bytes;
using qran_test::ContainerWriter;

Bytes Filled(size_t size, uint8_t first)
{
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<uint8_t>(first + i);
  return bytes;
}

ContainerWriter StreetDatabase(uint16_t version)
{
  struct File {
    int8_t type;
    const char *name;
    size_t size;
  };
  const File files[] = {{0, "Box", 24},        {1, "Street", 16},       {2, "BoxIndex", 8},
                        {3, "Shape", 32},      {4, "Chain", 20},        {5, "Chain2", 12},
                        {6, "Zone", 32},       {7, "StreetDict", 10},   {8, "ZoneDict", 10},
                        {9, "ZoneBox", 8},     {10, "AltRefs", 4},      {11, "BadAddr", 0},
                        {12, "ShapeIndex", 8}, {13, "Description", 40}, {7, "ZoneZip", 8},
                        {6, "ZipBox", 8},      {8, "BoxChainInd", 8}};
  ContainerWriter writer;
  writer.Version(version);
  uint8_t first = 0;
  for (const File &file : files) {
    writer.AddInternal(file.type, file.name, Filled(file.size, first));
    first = static_cast<uint8_t>(first + 17);
  }
  return writer;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_qranfind_container)
{
  seeds.add("street_database_v2", StreetDatabase(2).Build());
  seeds.add("street_database_v1", StreetDatabase(1).Build());
  seeds.add("empty", ContainerWriter().Build());
  seeds.add("external", ContainerWriter()
                            .AddExternal(3, "b", "Shape")
                            .AddInternal(3, "Shape", Filled(12, 1))
                            .Build());
  seeds.add("members", ContainerWriter()
                           .AddMember("b")
                           .AddMember("/absent/c")
                           .AddInternal(4, "Chain", Filled(9, 2))
                           .Build());
  seeds.add("ended_early", ContainerWriter()
                               .AddInternal(0, "Box", Filled(4, 3))
                               .AddRawEntry(0)
                               .AddInternal(4, "Chain", Filled(4, 4))
                               .Build());
  seeds.add("count_short", ContainerWriter()
                               .AddInternal(0, "Box", Filled(4, 5))
                               .AddInternal(4, "Chain", Filled(6, 6))
                               .EntryCount(1)
                               .Build());
}
