// Seeds of fuzz_vlmdbora_xml_parse: documents as XML columns receive them,
// each after its mode byte (bit 0 the index, bit 1 a conflict list, bit 2
// paths without case).
#include "common/seed_corpus.h"

#include <string>

namespace
{

vlm_fuzz::Bytes document(uint8_t mode, const std::string &text)
{
  vlm_fuzz::Bytes bytes{mode};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmdbora_xml_parse)
{
  seeds.add("plain", document(1, "<r><a>river bank</a><n>7</n></r>"));
  seeds.add("attributes", document(1, "<r id=\"3\"><a k=\"v\">x</a><n unit=\"m\">0.5</n></r>"));
  seeds.add("conflict", document(3, "<r><n>abc</n><n>4</n><a>5</a></r>"));
  seeds.add("conflict-fails", document(1, "<r><n>abc</n></r>"));
  seeds.add("no-index", document(0, "<r><a>1</a><a>x</a><b k=\"2\"/></r>"));
  seeds.add("case", document(5, "<R><A>Up</A><N>1e3</N></R>"));
  seeds.add("entities", document(1, "<r><a>a &lt; b &amp; c &#x41;</a></r>"));
  seeds.add("cdata", document(1, "<r><a><![CDATA[<one>]]>two</a></r>"));
  seeds.add("mixed", document(0, "<r>lead<a>in</a>tail<!-- note --><?pi x?></r>"));
  seeds.add("declaration",
            document(1, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n  <a>\xc3\xa9t\xc3\xa9</a>\n</r>"));
  seeds.add("doctype", document(1, "<?xml version=\"1.0\"?><!DOCTYPE r [<!ELEMENT r (a*)>"
                                   "<!ELEMENT a (#PCDATA)><!ENTITY e \"ent\">]><r><a>&e;</a></r>"));
  seeds.add("external", document(0, "<!DOCTYPE r [<!ELEMENT r (#PCDATA)>"
                                    "<!ENTITY e SYSTEM \"file:///etc/hostname\">]><r>&e;</r>"));
  std::string deep;
  for (int i = 0; i < 70; ++i)
    deep += "<e" + std::to_string(i % 10) + ">";
  deep += "v";
  for (int i = 69; i >= 0; --i)
    deep += "</e" + std::to_string(i % 10) + ">";
  seeds.add("nested", document(0, deep));
  seeds.add("long-attribute", document(0, "<a " + std::string(300, 'n') + "=\"1\"/>"));
  seeds.add("malformed", document(1, "<r><a>x</r>"));
  static const char utf16[] = "\xff\xfe<\0r\0>\0x\0<\0/\0r\0>\0";
  seeds.add("utf16", document(0, std::string(utf16, sizeof utf16 - 1)));
}
