// Cut-short and shuffled PL/SQL texts: the translators refuse or translate
// them without reading past their tokens (run under the sanitizers).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "../../sql/tests/corpus.h"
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
  for (const std::string& file : sql::corpus::files()) {
    for (const sql::corpus::Entry& e : sql::corpus::read_file(file)) {
      Tokens tokens;
      if (sql::tokenize(e.sql, tokens).code != 0 || tokens.empty()) continue;
      if (tokens.front().is("DECLARE") || tokens.front().is("BEGIN") || tokens.front().is("CREATE")) {
        texts.push_back(std::move(tokens));
      }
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
      for (int k = 0; k < 3 && !changed.empty(); ++k) {
        std::size_t i = random() % changed.size();
        if (random() % 2) {
          changed.erase(changed.begin() + sql::at(i));
        } else {
          changed.insert(changed.begin() + sql::at(random() % changed.size()), changed[i]);
        }
      }
      translate_any(changed);
    }
  }
}

}  // namespace
}  // namespace vlmoci::plsql
