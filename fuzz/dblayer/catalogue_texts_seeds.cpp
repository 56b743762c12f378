// Seeds of fuzz_vlmdbora_catalogue_texts: table names the list filter
// skips and keeps, and tags of XML index records as clients send them.
#include "common/seed_corpus.h"

#include <cstring>
#include <string>

#include "vlm_raster_records.h"

namespace
{

vlm_fuzz::Bytes tag_bytes(const std::u16string &name, int32_t type)
{
  VL_XMLTAGINFO tag{};
  std::memcpy(tag.tag, "XaG", 4);
  std::memcpy(tag.tag_name, name.data(), 2 * name.size());
  tag.data_type = type;
  std::strcpy(tag.description, "tag");
  const auto *bytes = reinterpret_cast<const uint8_t *>(&tag);
  return vlm_fuzz::Bytes(bytes, bytes + sizeof tag);
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmdbora_catalogue_texts)
{
  for (const char *name : {"F12", "F12X", "S7", "SALES", "VLM_XML_DOC12", "VLM_XML_DOCS", "A"}) {
    vlm_fuzz::Bytes text(name, name + std::strlen(name) + 1);
    seeds.add(std::string("name_") + name, {0}, text);
  }
  vlm_fuzz::Bytes two = tag_bytes(u"/doc/title", 1);
  const vlm_fuzz::Bytes second = tag_bytes(u"/doc/@id", 2);
  two.insert(two.end(), second.begin(), second.end());
  seeds.add("tags_two", {1}, two);
  seeds.add("tag_number", {1}, tag_bytes(u"/doc/area", 2));
  seeds.add("tag_wrong_type", {1}, tag_bytes(u"/doc/area", 3));
}
