// A format's part of the output merge: how the run's new document in
// "gmeta" is joined to the accumulated one in "aaasput". The merge itself
// (putmeta) opens, checks and locks the files, keeps the journal and puts
// "aaasput" back after a failure; a splice only reads and writes streams.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace kestrel {

class Splice {
 public:
  virtual ~Splice() = default;
  // The names its messages give the file joined and the file it joins:
  // "gmeta" and "aaasput" unless told.
  void name_files(std::string run, std::string accumulated) {
    run_name_ = std::move(run);
    acc_name_ = std::move(accumulated);
  }
  const char* run_name() const { return run_name_.c_str(); }
  const char* acc_name() const { return acc_name_.c_str(); }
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
  // The pages of the accumulated file and where the next ones go, once
  // put() is through; false for a splice that keeps no such count.
  virtual bool state(long long& pages, off_t& next) const {
    (void)pages, (void)next;
    return false;
  }
  // Takes what state() told of this very file after an earlier merge, in
  // place of plan()'s reading; false for a splice that keeps no such count.
  virtual bool carry_on(long long pages, off_t next) {
    (void)pages, (void)next;
    return false;
  }

 private:
  std::string run_name_ = "gmeta";
  std::string acc_name_ = "aaasput";
};

}  // namespace kestrel
