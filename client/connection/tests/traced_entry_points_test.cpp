// The traced public entry points: a whole session's trace against the fake
// listener and worker, switching the trace on at a first connection and off
// at a free, the argument forms of arrays and returned handles, the entry
// points that trace nothing or log another name, and threads writing while
// the trace goes off and on.
#include "fake_listener.h"
#include "stream_steps.h"
#include "test_connection.h"
#include "worker_answers.h"

#include "connection/connection_create.h"
#include "util/ids/uuid_state.h"
#include "vlm_column_values_api.h"
#include "vlm_columninfo_api.h"
#include "vlm_connection_api.h"
#include "vlm_fetch_api.h"
#include "vlm_file_api.h"
#include "vlm_instance_api.h"
#include "vlm_log_api.h"
#include "vlm_query_api.h"
#include "vlm_queryinfo_api.h"
#include "vlm_serverinfo_api.h"
#include "vlm_ssa_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_trace.h"
#include "vlm_uuid_api.h"
#include "vlm_write_api.h"

#include <gtest/gtest.h>

#include "vlm_build_paths.h"
#include <atomic>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace traced_entry_points_test
{

namespace
{

using fake::Long;
using queryanswers::batch;
using queryanswers::column;
using queryanswers::description;
using queryanswers::expect_construct;

constexpr int32_t kId = 7;

std::string file_text(const std::string &path)
{
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> files_in(const std::string &folder)
{
  std::vector<std::string> names;
  if (DIR *dir = opendir(folder.c_str()); dir != nullptr) {
    while (const dirent *entry = readdir(dir))
      if (entry->d_name[0] != '.')
        names.push_back(entry->d_name);
    closedir(dir);
  }
  return names;
}

bool tracing()
{
  return VLS_trace_mode() != 0;
}

// A trace file in a private folder; tracing is off again at the end.
class Traced : public ::testing::Test
{
protected:
  EnvSetting location{"VLMTRACELOC", nullptr};
  EnvSetting mode{"VLMTRACEMODE", nullptr};
  TempFolder folder;

  ~Traced() override
  {
    if (tracing())
      VL_trace_off();
  }

  void trace_on(const char *letters)
  {
    ASSERT_EQ(VL_trace_on((folder.path.string() + "/").c_str(), letters), 0);
  }

  std::string trace_text()
  {
    return file_text(folder.path.string() + "/vl_trace.001");
  }

  // The trace with addresses, which differ from run to run, as 0x?.
  std::string stable_text()
  {
    return std::regex_replace(trace_text(), std::regex("0x[0-9a-f]+"), "0x?");
  }
};

// A session through the fake listener.
class TracedSession : public Traced
{
protected:
  EnvSetting no_ip_test{"VLMNOIPTEST", "1"};
  EnvSetting force_xdr{"VLMFORCEXDR", nullptr};
  EnvSetting user{"VLMUSER", nullptr};
  EnvSetting password{"VLMPASSWORD", nullptr};
  EnvSetting database{"VLMDATABASE", nullptr};
  VL_ERROR error{};
  VL_CONNECTION *connection = nullptr;

  ~TracedSession() override
  {
    if (connection != nullptr)
      VL_connection_free(connection);
  }

  static fake::Script worker_of(fake::Script more)
  {
    fake::Script script = fake::startup(fake::release_of(83001), 1 << 20, 8);
    script.insert(script.end(), more.begin(), more.end());
    return script;
  }

  // VL_connection_create itself, with the listener's port for instance.
  VL_ERROR_CODE create(fake::FakeListener &listener, const char *secret)
  {
    const std::string service = listener.service();
    return VL_connection_create("127.0.0.1", service.c_str(), "", "scott", secret, &error,
                                &connection);
  }
};

const std::vector<VL_COLUMN_DEF> kIdAndName = {column("ID", 2), column("NAME", 5, 16)};

void id_and_name(Row_Pointers &row, int i)
{
  *static_cast<int32_t *>(row.storage[0]) = 100 + i;
  std::strcpy(static_cast<char *>(row.storage[1]), ("row " + std::to_string(i)).c_str());
}

fake::Script query_session()
{
  fake::Step query = fake::request(
      QueryLayer,
      {Long(kId), fake::Short(2), fake::DynamicString("ID"), fake::DynamicString("NAME")},
      {Long(0)});
  query.read_more = expect_construct({"ROADS"}, "ID > 3");
  query.answer_more = description(kIdAndName);
  fake::Step next = fake::request(NextBuffer, {Long(kId)});
  next.answer_more = batch(kIdAndName, id_and_name, 0, 3, true);
  return {streamtest::create(kId), query,
          fake::request(ExecuteSpatialQuery, {Long(kId)}, {Long(0)}), next};
}

constexpr char kSecret[] = "tiger";

// The trace of the session, with 0x? for addresses and <service> for the
// listener's port.
std::string golden_session()
{
  return file_text(std::string(vlm_build::source_dir) +
                   "/client/connection/tests/traced_session.golden");
}

TEST_F(TracedSession, AScriptedSessionGivesTheGoldenTrace)
{
  fake::ListenerScript script;
  script.worker = worker_of(query_session());
  fake::FakeListener listener(script, folder.path.string());
  trace_on("CV");
  ASSERT_EQ(create(listener, kSecret), 0);
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  std::vector<char *> columns{const_cast<char *>("ID"), const_cast<char *>("NAME")};
  std::vector<char *> tables{const_cast<char *>("ROADS")};
  VL_SQL_CONSTRUCT construct{1, tables.data(), const_cast<char *>("ID > 3")};
  ASSERT_EQ(VL_stream_query(stream, 2, columns.data(), &construct), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(VL_stream_fetch(stream), 0);
    int32_t id = 0;
    char name[17] = {};
    ASSERT_EQ(VL_stream_get_integer(stream, 1, &id), 0);
    ASSERT_EQ(VL_stream_get_string(stream, 2, name), 0);
  }
  VL_connection_free(connection);
  connection = nullptr;
  EXPECT_FALSE(tracing());
  ASSERT_TRUE(listener.wait_until_done());
  EXPECT_TRUE(listener.failures().empty()) << listener.failures()[0];
  ASSERT_NE(listener.worker(), nullptr);
  EXPECT_TRUE(listener.worker()->failures().empty()) << listener.worker()->failures()[0];

  const std::string text =
      std::regex_replace(stable_text(), std::regex(listener.service()), "<service>");
  EXPECT_EQ(text.find(kSecret), std::string::npos);
  EXPECT_EQ(text.rfind("~~Function: "), text.find("~~Function: VL_connection_free"));
  EXPECT_EQ(text, golden_session());
}

// With tracing off nothing is written and each entry point gives what its
// implementation gives.
TEST_F(Traced, TracingOffWritesNothingAndReturnsTheImplementationsResult)
{
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId)});
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  int32_t flag = 0;
  VL_QUERYINFO *info = nullptr;
  struct Case {
    VL_ERROR_CODE traced;
    VL_ERROR_CODE plain;
  } cases[] = {
      {VL_stream_in_progress(stream, &flag), VL_stream_in_progress_API(stream, &flag)},
      {VL_stream_in_progress(stream, nullptr), VL_stream_in_progress_API(stream, nullptr)},
      {VL_stream_execute(stream), VL_stream_execute_API(stream)},
      {VL_queryinfo_create(nullptr), VL_queryinfo_create_API(nullptr)},
      {VL_queryinfo_get_query_type(info, &flag), VL_queryinfo_get_query_type_API(info, &flag)},
      {VL_stream_query(stream, 2, nullptr, nullptr),
       VL_stream_query_API(stream, 2, nullptr, nullptr)},
      {VL_connection_set_concurrency(nullptr, VL_CONCURRENCY_POLICY(9)),
       VL_connection_set_concurrency_API(nullptr, VL_CONCURRENCY_POLICY(9))},
  };
  for (const Case &k : cases)
    EXPECT_EQ(k.traced, k.plain);
  EXPECT_NE(cases[1].plain, 0);
  EXPECT_TRUE(files_in(folder.path.string()).empty());
}

