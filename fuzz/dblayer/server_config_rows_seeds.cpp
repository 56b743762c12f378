// Seeds of fuzz_vlmdbora_server_config_rows: rows as the server
// configuration's write stores them, and the names older tables hold.
#include "common/seed_corpus.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{

void add_row(vlm_fuzz::Bytes &bytes, const std::string &name, const std::string &value,
             int32_t number)
{
  bytes.insert(bytes.end(), name.begin(), name.end());
  bytes.push_back(0);
  bytes.insert(bytes.end(), value.begin(), value.end());
  bytes.push_back(0);
  uint8_t raw[4];
  std::memcpy(raw, &number, 4);
  bytes.insert(bytes.end(), raw, raw + 4);
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmdbora_server_config_rows)
{
  vlm_fuzz::Bytes all{0};
  for (const char *name : {"CONNECTIONS",
                           "TIMEOUT",
                           "MINBUFSIZE",
                           "MAXBUFSIZE",
                           "MINBUFOBJECTS",
                           "MAXBUFCOUNT",
                           "MAXBLOBSIZE",
                           "BLOBMEM",
                           "AUTOCOMMIT",
                           "MAXINITIALFEATS",
                           "MAXDISTINCT",
                           "STREAMPOOLSIZE",
                           "SHAPEPTSBUFSIZE",
                           "ATTRBUFSIZE",
                           "RASTERBUFSIZE",
                           "MAXARRAYSIZE",
                           "MAXARRAYBYTES",
                           "MAXTIMEDIFF",
                           "STATUS",
                           "DEFAULTPRECISION",
                           "TLMINTERVAL",
                           "STATECACHING",
                           "STATEAUTOLOCKING",
                           "LAYERAUTOLOCKING",
                           "INT64TYPES",
                           "TCPKEEPALIVE",
                           "READONLY",
                           "MAXSTANDALONELOGS",
                           "ALLOWSESSIONLOGFILE",
                           "LOGFILEPOOLSIZE",
                           "HOLDLOGPOOLTABLES",
                           "LARGEIDBLOCK",
                           "SMALLIDBLOCK",
                           "ERRLOGMODE",
                           "PROCSTATS",
                           "PRECISION10",
                           "DETECT8XNULLSHAPE",
                           "DISABLEAUTOREG",
                           "DISABLEDC"}) {
    add_row(all, name, "", 1);
  }
  add_row(all, "TEMP", "/srv/velmor/tmp", 0);
  seeds.add("every-property", all);

  vlm_fuzz::Bytes older{1};
  add_row(older, "temporary", "/var/tmp", 0);
  add_row(older, "LOGS", "/var/log/velmor", 0);
  add_row(older, "SESSIONLOGPOOLSIZE", "", 4);
  add_row(older, "MINSTANDALONELOGS", "", 2);
  add_row(older, "DefaultPrecision", "", 0);
  seeds.add("older-table", older);

  vlm_fuzz::Bytes long_temp{0};
  add_row(long_temp, "TEMP", std::string(600, 't'), 0);
  seeds.add("long-temp", long_temp);
}
