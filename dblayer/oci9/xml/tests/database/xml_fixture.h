// XML tests in a database of their own with the system tables and server
// packages: records of index definitions and their tags.
#pragma once

#include "core/tests/database/system_schema.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "vlm_dbxml.h"

namespace vlmdb::test
{

inline VL_XMLTAGINFO xml_tag(const std::u16string &name, int32_t type, int32_t alias = 0,
                             const char *description = "")
{
  VL_XMLTAGINFO tag{};
  std::memcpy(tag.tag, "XaG", 4);
  std::memcpy(tag.tag_name, name.data(), 2 * name.size());
  tag.data_type = type;
  tag.alias = alias;
  std::snprintf(tag.description, sizeof tag.description, "%s", description);
  return tag;
}

inline std::u16string tag_name(const VL_XMLTAGINFO &tag)
{
  std::u16string name;
  for (size_t unit = 0; unit + 1 < sizeof tag.tag_name; unit += 2) {
    char16_t c;
    std::memcpy(&c, tag.tag_name + unit, 2);
    if (c == 0)
      break;
    name += c;
  }
  return name;
}

// A definition whose tags live in the holder.
struct Definition {
  VL_XMLINDEXINFO index{};
  std::vector<VL_XMLTAGINFO> tags;
  Definition(const char *name, int32_t type, std::vector<VL_XMLTAGINFO> with = {})
      : tags(std::move(with))
  {
    std::memcpy(index.tag, "XiN", 4);
    std::snprintf(index.index_name, sizeof index.index_name, "%s", name);
    index.index_type = type;
    index.num_tags = static_cast<int32_t>(tags.size());
    index.tags = tags.empty() ? nullptr : tags.data();
  }
};

// A read definition that frees its tags.
struct ReadDefinition {
  VL_XMLINDEXINFO index{};
  ~ReadDefinition()
  {
    DB_xmlindex_free_tags(&index);
  }
};

} // namespace vlmdb::test
