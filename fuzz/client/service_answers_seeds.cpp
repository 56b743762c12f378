// Seeds of fuzz_vlmclient_service_answers: answers that a worker gives to
// the service requests (all well, an import that names its faulty entry,
// refusals) and to the start values (a user, a DBMS error, a refusal), as
// fields and as the bytes the channel's and the FIFO's writers send.
#include "client/field_bytes.h"
#include "client/peer.h"
#include "client/service_answers.h"
#include "common/seed_corpus.h"

#include <string>
#include <unistd.h>

namespace
{

using vlm_fuzz::FieldBytes;

FieldBytes service_answers(int32_t status, int32_t import_status)
{
  FieldBytes fields;
  fields.integer(1700000000)
      .names(status, {"ST_AREA", "NONE", "ST_LENGTH"})
      .integer(status)
      .integer(3)
      .integer(7)
      .names(status, {"SELECT", "FROM", "WHERE"})
      .text("SCOTT")
      .text("VLM")
      .integer(status)
      .integer(import_status);
  if (import_status != 0)
    fields.text("GEOMETRY_STORAGE").text("SDO_GEOMETRY").text("GEOMETRY_STORAGE \"SDO\"");
  for (int i = 0; i < 6; ++i)
    fields.integer(status);
  fields.integer(status == 0 ? 5 : status).integer(1000).integer(2000).integer(10).integer(4096);
  return fields.integer(status);
}

// What the FIFO writers send for `fields`.
vlm_fuzz::Bytes fifo_bytes(const FieldBytes &fields)
{
  vlm_fuzz::Bytes bytes;
  int fifo[2];
  if (pipe(fifo) != 0)
    return bytes;
  fuzzlink::Fields input(fields.bytes().data(), fields.bytes().size());
  vlm_fuzz::write_start_answer(fifo[1], input);
  close(fifo[1]);
  uint8_t chunk[4096];
  for (ssize_t got; (got = read(fifo[0], chunk, sizeof chunk)) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + got);
  close(fifo[0]);
  return bytes;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmclient_service_answers)
{
  const std::pair<const char *, FieldBytes> services[] = {
      {"answered", service_answers(0, 0)},
      {"import-fault", service_answers(0, -1)},
      {"refused", service_answers(-51, 0)},
  };
  for (const auto &[name, answers] : services)
    for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
      const uint8_t xdr = kind == CH_KIND_XDR ? vlm_fuzz::kServiceXdr : 0;
      const std::string stem = std::string(name) + (xdr != 0 ? "-xdr" : "-native");
      const FieldBytes &fields = answers;
      seeds.add("services-" + stem, {xdr}, fields.bytes());
      seeds.add("services-raw-" + stem, {static_cast<uint8_t>(xdr | vlm_fuzz::kServiceRaw)},
                vlm_fuzz::channel_bytes(kind, 0, 0, [&](CHANLSYS *worker) {
                  CH_set_client_or_server(worker, 0);
                  fuzzlink::Fields input(fields.bytes().data(), fields.bytes().size());
                  vlm_fuzz::write_service_answers(worker, input);
                }));
    }

  const std::pair<const char *, FieldBytes> starts[] = {
      {"user", FieldBytes().integer(0).integer(1).integer(2).integer(3).text("SCOTT")},
      {"dbms-error", FieldBytes()
                         .integer(-51)
                         .integer(12541)
                         .text("ORA-12541: no listener")
                         .text("while logging on")},
      {"refused", FieldBytes().integer(-95)},
  };
  for (const auto &[name, fields] : starts) {
    seeds.add("start-" + std::string(name), {vlm_fuzz::kServiceStartAnswer}, fields.bytes());
    seeds.add("start-raw-" + std::string(name),
              {static_cast<uint8_t>(vlm_fuzz::kServiceStartAnswer | vlm_fuzz::kServiceRaw)},
              fifo_bytes(fields));
  }
}
