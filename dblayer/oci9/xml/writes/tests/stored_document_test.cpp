#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vlm_xml_records.h"
#include "xml/writes/stored_document.h"
#include "vlm_compressed_feature.h"

namespace
{

struct Codecs {
  VLS_ZSTREAM *deflater = nullptr;
  VLS_ZSTREAM *inflater = nullptr;
  Codecs()
  {
    EXPECT_EQ(VLS_deflate_init(&deflater), 0);
    EXPECT_EQ(VLS_inflate_init(&inflater), 0);
  }
  ~Codecs()
  {
    VLS_deflate_end(deflater);
    VLS_inflate_end(inflater);
  }
};

VL_XMLDOC doc(std::string &text)
{
  VL_XMLDOC d{};
  d.length = static_cast<int32_t>(text.size());
  d.text = text.data();
  return d;
}

TEST(XmlStoredDocument, CompressedBehindItsLengthHeaderAndBack)
{
  Codecs codecs;
  std::vector<unsigned char> bytes;
  for (std::string text : {std::string(1000, 'x'), std::string("<a>x</a>"), std::string()}) {
    for (char &c : text)
      c = static_cast<char>('a' + (&c - text.data()) % 7);
    int32_t size = 0;
    ASSERT_EQ(db_xml_store_document(codecs.deflater, 0, doc(text), bytes, &size), 0);
    std::vector<char> back;
    ASSERT_EQ(db_xml_restore_document(codecs.inflater, bytes.data(), size, back), 0);
    EXPECT_EQ(std::string(back.begin(), back.end()), text);
  }
  std::string thousand(1000, 'q');
  int32_t size = 0;
  bytes.clear();
  ASSERT_EQ(db_xml_store_document(codecs.deflater, 0, doc(thousand), bytes, &size), 0);
  EXPECT_EQ(bytes.size(), 1031u);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8),
            (std::vector<unsigned char>{0xA8, 0x0F, 0, 0, 0, 0, 0, 0}));
  EXPECT_LT(size, 100);
}

TEST(XmlStoredDocument, UncompressedForms)
{
  Codecs codecs;
  std::string text = "<a>x</a>";
  std::vector<unsigned char> bytes;
  int32_t size = 0;
  for (int32_t flags : {VL_XML_COLUMN_UNCOMPRESSED | VL_XML_COLUMN_BLOB,
                        VL_XML_COLUMN_UNCOMPRESSED | VL_XML_COLUMN_CLOB}) {
    ASSERT_EQ(db_xml_store_document(codecs.deflater, flags, doc(text), bytes, &size), 0);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + size), text);
  }
  std::string wide("<\0a\0/\0>\0", 8);
  ASSERT_EQ(db_xml_store_document(codecs.deflater,
                                  VL_XML_COLUMN_UNCOMPRESSED | VL_XML_COLUMN_NCLOB, doc(wide),
                                  bytes, &size),
            0);
  EXPECT_EQ(size, 10);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + size), wide + std::string(2, '\0'));
  std::string odd("<\0a", 3);
  EXPECT_EQ(db_xml_store_document(codecs.deflater,
                                  VL_XML_COLUMN_UNCOMPRESSED | VL_XML_COLUMN_NCLOB, doc(odd),
                                  bytes, &size),
            -66);
}

TEST(XmlStoredDocument, DamagedOrOversizedFormsAreRefused)
{
  Codecs codecs;
  EXPECT_EQ(db_xml_compressed_capacity(1000), 1031);
  EXPECT_EQ(db_xml_compressed_capacity(INT32_MAX - 100), -1);
  std::string text(200, 'z');
  std::vector<unsigned char> bytes;
  int32_t size = 0;
  ASSERT_EQ(db_xml_store_document(codecs.deflater, 0, doc(text), bytes, &size), 0);
  std::vector<char> back;
  EXPECT_EQ(db_xml_restore_document(codecs.inflater, bytes.data(), 5, back), -1);
  std::vector<unsigned char> lying(bytes.begin(), bytes.begin() + size);
  lying[0] = 0x10; // announces 16 bytes of 200
  EXPECT_NE(db_xml_restore_document(codecs.inflater, lying.data(), size, back), 0);
  std::vector<unsigned char> endless(8, 0xff);
  endless.insert(endless.end(), bytes.begin() + 8, bytes.begin() + size);
  EXPECT_EQ(db_xml_restore_document(codecs.inflater, endless.data(), size, back), -1);
  // A header announcing more than its stream can hold reserves nothing.
  std::vector<unsigned char> boastful(bytes.begin(), bytes.begin() + size);
  VLS_encode_varLONG(100000000, boastful.data());
  EXPECT_EQ(db_xml_restore_document(codecs.inflater, boastful.data(), size, back), -1);
  EXPECT_TRUE(back.capacity() < 1000000);
}

} // namespace
