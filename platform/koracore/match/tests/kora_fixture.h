// A context with the shipped street-address key and rules, and small rule
// files written into a private folder.
#ifndef KORA_FIXTURE_H
#define KORA_FIXTURE_H

#include "kora.h"
#include "vlm_build_paths.h"
#include "vlm_temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

inline std::string shipped_rule_file(const std::string &name)
{
  return std::string(vlm_build::source_dir) + "/ssa/location/Locators/KORALocator/geocode/" + name;
}

class KoraTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NE(KORA_LibInit(&lib_), 0);
    ASSERT_EQ(KORA_mkInit(lib_, &mk_), KORA_OK);
  }
  void TearDown() override
  {
    if (rules_ != nullptr)
      KORA_mtFreeRules(&rules_);
    if (mt_ != nullptr)
      KORA_mtClose(mt_);
    if (stan_ != nullptr)
      KORA_asCloseStan(stan_);
    KORA_mkClose(mk_);
    KORA_LibFree(lib_);
  }

  // Compiles the standardisation file; its key is the file's stem.
  int32_t compile(const std::string &file)
  {
    if (stan_ != nullptr)
      KORA_asCloseStan(stan_);
    stan_ = nullptr;
    int16_t reserved = -1;
    return KORA_asStanComp(file.c_str(), &stan_, mk_, &reserved);
  }
  int32_t load_rules(const std::string &file, const char *key)
  {
    if (mt_ == nullptr && KORA_mtInit(&mt_, mk_) != KORA_OK)
      return -1;
    if (rules_ != nullptr)
      KORA_mtFreeRules(&rules_);
    return KORA_mtLoad(mt_, file.c_str(), key, 0, &rules_);
  }
  std::string write(const std::string &name, const std::string &text)
  {
    const std::string path = folder_.file(name);
    std::ofstream(path) << text;
    return path;
  }
  std::string get(const char *key, const char *field)
  {
    char buffer[256] = "?";
    if (KORA_mkGetBuf(mk_, key, field, buffer, sizeof buffer) != KORA_OK)
      return "<error>";
    return buffer;
  }

  VlmTempFolder folder_{"kora-test"};
  KORA_LIB *lib_ = nullptr;
  KORA_MK *mk_ = nullptr;
  KORA_STAN *stan_ = nullptr;
  KORA_MT *mt_ = nullptr;
  KORA_RULES *rules_ = nullptr;
};

#endif
