// Makes the process count as holding a connection for one scope, as the
// record operations ask before they work, without a worker behind it.
#ifndef VLM_RASTER_RECORDS_TESTS_LISTED_CONNECTION_H
#define VLM_RASTER_RECORDS_TESTS_LISTED_CONNECTION_H

#include "vlm_connection.h"

#include <gtest/gtest.h>

class ListedConnection
{
public:
  ListedConnection()
  {
    EXPECT_EQ(VLS_connection_once_init(), 0);
    EXPECT_EQ(VLS_connection_list_add(placeholder()), 0);
  }
  ~ListedConnection()
  {
    VLS_connection_list_remove(placeholder());
  }
  ListedConnection(const ListedConnection &) = delete;
  ListedConnection &operator=(const ListedConnection &) = delete;

private:
  // The list holds the pointer only; nothing reads through it here.
  VL_CONNECTION *placeholder()
  {
    return reinterpret_cast<VL_CONNECTION *>(&storage_);
  }
  alignas(8) unsigned char storage_[8] = {};
};

#endif
