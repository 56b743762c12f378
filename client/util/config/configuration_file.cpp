// Reading the instance's keyword defaults file into VL_SERVERINFO.
#include "vlm_configuration.h"
#include "vlm_dbms_names.h"
#include "vlm_env.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <strings.h>
#include <utility>

namespace
{

enum Key {
  CONNECTIONS, TIMEOUT, MINBUFSIZE, MAXBUFSIZE, MINBUFOBJECTS, MAXBUFCOUNT, TEMP, LOGS,
  MAXBLOBSIZE, BLOBMEM, AUTOCOMMIT, MAXINITIALFEATS, MAXDISTINCT, STREAMPOOLSIZE,
  SHAPEPTSBUFSIZE, ATTRBUFSIZE, RASTERBUFSIZE, MAXARRAYSIZE, MAXARRAYBYTES, MAXTIMEDIFF,
  STATECACHING, STATEAUTOLOCKING, LAYERAUTOLOCKING, INT64TYPES, TCPKEEPALIVE, READONLY,
  DEFAULTPRECISION, TLMINTERVAL, MAXSTANDALONELOGS, ALLOWSESSIONLOGFILE, LOGFILEPOOLSIZE,
  HOLDLOGPOOLTABLES, LARGEIDBLOCK, SMALLIDBLOCK, ERRLOGMODE, PROCSTATS, PRECISION10,
  DETECT8XNULLSHAPE, DISABLEAUTOREG, DISABLEDC, KEY_COUNT
};

// Matching order: the first name a line begins with wins.
constexpr std::array<const char *, KEY_COUNT> key_names = {
    "CONNECTIONS", "TIMEOUT", "MINBUFSIZE", "MAXBUFSIZE", "MINBUFOBJECTS", "MAXBUFCOUNT", "TEMP",
    "LOGS", "MAXBLOBSIZE", "BLOBMEM", "AUTOCOMMIT", "MAXINITIALFEATS", "MAXDISTINCT",
    "STREAMPOOLSIZE", "SHAPEPTSBUFSIZE", "ATTRBUFSIZE", "RASTERBUFSIZE", "MAXARRAYSIZE",
    "MAXARRAYBYTES", "MAXTIMEDIFF", "STATECACHING", "STATEAUTOLOCKING", "LAYERAUTOLOCKING",
    "INT64TYPES", "TCPKEEPALIVE", "READONLY", "DEFAULTPRECISION", "TLMINTERVAL",
    "MAXSTANDALONELOGS", "ALLOWSESSIONLOGFILE", "LOGFILEPOOLSIZE", "HOLDLOGPOOLTABLES",
    "LARGEIDBLOCK", "SMALLIDBLOCK", "ERRLOGMODE", "PROCSTATS", "PRECISION10",
    "DETECT8XNULLSHAPE", "DISABLEAUTOREG", "DISABLEDC"};

constexpr std::array<Key, 34> report_order = {
    TEMP, ATTRBUFSIZE, RASTERBUFSIZE, MAXARRAYSIZE, CONNECTIONS, MINBUFSIZE, MAXBUFSIZE,
    MINBUFOBJECTS, MAXBLOBSIZE, BLOBMEM, AUTOCOMMIT, MAXINITIALFEATS, MAXDISTINCT,
    STREAMPOOLSIZE, MAXARRAYBYTES, STATEAUTOLOCKING, LAYERAUTOLOCKING, INT64TYPES, TCPKEEPALIVE,
    READONLY, DEFAULTPRECISION, MAXTIMEDIFF, TLMINTERVAL, MAXSTANDALONELOGS, ALLOWSESSIONLOGFILE,
    LOGFILEPOOLSIZE, HOLDLOGPOOLTABLES, LARGEIDBLOCK, SMALLIDBLOCK, ERRLOGMODE, PROCSTATS,
    PRECISION10, DETECT8XNULLSHAPE, DISABLEAUTOREG};

constexpr int32_t smallest_block = 4096;
constexpr int32_t small_max_block = 12288;

int32_t VL_SERVERINFO::*number_field(Key key)
{
  switch (key) {
  case CONNECTIONS: return &VL_SERVERINFO::Max_connections;
  case TIMEOUT: return &VL_SERVERINFO::Child_timeout;
  case MINBUFSIZE: return &VL_SERVERINFO::Min_net_block_size;
  case MAXBUFSIZE: return &VL_SERVERINFO::Max_net_block_size;
  case MINBUFOBJECTS:
  case MAXBUFCOUNT: return &VL_SERVERINFO::Min_net_obj_count;
  case MAXBLOBSIZE: return &VL_SERVERINFO::Max_blob_size;
  case BLOBMEM: return &VL_SERVERINFO::Max_mem_blob;
  case AUTOCOMMIT: return &VL_SERVERINFO::Auto_commit_freq;
  case MAXINITIALFEATS: return &VL_SERVERINFO::Max_init_feats;
  case MAXDISTINCT: return &VL_SERVERINFO::Max_distinct;
  case STREAMPOOLSIZE: return &VL_SERVERINFO::Stream_pool_size;
  case SHAPEPTSBUFSIZE: return &VL_SERVERINFO::ShPts_buf_size;
  case ATTRBUFSIZE: return &VL_SERVERINFO::Attr_buf_size;
  case RASTERBUFSIZE: return &VL_SERVERINFO::Raster_buf_size;
  case MAXARRAYSIZE: return &VL_SERVERINFO::Max_array_size;
  case MAXARRAYBYTES: return &VL_SERVERINFO::Max_array_bytes;
  case MAXTIMEDIFF: return &VL_SERVERINFO::Max_time_diff;
  case STATECACHING: return &VL_SERVERINFO::State_caching;
  case STATEAUTOLOCKING: return &VL_SERVERINFO::State_autolocking;
  case LAYERAUTOLOCKING: return &VL_SERVERINFO::Layer_autolocking;
  case INT64TYPES: return &VL_SERVERINFO::Int64_types;
  case TCPKEEPALIVE: return &VL_SERVERINFO::TCP_keepalive;
  case READONLY: return &VL_SERVERINFO::Instance_read_only;
  case DEFAULTPRECISION: return &VL_SERVERINFO::Default_precision;
  case TLMINTERVAL: return &VL_SERVERINFO::Tlm_interval;
  case MAXSTANDALONELOGS: return &VL_SERVERINFO::Max_standalone_logs;
  case ALLOWSESSIONLOGFILE: return &VL_SERVERINFO::Allow_session_logfile;
  case LOGFILEPOOLSIZE: return &VL_SERVERINFO::Logfile_pool_size;
  case HOLDLOGPOOLTABLES: return &VL_SERVERINFO::Hold_log_pool_tables;
  case LARGEIDBLOCK: return &VL_SERVERINFO::LargeIdBlock;
  case SMALLIDBLOCK: return &VL_SERVERINFO::SmallIdBlock;
  case ERRLOGMODE: return &VL_SERVERINFO::Errlog_mode;
  case PROCSTATS: return &VL_SERVERINFO::Procstats;
  case PRECISION10: return &VL_SERVERINFO::Precision10;
  case DETECT8XNULLSHAPE: return &VL_SERVERINFO::Detect8XNullShape;
  case DISABLEAUTOREG: return &VL_SERVERINFO::DisableAutoReg;
  case DISABLEDC: return &VL_SERVERINFO::DisableDC;
  default: return nullptr;
  }
}

void set_defaults(VL_SERVERINFO *info)
{
  std::memset(info, 0, sizeof *info);
  info->Max_connections = 64;
  info->reserved1[4] = 500;
  info->Child_timeout = 10;
  info->Min_net_block_size = 16384;
  info->Max_net_block_size = 32768;
  info->Min_net_obj_count = 200;
  info->Max_blob_size = 1000000;
  info->Max_mem_blob = 1000000;
  info->Auto_commit_freq = 1000;
  info->Max_init_feats = 10000;
  info->Max_distinct = 512;
  info->Stream_pool_size = 6;
  info->ShPts_buf_size = 400000;
  info->Attr_buf_size = 50000;
  info->Raster_buf_size = 102400;
  info->Max_array_size = 100;
  info->Max_array_bytes = 550000;
  info->Max_time_diff = -1;
  info->Status = 1;
  info->State_caching = 1;
  info->Default_precision = 32;
  info->Tlm_interval = 1;
  info->Hold_log_pool_tables = 1;
  info->SmallIdBlock = 16;
  info->Errlog_mode = VLS_ERRLOG_TIME | VLS_ERRLOG_ID | VLS_ERRLOG_CLIENT;
  info->Procstats = -1;
  info->DisableAutoReg = 1;
}

// The number that starts at the first digit (or '-' when signed) of rest.
bool read_number(std::string_view rest, bool is_signed, int32_t *value)
{
  const size_t start = rest.find_first_of(is_signed ? "-0123456789" : "0123456789");
  if (start == std::string_view::npos)
    return false;
  const std::string text(rest.substr(start));
  const long long number = std::strtoll(text.c_str(), nullptr, 10);
  *value = static_cast<int32_t>(number > INT32_MAX ? INT32_MAX : number < INT32_MIN ? INT32_MIN : number);
  return true;
}

// The first word of rest after blanks, control characters and '='.
std::string read_word(std::string_view rest)
{
  const auto separator = [](char c) {
    return c == ' ' || c == '=' || std::iscntrl(static_cast<unsigned char>(c));
  };
  size_t start = 0;
  while (start < rest.size() && separator(rest[start]))
    ++start;
  size_t end = start;
  while (end < rest.size() && rest[end] != ' ' && !std::iscntrl(static_cast<unsigned char>(rest[end])))
    ++end;
  return std::string(rest.substr(start, end - start));
}

class Reader
{
public:
  Reader(VL_SERVERINFO *info, int32_t dbms_id, bool silent)
      : info_(info), dbms_id_(dbms_id), silent_(silent)
  {
  }

