// Every corpus entry translates, or is refused with the expected error.
#include <gtest/gtest.h>

#include "corpus.h"
#include "sql/translate.h"

namespace vlmoci::sql {
namespace {

TEST(Corpus, EveryEntryTranslatesAsExpected) {
  std::vector<std::string> files = corpus::files();
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    for (const corpus::Entry& e : corpus::read_file(file)) {
      SCOPED_TRACE(file + ":" + std::to_string(e.line) + " " + e.title);
      TranslationResult r = translate(e.sql);
      if (e.expect == "invalid") {
        EXPECT_EQ(r.error.message.substr(0, 9), e.argument);
        continue;
      }
      ASSERT_TRUE(r.ok()) << r.error.message;
      for (const std::string& param : r.translation.params) {
        bool bound = false;
        for (const auto& b : e.binds) bound = bound || b.first == param;
        EXPECT_TRUE(bound) << "no @bind for :" << param;
      }
    }
  }
}

}  // namespace
}  // namespace vlmoci::sql
