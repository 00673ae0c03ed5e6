// A format's part of the output merge: how the run's new document in
// "gmeta" is joined to the accumulated one in "aaasput". The merge itself
// (putmeta) opens, checks and locks the files, keeps the journal and puts
// "aaasput" back after a failure; a splice only reads and writes streams.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>

namespace kestrel {

class Splice {
 public:
  virtual ~Splice() = default;
  // Whether "gmeta" (read from its start) holds a whole document: a disk
  // that filled while the graphics library wrote it leaves one cut short.
  virtual bool complete(std::FILE* gmeta) = 0;
  // Reads the accumulated file from its start and sets `resume`, the byte
  // where the new pages go: what stands there and after it is overwritten.
  // 0, or 255 after a failure it has reported.
  virtual int plan(std::FILE* acc, off_t& resume) = 0;
  // Writes the run's pages, read from "gmeta" at its start, to `out`,
  // which stands at `resume`. 0, or 255 after a failure it has reported.
  virtual int put(std::FILE* gmeta, std::FILE* out) = 0;
};

}  // namespace kestrel