  void take_line(std::string_view line)
  {
    line = line.substr(0, line.find('#'));
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    for (int k = 0; k < KEY_COUNT; ++k) {
      const size_t length = std::strlen(key_names[k]);
      if (line.size() >= length && strncasecmp(line.data(), key_names[k], length) == 0) {
        take(static_cast<Key>(k), line.substr(length));
        return;
      }
    }
  }

  void report_missing() const
  {
    for (Key key : report_order)
      if (!taken_[key])
        report_missing(key);
  }

private:
  int32_t &field(Key key) { return info_->*number_field(key); }
  int32_t field(Key key) const { return info_->*number_field(key); }

  void take(Key key, std::string_view rest)
  {
    int32_t number = 0;
    switch (key) {
    case CONNECTIONS: case TIMEOUT: case MINBUFSIZE: case MAXBUFSIZE: case MINBUFOBJECTS:
    case MAXBLOBSIZE:
      if (read_number(rest, false, &number) && number != 0)
        store(key, number);
      break;
    case BLOBMEM: case MAXINITIALFEATS:
      if (read_number(rest, true, &number) && number != 0)
        store(key, number);
      break;
    case MAXBUFCOUNT:
      if (!minbufobjects_seen_ && read_number(rest, false, &number) && number != 0)
        store(key, number);
      break;
    case AUTOCOMMIT: case MAXDISTINCT: case STREAMPOOLSIZE: case SHAPEPTSBUFSIZE: case ATTRBUFSIZE:
    case RASTERBUFSIZE: case MAXARRAYSIZE: case MAXARRAYBYTES: case MAXSTANDALONELOGS:
    case LOGFILEPOOLSIZE: case LARGEIDBLOCK: case SMALLIDBLOCK:
      if (read_number(rest, false, &number))
        store(key, number);
      break;
    case MAXTIMEDIFF:
      if (read_number(rest, true, &number))
        store(key, number);
      break;
    case TLMINTERVAL:
      if (read_number(rest, true, &number) && number >= -1) {
        store(key, number);
        if (number == 0)
          replace_invalid(key, number, 1);
      }
      break;
    case PROCSTATS:
      if (read_number(rest, true, &number)) {
        store(key, number);
        if (number < -1)
          replace_invalid(key, number, -1);
      }
      break;
    case TEMP: {
      const std::string word = read_word(rest);
      std::snprintf(info_->tmp_path, sizeof info_->tmp_path, "%s", word.c_str());
      taken_[key] = !word.empty();
      break;
    }
    case LOGS:
      std::strcpy(info_->log_path, "UNUSED");
      taken_[key] = true;
      break;
    case DEFAULTPRECISION: {
      const std::string word = read_word(rest);
      if (word.rfind("64", 0) == 0)
        store(key, 64);
      else if (word.rfind("32", 0) == 0)
        store(key, 32);
      break;
    }
    case ERRLOGMODE:
      store(key, decode_errlogmask(read_word(rest).c_str()));
      break;
    default:
      take_switch(key, read_word(rest));
      break;
    }
    if (key == MINBUFOBJECTS)
      minbufobjects_seen_ = true;
  }