TEST_F(TracedSession, AFirstSuccessfulCreateSwitchesTracingOnAndFreeSwitchesItOff)
{
  EnvSetting at("VLMTRACELOC", (folder.path.string() + "/").c_str());
  EnvSetting letters("VLMTRACEMODE", "CV");
  fake::ListenerScript refused;
  refused.first.status = -93;
  {
    fake::FakeListener listener(refused, folder.path.string());
    EXPECT_NE(create(listener, kSecret), 0);
  }
  EXPECT_FALSE(tracing());
  EXPECT_TRUE(files_in(folder.path.string()).empty());

  fake::ListenerScript script;
  script.worker = worker_of({});
  fake::FakeListener listener(script, folder.path.string());
  ASSERT_EQ(create(listener, kSecret), 0);
  EXPECT_TRUE(tracing());
  EXPECT_EQ(files_in(folder.path.string()), std::vector<std::string>{"vl_trace.001"});
  VL_ERROR err{};
  EXPECT_EQ(VL_connection_get_ext_error(connection, &err), 0);
  VL_connection_free(connection);
  connection = nullptr;
  EXPECT_FALSE(tracing());
  const std::string text = stable_text();
  EXPECT_EQ(text.find("VL_connection_create"), std::string::npos);
  EXPECT_NE(text.find("~~Function: VL_connection_get_ext_error"), std::string::npos);
  EXPECT_EQ(text.rfind("~~Function: "), text.find("~~Function: VL_connection_free"));
}

