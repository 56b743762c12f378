// Feeds arbitrary bytes to the XPath parse as an expression. Byte 0 picks
// the code page: bit 0 one whose high bytes are letters, bit 1 a
// two-byte code page. A parsed tree is turned into its SQL form, which
// must hold no quote or other text of the expression: texts are binds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "xml/xpath/xpath_parser.h"
#include "xml/xpath/xpath_sql.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 4096)
    return 0;
  const CODEPAGE_INFO codepage{(data[0] & 1) ? 12 : (data[0] & 2) ? CODEPAGE_SJIS : 40,
                               (data[0] & 2) ? 2 : 1, "fuzz"};
  const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  XpathParse parse;
  parse.codepage = &codepage;
  const int32_t status = db_xpath_parse(parse, text.c_str());
  if (status != 0 && parse.root)
    std::abort();
  if (status != 0 || !parse.root)
    return 0;
  const XpathSqlNames names{"o.vlm_xml_idx1", "VLM.vlm_xml_index_tags", "o.vlm_xml_doc1",
                            "o.vlm_xml_doc1.VLM_XML_ID", 1, "xp"};
  XpathSql sql;
  if (db_xpath_condition_sql(*parse.root, names, &sql) != 0)
    return 0;
  size_t quotes = 0, escapes = 0;
  for (size_t at = 0; (at = sql.text.find('\'', at)) != std::string::npos; ++at)
    ++quotes;
  for (size_t at = 0; (at = sql.text.find("ESCAPE '\\'", at)) != std::string::npos; ++at)
    ++escapes;
  if (quotes != 2 * escapes || sql.text.find('"') != std::string::npos ||
      sql.text.find("--") != std::string::npos || sql.text.size() >= DB_XPATH_SQL_SLOT)
    std::abort();
  return 0;
}
