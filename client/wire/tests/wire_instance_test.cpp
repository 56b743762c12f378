#include "vlm_instance_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace wire_instance_test
{

namespace
{

struct Layout {
  const char *name;
  size_t actual;
  size_t expected;
};

TEST(WireInstance, SizesAndOffsets)
{
  const Layout layouts[] = {
      {"config size", sizeof(VL_INSTANCE_CONFIG), 1676},
      {"config home_path", offsetof(VL_INSTANCE_CONFIG, home_path), 108},
      {"config tmp_path", offsetof(VL_INSTANCE_CONFIG, tmp_path), 1132},
      {"config dbms_id", offsetof(VL_INSTANCE_CONFIG, dbms_id), 1644},
      {"config client_count", offsetof(VL_INSTANCE_CONFIG, client_count), 1652},
      {"config state_autolocking", offsetof(VL_INSTANCE_CONFIG, state_autolocking), 1672},
      {"status size", sizeof(VL_INSTANCE_STATUS), 124},
      {"status connections", offsetof(VL_INSTANCE_STATUS, connections), 116},
      {"user size", sizeof(VL_INSTANCE_USER), 112},
      {"user nodename", offsetof(VL_INSTANCE_USER, nodename), 45},
      {"user username", offsetof(VL_INSTANCE_USER, username), 78},
      {"stats size", sizeof(VL_INSTANCE_STATS), 36},
      {"layer lock size", sizeof(VL_INSTANCE_LOCK), 12},
      {"layer lock type", offsetof(VL_INSTANCE_LOCK, lock_type), 8},
      {"state lock size", sizeof(VL_INSTANCE_STATE_LOCK), 12},
      {"table lock size", sizeof(VL_INSTANCE_TABLE_LOCK), 12},
      {"version lock size", sizeof(VL_INSTANCE_VERSION_LOCK), 12},
      {"request size", sizeof(VL_REQUEST), 260},
      {"request tag", offsetof(VL_REQUEST, tag), 228},
      {"request values", offsetof(VL_REQUEST, values), 240},
      {"server size", sizeof(VL_SERVERINFO), 2060},
      {"server Child_timeout", offsetof(VL_SERVERINFO, Child_timeout), 32},
      {"server Raster_buf_size", offsetof(VL_SERVERINFO, Raster_buf_size), 88},
      {"server State_autolocking", offsetof(VL_SERVERINFO, State_autolocking), 148},
      {"server home_path", offsetof(VL_SERVERINFO, home_path), 1176},
      {"server older form end", offsetof(VL_SERVERINFO, client_count), VL_SERVERINFO_TECHPRV_SIZE},
      {"server dbms_version", offsetof(VL_SERVERINFO, dbms_version), 1700},
      {"server OS_version", offsetof(VL_SERVERINFO, OS_version), 1892},
      {"server Layer_autolocking", offsetof(VL_SERVERINFO, Layer_autolocking), 2020},
      {"server DisableDC", offsetof(VL_SERVERINFO, DisableDC), 2056},
  };
  for (const Layout &layout : layouts)
    EXPECT_EQ(layout.actual, layout.expected) << layout.name;
}

// Encodes `source`, decodes into `target` and returns the XDR bytes.
template <typename Record>
std::vector<unsigned char> round_trip(bool_t (*filter)(XDR *, Record *), Record *source,
                                      Record *target)
{
  std::vector<unsigned char> buffer(8192);
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(buffer.data()), 8192, XDR_ENCODE);
  EXPECT_TRUE(filter(&xdrs, source));
  const u_int size = xdr_getpos(&xdrs);
  xdr_destroy(&xdrs);
  buffer.resize(size);
  xdrmem_create(&xdrs, reinterpret_cast<char *>(buffer.data()), size, XDR_DECODE);
  EXPECT_TRUE(filter(&xdrs, target));
  EXPECT_EQ(xdr_getpos(&xdrs), size);
  xdr_destroy(&xdrs);
  return buffer;
}

template <typename Record>
bool decodes(bool_t (*filter)(XDR *, Record *), std::vector<unsigned char> bytes, Record *target)
{
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(bytes.data()), static_cast<u_int>(bytes.size()),
                XDR_DECODE);
  const bool ok = filter(&xdrs, target);
  xdr_destroy(&xdrs);
  return ok;
}

