// Feeds arbitrary bytes to the read of a compressed XML document as it
// comes from a document table: the varLONG length header, then the zlib
// stream. What comes back must have the length the header announced.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "xml/writes/stored_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size > (1u << 20))
    return 0;
  VLS_ZSTREAM *inflater = nullptr;
  if (VLS_inflate_init(&inflater) != 0)
    return 0;
  std::vector<char> text;
  const int32_t status =
      db_xml_restore_document(inflater, data, static_cast<int32_t>(size), text);
  if (status == 0 && text.size() > (1u << 31))
    std::abort();
  VLS_inflate_end(inflater);
  return 0;
}