TEST_F(Traced, ArraysHandlesAndTheExceptions)
{
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId)});
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  trace_on("CV");
  std::vector<char *> tables{const_cast<char *>("ROADS")};
  VL_SQL_CONSTRUCT construct{1, tables.data(), const_cast<char *>("")};
  const VL_ERROR_CODE query = VL_stream_query(stream, 2, nullptr, &construct);
  const VL_ERROR_CODE create = VL_queryinfo_create(nullptr);
  int32_t value = 4;
  int16_t indicator = 0;
  const VL_ERROR_CODE bind = VL_stream_set_dynamic_bind(stream, 1, 2, 4, &value, &indicator);
  EXPECT_EQ(VL_stream_flush_buffered_writes(stream), VL_stream_flush_buffered_writes_API(stream));
  VL_RELEASE release{};
  EXPECT_EQ(VL_connection_get_release(c.get(), &release), 0);
  char text[128] = {};
  EXPECT_EQ(VL_error_get_string(-65, text), 0);
  ASSERT_EQ(VL_trace_off(), 0);
  EXPECT_EQ(stable_text(), "\n~~Function: VL_stream_query\n"
                           "Input Address:          VL_STREAM stream 0x?\n"
                           "Input Value:            SHORT num_attributes 2\n"
                           "Input Value:            STRING columns NULL\n"
                           "Input Value:            VL_SQL_CONSTRUCT construct\n"
                           "                            num_tables:    1\n"
                           "                            tables:\n"
                           "                               ROADS\n"
                           "                            where:         \n"
                           "Return:                 " +
                               std::to_string(query) +
                               " \n"
                               "\n~~Function: VL_queryinfo_create\n"
                               "Input Address:          VL_QUERYINFO query_info NULL\n"
                               "Return:                 -65 \n"
                               "\n~~Function: VL_stream_bind_dynamic_sql\n"
                               "Input Address:          VL_STREAM stream 0x?\n"
                               "Input Value:            SHORT position 1\n"
                               "Input Value:            LONG vlm_type 2\n"
                               "Input Address:          VOID data 0x?\n"
                               "Input Value:            LONG length 4\n"
                               "Input Value:            SHORT *indicator 0\n"
                               "Return:                 " +
                               std::to_string(bind) + " \n");
  EXPECT_EQ(create, -65);
}

