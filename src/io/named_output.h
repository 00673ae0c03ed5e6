// An output file the user names on a command line (the OUT of the tools),
// written whole or not at all. The name may be a symbolic link, which is
// followed: the file it leads to receives the content and the link stays.
// A device or a pipe (/dev/null, /dev/stdout) receives the finished content
// in place; it is never replaced by a regular file. The temporary file is
// held under a lock while it is written, and what a killed writer left
// beside the file is removed by the next NamedOutput of that file.
#pragma once

#include <functional>
#include <string>

namespace kestrel {

class NamedOutput {
 public:
  // Where the content for `named` goes; failure() says why it cannot be
  // written (a directory, a loop of links, no temporary file).
  explicit NamedOutput(const std::string& named);
  ~NamedOutput();  // removes the temporary file unless it was committed
  NamedOutput(const NamedOutput&) = delete;
  NamedOutput& operator=(const NamedOutput&) = delete;

  const std::string& failure() const { return failure_; }
  // The temporary file the writer fills: beside the file the name leads to,
  // with that file's permissions (or the usual ones for a new file), or in
  // the temporary folder when the name is a device or a pipe.
  const std::string& temp() const { return temp_; }
  // The regular file the name leads to through its links; "" for a device
  // or a pipe.
  const std::string& file() const { return file_; }

  // `content` as the whole of the temporary file, every write checked: ""
  // or the failure.
  std::string put(const std::string& content);

  // Puts the finished temporary file in place: flushed to the disk (with
  // `sync`) and renamed over the file, or copied into the device. "" or
  // what went wrong; the old file is then untouched.
  std::string commit(bool sync = true);

 private:
  void keep_held();

  std::string named_, file_, temp_, failure_;
  int fd_ = -1;  // the temporary file, open from its making to the commit
  int hold_ = -1;  // the same, holding its lock until it is renamed or removed
};

// Fills a NamedOutput with `writer` (which returns "" or what went wrong)
// and commits it: "" or the failure.
std::string write_named(const std::string& named,
                        const std::function<std::string(const std::string&)>& writer,
                        bool sync = true);

// `content` as the whole of the output `named`: "" or the failure.
std::string write_named_text(const std::string& named, const std::string& content,
                             bool sync = true);

}  // namespace kestrel
