// Statement texts for the cut-short tests and the ways they are spoiled:
// cut after every token, tokens dropped or repeated, two texts spliced,
// keywords dropped in at random places.
#pragma once

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "corpus.h"
#include "sql/token.h"
#include "vlm_build_paths.h"

namespace vlmoci::sql::cut_short {

// The tokens of every corpus statement.
inline std::vector<Tokens> corpus_statements() {
  std::vector<Tokens> texts;
  for (const std::string& file : corpus::files()) {
    for (const corpus::Entry& e : corpus::read_file(file)) {
      Tokens tokens;
      if (tokenize(e.sql, tokens).code == 0 && !tokens.empty()) texts.push_back(std::move(tokens));
    }
  }
  return texts;
}

// The string literals of a C++ source file (adjacent literals joined) that
// tokenize, simple escapes undone.
inline std::vector<Tokens> source_literals(const std::string& relative_path) {
  std::ifstream in(std::string(vlm_build::source_dir) + "/" + relative_path);
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string source = whole.str();
  std::vector<Tokens> texts;
  std::string literal;
  bool open = false;
  std::size_t i = 0;
  auto flush = [&] {
    Tokens tokens;
    if (!literal.empty() && tokenize(literal, tokens).code == 0 && !tokens.empty()) texts.push_back(std::move(tokens));
    literal.clear();
  };
  while (i < source.size()) {
    char c = source[i];
    if (!open && c == '"' && (i == 0 || source[i - 1] != '\'')) {
      open = true;
      ++i;
    } else if (open && c == '\\' && i + 1 < source.size()) {
      char e = source[i + 1];
      literal += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      i += 2;
    } else if (open && c == '"') {
      open = false;
      std::size_t next = source.find_first_not_of(" \t\r\n", i + 1);
      if (next == std::string::npos || source[next] != '"') flush();
      i = next == std::string::npos ? source.size() : next;
    } else {
      if (open) literal += c;
      ++i;
    }
  }
  return texts;
}

// Words and symbols the rewrite passes look for.
inline const std::vector<Token>& keywords() {
  static const std::vector<Token> words = [] {
    std::vector<Token> out;
    for (const char* w : {"SELECT", "FROM", "WHERE", "ROWNUM", "ROWID", "INTO", "RETURNING", "INDEXTYPE", "IS",
                          "MDSYS", "SPATIAL_INDEX", "PARAMETERS", "FOR", "UPDATE", "OF", "ORDER", "BY", "TABLE",
                          "CREATE", "INDEX", "ON", "NUMBER", "VARCHAR2", "FLOAT", "SDO_FILTER", "DBMS_LOCK",
                          "X_MODE", "CONSTRAINT", "ENABLE", "DISABLE", "STORAGE", "TRUNCATE", "ANALYZE", "GRANT",
                          "AND", "OR", "IN", "NEXTVAL", "DECODE", "NVL", "DUAL", "SET", "DELETE", "INSERT",
                          "VALUES", "ALTER", "ADD", "MODIFY", "SEQUENCE", "SDO_GTYPE", "LEFT", "JOIN", "MINUS",
                          "BEGIN", "END", "DECLARE", "GLOBAL", "TEMPORARY", "SESSION", "REBUILD", "PRIMARY",
                          "KEY", "DEFAULT", "NOT", "NULL", "CHAR", "RAW", "LONG", "DATE"}) {
      out.push_back(word(w));
    }
    for (const char* s : {"(", ")", ",", ".", "=", "<=", "<", "(+)", ";", "*", "||"}) out.push_back(symbol(s));
    Token bind = symbol("x", " ");
    bind.kind = TokenKind::Bind;
    out.push_back(bind);
    Token number = symbol("1", " ");
    number.kind = TokenKind::Number;
    out.push_back(number);
    Token string = symbol("'TRUE'", " ");
    string.kind = TokenKind::String;
    out.push_back(string);
    return out;
  }();
  return words;
}

// Drops or repeats up to three tokens of `changed`.
inline void drop_or_repeat(Tokens& changed, std::mt19937& random) {
  for (int k = 0; k < 3 && !changed.empty(); ++k) {
    std::size_t i = random() % changed.size();
    if (random() % 2) {
      changed.erase(changed.begin() + at(i));
    } else {
      changed.insert(changed.begin() + at(random() % changed.size()), changed[i]);
    }
  }
}

// A text with up to three tokens dropped or repeated, or a keyword dropped
// in, or its head joined to the tail of another text.
inline Tokens spoiled(const Tokens& text, const std::vector<Tokens>& others, std::mt19937& random) {
  Tokens changed = text;
  switch (random() % 3) {
    case 0:
      drop_or_repeat(changed, random);
      break;
    case 1:
      for (int k = 0; k < 2; ++k) {
        const Token& w = keywords()[random() % keywords().size()];
        changed.insert(changed.begin() + at(random() % (changed.size() + 1)), w);
      }
      break;
    default: {
      const Tokens& other = others[random() % others.size()];
      changed.resize(random() % (changed.size() + 1));
      changed.insert(changed.end(), other.begin() + at(random() % (other.size() + 1)), other.end());
    }
  }
  return changed;
}

}  // namespace vlmoci::sql::cut_short