// The export-file modules: a file's status traced after the call, a
// description's free without a result line.
TEST_F(Traced, ExportFileEntryPointsTraceTheirStatusesAndFreesNoResult)
{
  TestConnection c(CH_KIND_SOCKET, {});
  VL_FILEINFO *fileinfo = nullptr;
  ASSERT_EQ(VL_fileinfo_create(&fileinfo), 0);
  trace_on("CV");
  EXPECT_EQ(VL_fileinfo_set_name(fileinfo, "missing.vlx"), 0);
  int32_t status = 0;
  EXPECT_EQ(VL_file_exist(fileinfo, &status), 0);
  VL_fileinfo_free(fileinfo);
  ASSERT_EQ(VL_trace_off(), 0);
  EXPECT_EQ(stable_text(), "\n~~Function: VL_fileinfo_set_name\n"
                           "Input Address:          VL_FILEINFO fileinfo 0x?\n"
                           "Input Value:            STRING name 'missing.vlx'\n"
                           "Return:                 0 \n"
                           "\n~~Function: VL_file_exist\n"
                           "Input Address:          VL_FILEINFO fileinfo 0x?\n"
                           "Input Address:          LONG status 0x?\n"
                           "Output Value:           LONG status -283\n" // no type set
                           "Return:                 0 \n"
                           "\n~~Function: VL_fileinfo_free\n"
                           "Input Address:          VL_FILEINFO fileinfo 0x?\n");
}

// Passwords masked, the delete mode as a number, plug-in inputs by their
// types, and the server configuration accessors from their pattern.
TEST_F(Traced, SafeFormsAndAccessorPatterns)
{
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId)});
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  trace_on("CV");
  EXPECT_EQ(VL_instance_control(nullptr, "x", kSecret, 3, 0), -65);
  EXPECT_EQ(VL_instance_start(nullptr, kSecret), VL_instance_start_API(nullptr, kSecret));

  VL_LOGINFO *log = nullptr;
  ASSERT_EQ(VL_loginfo_create(&log), 0);
  ASSERT_EQ(VL_loginfo_set_delete_mode(log, 1), 0);
  int32_t mode = 0;
  ASSERT_EQ(VL_loginfo_get_delete_mode(log, &mode), 0);
  VL_loginfo_free(log);

  int16_t small = 12;
  char text[] = "abc";
  int32_t other = 0;
  const VL_INPUT_DESC inputs[] = {{1, 2}, {5, 4}, {99, 4}};
  void *const data[] = {&small, text, &other};
  EXPECT_EQ(VL_stream_invoke_ssa(stream, 1, 3, inputs, data, "plugin"),
            VL_stream_invoke_ssa_API(stream, 1, 3, inputs, data, "plugin"));

  VL_SERVERINFO *info = nullptr;
  ASSERT_EQ(VL_serverinfo_create(&info), 0);
  ASSERT_EQ(VL_serverinfo_set_largeidblock(info, 400), 0);
  int32_t block = 0;
  ASSERT_EQ(VL_serverinfo_get_largeidblock(info, &block), 0);
  VL_serverinfo_free(info);
  VL_UUIDGENERATOR *generator = nullptr;
  const std::string state = (folder.path / "state.mmf").string();
  const bool uuids = VLS_UUID_create_generator_at(state.c_str(), &generator) == 0;
  if (uuids) {
    char **list = nullptr;
    ASSERT_EQ(VL_uuidgenerator_get_uuids(generator, 2, &list), 0);
    VL_uuidgenerator_free_uuids(list, 2);
    // A refused call leaves the cell as it was: what it holds is not read.
    char **untouched = reinterpret_cast<char **>(uintptr_t{1});
    EXPECT_EQ(VL_uuidgenerator_get_uuids(generator, 0, &untouched), -66);
    VL_uuidgenerator_free(generator);
  }
  ASSERT_EQ(VL_trace_off(), 0);

  const std::string trace = stable_text();
  EXPECT_EQ(trace.find(kSecret), std::string::npos);
  for (const char *line : {
           "~~Function: VL_instance_control\n"
           "Input Value:            STRING server NULL\n"
           "Input Value:            STRING instance 'x'\n"
           "Input Value:            STRING password '********'\n",
           "~~Function: VL_instance_start\n"
           "Input Value:            STRING vlmhome NULL\n"
           "Input Value:            STRING password '********'\n",
           "                        session_tag:          0\n"
           "Input Value:            LONG delete_mode 1\nReturn:",
           "Input Address:          LONG delete_mode 0x?\n"
           "Output Value:           LONG delete_mode 1\nReturn:",
           "Input Value:            SHORT data[0] 12\n"
           "Input Value:            STRING data[1] 'abc'\n"
           "Input Address:          VOID data[2] 0x?\n",
           "~~Function: VL_serverinfo_set_largeidblock\n"
           "Input Address:          VL_SERVERINFO svrInfo 0x?\n"
           "Input Value:            LONG LargeIdBlock 400\n",
           "~~Function: VL_serverinfo_get_largeidblock\n"
           "Input Address:          VL_SERVERINFO svrInfo 0x?\n"
           "Input Address:          LONG LargeIdBlock 0x?\n"
           "Output Value:           LONG LargeIdBlock 400\n"
           "Return:                 0 \n",
       })
    EXPECT_NE(trace.find(line), std::string::npos) << line << "\nin\n" << trace;
  EXPECT_EQ(trace.find("STRING delete_mode"), std::string::npos);
  if (uuids) {
    // The list, and no result line.
    const size_t start = trace.find("~~Function: VL_uuidgenerator_get_uuids");
    const std::string block = trace.substr(start, trace.find("~~Function", start + 1) - start);
    EXPECT_NE(block.find("Output Value:           STRING uuid_list[1] '{"), std::string::npos);
    EXPECT_EQ(block.find("Return:"), std::string::npos) << block;
  }
}

