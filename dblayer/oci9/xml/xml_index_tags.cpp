// The tag array an XML index record owns.
#include <cstdlib>

#include "vlm_dbxml.h"

extern "C" void DB_xmlindex_free_tags(VL_XMLINDEXINFO *index)
{
  if (index == nullptr)
    return;
  std::free(index->tags);
  index->tags = nullptr;
  index->num_tags = 0;
}
