#include "container/metafile.h"
#include "container/open_file.h"
#include "container_writer.h"
#include "status/qran_status.h"

#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using qran_test::Bytes;
using qran_test::ContainerWriter;

Bytes Sequence(size_t size)
{
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<uint8_t>(i);
  return bytes;
}

void WriteBytes(const std::string &path, const Bytes &bytes)
{
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

CQranXBase RaisedBy(const std::function<void()> &operation)
{
  try {
    operation();
  } catch (const CQranX &raised) {
    return raised;
  }
  return {};
}

class QranContainer : public ::testing::Test
{
protected:
  VlmTempFolder folder{"qran-container"};
};

TEST_F(QranContainer, HeaderStates)
{
  const std::string good = folder.file("good.qran");
  ASSERT_TRUE(ContainerWriter().Version(1).Reserved(7).Write(good));
  CQRANGenMetafile container(nullptr, good);
  EXPECT_EQ(container.State(), kContainerUsable);
  EXPECT_EQ(container.Header().version, 1);
  EXPECT_EQ(container.Header().reserved, 7);

  Bytes wrong_magic = ContainerWriter().Build();
  wrong_magic[0] = 'X';
  WriteBytes(folder.file("magic.qran"), wrong_magic);
  Bytes short_header = ContainerWriter().Build();
  short_header.resize(15);
  WriteBytes(folder.file("short.qran"), short_header);

  EXPECT_EQ(CQRANGenMetafile(nullptr, folder.file("magic.qran")).State(), kContainerBadHeader);
  EXPECT_EQ(CQRANGenMetafile(nullptr, folder.file("short.qran")).State(), kContainerBadHeader);
  EXPECT_EQ(CQRANGenMetafile(nullptr, folder.file("missing.qran")).State(), kContainerUnopenable);
  EXPECT_EQ(CQRANGenMetafile(nullptr, folder.path()).State(), kContainerUnopenable);
  ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
  EXPECT_EQ(CQRANGenMetafile(nullptr, folder.file("fifo")).State(), kContainerUnopenable);
}

TEST_F(QranContainer, FilesAreFoundByNameWithoutCaseAndByType)
{
  const std::string path = folder.file("db.qran");
  ASSERT_TRUE(ContainerWriter()
                  .AddInternal(0, "Box", Bytes{1, 2, 3})
                  .AddInternal(4, "Chain", Sequence(100))
                  .AddInternal(7, "ZoneZip", Bytes{9})
                  .AddInternal(7, "StreetDict", Bytes{5, 5})
                  .Write(path));
  CQRANGenMetafile container(nullptr, path);

  auto chain = container.GetFile("chain", 4, kPlainStyle, true);
  ASSERT_NE(chain, nullptr);
  EXPECT_STREQ(chain->Internal().name, "Chain");
  EXPECT_EQ(chain->Size(), 100);

  auto dict = container.GetFile("StreetDict", kAnyFileType, kPlainStyle, true);
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(dict->Size(), 2);
  EXPECT_EQ(container.GetFile("Chain", 5, kPlainStyle, false), nullptr);
  EXPECT_EQ(container.GetFile("ZipBox", 6, kPlainStyle, false), nullptr);

  const CQranXBase missing = RaisedBy([&] { container.GetFile("Chain2", 5, kPlainStyle, true); });
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.extended, 5);
  EXPECT_EQ(missing.info, 5);
  EXPECT_STREQ(missing.text, "Chain2");
}

TEST_F(QranContainer, ScanEndsAtAnUnknownKind)
{
  const std::string path = folder.file("kind0.qran");
  ASSERT_TRUE(ContainerWriter().AddRawEntry(0).AddInternal(0, "Box", Bytes{1}).Write(path));
  CQRANGenMetafile container(nullptr, path);
  EXPECT_EQ(container.GetFile(nullptr, kAnyFileType, kPlainStyle, false), nullptr);
  EXPECT_EQ(container.GetFile("Box", 0, kPlainStyle, false), nullptr);
}

