#include "export/handle/vlmx_handle.h"
#include "export/volumes/vlx_volume.h"

#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

Bytes file_bytes(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void put_file(const std::string &path, const Bytes &bytes)
{
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Bytes pattern(size_t count)
{
  Bytes bytes(count);
  for (size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
  return bytes;
}

XDRBUF *stream_of(VL_VLMXINFO *handle)
{
  XDRBUF *stream = nullptr;
  EXPECT_EQ(VLXVOLINFO_get_xdrbufinfo(handle->volinfo, &stream), 0);
  return stream;
}

// Writes `payload` as one opaque value into a new file.
void write_file(const std::string &name, int32_t version, int64_t volume_size, Bytes payload)
{
  VL_VLMXINFO *handle = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
  if (volume_size > 0)
    handle->volume_size = volume_size;
  ASSERT_EQ(VL_vlmxfile_create_handle(handle, name.c_str(), version, 0), 0);
  ASSERT_TRUE(XDRBUF_opaque(stream_of(handle), reinterpret_cast<char *>(payload.data()),
                            static_cast<uint32_t>(payload.size())));
  ASSERT_EQ(VL_vlmxfile_close_handle(handle), 0);
}

// Opens a file and reads `count` bytes of opaque value back; the status of
// the open, and the read's outcome.
struct ReadBack {
  VL_ERROR_CODE open = 0;
  bool read = false;
  VL_ERROR_CODE read_error = 0;
  Bytes bytes;
};

ReadBack read_file(const std::string &name, size_t count)
{
  ReadBack result;
  VL_VLMXINFO *handle = nullptr;
  EXPECT_EQ(VL_vlmxinfo_create(&handle), 0);
  result.open = VL_vlmxfile_open_handle(handle, name.c_str(), nullptr, nullptr, nullptr, nullptr);
  if (result.open == 0) {
    result.bytes.resize(count);
    result.read = XDRBUF_opaque(stream_of(handle), reinterpret_cast<char *>(result.bytes.data()),
                                static_cast<uint32_t>(count));
    result.read_error = VLXVOLINFO_read_error(handle->volinfo);
  }
  VL_vlmxinfo_free(handle);
  return result;
}

Bytes header(const char *volume_block, int32_t number, unsigned char sub = 2)
{
  Bytes bytes = {'V', 'L', 'M', 'X', 9, 0, 0, 10};
  bytes.insert(bytes.end(), {static_cast<unsigned char>(volume_block[0]), 0, 0, sub, 0, 0, 0, 0});
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<unsigned char>(number >> shift));
  return bytes;
}

TEST(ExportVolumes, MultiVolumeFilesSplitValuesAcrossVolumeHeaders)
{
  VlmTempFolder folder;
  std::string name = folder.file("roads");
  Bytes payload = pattern(10000);
  write_file(name, 900, 4096, payload);

  // 10000 bytes in volumes of 4096 with a 20-byte header each: 4076 a volume.
  std::vector<size_t> sizes;
  Bytes joined;
  for (int number = 0; number < 4; ++number) {
    char volume[VLX_VOLUME_NAME_SIZE];
    VLXVOL_volume_name(name.c_str(), number, volume);
    if (!std::filesystem::exists(volume))
      break;
    Bytes bytes = file_bytes(volume);
    sizes.push_back(bytes.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 20), header(number == 0 ? "M" : "V", number));
    joined.insert(joined.end(), bytes.begin() + 20, bytes.end());
  }
  EXPECT_EQ(sizes, (std::vector<size_t>{4096, 4096, 20 + 10000 - 2 * 4076}));
  EXPECT_EQ(joined, payload);

  ReadBack back = read_file(name + ".000", payload.size());
  ASSERT_EQ(back.open, 0);
  EXPECT_TRUE(back.read);
  EXPECT_EQ(back.bytes, payload);
  // The name without its extension finds the first volume.
  char path[VLX_VOLUME_NAME_SIZE];
  EXPECT_TRUE(VL_vlmxfile_find(name.c_str(), path));
  EXPECT_EQ(std::string(path), name + ".000");
}

TEST(ExportVolumes, VolumeSizesRoundUpAndVersion302IsNeverCut)
{
  VlmTempFolder folder;
  write_file(folder.file("a"), 812, 4097, pattern(9000));
  EXPECT_EQ(std::filesystem::file_size(folder.file("a.000")), 4100u);

  write_file(folder.file("b"), 302, 4096, pattern(9000));
  Bytes bytes = file_bytes(folder.file("b"));
  ASSERT_EQ(bytes.size(), 8u + 9000u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{'V', 'L', 'M', 'X', 3, 0, 2, 10}));
  EXPECT_FALSE(std::filesystem::exists(folder.file("b.000")));
}