// Eight threads trace calls while a ninth switches the trace off and on:
// every line written is whole.
TEST_F(Traced, LinesStayWholeWhileTheTraceGoesOffAndOn)
{
  trace_on("CV");
  std::atomic<bool> done{false};
  std::vector<std::thread> callers;
  for (int t = 0; t < 8; ++t)
    callers.emplace_back([&] {
      int32_t flag = 0;
      while (!done.load()) {
        VL_QUERYINFO *info = nullptr;
        if (VL_queryinfo_create(&info) == 0)
          VL_queryinfo_free(info);
        VL_stream_in_progress(nullptr, &flag);
      }
    });
  for (int round = 0; round < 10; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(VL_trace_off(), 0);
    trace_on(round % 2 == 0 ? "CVF" : "CV");
  }
  done = true;
  for (std::thread &t : callers)
    t.join();
  ASSERT_EQ(VL_trace_off(), 0);
  const std::regex whole(
      R"(|~~Function: VL_\w+|(Input|Output) (Value|Address): +[A-Z_]+ [*\w]+ .*|Return: +-?\d+ |[ ]+\w+:.*)");
  const auto names = files_in(folder.path.string());
  EXPECT_EQ(names.size(), 11u);
  size_t lines = 0;
  for (const std::string &name : names) {
    const std::string text = file_text(folder.path.string() + "/" + name);
    ASSERT_TRUE(text.empty() || text.back() == '\n') << name;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line); ++lines)
      ASSERT_TRUE(std::regex_match(line, whole)) << name << ": " << line;
  }
  EXPECT_GT(lines, 0u);
}

// The head of a new record's log: its cell's address before the call, the
// record's address and then its fields after it.
constexpr char kColumnInfoCreate[] = "\n~~Function: VL_columninfo_create\n"
                                     "Input Address:          VL_COLUMNINFO column 0x?\n"
                                     "Output Address:         VL_COLUMNINFO *column 0x?\n"
                                     "Output Value:           VL_COLUMNINFO *column\n";

