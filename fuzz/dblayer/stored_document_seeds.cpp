// Seeds of fuzz_vlmdbora_stored_document: documents in the compressed form
// the document writes store.
#include "common/seed_corpus.h"

#include <string>
#include <vector>

#include "vlm_xmldoc.h"
#include "xml/writes/stored_document.h"

namespace
{

vlm_fuzz::Bytes stored(const std::string &text)
{
  VLS_ZSTREAM *deflater = nullptr;
  VLS_deflate_init(&deflater);
  VL_XMLDOC document{};
  document.length = static_cast<int32_t>(text.size());
  document.text = const_cast<char *>(text.data());
  std::vector<unsigned char> bytes;
  int32_t size = 0;
  db_xml_store_document(deflater, 0, document, bytes, &size);
  VLS_deflate_end(deflater);
  bytes.resize(static_cast<size_t>(size));
  return vlm_fuzz::Bytes(bytes.begin(), bytes.end());
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmdbora_stored_document)
{
  seeds.add("small", stored("<a>river bank</a>"));
  seeds.add("empty", stored(""));
  seeds.add("repeated", stored(std::string(5000, 'x')));
  seeds.add("thousand", stored("<r>" + std::string(993, 'w') + "</r>"));
}
