// Feeds arbitrary bytes as a street database container and walks it on a
// 4 x 4 grid of the container's version: every box's index entry and full
// record with its streets, chains, alternate references and shapes, the
// zones, the chain index (read or built from the box headers), the
// ZIP-to-box table and both name dictionaries; then opens it as a street
// database and looks chains and shapes up by identifier and by location.
#include "common/scratch_folder.h"
#include "container/metafile.h"
#include "database/qran.h"
#include "grid/base_size.h"
#include "grid/box_manager.h"
#include "dictionaries/plain_dict.h"
#include "dictionaries/zone_dict.h"
#include "grid/zip_manager.h"
#include "iterators/chain_iterators.h"
#include "iterators/shape_iterator.h"
#include "iterators/street_iterator.h"
#include "iterators/zone_iterator.h"
#include "status/qran_status.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Runs one walk, keeping to the exceptions the readers raise.
template <typename Walk> void Guarded(Walk walk)
{
  try {
    walk();
  } catch (const CQranX &) {
  }
}

void WalkRecords(const StreetSource &source, const ESFullBox &box)
{
  if (source.street != nullptr)
    Guarded([&] {
      CStreetIterator streets(source, box);
      streets.StartLoop(0, 200);
      while (streets.Next())
        streets.CurrentStreet();
    });
  for (bool class_only : {false, true}) {
    if (source.chain != nullptr)
      Guarded([&] {
        auto chains = GetChain1Iterator(source, box, class_only);
        chains->StartLoop(0, 200);
        while (chains->Next()) {
        }
      });
    if (source.chain2 != nullptr)
      Guarded([&] {
        auto chains = GetChain2Iterator(source, box, class_only);
        chains->StartLoop(1, 200);
        while (chains->Next()) {
        }
      });
  }
  if (source.alt_refs != nullptr)
    Guarded([&] {
      CAltRefsIterator refs(source, box);
      AltRef record;
      while (refs.NextRecord(record)) {
      }
    });
  if (source.shape != nullptr && source.shape_index != nullptr)
    Guarded([&] {
      CShapeIdTor shapes(source, box, source.grid->GetBoxOrigin(box.box.box), {100, 100});
      shapes.Start(0, box.box.shape_end - box.box.shape_start);
      for (int i = 0; i < 200 && shapes.Loop(1) > 0; ++i) {
      }
    });
}

void WalkBoxes(CQRANGenMetafile &container)
{
  const bool old = container.Header().version < 2;
  const CQRANBaseSize grid(old ? 1 : 2, -1, 1, 1, -1, 2, 2, old ? -1 : 50, old ? -1 : 50, 4);
  CBoxMan boxes(grid, container.GetFile("BoxIndex", 2, kPlainStyle, true),
                container.GetFile("Box", 0, kPlainStyle, true),
                container.GetFile("BoxChainInd", 8, kPlainStyle, false));
  std::vector<std::unique_ptr<CQRANGenericFile>> files;
  auto file = [&](const char *name, int style) {
    files.push_back(container.GetFile(name, kAnyFileType, style, false));
    return files.back().get();
  };
  StreetSource source;
  source.street = file("Street", kPlainStyle);
  source.zone = file("Zone", kBufferedStyle);
  source.alt_refs = file("AltRefs", kBufferedStyle);
  source.chain = file("Chain", kPlainStyle);
  source.chain2 = file("Chain2", kPlainStyle);
  source.bad_address = file("BadAddr", kBufferedStyle);
  source.shape = file("Shape", kPlainStyle);
  source.shape_index = file("ShapeIndex", kBufferedStyle);
  source.grid = &grid;
  source.version1 = old;
  source.max_points = 64;
  for (int32_t box = -1; box <= grid.box_count; ++box) {
    ESFullBox full;
    bool loaded = false;
    Guarded([&] { loaded = boxes.LoadFullBox(box, full); });
    if (loaded)
      WalkRecords(source, full);
  }
  if (source.zone != nullptr)
    Guarded([&] {
      ESFullBox none;
      CZoneIterator zones(source, none);
      zones.StartLoop(0, 100);
      while (zones.Next()) {
      }
    });
  try {
    boxes.GetBoxCount();
    for (int32_t chain = -1; chain < 40; ++chain)
      boxes.GetBoxIDByChainOrdNo(chain);
  } catch (const CQranX &) {
  }
}

void WalkZips(CQRANGenMetafile &container)
{
  auto file = container.GetFile("ZipBox", 6, kPlainStyle, false);
  if (!file)
    return;
  CZipMan zips;
  zips.Load(*file);
  zips.FindZip(94105);
}

const char *const kQueries[] = {"MAIN", "maine", "Springfield", " x", "~x", "", "A", "ZZZZ"};

void WalkDictionaries(CQRANGenMetafile &container)
{
  if (auto file = container.GetFile("ZoneDict", 8, kPlainStyle, false)) {
    CQRANDict zones(std::move(file));
    for (const char *query : kQueries)
      Guarded([&] {
        int32_t coefficient = 0;
        zones.GetNameByRef(zones.Find(query));
        zones.GetNameByRefV1(zones.FindSoundexCompV1(query, coefficient));
        zones.GetNameByRef(zones.FindThroughAll(query, coefficient));
      });
  }
  if (auto file = container.GetFile("StreetDict", 7, kPlainStyle, false)) {
    CQRANPlainDict streets(std::move(file));
    streets.Init();
    char name[80];
    for (const char *query : kQueries)
      Guarded([&] {
        CNameMatches matches(query);
        streets.Find(query, matches);
        for (const _ESDictEntryStruct &entry : matches.Entries())
          streets.GetNameByRef(entry.reference, name, sizeof name);
        const int32_t exact = streets.FindExact(query);
        if (exact >= 0)
          streets.GetNameFromFile(static_cast<uint32_t>(exact), name, sizeof name);
      });
  }
}

void WalkDatabase(const std::string &path)
{
  CQRAN database(nullptr, new CQRANGenMetafile(nullptr, path));
  if (database.GetStatus() != 0)
    return;
  _QRANStreetChain chain;
  _ESIPoint *points = nullptr;
  int32_t count = 0;
  for (int32_t id = 0; id < 12; ++id)
    Guarded([&] {
      database.GetChain(id, chain);
      database.GetShape(id, points, count);
    });
  int32_t left, top, right, bottom;
  database.GetBounds(left, top, right, bottom);
  const int32_t x = static_cast<int32_t>((static_cast<int64_t>(left) + right) / 2);
  const int32_t y = static_cast<int32_t>((static_cast<int64_t>(top) + bottom) / 2);
  _ESIPoint found[8];
  for (int32_t expand : {0, 1})
    Guarded([&] { database.SelectByLocation(&chain, x, y, 5000, 5000, found, 8, count, expand); });
  Guarded([&] { database.GetBestLocation(1); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::string path = vlm_fuzz::write_scratch_file("street.qran", data, size);
  if (path.empty())
    return 0;
  CQRANGenMetafile container(nullptr, path);
  if (container.State() != kContainerUsable)
    return 0;
  for (void (*walk)(CQRANGenMetafile &) : {WalkBoxes, WalkZips, WalkDictionaries}) {
    try {
      walk(container);
    } catch (const CQranX &) {
    }
  }
  WalkDatabase(path);
  return 0;
}
