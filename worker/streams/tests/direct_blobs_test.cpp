// Large objects of a row received outside a buffer: kept in memory up to
// the connection's blob memory, spooled through a file above it, and read
// to their end on every path so that the channel stays in step.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "main/server_connection.h"
#include "streams/writes/row_writes.h"
#include "vlm_channel_values.h"
#include "vlm_row_transfer.h"

namespace direct_blobs_test
{
namespace
{

std::vector<unsigned char> pattern(int32_t length, int seed)
{
  std::vector<unsigned char> bytes(static_cast<size_t>(length));
  for (int32_t i = 0; i < length; ++i)
    bytes[static_cast<size_t>(i)] = static_cast<unsigned char>((i * 7 + seed) % 251);
  return bytes;
}

int entries(const std::string &folder)
{
  DIR *dir = opendir(folder.c_str());
  if (!dir)
    return -1;
  int count = 0;
  while (const dirent *entry = readdir(dir))
    if (entry->d_name[0] != '.')
      ++count;
  closedir(dir);
  return count;
}

// A worker's stream of a row (ID, two BLOBs) on one end of a socket pair.
struct BlobRow {
  int fds[2] = {-1, -1};
  CHANLSYS *client = nullptr;
  CHANLSYS *server = nullptr;
  Server_Connection conn{};
  Server_Stream stream{};
  VL_COLUMN_DEF columns[3]{};
  std::string folder;

  BlobRow()
  {
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    client = CH_create(CH_KIND_SOCKET, 0, &fds[0], nullptr);
    server = CH_create(CH_KIND_SOCKET, 0, &fds[1], nullptr);
    char made[] = "/tmp/vlmblobs_test.XXXXXX";
    folder = mkdtemp(made) ? made : "";
    snprintf(conn.temp_path, sizeof conn.temp_path, "%s", folder.c_str());
    conn.blob_memory = 1000;
    stream.connection = &conn;
    const int32_t types[] = {VL_INT32_TYPE, VL_BLOB_TYPE, VL_BLOB_TYPE};
    for (int i = 0; i < 3; ++i)
      columns[i].vlm_type = types[i];
    stream.row.num_columns = 3;
    stream.row.columns = columns;
    EXPECT_EQ(VLS_allocate_row_pointers(&stream.row, 0), 0);
  }
  ~BlobRow()
  {
    VLS_free_row_pointers(&stream.row);
    CH_destroy(client);
    CH_destroy(server);
    close(fds[0]);
    close(fds[1]);
    rmdir(folder.c_str());
  }
  // Sends the non-null objects as the client does, then a marker.
  void send(const std::vector<std::vector<unsigned char>> &objects)
  {
    for (size_t k = 0; k < objects.size(); ++k) {
      stream.row.indicators[k + 1] = VL_IND_VALUE;
      VL_BLOB_INFO blob{static_cast<int32_t>(objects[k].size()),
                        const_cast<unsigned char *>(objects[k].data())};
      ASSERT_EQ(CH_write_long(client, blob.blob_length), 0);
      ASSERT_EQ(VLS_write_direct_blob(client, &blob), 0);
    }
    ASSERT_EQ(CH_write_long(client, 4242), 0);
    ASSERT_EQ(CH_flush(client), 0);
  }
  std::vector<unsigned char> value(int16_t column)
  {
    const auto *blob = static_cast<const VL_BLOB_INFO *>(stream.row.values[column]);
    if (!blob || !blob->blob_buffer)
      return {};
    return {blob->blob_buffer, blob->blob_buffer + blob->blob_length};
  }
  // The marker after the objects: the channel is in step.
  void expect_in_step()
  {
    int32_t marker = 0;
    EXPECT_EQ(CH_read_long(server, &marker), 0);
    EXPECT_EQ(marker, 4242);
  }
};

TEST(DirectBlobs, ObjectsAboveTheBlobMemoryGoThroughAFileThatIsGoneAfterwards)
{
  BlobRow r;
  const std::vector<unsigned char> small = pattern(900, 1), large = pattern(120000, 2);
  r.send({small, large});
  ASSERT_EQ(S_receive_direct_blobs(r.server, &r.stream, 0), 0);
  EXPECT_EQ(r.value(1), small);
  EXPECT_EQ(r.value(2), large);
  EXPECT_EQ(entries(r.folder), 0);
  r.expect_in_step();
}

// A folder that takes no file: both objects are still read to their end,
// the row's objects are freed and the stream records -79.
TEST(DirectBlobs, AFileThatCannotBeMadeFailsTheRowAndKeepsTheChannelInStep)
{
  BlobRow r;
  rmdir(r.folder.c_str());
  r.send({pattern(5000, 3), pattern(3000, 4)});
  EXPECT_EQ(S_receive_direct_blobs(r.server, &r.stream, 0), -79);
  EXPECT_EQ(r.stream.error.vlm_error, -79);
  EXPECT_TRUE(r.value(1).empty());
  EXPECT_TRUE(r.value(2).empty());
  r.expect_in_step();
}

// Reading starts at the column the buffer stopped at; a null object sends
// nothing.
TEST(DirectBlobs, OnlyTheNonNullObjectsFromTheFirstColumnOnAreRead)
{
  BlobRow r;
  const std::vector<unsigned char> kept = pattern(10, 5);
  r.stream.row.indicators[1] = VL_IND_NULL;
  r.stream.row.indicators[2] = VL_IND_VALUE;
  VL_BLOB_INFO blob{10, const_cast<unsigned char *>(kept.data())};
  ASSERT_EQ(CH_write_long(r.client, 10), 0);
  ASSERT_EQ(VLS_write_direct_blob(r.client, &blob), 0);
  ASSERT_EQ(CH_write_long(r.client, 4242), 0);
  ASSERT_EQ(CH_flush(r.client), 0);
  ASSERT_EQ(S_receive_direct_blobs(r.server, &r.stream, 2), 0);
  EXPECT_EQ(r.value(2), kept);
  r.expect_in_step();
}

} // namespace
} // namespace direct_blobs_test
