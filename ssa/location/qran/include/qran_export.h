/* Marks the street library's exported entry points: everything else in the
   library is hidden. */
#ifndef QRAN_EXPORT_H
#define QRAN_EXPORT_H

#define QRAN_EXPORT __attribute__((visibility("default")))

#endif
