// The objects behind the interface's opaque handles.
#ifndef QRAN_INTERFACE_HANDLES_H
#define QRAN_INTERFACE_HANDLES_H

#include "database/qran_base.h"
#include "qran_interface.h"
#include "requestors/requestor.h"
#include "search/search_case.h"
#include "search/search_lists.h"

#include <cstring>

inline CQRANBase *DatabaseOf(QRANDatabase *db)
{
  return reinterpret_cast<CQRANBase *>(db);
}
inline QRANDatabase *HandleOf(CQRANBase *database)
{
  return reinterpret_cast<QRANDatabase *>(database);
}
inline CQRANBaseRequestor *RequestorOf(QRANRequest *req)
{
  return reinterpret_cast<CQRANBaseRequestor *>(req);
}
inline QRANRequest *HandleOf(CQRANBaseRequestor *requestor)
{
  return reinterpret_cast<QRANRequest *>(requestor);
}
inline CSearchCase *SearchOf(QRANSearch *sc)
{
  return reinterpret_cast<CSearchCase *>(sc);
}
inline QRANSearch *HandleOf(CSearchCase *search)
{
  return reinterpret_cast<QRANSearch *>(search);
}
inline CShapesMatched *ShapesOf(QRANShapeResult *shapes)
{
  return reinterpret_cast<CShapesMatched *>(shapes);
}
inline QRANShapeResult *HandleOf(CShapesMatched *shapes)
{
  return reinterpret_cast<QRANShapeResult *>(shapes);
}

// The message of an object's status (which != 0) or extended status; with
// no object the buffer is emptied and the result is -1.
inline int StatusMessage(CControlledObject *object, int which, char *buffer, int32_t size)
{
  if (object == nullptr) {
    if (buffer != nullptr && size > 0)
      buffer[0] = '\0';
    return -1;
  }
  return object->GetStatusMessageProc(which, buffer, size);
}

#endif
