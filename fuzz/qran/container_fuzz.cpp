// Feeds arbitrary bytes as a street database container: the input is
// written as the container "a.qran" and, for entries that name another
// container, also as "b" beside it. Every internal file the directory hands
// out is read plain and buffered, whole and from seek positions.
#include "common/scratch_folder.h"
#include "container/metafile.h"
#include "status/qran_status.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

const char *const kNames[] = {"Box",     "Street",      "BoxIndex",   "Shape",       "Chain",
                              "Chain2",  "Zone",        "StreetDict", "ZoneDict",    "ZoneBox",
                              "AltRefs", "BadAddr",     "ShapeIndex", "Description", "ZoneZip",
                              "ZipBox",  "BoxChainInd", "b",          nullptr};

void ReadAll(CQRANGenericFile &file)
{
  std::vector<uint8_t> buffer(512);
  while (file.Mread(buffer.data(), static_cast<int32_t>(buffer.size())) > 0) {
  }
  for (int32_t offset : {0, 1, 7, file.Size() / 2, file.Size(), file.Size() + 1, -3}) {
    for (int whence : {0, 1, 2}) {
      if (file.Mseek(offset, whence) >= 0) {
        file.Mread(buffer.data(), 64);
        file.MHugeRead(buffer.data(), 16);
      }
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::string path = vlm_fuzz::write_scratch_file("a.qran", data, size);
  if (path.empty() || vlm_fuzz::write_scratch_file("b", data, size).empty())
    return 0;
  CQRANGenMetafile container(nullptr, path);
  if (container.State() != kContainerUsable)
    return 0;
  for (const char *name : kNames)
    for (int style : {kPlainStyle, kBufferedStyle}) {
      try {
        if (auto file = container.GetFile(name, kAnyFileType, style, false))
          ReadAll(*file);
      } catch (const CQranX &) {
      }
    }
  return 0;
}
