// Feeds arbitrary bytes as a street database container and walks its grid
// files on a 4 x 4 grid of the container's version: every box's index
// entry and full record, the chain index (read or built from the box
// headers) and the ZIP-to-box table.
#include "common/scratch_folder.h"
#include "container/metafile.h"
#include "grid/base_size.h"
#include "grid/box_manager.h"
#include "grid/zip_manager.h"
#include "status/qran_status.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{

void WalkBoxes(CQRANGenMetafile &container)
{
  const bool old = container.Header().version < 2;
  const CQRANBaseSize grid(old ? 1 : 2, -1, 1, 1, -1, 2, 2, old ? -1 : 50, old ? -1 : 50, 4);
  CBoxMan boxes(grid, container.GetFile("BoxIndex", 2, kPlainStyle, true),
                container.GetFile("Box", 0, kPlainStyle, true),
                container.GetFile("BoxChainInd", 8, kPlainStyle, false));
  for (int32_t box = -1; box <= grid.box_count; ++box) {
    try {
      ESFullBox full;
      boxes.LoadFullBox(box, full);
    } catch (const CQranX &) {
    }
  }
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::string path = vlm_fuzz::write_scratch_file("street.qran", data, size);
  if (path.empty())
    return 0;
  CQRANGenMetafile container(nullptr, path);
  if (container.State() != kContainerUsable)
    return 0;
  for (void (*walk)(CQRANGenMetafile &) : {WalkBoxes, WalkZips}) {
    try {
      walk(container);
    } catch (const CQranX &) {
    }
  }
  return 0;
}