int32_t word(const std::vector<unsigned char> &bytes, size_t index)
{
  const unsigned char *p = &bytes[index * 4];
  return static_cast<int32_t>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 |
                              p[3]);
}

// Every 32-bit word numbered by its offset, so a misplaced field shows.
template <typename Record> Record numbered()
{
  Record record;
  std::memset(&record, 0, sizeof record);
  auto *words = reinterpret_cast<int32_t *>(&record);
  for (size_t i = 0; i < sizeof record / 4; ++i)
    words[i] = static_cast<int32_t>(i * 4 + 1);
  return record;
}

VL_INSTANCE_CONFIG sample_config()
{
  VL_INSTANCE_CONFIG config = numbered<VL_INSTANCE_CONFIG>();
  std::memset(config.home_path, 0, 3 * VL_INSTANCE_PATH_SIZE);
  std::strcpy(config.home_path, "/srv/velmor");
  std::strcpy(config.log_path, "/srv/velmor/log");
  std::strcpy(config.tmp_path, "/tmp");
  config.state_autolocking = 1;
  config.default_precision = 64;
  return config;
}

TEST(WireInstance, ConfigurationCurrentFormTravelsWhole)
{
  VL_INSTANCE_CONFIG config = sample_config();
  VL_INSTANCE_CONFIG back{};
  const auto bytes = round_trip(xdr_VL_INSTANCE_CONFIG, &config, &back);
  EXPECT_EQ(std::memcmp(&config, &back, sizeof config), 0);
  // 27 numbers, three paths, then dbms_id, client_count, the word at 1648.
  const size_t after_paths = (27 * 4 + 3 * 4 + 12 + 16 + 4) / 4;
  EXPECT_EQ(word(bytes, after_paths), config.dbms_id);
  EXPECT_EQ(word(bytes, after_paths + 1), config.client_count);
  EXPECT_EQ(word(bytes, after_paths + 2), config.reserved7);
}

TEST(WireInstance, ConfigurationOlderFormsLeaveWhatOldPeersLack)
{
  struct Case {
    const char *form;
    bool_t (*filter)(XDR *, VL_INSTANCE_CONFIG *);
    bool registrations_kept, caching_kept, read_only_kept;
    size_t bytes; // numbers, then the three paths of 44 bytes
  };
  const Case cases[] = {
      {"8.3", xdr_VL_INSTANCE_CONFIG_83, true, true, true, 33 * 4 + 44},
      {"8.0.1", xdr_VL_INSTANCE_CONFIG_801, true, true, false, 32 * 4 + 44},
      {"3.0", xdr_VL_INSTANCE_CONFIG_30, false, false, false, 22 * 4 + 44},
  };
  for (const Case &c : cases) {
    VL_INSTANCE_CONFIG config = sample_config();
    VL_INSTANCE_CONFIG back = numbered<VL_INSTANCE_CONFIG>();
    back.state_autolocking = 0;
    const auto bytes = round_trip(c.filter, &config, &back);
    EXPECT_EQ(bytes.size(), c.bytes) << c.form;
    EXPECT_EQ(back.max_registrations, c.registrations_kept ? config.max_registrations : 0)
        << c.form;
    EXPECT_EQ(back.state_caching, c.caching_kept ? config.state_caching : 0) << c.form;
    EXPECT_EQ(back.instance_read_only, c.read_only_kept ? config.instance_read_only : 0) << c.form;
    EXPECT_EQ(back.default_precision, 32) << c.form;
    EXPECT_EQ(back.state_autolocking, 0) << c.form;
    EXPECT_EQ(back.max_time_diff, config.max_time_diff) << c.form;
    EXPECT_STREQ(back.tmp_path, "/tmp") << c.form;
    EXPECT_EQ(back.client_count, config.client_count) << c.form;
  }
}