TEST_F(QranContainer, SeekAndReadStayInsideTheInternalFile)
{
  const std::string path = folder.file("seek.qran");
  ASSERT_TRUE(ContainerWriter()
                  .AddInternal(1, "Lead", Bytes(33, 0xEE))
                  .AddInternal(4, "Chain", Sequence(100))
                  .Write(path));
  CQRANGenMetafile container(nullptr, path);
  for (int style : {kPlainStyle, kBufferedStyle}) {
    auto file = container.GetFile("Chain", 4, style, true);
    EXPECT_EQ(file->Mseek(0, 2), 100);
    EXPECT_EQ(file->Mseek(10, 2), 90);
    EXPECT_EQ(file->Mseek(101, 0), -1);
    EXPECT_EQ(file->Position(), 90);
    EXPECT_EQ(file->Mseek(-1, 0), -1);
    EXPECT_EQ(file->Mseek(-91, 1), -1);
    EXPECT_EQ(file->Mseek(5, 7), -1);
    EXPECT_EQ(file->Position(), 90);

    uint8_t buffer[50] = {};
    EXPECT_EQ(file->Mseek(80, 0), 80);
    EXPECT_EQ(file->Mread(buffer, 50), 20);
    EXPECT_EQ(buffer[0], 80);
    EXPECT_EQ(buffer[19], 99);
    EXPECT_EQ(file->Position(), 100);
    EXPECT_EQ(file->Mread(buffer, 50), 0);

    EXPECT_EQ(file->Mseek(3, 0), 3);
    EXPECT_EQ(file->MHugeRead(buffer, 4), 4);
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(buffer[3], 6);
    EXPECT_EQ(file->Mread(buffer, 2), 2);
    EXPECT_EQ(buffer[0], 7);
  }
}

TEST_F(QranContainer, WritesIntoAReadOnlyContainerFail)
{
  const std::string path = folder.file("ro.qran");
  ASSERT_TRUE(ContainerWriter().AddInternal(4, "Chain", Sequence(10)).Write(path));
  CQRANGenMetafile container(nullptr, path);
  auto file = container.GetFile("Chain", 4, kPlainStyle, true);
  const uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(RaisedBy([&] { file->Mwrite(bytes, 4); }).extended, 11);
}

TEST_F(QranContainer, BufferedLoadOfATruncatedContainerRaises)
{
  const std::string path = folder.file("cut.qran");
  ASSERT_TRUE(ContainerWriter().AddInternal(6, "Zone", Sequence(64)).Write(path));
  CQRANGenMetafile container(nullptr, path);
  auto zone = container.GetFile("Zone", 6, kBufferedStyle, true);
  ASSERT_EQ(truncate(path.c_str(), 16 + 24 + 10), 0);
  uint8_t buffer[4];
  const CQranXBase raised = RaisedBy([&] { zone->Mread(buffer, 4); });
  EXPECT_EQ(raised.status, 1);
  EXPECT_EQ(raised.extended, 10);
  // The next read tries again rather than serving what was loaded.
  EXPECT_EQ(RaisedBy([&] { zone->Mread(buffer, 4); }).extended, 10);
}

TEST_F(QranContainer, DirectoryFieldsOutsideTheFileAreRefused)
{
  struct Case {
    const char *name;
    Bytes bytes;
    int32_t extended;
  };
  Bytes long_directory = ContainerWriter().AddInternal(4, "Chain", Sequence(4)).Build();
  long_directory[8] = 200; // directory size beyond the file
  Bytes far_offset = ContainerWriter().AddInternal(4, "Chain", Sequence(4)).Build();
  far_offset[16 + 16 + 3] = 0x10; // offset beyond the file
  Bytes big_size = ContainerWriter().AddInternal(4, "Chain", Sequence(4)).Build();
  big_size[16 + 20] = 5; // one byte more than the file holds
  Bytes negative_size = ContainerWriter().AddInternal(4, "Chain", Sequence(4)).Build();
  negative_size[16 + 23] = 0x80;
  const Bytes extra_count = ContainerWriter().AddInternal(0, "Box", Bytes{1}).EntryCount(3).Build();
  const Case cases[] = {
      {"long_directory", long_directory, 24},
      {"far_offset", far_offset, 24},
      {"big_size", big_size, 24},
      {"negative_size", negative_size, 24},
      {"extra_count", extra_count, 24},
  };
  for (const Case &c : cases) {
    const std::string path = folder.file(std::string(c.name) + ".qran");
    WriteBytes(path, c.bytes);
    CQRANGenMetafile container(nullptr, path);
    ASSERT_EQ(container.State(), kContainerUsable) << c.name;
    const CQranXBase raised = RaisedBy([&] { container.GetFile("Chain", 4, kPlainStyle, false); });
    EXPECT_EQ(raised.status, 1) << c.name;
    EXPECT_EQ(raised.extended, c.extended) << c.name;
  }
}

