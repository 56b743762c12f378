// Seeds of fuzz_vlmdbora_xpath: XPath constraints as queries carry them,
// each after its code-page byte.
#include "common/seed_corpus.h"

#include <string>

namespace
{

vlm_fuzz::Bytes expression(uint8_t codepage, const std::string &text)
{
  vlm_fuzz::Bytes bytes{codepage};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmdbora_xpath)
{
  seeds.add("compare-text", expression(0, "/doc/title[. = 'abc']"));
  seeds.add("whole-document", expression(0, "//*[CONTAINS(., 'river')]"));
  seeds.add("attribute", expression(0, "/a/b[@id >= 10L]"));
  seeds.add("range", expression(0, "/a[b > 5 AND b < 10]"));
  seeds.add("intersect", expression(0, "/a[b > 5] AND /c[d = 1]"));
  seeds.add("groups", expression(0, "(/a[b=1] OR /c[d=2]) AND /e[f=3]"));
  seeds.add("predicate-group", expression(0, "/a[(b=1 OR c=2) AND d != \"x\"]"));
  seeds.add("alias", expression(0, "location_alias(12) = \"x\""));
  seeds.add("alias-number", expression(0, "location_alias(3) > 2.5 OR /a[b]"));
  seeds.add("descendant", expression(0, "//a_b[c > 1] | /d//e[f < -2e3]"));
  seeds.add("contains-attribute", expression(0, "/a[contains(@t, 2.50L) OR CONTAINS(t, 'x y')]"));
  seeds.add("quote", expression(0, "/a[b = \"it's\"]"));
  seeds.add("high-bytes", expression(1, "/caf\xe9[n\xe4me = 1]"));
  seeds.add("two-byte", expression(2, "/\x82\xa0[\x82\xa2 = '\x82\xa4']"));
  seeds.add("bad-tag", expression(0, "/a//b//c"));
}
