// The requestor entries of the four kinds.
#include "interface/handles.h"
#include "status/message_table.h"

#include <memory>

namespace
{

constexpr int32_t kBadRequestHandle = 25;

using Factory = std::unique_ptr<CQRANBaseRequestor> (CQRANBase::*)(const _ESRect &);

int StartRequestor(QRANDatabase *db, QRANRequest **req, const _ESRect *rect, Factory factory,
                   int32_t code)
{
  if (db == nullptr || req == nullptr || rect == nullptr)
    return -1;
  CQRANBase &database = *DatabaseOf(db);
  database.ResetStatus();
  *req = nullptr;
  try {
    std::unique_ptr<CQRANBaseRequestor> requestor = (database.*factory)(*rect);
    if (!requestor) {
      database.SetStatus(CQranXBase(code, 1, 0));
      return -1;
    }
    *req = HandleOf(requestor.release());
    RequestorOf(*req)->Start();
    return 0;
  } catch (...) {
    RecordCaughtException(database, code);
    return -1;
  }
}

int BadHandleMessage(char *buffer, int32_t size)
{
  if (buffer != nullptr && size > 0)
    LoadString(nullptr, kBadRequestHandle, buffer, size);
  return 0;
}

int StopRequestor(QRANRequest **req)
{
  if (req != nullptr) {
    delete RequestorOf(*req);
    *req = nullptr;
  }
  return 0;
}

// Advances by one item and fills the caller's record: 0 with an item, 1
// at the end, -1 after a failure.
int FetchRecord(QRANRequest *req, void *out, int32_t code)
{
  if (req == nullptr)
    return -1;
  CQRANBaseRequestor &requestor = *RequestorOf(req);
  try {
    requestor.Loop(1);
    if (requestor.GetResultPtr() == nullptr)
      return 1;
    if (out != nullptr)
      requestor.VerboseResultFunc(out);
    return 0;
  } catch (...) {
    RecordCaughtException(requestor, code);
    return -1;
  }
}

} // namespace

extern "C" {

int QRANShapeReqStart(QRANDatabase *db, QRANRequest **req, const _ESRect *rect)
{
  return StartRequestor(db, req, rect, &CQRANBase::GetShapeRequestor, 14);
}

int QRANShapeReqGetSegment(QRANDatabase *, QRANRequest *req, _ESIPoint **points, int32_t *count)
{
  if (req == nullptr || points == nullptr || count == nullptr)
    return -1;
  CQRANBaseRequestor &requestor = *RequestorOf(req);
  try {
    requestor.Loop(1);
    *points = static_cast<_ESIPoint *>(const_cast<void *>(requestor.GetResultPtr()));
    *count = requestor.GetResultSize();
    return *count;
  } catch (...) {
    RecordCaughtException(requestor, 15);
    *count = -1;
    return -1;
  }
}

int QRANShapeReqStop(QRANDatabase *, QRANRequest **req)
{
  return StopRequestor(req);
}

int QRANChainReqStart(QRANDatabase *db, QRANRequest **req, const _ESRect *rect)
{
  return StartRequestor(db, req, rect, &CQRANBase::GetChainRequestor, 16);
}

int QRANChainReqGetSegment(QRANDatabase *, QRANRequest *req, _QRANStreetChain *chain)
{
  return FetchRecord(req, chain, 17);
}

int QRANChainReqStop(QRANDatabase *, QRANRequest **req)
{
  return StopRequestor(req);
}

int QRANChainCFCCReqStart(QRANDatabase *db, QRANRequest **req, const _ESRect *rect)
{
  return StartRequestor(db, req, rect, &CQRANBase::GetChainCFCCRequestor, 45);
}

int QRANChainCFCCReqGetSegment(QRANDatabase *, QRANRequest *req, int32_t *feature_class,
                               _QRANStreetChain *chain)
{
  if (req == nullptr)
    return -1;
  CQRANBaseRequestor &requestor = *RequestorOf(req);
  try {
    requestor.Loop(1);
    if (chain != nullptr)
      requestor.VerboseResultFunc(chain);
    if (feature_class != nullptr)
      *feature_class = requestor.GetResultSize();
    return requestor.IsFinished() ? 1 : 0;
  } catch (...) {
    RecordCaughtException(requestor, 46);
    return -1;
  }
}

int QRANChainCFCCReqStop(QRANDatabase *, QRANRequest **req)
{
  return StopRequestor(req);
}

int QRANStreetReqStart(QRANDatabase *db, QRANRequest **req, const _ESRect *rect)
{
  return StartRequestor(db, req, rect, &CQRANBase::GetStreetRequestor, 18);
}

int QRANStreetReqGetStreet(QRANDatabase *, QRANRequest *req, _QRANStreet *street)
{
  return FetchRecord(req, street, 19);
}

int QRANStreetReqStop(QRANDatabase *, QRANRequest **req)
{
  return StopRequestor(req);
}

int QRANGetReqError(QRANDatabase *, QRANRequest *req)
{
  return req != nullptr ? RequestorOf(req)->GetStatus() : kBadRequestHandle;
}

int QRANGetReqExtendedError(QRANDatabase *, QRANRequest *req)
{
  return req != nullptr ? RequestorOf(req)->GetExtendedStatus() : kBadRequestHandle;
}

int QRANGetReqErrorMessage(QRANDatabase *, QRANRequest *req, char *buffer, int32_t size)
{
  if (req == nullptr)
    return BadHandleMessage(buffer, size);
  return StatusMessage(RequestorOf(req), 1, buffer, size);
}

int QRANGetReqExtendedErrorMessage(QRANDatabase *, QRANRequest *req, char *buffer, int32_t size)
{
  if (req == nullptr)
    return BadHandleMessage(buffer, size);
  return StatusMessage(RequestorOf(req), 0, buffer, size);
}

} // extern "C"
