#include "vlm_shm.h"

#include <gtest/gtest.h>

namespace shared_memory_transport_test
{

namespace
{

TEST(SharedMemoryTransport, SetUpFailsAndNothingTravels)
{
  SHM_IO *client = nullptr;
  EXPECT_EQ(SHM_client_init(&client), -1);
  ASSERT_NE(client, nullptr);
  SHM_IO *server = nullptr;
  EXPECT_EQ(SHM_server_init(&server, 0, 5), -1);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->server, 5);

  char bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(SHM_writen(client, bytes, 4), 0);
  EXPECT_EQ(SHM_readn(server, bytes, 4), 0);
  EXPECT_EQ(SHM_writen(client, bytes, 0), 0);
  EXPECT_EQ(SHM_data_waiting(client), 0);
  EXPECT_EQ(SHM_flush(client), 0);
  EXPECT_EQ(SHM_alloc_process_handle(), 0);
  SHM_destroy(client);
  SHM_destroy(server);
  SHM_destroy(nullptr);
}

} // namespace

} // namespace shared_memory_transport_test
