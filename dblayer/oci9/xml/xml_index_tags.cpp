// The tag array an XML index record owns: freed, and copied with the record.
#include <cstdlib>
#include <cstring>

#include "vlm_dbxml.h"
#include "xml/xml_index_defs.h"

extern "C" void DB_xmlindex_free_tags(VL_XMLINDEXINFO *index)
{
  if (index == nullptr)
    return;
  std::free(index->tags);
  index->tags = nullptr;
  index->num_tags = 0;
}

int32_t S_xmlindex_copy(const VL_XMLINDEXINFO *source, VL_XMLINDEXINFO *destination)
{
  *destination = *source;
  destination->tags = nullptr;
  if (source->num_tags < 1 || !source->tags) {
    destination->num_tags = 0;
    return 0;
  }
  const size_t bytes = sizeof(VL_XMLTAGINFO) * static_cast<size_t>(source->num_tags);
  destination->tags = static_cast<VL_XMLTAGINFO *>(std::malloc(bytes));
  if (!destination->tags) {
    destination->num_tags = 0;
    return -12;
  }
  std::memcpy(destination->tags, source->tags, bytes);
  return 0;
}
