// A home folder with a small code-page folder, and LANG set for one test.
#ifndef VLM_DBORA_RUNTIME_TESTS_CODEPAGE_FIXTURE_H
#define VLM_DBORA_RUNTIME_TESTS_CODEPAGE_FIXTURE_H

#include "vlm_codepage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

class ScopedEnv
{
public:
  ScopedEnv(const char *name, const char *value) : name_(name)
  {
    if (const char *old = std::getenv(name)) {
      saved_ = old;
    }
    set(value);
  }
  ~ScopedEnv()
  {
    set(saved_ ? saved_->c_str() : nullptr);
  }
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
  void set(const char *value)
  {
    if (value == nullptr) {
      unsetenv(name_.c_str());
    } else {
      setenv(name_.c_str(), value, 1);
    }
  }

  std::string name_;
  std::optional<std::string> saved_;
};

class CodepageHome : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/vlm_codepage_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
    folder_ = home_ + "/locale/codepage";
    std::filesystem::create_directories(folder_);
    std::filesystem::create_directories(home_ + "/tmp");
    write("codepage.txt", "88591 WE8ISO8859P1 ISO_1 x x x x\n"
                          "1252 WE8MSWIN1252 CP1252 x x x x\n"
                          "850 WE8PC850 CP850 x x x x\n"
                          "88592 EE8ISO8859P2 ISO_2 x x x x\n"
                          "sjis JA16SJIS SJIS x x x x\n"
                          "jpn_euc JA16EUC EUCJIS x x x x\n"
                          "big5 ZHT16BIG5 BIG5 x x x x\n"
                          "tw_euc ZHT32EUC EUCTW x x x x\n"
                          "ko KO16KSC5601 EUCKR x x x x\n"
                          "utf8 AL32UTF8 UTF8 x x x x\n");
    // Excerpts of two code pages that place the same characters at other
    // bytes; only 850 has C with cedilla (0x80).
    write("88591.txt", "A1 00A1\nC0 00C0\nE9 00E9\n");
    write("850.txt", "80 00c7\n82 00e9\nAD 00A1\nB7 00C0\n");
    home_env_.emplace("VLMHOME", home_.c_str());
    tmp_env_.emplace("TMPDIR", (home_ + "/tmp").c_str());
  }
  void TearDown() override
  {
    tmp_env_.reset();
    home_env_.reset();
    std::filesystem::remove_all(home_);
  }

  void write(const std::string &name, const std::string &text) const
  {
    std::ofstream(folder_ + "/" + name) << text;
  }

  static CODEPAGE_INFO native_for(const char *lang)
  {
    const ScopedEnv env("LANG", lang);
    CODEPAGE_INFO info{};
    CODEPAGE_get(&info, 1);
    return info;
  }

  std::string home_;
  std::string folder_;
  std::optional<ScopedEnv> home_env_;
  std::optional<ScopedEnv> tmp_env_;
};

#endif
