// Seeds of fuzz_vlmoci_translate: statements of the translator's statement
// corpora, as clients send them: the first few of each file, which covers
// every kind of statement the corpora hold without thousands of seeds.
#include "common/seed_corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "vlm_build_paths.h"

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

std::string stem_name(const fs::path &file, int index)
{
  return file.stem().string() + "-" + std::to_string(index);
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmoci_translate)
{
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