  void take_switch(Key key, const std::string &word)
  {
    int32_t value = 0;
    if (decode_boolean(word.c_str(), &value) == 0) {
      store(key, value);
      return;
    }
    const char *default_text = invalid_switch_default(key);
    if (default_text != nullptr)
      report_invalid_value(key_names[key], word.c_str(), default_text);
  }

  // The default named when a switch gets a word it does not know, or NULL
  // when such a word is ignored silently.
  const char *invalid_switch_default(Key key) const
  {
    switch (key) {
    case STATEAUTOLOCKING: case LAYERAUTOLOCKING: case INT64TYPES: case TCPKEEPALIVE:
    case READONLY: case DISABLEAUTOREG:
      return "FALSE";
    case ALLOWSESSIONLOGFILE: case HOLDLOGPOOLTABLES:
      return "TRUE";
    case PRECISION10: case DETECT8XNULLSHAPE:
      return dbms_id_ == VLS_DBMS_ORACLE ? "FALSE" : nullptr;
    default:
      return nullptr;
    }
  }

  void store(Key key, int32_t value)
  {
    field(key) = value;
    taken_[key] = true;
  }

  void replace_invalid(Key key, int32_t bad, int32_t replacement)
  {
    field(key) = replacement;
    if (silent_)
      return;
    std::fprintf(stderr, "WARNING: Parameter \"%s\" has invalid value %d.\n", key_names[key], bad);
    std::fprintf(stderr, "WARNING: Setting %s to \"%d\"\n", key_names[key], replacement);
  }

