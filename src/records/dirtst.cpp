#include "records/dirtst.h"

#include <filesystem>
#include <system_error>

#include "io/text.h"
#include "records/jclpnt_records.h"

namespace kestrel {

// The file system answers directly: no outside command is run, so no name
// can change what a command does.
void dirtst(std::string_view NAME, bool& DIRSW, int& DIRLEN,
            std::string& DIRPATH) {
  DIRSW = false;
  const std::string_view name = NAME.substr(0, NAME.find_last_not_of(' ') + 1);
  DIRLEN = static_cast<int>(name.size());
  if (name.empty()) return;
  std::error_code ec;
  const std::filesystem::path path(name);
  if (!std::filesystem::is_directory(path, ec)) return;
  std::string full = std::filesystem::absolute(path, ec).lexically_normal();
  if (ec) return;
  if (full.size() > 1 && full.back() == '/') full.pop_back();
  full.resize(kArgLength, ' ');
  DIRPATH = full;
  DIRLEN = lstrend(DIRPATH);
  DIRSW = true;
}

}  // namespace kestrel