TEST(ExportVolumes, RefusesVolumesOutOfTurnAndBadFirstHeaders)
{
  VlmTempFolder folder;
  std::string name = folder.file("x");
  write_file(name, 900, 4096, pattern(10000));
  std::filesystem::remove(name + ".001");
  std::filesystem::rename(name + ".002", name + ".001");
  ReadBack back = read_file(name + ".000", 10000);
  EXPECT_FALSE(back.read);
  EXPECT_EQ(back.read_error, -315);

  struct Case {
    const char *what;
    Bytes bytes;
    VL_ERROR_CODE status;
  } cases[] = {{"type V first", header("V", 0), -156},
               {"release 90003", header("S", 0, 3), -282},
               {"magic",
                [] {
                  Bytes b = header("S", 0);
                  b[0] = 'X';
                  return b;
                }(),
                -156},
               {"short", Bytes{'V', 'L', 'M', 'X', 9, 0}, -156},
               {"variant 2",
                [] {
                  Bytes b = header("S", 0);
                  b[7] = 2;
                  return b;
                }(),
                -156},
               {"version 8.2.0",
                [] {
                  Bytes b = header("S", 0);
                  b[4] = 8;
                  b[5] = 2;
                  return b;
                }(),
                -156},
               {"first volume numbered 1", header("S", 1), -315}};
  for (const Case &c : cases) {
    std::string file = folder.file("crafted");
    put_file(file, c.bytes);
    EXPECT_EQ(read_file(file, 0).open, c.status) << c.what;
  }
}

TEST(ExportVolumes, MissingNextVolumeEndsTheDataButAReadPastItFails)
{
  VlmTempFolder folder;
  std::string name = folder.file("x");
  write_file(name, 900, 4096, pattern(5000));
  std::filesystem::remove(name + ".001");
  ReadBack back = read_file(name + ".000", 5000);
  EXPECT_FALSE(back.read);
  EXPECT_EQ(back.read_error, 0); // the end of the data, not a failure
}

TEST(ExportVolumes, DeletingByTheFirstVolumeStopsAtTheFirstGap)
{
  VlmTempFolder folder;
  std::string name = folder.file("x");
  write_file(name, 900, 4096, pattern(10000));
  std::filesystem::copy_file(name + ".002", name + ".004");
  EXPECT_EQ(VL_vlmxfile_delete((name + ".000").c_str()), 0);
  for (const char *gone : {".000", ".001", ".002"})
    EXPECT_FALSE(std::filesystem::exists(name + gone)) << gone;
  EXPECT_TRUE(std::filesystem::exists(name + ".004"));

  write_file(folder.file("single.000"), 900, 0, pattern(10));
  EXPECT_EQ(VL_vlmxfile_delete(folder.file("single.000").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.file("single.000")));
  EXPECT_EQ(VL_vlmxfile_delete(folder.file("none").c_str()), -280);
  EXPECT_EQ(VL_vlmxfile_delete("-"), 0);
  EXPECT_EQ(VL_vlmxfile_delete(""), -66);
}

TEST(ExportVolumes, ReleaseInformationIsTheFirstHeader)
{
  VlmTempFolder folder;
  write_file(folder.file("r"), 812, 0, pattern(4));
  VL_VLMXRELEASE release;
  ASSERT_EQ(VL_vlmxfile_release_info(folder.file("r").c_str(), &release), 0);
  EXPECT_EQ(std::string(release.magic, 4), "VLMX");
  EXPECT_EQ(release.version, 812);
  EXPECT_EQ(release.release, 81201);
  EXPECT_EQ(release.volume_type, 'S');
  EXPECT_EQ(VL_vlmxfile_release_info("-", &release), -66);
  EXPECT_EQ(VL_vlmxfile_release_info(folder.file("none").c_str(), &release), -280);
}