TEST(WireInstance, ConfigurationOfThirtyPeerClearsUnsentWords)
{
  VL_INSTANCE_CONFIG config = sample_config();
  VL_INSTANCE_CONFIG back = numbered<VL_INSTANCE_CONFIG>();
  round_trip(xdr_VL_INSTANCE_CONFIG_30, &config, &back);
  EXPECT_EQ(back.reserved1, 0);
  EXPECT_EQ(back.reserved2, 0);
  EXPECT_EQ(back.reserved4, 0);
  EXPECT_EQ(back.reserved7, 0);
  EXPECT_EQ(back.reserved3, 17); // kept
  EXPECT_EQ(back.tcp_keepalive, 1661);
}

VL_INSTANCE_STATUS sample_status()
{
  VL_INSTANCE_STATUS status{};
  status.release.major = 9;
  status.release.minor = 1;
  std::strcpy(status.release.desc, "Velmor listener");
  status.release.release = VL_CURRENT_RELEASE;
  status.release.reserved = 5;
  status.connections = 12;
  status.system_mode = VL_INSTANCE_BLOCKING;
  return status;
}

TEST(WireInstance, StatusCarriesReleaseOfEachForm)
{
  VL_INSTANCE_STATUS status = sample_status();
  VL_INSTANCE_STATUS back{};
  const auto current = round_trip(xdr_VL_INSTANCE_STATUS, &status, &back);
  EXPECT_EQ(back.release.reserved, 5);
  EXPECT_STREQ(back.release.desc, "Velmor listener");
  EXPECT_EQ(back.connections, 12);
  EXPECT_EQ(back.system_mode, VL_INSTANCE_BLOCKING);

  VL_INSTANCE_STATUS older{};
  const auto bytes = round_trip(xdr_VL_INSTANCE_STATUS_83, &status, &older);
  EXPECT_EQ(bytes.size() + 4, current.size());
  EXPECT_EQ(older.release.reserved, 0);
  EXPECT_EQ(older.system_mode, VL_INSTANCE_BLOCKING);
}

TEST(WireInstance, UserNamesLongerThanTheFieldAreRefused)
{
  VL_INSTANCE_USER user{};
  user.svrpid = 4242;
  user.cstime = 1700000000;
  user.xdr_needed = 1;
  std::strcpy(user.sysname, "Linux");
  std::strcpy(user.nodename, "gis-host");
  std::memset(user.username, 'u', 32);
  VL_INSTANCE_USER back{};
  round_trip(xdr_VL_INSTANCE_USER, &user, &back);
  EXPECT_EQ(std::memcmp(&user, &back, sizeof user), 0);

  // A 33-character user name from a peer, whose wire limit is 512.
  std::vector<unsigned char> bytes(8192);
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(bytes.data()), 8192, XDR_ENCODE);
  int32_t number = 1;
  const std::string names[] = {"Linux", "gis-host", std::string(33, 'u')};
  xdr_int32_t(&xdrs, &number);
  xdr_int32_t(&xdrs, &number);
  xdr_int32_t(&xdrs, &number);
  for (const std::string &name : names) {
    char *text = const_cast<char *>(name.c_str());
    ASSERT_TRUE(xdr_string(&xdrs, &text, 512));
  }
  bytes.resize(xdr_getpos(&xdrs));
  xdr_destroy(&xdrs);
  EXPECT_FALSE(decodes(xdr_VL_INSTANCE_USER, bytes, &back));
}

