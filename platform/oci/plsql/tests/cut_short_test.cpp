// Cut-short and shuffled PL/SQL texts: the translators refuse or translate
// them without reading past their tokens (run under the sanitizers).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "../../sql/tests/cut_short.h"
#include "plsql/block.h"
#include "plsql/stored_code.h"

namespace vlmoci::plsql {
namespace {

using sql::Tokens;

void translate_any(const Tokens& tokens) {
  std::string out;
  int error = 0;
  if (translate_stored_code(tokens, out, error)) return;
  Block block;
  translate_block(tokens, block);
  Block trigger;
  BlockContext context;
  context.kind = BodyKind::Trigger;
  translate_block(tokens, trigger, context);
}

std::vector<Tokens> plsql_texts() {
  std::vector<Tokens> texts;
  for (Tokens& tokens : sql::cut_short::corpus_statements()) {
    if (tokens.front().is("DECLARE") || tokens.front().is("BEGIN") || tokens.front().is("CREATE")) {
      texts.push_back(std::move(tokens));
    }
  }
  return texts;
}

TEST(CutShort, EveryPrefixOfEveryBlock) {
  const std::vector<Tokens> texts = plsql_texts();
  ASSERT_GT(texts.size(), 20u);
  for (const Tokens& text : texts) {
    for (std::size_t n = 0; n <= text.size(); ++n) translate_any(Tokens(text.begin(), text.begin() + sql::at(n)));
  }
}

TEST(CutShort, TokensDroppedOrRepeated) {
  const std::vector<Tokens> texts = plsql_texts();
  std::mt19937 random(20261214);
  for (int round = 0; round < 20; ++round) {
    for (const Tokens& text : texts) {
      Tokens changed = text;
      sql::cut_short::drop_or_repeat(changed, random);
      translate_any(changed);
    }
  }
}

}  // namespace
}  // namespace vlmoci::plsql