TEST_F(Traced, ANewColumnDescriptionIsLoggedByItsCellThenTwiceByItsRecord)
{
  TestConnection c(CH_KIND_SOCKET, {});
  VL_COLUMNINFO *column = nullptr;
  ASSERT_EQ(VL_columninfo_create(&column), 0); // tracing off: nothing written
  VL_columninfo_free(column);
  EXPECT_TRUE(files_in(folder.path.string()).empty());

  trace_on("V");
  ASSERT_EQ(VLS_trace_mode(), 0x22u);
  ASSERT_EQ(VL_columninfo_create(&column), 0);
  ASSERT_EQ(VL_trace_off(), 0);
  const std::string text = stable_text();
  EXPECT_EQ(text.rfind(kColumnInfoCreate, 0), 0u) << text;
  const std::string end = "\nReturn:                 0 \n";
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  EXPECT_EQ(text.find("~~Time"), std::string::npos);
  VL_columninfo_free(column);
}

TEST_F(Traced, AllLettersAddFlushedTimeLinesAroundTheSameValues)
{
  TestConnection c(CH_KIND_SOCKET, {});
  trace_on("AVFH");
  VL_COLUMNINFO *column = nullptr;
  ASSERT_EQ(VL_columninfo_create(&column), 0);
  ASSERT_EQ(VL_trace_off(), 0);
  // A time line follows the call line and the return line.
  const std::string text = std::regex_replace(
      stable_text(), std::regex(R"(\n~~Time in Sec:[0-9.]+\n\n\[[0-9:.]+\]\n)"), "<time>");
  std::string expected = kColumnInfoCreate;
  expected.insert(expected.find("Input"), "<time>");
  EXPECT_EQ(text.rfind(expected, 0), 0u) << text;
  const std::string end = "\nReturn:                 0 \n<time>";
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  VL_columninfo_free(column);
}

TEST_F(Traced, TheInputHalfOfACallStaysWholeAmongThreads)
{
  TestConnection c(CH_KIND_SOCKET, {});
  trace_on("V");
  std::vector<std::thread> callers;
  std::vector<VL_COLUMNINFO *> columns(2);
  for (int32_t t = 0; t < 2; ++t) {
    ASSERT_EQ(VL_columninfo_create(&columns[t]), 0);
    callers.emplace_back([&columns, t] {
      for (int i = 0; i < 200; ++i)
        VL_columninfo_set_size(columns[t], 1000 + t);
    });
  }
  for (std::thread &t : callers)
    t.join();
  ASSERT_EQ(VL_trace_off(), 0);
  std::vector<std::string> lines;
  std::istringstream in(trace_text());
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  // Each call's record address and size come in one piece: an address
  // always with the size of its own thread.
  std::map<std::string, std::string> size_of;
  int calls = 0;
  for (size_t i = 0; i + 2 < lines.size(); ++i) {
    if (lines[i] != "~~Function: VL_columninfo_set_size")
      continue;
    ++calls;
    ASSERT_EQ(lines[i + 1].rfind("Input Address:          VL_COLUMNINFO column ", 0), 0u);
    ASSERT_EQ(lines[i + 2].rfind("Input Value:            LONG size ", 0), 0u) << lines[i + 2];
    const auto [kept, fresh] = size_of.emplace(lines[i + 1], lines[i + 2]);
    EXPECT_EQ(kept->second, lines[i + 2]);
  }
  EXPECT_EQ(size_of.size(), 2u);
  EXPECT_EQ(calls, 400);
  for (VL_COLUMNINFO *column : columns)
    VL_columninfo_free(column);
}

TEST_F(Traced, ACountOutputIsZeroedFirstOnlyWhenItIsThere)
{
  TestConnection c(CH_KIND_SOCKET, {});
  int16_t count = 9;
  EXPECT_EQ(VL_table_describe(c.get(), nullptr, &count, nullptr), -65);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(VL_table_describe(c.get(), "T", nullptr, nullptr), -65);
  int32_t tables = 9;
  trace_on("V");
  EXPECT_EQ(VL_table_list(c.get(), 0x01, &tables, nullptr), -65);
  EXPECT_EQ(tables, 0);
  ASSERT_EQ(VL_trace_off(), 0);
  EXPECT_NE(trace_text().find("Output Value:           LONG num_tables 0"), std::string::npos);
}

} // namespace

} // namespace traced_entry_points_test