TEST(WireInstance, StatisticsAndLocksTravelInOffsetOrder)
{
  VL_INSTANCE_STATS stats = numbered<VL_INSTANCE_STATS>();
  VL_INSTANCE_STATS stats_back{};
  const auto stats_bytes = round_trip(xdr_VL_INSTANCE_STATS, &stats, &stats_back);
  ASSERT_EQ(stats_bytes.size(), 36u);
  for (size_t i = 0; i < 9; ++i)
    EXPECT_EQ(word(stats_bytes, i), static_cast<int32_t>(i * 4 + 1));
  EXPECT_EQ(stats_back.fb_kbytes, 33);

  VL_INSTANCE_LOCK layer{7, -3, 4};
  VL_INSTANCE_LOCK layer_back{};
  const auto layer_bytes = round_trip(xdr_VL_INSTANCE_LOCK, &layer, &layer_back);
  EXPECT_EQ(word(layer_bytes, 1), -3);
  EXPECT_EQ(layer_back.lock_type, 4);

  VL_INSTANCE_STATE_LOCK state{7, 100000, 5};
  VL_INSTANCE_STATE_LOCK state_back{};
  round_trip(xdr_VL_INSTANCE_STATE_LOCK, &state, &state_back);
  EXPECT_EQ(state_back.state_id, 100000);
  EXPECT_EQ(state_back.lock_type, 5);

  VL_INSTANCE_TABLE_LOCK table{8, 21, 2};
  VL_INSTANCE_TABLE_LOCK table_back{};
  round_trip(xdr_VL_INSTANCE_TABLE_LOCK, &table, &table_back);
  EXPECT_EQ(table_back.registration_id, 21);

  VL_INSTANCE_VERSION_LOCK version{9, 31, 1};
  VL_INSTANCE_VERSION_LOCK version_back{};
  round_trip(xdr_VL_INSTANCE_VERSION_LOCK, &version, &version_back);
  EXPECT_EQ(version_back.version_id, 31);

  // A lock type that does not fit 16 bits is refused.
  const std::vector<unsigned char> wide = {0, 0, 0, 1, 0, 0, 0, 2, 0, 1, 0, 0};
  EXPECT_FALSE(decodes(xdr_VL_INSTANCE_STATE_LOCK, wide, &state_back));
}

TEST(WireInstance, DateSendsNineNumbersAndClearsTheZone)
{
  struct tm date {
  };
  date.tm_sec = 5;
  date.tm_min = 4;
  date.tm_hour = 3;
  date.tm_mday = 29;
  date.tm_mon = 1;
  date.tm_year = 104;
  date.tm_wday = 0;
  date.tm_yday = 59;
  date.tm_isdst = -1;
  date.tm_gmtoff = 3600;
  date.tm_zone = "CET";
  struct tm back {
  };
  back.tm_gmtoff = 7;
  back.tm_zone = "XX";
  const auto bytes = round_trip(xdr_VL_DATE, &date, &back);
  ASSERT_EQ(bytes.size(), 36u);
  EXPECT_EQ(word(bytes, 5), 104);
  EXPECT_EQ(back.tm_yday, 59);
  EXPECT_EQ(back.tm_isdst, -1);
  EXPECT_EQ(back.tm_gmtoff, 0);
  EXPECT_EQ(back.tm_zone, nullptr);
}

TEST(WireInstance, MessageAndRequestRoundTrip)
{
  VL_MESSAGE message{};
  message.code = -51;
  std::memset(message.text, 'm', 512);
  VL_MESSAGE message_back{};
  round_trip(xdr_MESSAGE, &message, &message_back);
  EXPECT_EQ(message_back.code, -51);
  EXPECT_EQ(std::strlen(message_back.text), 512u);

  VL_REQUEST request{};
  request.code = 3;
  std::strcpy(request.name, "instance");
  std::strcpy(request.user, "gis");
  std::strcpy(request.text3, "three");
  std::strcpy(request.tag, "0123456789");
  request.values[4] = -9;
  VL_REQUEST request_back{};
  const auto bytes = round_trip(xdr_REQUEST, &request, &request_back);
  EXPECT_EQ(std::memcmp(&request, &request_back, sizeof request), 0);
  EXPECT_EQ(word(bytes, bytes.size() / 4 - 1), -9);

  // The user field is 64 bytes but carries at most 32 characters.
  std::memset(request.user, 'u', 40);
  std::vector<unsigned char> buffer(1024);
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(buffer.data()), 1024, XDR_ENCODE);
  EXPECT_FALSE(xdr_REQUEST(&xdrs, &request));
  xdr_destroy(&xdrs);
}

