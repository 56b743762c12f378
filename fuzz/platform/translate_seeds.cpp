// Seeds of fuzz_vlmoci_translate: statements of the translator's statement
// corpora, as clients send them: the first few of each file, which covers
// every kind of statement the corpora hold without thousands of seeds.
#include "common/seed_corpus.h"

#include "vlm_build_paths.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

std::vector<fs::path> corpus_files(const char *folder)
{
  std::vector<fs::path> files;
  for (const auto &entry : fs::directory_iterator(fs::path(vlm_build::source_dir) / folder))
    if (entry.path().extension() == ".txt")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

constexpr int kPerFile = 6;

// SQL as users write it: forms the corpora of the server's own statements
// do not hold.
constexpr const char *kUserForms[] = {
    "SELECT * FROM DUAL",
    "SELECT DUMMY, 1 + 1 FROM DUAL",
    "SELECT FROM DUAL",
    "CREATE TABLE f_num (n NUMBER(5,2), h NUMBER(5,-2))",
    "SELECT MOD(11, 0), LENGTH(c), GREATEST(1, NULL), LEAST('b', 'a'), CONCAT(NULL, 'b') FROM t",
    "SELECT LPAD(id, 4, '0'), RPAD(1.5, 4, '0'), SUBSTR(12345, 2, 2) FROM t",
    "SELECT f_seq.CURRVAL, f_seq.NEXTVAL, s.f_seq.CURRVAL FROM DUAL",
    "SELECT COUNT(*) FROM t WHERE (:1 IS NULL OR mgr = :2) AND pay > :3 * 2 AND ((:4)) IS NOT NULL",
    "SELECT DECODE(:1, NULL, 'null', 'value'), :2 - 1, 10 / :3 FROM DUAL",
    "SELECT id FROM t WHERE ROWNUM < :n + 1",
    ("MERGE INTO p USING DUAL ON (p.id = :1) WHEN MATCHED THEN UPDATE SET p.name = :2 "
     "WHEN NOT MATCHED THEN INSERT (id, name) VALUES (:3, :4)"),
    "SELECT TO_CHAR(d, 'fmDay, Month DD, YYYY'), TO_CHAR(1234, '99') FROM t",
    "SELECT LEVEL, LEVEL * 2 FROM DUAL CONNECT BY LEVEL < :1 ORDER BY LEVEL DESC",
    "SELECT id FROM t WHERE ROWNUM BETWEEN :lo AND 5 AND '2' * '3' = 6",
    "SELECT ROUND(:1, 2), TRUNC(:2), SYSTIMESTAMP, TO_CHAR(n, '$9,999.99') FROM t",
    "SELECT name, LEVEL FROM emp CONNECT BY PRIOR id = mgr",
};

std::string stem_name(const fs::path &file, int index)
{
  return file.stem().string() + "-" + std::to_string(index);
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmoci_translate)
{
  int form = 0;
  for (const char *text : kUserForms)
    seeds.add("user-form-" + std::to_string(form++), text);
  // Run corpora: "== name", the statement's lines, then "@" directives.
  for (const fs::path &file : corpus_files("platform/oci/sql/tests/corpus")) {
    std::ifstream in(file);
    std::string line, statement;
    int index = 0;
    bool in_statement = false;
    auto flush = [&] {
      if (!statement.empty() && index < kPerFile)
        seeds.add(stem_name(file, index++), statement);
      statement.clear();
      in_statement = false;
    };
    while (std::getline(in, line)) {
      if (line.rfind("== ", 0) == 0) {
        flush();
        in_statement = true;
      } else if (line.empty() || line[0] == '@' || line[0] == '#') {
        flush();
      } else if (in_statement) {
        statement += statement.empty() ? line : "\n" + line;
      }
    }
    flush();
  }
  // Tool scripts: statements ended by a line "/", then their expected output.
  for (const fs::path &file : corpus_files("platform/oci/sql/tests/orasql")) {
    std::ifstream in(file);
    std::string line, statement;
    int index = 0;
    bool expecting_output = false;
    while (std::getline(in, line)) {
      if (expecting_output) {
        expecting_output = !line.empty();
      } else if (line == "/") {
        if (!statement.empty() && index < kPerFile)
          seeds.add(stem_name(file, index++), statement);
        statement.clear();
        expecting_output = true;
      } else if (!(statement.empty() && (line.empty() || line[0] == '#'))) {
        statement += statement.empty() ? line : "\n" + line;
      }
    }
  }
}