TEST_F(QranContainer, ExternalEntriesOpenTheirContainerBesideThisOne)
{
  ASSERT_TRUE(ContainerWriter().AddInternal(3, "Shape", Sequence(12)).Write(folder.file("b")));
  // The requested name is compared with the entry's container path.
  ASSERT_TRUE(ContainerWriter().AddExternal(3, "b", "Shape").Write(folder.file("a")));
  CQRANGenMetafile container(nullptr, folder.file("a"));
  auto shape = container.GetFile("b", 3, kBufferedStyle, true);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Size(), 12);
  uint8_t buffer[12];
  EXPECT_EQ(shape->Mread(buffer, 12), 12);
  EXPECT_EQ(buffer[11], 11);
  // A second request reuses the container opened for the first.
  CQRANGenMetafile *other = container.GetBase(folder.file("a"), "b");
  EXPECT_EQ(container.GetBase(folder.file("a"), "B"), other);
  EXPECT_EQ(container.GetBase(folder.file("a"), folder.file("b")), other);

  const CQranXBase missing = RaisedBy([&] { container.GetBase(folder.file("a"), "nothing"); });
  EXPECT_EQ(missing.extended, 5);
  EXPECT_EQ(missing.info, 1);
  EXPECT_EQ(std::string(missing.text), folder.file("nothing").substr(0, 62));
}

TEST_F(QranContainer, ContainersThatNameEachOtherEnd)
{
  ASSERT_TRUE(ContainerWriter().AddExternal(3, "y", "Shape").Write(folder.file("x")));
  ASSERT_TRUE(ContainerWriter().AddExternal(3, "y", "y").Write(folder.file("y")));
  CQRANGenMetafile container(nullptr, folder.file("x"));
  const CQranXBase raised = RaisedBy([&] { container.GetFile("y", 3, kPlainStyle, true); });
  EXPECT_EQ(raised.status, 1);
  EXPECT_EQ(raised.extended, 5);
}

TEST_F(QranContainer, ReferenceCountDecidesDestruction)
{
  const std::string path = folder.file("ref.qran");
  ASSERT_TRUE(ContainerWriter().Write(path));
  auto *container = new CQRANGenMetafile(nullptr, path);
  container->m_reference_count = 2;
  CQRANGenMetafile *first = container;
  MetafileCheckedDelete(first);
  EXPECT_EQ(first, container);
  MetafileCheckedDelete(first);
  EXPECT_EQ(first, nullptr);
}

TEST(QranExternalName, ResolvesBesideTheBase)
{
  struct Case {
    const char *base;
    const char *name;
    const char *resolved;
  };
  for (const Case &c : {Case{"/data/a", "b", "/data/b"}, Case{"/data/a", "/x/b", "/x/b"},
                        Case{"/a", "b", "/b"}, Case{"a", "b", "b"}}) {
    EXPECT_EQ(MakeExternalName(c.base, c.name), std::string(c.resolved)) << c.base << " " << c.name;
  }
  EXPECT_EQ(MakeExternalName("/data/a", std::string(kExternalPathSize, 'n')), std::nullopt);
}

TEST(QranOpenFile, FailedOpenRaisesWithTheSystemError)
{
  const CQranXBase raised = RaisedBy([] { QRANOpenFile("/nonexistent-folder/file", 0); });
  EXPECT_EQ(raised.status, 1);
  EXPECT_EQ(raised.extended, 4);
  EXPECT_EQ(raised.info, ENOENT);
  EXPECT_STREQ(raised.text, "/nonexistent-folder/file");
}

TEST_F(QranContainer, ReadWriteOpenCreatesAnOwnerOnlyFile)
{
  const std::string path = folder.file("new");
  const int descriptor = QRANOpenFile(path.c_str(), 1);
  ASSERT_GE(descriptor, 0);
  struct stat status;
  ASSERT_EQ(fstat(descriptor, &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  close(descriptor);
}

} // namespace
