// A private folder registered as the user object-edit folder for one test,
// with the files the test writes into it.
#ifndef KP_CATALOGUE_TESTS_OBJEDIT_TEST_FOLDER_H
#define KP_CATALOGUE_TESTS_OBJEDIT_TEST_FOLDER_H

#include "kpproj.h"
#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace kp::catalogue_tests
{

class ObjeditFiles : public ::testing::Test
{
protected:
  void SetUp() override
  {
    folder_path() = folder_.path();
    kp_objedithome_setfunc(&registered_folder);
  }
  void TearDown() override
  {
    kp_objedithome_setfunc(nullptr);
  }

  // Writes a user file ("datum", "projcs"...) of the folder, replacing it.
  void write(const std::string &file, const std::string &text)
  {
    std::ofstream out(folder_.file(file), std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << file;
  }

  const std::string &folder() const
  {
    return folder_.path();
  }

  // Registers another folder instead.
  static void use_folder(const std::string &path)
  {
    folder_path() = path;
    kp_objedithome_setfunc(&registered_folder);
  }

private:
  static std::string &folder_path()
  {
    static std::string path;
    return path;
  }
  static const char *registered_folder()
  {
    return folder_path().c_str();
  }

  VlmTempFolder folder_{"kp-objedit"};
};

} // namespace kp::catalogue_tests

#endif
