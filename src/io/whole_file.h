// A file written whole or not at all: the one way the program and its tools
// write a file by name. The content goes to a temporary file beside the
// file the name leads to, which takes that name only once it is complete
// and on disk. A name that is a symbolic link is followed: the file it
// leads to receives the content and the link stays. The temporary file is
// held under a lock while it is written, and what a killed writer left
// beside the file is removed by the next write of that file.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace kestrel {

// What becomes of a name that leads to a device or a pipe (/dev/null,
// /dev/stdout): the finished content copied into it (the outputs a user
// names on a command line), or the write refused (the run's own files,
// which must be regular files).
enum class NotRegular { CopiedInto, Refused };

class WholeFile {
 public:
  // Where the content for `named` goes; failure() says why it cannot be
  // written (a directory, a device refused, a loop of links, no temporary
  // file).
  explicit WholeFile(const std::string& named, NotRegular not_regular = NotRegular::CopiedInto);
  ~WholeFile();  // removes the temporary file unless it was committed
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  const std::string& failure() const { return failure_; }
  // The temporary file the writer fills: beside the file the name leads to,
  // with that file's mode and, where the process may, its owner (a new file
  // gets 0666 less the umask), or in the temporary folder when the name is
  // a device or a pipe.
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
  int fd_ = -1;    // the temporary file, open from its making to the commit
  int hold_ = -1;  // the same, holding its lock until it is renamed or removed
};

// The writer fills the temporary file whose path it is given and returns
// "" or what went wrong; the file is then put in place. "" or the failure,
// the old file untouched.
std::string write_file_whole(const std::string& named,
                             const std::function<std::string(const std::string&)>& writer,
                             NotRegular not_regular);

// `content` as the whole of the file `named`: "" or the failure.
std::string write_text_whole(const std::string& named, const std::string& content,
                             bool sync = true);

// All `size` bytes of `data` written to `fd`, at its offset or at `at`,
// carrying on after a short write or an interrupted one: false on a
// failure, with errno set (a write of 0 bytes counts as one).
bool write_all(int fd, const char* data, std::size_t size);
bool write_all_at(int fd, const char* data, std::size_t size, off_t at);

// The mode a new file gets: 0666 less the process's umask.
mode_t new_file_mode();

// The directory part of a path ("." for a bare name) and its last part.
std::string directory_of(const std::string& path);
std::string file_name_of(const std::string& path);

}  // namespace kestrel