TEST(ExportVolumes, ExtensionsAreAddedToTheLastComponent)
{
  struct Case {
    const char *name;
    const char *extension;
    const char *path;
  } cases[] = {{"roads", "000", "roads.000"},         {"roads.", "000", "roads.000"},
               {"roads.vlx", "vlx", "roads.vlx"},     {"roads.VLX", "vlx", "roads.VLX"},
               {"roads.txt", "vlx", "roads.txt.vlx"}, {"dir.v/roads", "vlx", "dir.v/roads.vlx"}};
  for (const Case &c : cases) {
    char path[VLX_VOLUME_NAME_SIZE];
    VLXVOL_add_extension(c.name, c.extension, path);
    EXPECT_STREQ(path, c.path) << c.name;
  }
  char path[VLX_VOLUME_NAME_SIZE];
  EXPECT_EQ(VL_vlmxfile_find_by_ext(nullptr, "vlx", path), -65);
  EXPECT_EQ(VL_vlmxfile_find_by_ext("x", "", path), -66);
}

TEST(ExportVolumes, PositionsAccountForTheBytesReadAhead)
{
  VlmTempFolder folder;
  std::string name = folder.file("p");
  VL_VLMXINFO *writer = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&writer), 0);
  writer->volume_size = 4096;
  ASSERT_EQ(VL_vlmxfile_create_handle(writer, name.c_str(), 900, 0), 0);
  for (int32_t i = 0; i < 3000; ++i)
    ASSERT_EQ(VLXVOL_write_long(writer->volinfo, i), 0);
  ASSERT_EQ(VL_vlmxfile_close_handle(writer), 0);

  VL_VLMXINFO *reader = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&reader), 0);
  ASSERT_EQ(
      VL_vlmxfile_open_handle(reader, (name + ".000").c_str(), nullptr, nullptr, nullptr, nullptr),
      0);
  int32_t value = 0;
  for (int32_t i = 0; i < 1500; ++i)
    ASSERT_EQ(VLXVOL_read_long(reader->volinfo, &value), 0);
  int32_t volume = 0;
  int64_t position = 0;
  ASSERT_EQ(VLXVOL_getpos(reader->volinfo, &volume, &position), 0);
  // 1500 longs: 6000 bytes after the 20-byte header of volume 0; volume 0
  // holds 4076 of them, so the next one lies in volume 1.
  EXPECT_EQ(volume, 1);
  EXPECT_EQ(position, 20 + (6000 - 4076));
  for (int32_t i = 0; i < 100; ++i)
    ASSERT_EQ(VLXVOL_read_long(reader->volinfo, &value), 0);
  ASSERT_EQ(VLXVOL_setpos(reader->volinfo, volume, position), 0);
  ASSERT_EQ(VLXVOL_read_long(reader->volinfo, &value), 0);
  EXPECT_EQ(value, 1500);
  VL_vlmxinfo_free(reader);
}

TEST(ExportVolumes, StandardOutputGetsTheHeaderFirstAndCannotBePositioned)
{
  VlmTempFolder folder;
  std::string captured = folder.file("stdout");
  int target = open(captured.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(target, 0);
  fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  dup2(target, STDOUT_FILENO);
  close(target);

  VL_VLMXINFO *handle = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
  ASSERT_EQ(VL_vlmxfile_create_handle(handle, "-", 812, 0), 0);
  EXPECT_EQ(VLXVOL_setpos(handle->volinfo, 0, 0), -296);
  EXPECT_EQ(VLXVOL_write_long(handle->volinfo, 0x01020304), 0);
  EXPECT_EQ(VL_vlmxfile_close_handle(handle), 0);

  fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  Bytes bytes = file_bytes(captured);
  Bytes expected = {'V', 'L', 'M', 'X', 8, 1, 2, 10, 'S', 0, 0, 1,
                    0,   0,   0,   0,   0, 0, 0, 0,  1,   2, 3, 4};
  EXPECT_EQ(bytes, expected);
}

} // namespace