VL_SERVERINFO sample_server_info()
{
  VL_SERVERINFO info = numbered<VL_SERVERINFO>();
  std::memset(info.log_path, 0, 3 * VL_SERVERINFO_PATH_SIZE);
  std::memset(info.dbms_version, 0,
              sizeof info.dbms_version + sizeof info.OS_name + sizeof info.OS_version);
  const int32_t flags[] = {108, 112, 116, 140, 144, 148, 2020, 2024, 2044, 2048, 2052, 2056};
  for (int32_t offset : flags)
    reinterpret_cast<int32_t *>(&info)[offset / 4] = 1;
  std::strcpy(info.log_path, "/var/log/velmor");
  std::strcpy(info.tmp_path, "/tmp");
  std::strcpy(info.home_path, "/srv/velmor");
  std::strcpy(info.dbms_version, "PostgreSQL 15");
  std::strcpy(info.OS_name, "Linux");
  std::strcpy(info.OS_version, "6.1");
  return info;
}

TEST(WireInstance, ServerInfoCurrentForm)
{
  VL_SERVERINFO info = sample_server_info();
  VL_SERVERINFO back = sample_server_info();
  std::memset(&back, 0, offsetof(VL_SERVERINFO, reserved1) + sizeof back.reserved1);
  back.reserved2 = back.reserved3 = -1;
  const auto bytes = round_trip(xdr_SERVERINFO, &info, &back);
  EXPECT_EQ(word(bytes, 9), 65);   // Max_distinct
  EXPECT_EQ(word(bytes, 10), 1);   // Layer_autolocking follows it
  EXPECT_EQ(word(bytes, 11), 73);  // Stream_pool_size
  EXPECT_EQ(back.reserved1[0], 0); // never sent
  EXPECT_EQ(back.reserved2, -1);
  EXPECT_EQ(back.reserved3, -1);
  back.reserved2 = info.reserved2;
  back.reserved3 = info.reserved3;
  std::memcpy(back.reserved1, info.reserved1, sizeof back.reserved1);
  EXPECT_EQ(std::memcmp(&info, &back, sizeof info), 0);
}

TEST(WireInstance, ServerInfoOlderFormKeepsTheTail)
{
  VL_SERVERINFO info = sample_server_info();
  VL_SERVERINFO back{};
  back.client_count = 77;
  std::strcpy(back.dbms_version, "kept");
  back.DisableDC = 1;
  back.Logfile_pool_size = 66;
  const auto bytes = round_trip(xdr_SERVERINFO_TechPrv, &info, &back);
  EXPECT_EQ(word(bytes, 10), info.reserved2);
  EXPECT_EQ(word(bytes, 24), 1); // State_autolocking after Tlm_interval
  EXPECT_EQ(back.Tlm_interval, info.Tlm_interval);
  EXPECT_EQ(back.Logfile_pool_size, 66);
  EXPECT_STREQ(back.home_path, "/srv/velmor");
  EXPECT_EQ(back.client_count, 77);
  EXPECT_STREQ(back.dbms_version, "kept");
  EXPECT_EQ(back.DisableDC, 1);
}

TEST(WireInstance, ServerInfoRefusesTextsLongerThanTheirField)
{
  VL_SERVERINFO info = sample_server_info();
  std::vector<unsigned char> bytes(8192);
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(bytes.data()), 8192, XDR_ENCODE);
  ASSERT_TRUE(xdr_SERVERINFO(&xdrs, &info));
  bytes.resize(xdr_getpos(&xdrs));
  xdr_destroy(&xdrs);
  // Widen OS_name (64 bytes) to 100 characters within its 512 wire limit.
  const std::string name = "Linux";
  auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) - 4;
  const std::string long_name(100, 'L');
  std::vector<unsigned char> forged(bytes.begin(), at);
  const unsigned char length[] = {0, 0, 0, 100};
  forged.insert(forged.end(), length, length + 4);
  forged.insert(forged.end(), long_name.begin(), long_name.end());
  forged.insert(forged.end(), at + 8 + 4, bytes.end()); // "Linux" padded to 8
  VL_SERVERINFO back{};
  EXPECT_FALSE(decodes(xdr_SERVERINFO, forged, &back));
}

} // namespace

} // namespace wire_instance_test