  void report_missing(Key key) const
  {
    const bool for_oracle = dbms_id_ == VLS_DBMS_ORACLE;
    const bool autoreg_dbms = dbms_id_ == VLS_DBMS_ORACLE || dbms_id_ == VLS_DBMS_INFORMIX ||
                              dbms_id_ == VLS_DBMS_DB2 || dbms_id_ == VLS_DBMS_INFORMIX_UDO ||
                              dbms_id_ == VLS_DBMS_DB2_EXTENDED;
    if ((key == PRECISION10 || key == DETECT8XNULLSHAPE) && !for_oracle)
      return;
    if (key == DISABLEAUTOREG && !autoreg_dbms)
      return;
    const char *name = key_names[key];
    std::fprintf(stderr, "WARNING: Parameter \"%s\" not found in defaults file!\n", name);
    switch (key) {
    case TEMP:
      std::fprintf(stderr, "WARNING: Setting %s to \"%s\"\n", name, info_->tmp_path);
      break;
    case STATEAUTOLOCKING: case LAYERAUTOLOCKING: case INT64TYPES: case TCPKEEPALIVE:
    case READONLY: case PRECISION10: case DETECT8XNULLSHAPE: case DISABLEAUTOREG:
      std::fprintf(stderr, "WARNING: Setting %s to \"FALSE\"\n", name);
      break;
    case ALLOWSESSIONLOGFILE: case HOLDLOGPOOLTABLES:
      std::fprintf(stderr, "WARNING: Setting %s to \"TRUE\"\n", name);
      break;
    case DEFAULTPRECISION:
      std::fprintf(stderr, "WARNING: Setting %s to \"%s\"\n", name, "32-bit");
      break;
    case ERRLOGMODE: {
      char letters[5];
      encode_errlogmask(info_->Errlog_mode, letters);
      std::fprintf(stderr, "WARNING: Setting %s to \"%s\"\n", name, letters);
      break;
    }
    case MINBUFOBJECTS:
      if (taken_[MAXBUFCOUNT]) {
        std::fprintf(stderr, "WARNING: taking value %d from obsolete parameter \"%s\"\n",
                     info_->Min_net_obj_count, key_names[MAXBUFCOUNT]);
        break;
      }
      [[fallthrough]];
    default:
      std::fprintf(stderr, "WARNING: Setting %s to \"%d\"\n", name, field(key));
      break;
    }
  }

