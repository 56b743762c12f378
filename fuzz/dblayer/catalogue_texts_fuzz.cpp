// Feeds what reaches the table and XML catalogues from outside to their
// checks. The first byte picks the reader: 0 a table name (the rest, NUL
// ended) to the list's generated-name filter; 1 the tags of an XML index
// record (the rest cut into whole VL_XMLTAGINFO records, each on the heap
// so a read past a field is caught) to the check made before any SQL. A
// tag the check accepts has a terminated, non-empty name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "nul_texts.h"
#include "tables/listing/table_name_filter.h"
#include "xml/xml_index_defs.h"

namespace
{

void check_tags(const uint8_t *data, size_t size)
{
  const size_t count = size / sizeof(VL_XMLTAGINFO);
  if (count == 0 || count > 64)
    return;
  std::unique_ptr<VL_XMLTAGINFO[]> tags(new VL_XMLTAGINFO[count]);
  std::memcpy(tags.get(), data, count * sizeof(VL_XMLTAGINFO));
  if (db_xml_tags_check(static_cast<int32_t>(count), tags.get()) != 0)
    return;
  for (size_t i = 0; i < count; ++i) {
    const VL_XMLTAGINFO &tag = tags[i];
    if (tag.tag_name[0] == '\0' && tag.tag_name[1] == '\0')
      abort();
    vlm_fuzz::check_terminated(tag.description, sizeof tag.description);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  const uint8_t reader = data[0];
  ++data;
  --size;
  if (reader == 0) {
    if (const char *name = vlm_fuzz::next_text(data, size))
      db_table_list_skip_name(name);
  } else if (reader == 1) {
    check_tags(data, size);
  }
  return 0;
}
