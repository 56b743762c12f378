// Seeds of fuzz_vlmclient_file_readers: defaults, start-up and service
// files as an administrator writes them, and trace files as the trace
// writes them.
#include "common/scratch_folder.h"
#include "common/seed_corpus.h"

#include "vlm_trace.h"
#include "vlm_trace_values.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

enum : uint8_t { kConfiguration, kStartupEnvironment, kService, kTrace };

const char *const kConfigurations[] = {
    "# instance defaults\nCONNECTIONS 48\nTIMEOUT 60\nMINBUFSIZE 16384\nMAXBUFSIZE 65536\n"
    "TEMP /var/tmp\nLOGS UNUSED\nAUTOCOMMIT 1000\nSTREAMPOOLSIZE 6\nMAXARRAYBYTES 550000\n"
    "STATECACHING TRUE\nINT64TYPES FALSE\nERRLOGMODE TIC\nDISABLEAUTOREG ON\n",
    "CONNECTIONS=64\nMAXBLOBSIZE 1000000\nBLOBMEM 500000\nREADONLY off\nDEFAULTPRECISION 64\n"
    "LARGEIDBLOCK 1000\nSMALLIDBLOCK 16\nPROCSTATS -1\nPRECISION10 yes\nDETECT8XNULLSHAPE no\n",
    "TCPKEEPALIVE TRUE\nMAXTIMEDIFF 48\nHOLDLOGPOOLTABLES TRUE\nLOGFILEPOOLSIZE 0\n"
    "ALLOWSESSIONLOGFILE FALSE\nERRLOGMODE NONE\nDISABLEDC TRUE\nTLMINTERVAL 2\n",
};

const char *const kStartupFiles[] = {
    "# environment of the in-process server\nset NLS_LANG=AMERICAN_AMERICA.AL32UTF8\n"
    "SET TWO_TASK=velmor\nunset ORACLE_SID\n",
    "/* old style comment */\nset VLMTMP=/var/tmp\n\nset EMPTY=\nUnset EMPTY\n",
};

const char *const kServiceFiles[] = {
    "# service name, port\nvelmor 5151/tcp\n",
    "\n\nvlm_instance\t5152/tcp # second\nother 1/tcp\n",
};

void traced_call(const char *function, int32_t argument)
{
  bool locked = VLS_trace_lock() == 0;
  VLS_apitrace_call(function);
  VLS_apitrace_long("argument", &argument, VLS_TRACE_INPUT_VALUE);
  if (locked)
    VLS_trace_unlock();
  locked = VLS_trace_lock() == 0;
  VLS_apitrace_return(0);
  VLS_apitrace_time();
  if (locked)
    VLS_trace_unlock();
}

// A trace of three calls written in `mode`, as the file the trace leaves.
vlm_fuzz::Bytes trace_file(const char *mode)
{
  if (VLS_trace_init_data_mutex() != 0)
    return {};
  vlm_fuzz::Bytes bytes;
  if (VL_trace_on(vlm_fuzz::scratch_path("traces/").c_str(), mode) == 0) {
    traced_call("VL_stream_create", 1);
    traced_call("VL_stream_execute", 2);
    traced_call("VL_stream_fetch", -3);
    const std::string path = VLS_Trace.file_name;
    VL_trace_off();
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    std::remove(path.c_str());
  }
  return bytes;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmclient_file_readers)
{
  int i = 0;
  for (const char *text : kConfigurations)
    seeds.add("configuration-" + std::to_string(i++), {kConfiguration},
              vlm_fuzz::Bytes(text, text + std::char_traits<char>::length(text)));
  i = 0;
  for (const char *text : kStartupFiles)
    seeds.add("startup-" + std::to_string(i++), {kStartupEnvironment},
              vlm_fuzz::Bytes(text, text + std::char_traits<char>::length(text)));
  i = 0;
  for (const char *text : kServiceFiles)
    seeds.add("service-" + std::to_string(i++), {kService},
              vlm_fuzz::Bytes(text, text + std::char_traits<char>::length(text)));
  seeds.add("trace-timed", {kTrace}, trace_file(nullptr));
  seeds.add("trace-minutes", {kTrace}, trace_file("m"));
  seeds.add("trace-hours", {kTrace}, trace_file("h"));
}