  VL_SERVERINFO *info_;
  int32_t dbms_id_;
  bool silent_;
  bool minbufobjects_seen_ = false;
  std::array<bool, KEY_COUNT> taken_{};
};

struct FileCloser {
  void operator()(FILE *file) const { std::fclose(file); }
};

} // namespace

VL_ERROR_CODE read_configuration(VL_SERVERINFO *info, const char *path, int32_t dbms_id,
                                 int32_t silent)
{
  set_defaults(info);
  const char *tmp = VLS_getenv("VLMTMP");
  std::snprintf(info->tmp_path, sizeof info->tmp_path, "%s", tmp != nullptr ? tmp : "/tmp");
  if (const char *home = VLS_getenv("VLMHOME"); home != nullptr)
    std::snprintf(info->home_path, sizeof info->home_path, "%s", home);
  else
    std::fprintf(stderr, "WARNING: VLMHOME environment variable not found.\n");

  const std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "re"));
  if (file == nullptr) {
    perror("OPEN");
    std::fprintf(stderr, "ERROR: Couldn't open %s file.\n", path);
    return -280;
  }
  Reader reader(info, dbms_id, silent != 0);
  char line[4096];
  while (std::fgets(line, sizeof line, file.get()) != nullptr) {
    reader.take_line(line);
    // The rest of an over-long line is skipped, never read as a line.
    if (std::strchr(line, '\n') == nullptr)
      for (int c = 0; c != '\n' && c != EOF;)
        c = std::fgetc(file.get());
  }
  if (!silent) {
    reader.report_missing();
    std::strcpy(info->log_path, "UNUSED");
  }

  if (info->Min_net_block_size < smallest_block)
    info->Min_net_block_size = smallest_block;
  if (info->Max_net_block_size < smallest_block)
    info->Max_net_block_size = small_max_block;
  if (info->Max_net_block_size < info->Min_net_block_size)
    std::swap(info->Max_net_block_size, info->Min_net_block_size);

  const int64_t array_bytes = int64_t{info->ShPts_buf_size} + info->Attr_buf_size;
  if (!silent && info->Max_array_bytes < array_bytes) {
    std::fprintf(stderr, "\nERROR: Invalid array buffer sizes.\n");
    std::fprintf(stderr, "\t Array buffer sizes (%d) exceed MAXARRAYBYTES(%d).\n",
                 static_cast<int32_t>(array_bytes), info->Max_array_bytes);
    return -1;
  }
  return 0;
}
