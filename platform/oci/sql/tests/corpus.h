// The translation corpus: Oracle statements with the behaviour expected of
// their translations, read from text files.
//
// Each file runs on its own in an empty schema VLM, as the user VLM.
// File format (one entry after the other, in the order they run):
//   # a comment line (between entries)
//   == title of the entry
//   Oracle statement text, one or more lines
//   @bind NAME=value      (zero or more; "@bind NAME" binds NULL)
//   @expect ok            the statement runs
//   @expect rows N        N rows returned or changed
//   @expect result        the rows that follow, columns joined by "|",
//   row | row ...         NULL as nothing, up to the next blank line (for a
//                         PL/SQL block: one line, the binds after the call
//                         in @bind order)
//   @expect error TEXT    execution fails with TEXT in the message or SQLSTATE
//   @expect invalid ORA-NNNNN   translation refuses the text
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sql/token.h"
#include "vlm_build_paths.h"

namespace vlmoci::sql::corpus {

struct Entry {
  std::string title;
  int line = 0;  // line of the title in its file
  std::string sql;
  std::vector<std::pair<std::string, std::string>> binds;  // upper-case name, value
  std::vector<bool> bind_null;
  std::string expect;                // ok, rows, result, error, invalid
  std::string argument;              // N, TEXT or ORA-NNNNN
  std::vector<std::string> result;   // expected rows
};

namespace detail {

[[noreturn]] inline void fail(const std::string& path, int line, const std::string& what) {
  throw std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

inline bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace detail

// The corpus files in name order.
inline std::vector<std::string> files() {
  std::filesystem::path dir = std::filesystem::path(vlm_build::source_dir) / "platform/oci/sql/tests/corpus";
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() == ".txt") out.push_back(e.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Reads the entries of a corpus file; throws std::runtime_error with the
// file and line for a malformed file.
inline std::vector<Entry> read_file(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<Entry> entries;
  enum { Between, Sql, Binds, Rows } state = Between;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (state == Rows && line.empty()) {
      state = Between;
      continue;
    }
    if (detail::starts_with(line, "== ")) {
      if (state == Sql || state == Binds) detail::fail(path, number, "entry without @expect");
      entries.push_back(Entry{line.substr(3), number, {}, {}, {}, {}, {}, {}});
      state = Sql;
      continue;
    }
    if (state == Between) {
      if (!line.empty() && line[0] != '#') detail::fail(path, number, "text outside an entry");
      continue;
    }
    Entry& e = entries.back();
    if (state == Rows) {
      e.result.push_back(line);
    } else if (detail::starts_with(line, "@bind ")) {
      std::string bind = line.substr(6);
      std::size_t eq = bind.find('=');
      e.binds.emplace_back(upper(bind.substr(0, eq)), eq == std::string::npos ? "" : bind.substr(eq + 1));
      e.bind_null.push_back(eq == std::string::npos);
      state = Binds;
    } else if (detail::starts_with(line, "@expect ")) {
      std::string expectation = line.substr(8);
      std::size_t space = expectation.find(' ');
      e.expect = expectation.substr(0, space);
      e.argument = space == std::string::npos ? "" : expectation.substr(space + 1);
      if (e.expect != "ok" && e.expect != "rows" && e.expect != "result" && e.expect != "error" &&
          e.expect != "invalid") {
        detail::fail(path, number, "unknown expectation " + e.expect);
      }
      state = e.expect == "result" ? Rows : Between;
    } else if (state == Sql) {
      if (!e.sql.empty()) e.sql += '\n';
      e.sql += line;
    } else {
      detail::fail(path, number, "text after @bind");
    }
  }
  if (state == Sql || state == Binds) detail::fail(path, number, "entry without @expect");
  return entries;
}

}  // namespace vlmoci::sql::corpus
