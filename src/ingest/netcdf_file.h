// A netCDF file held open for reading, and the attribute and coordinate
// look-ups the section reader needs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::ingest {

class NetcdfFile {
 public:
  explicit NetcdfFile(const std::string& path);  // IngestError when it fails
  ~NetcdfFile();
  NetcdfFile(const NetcdfFile&) = delete;
  NetcdfFile& operator=(const NetcdfFile&) = delete;

  int id() const { return id_; }
  const std::string& path() const { return path_; }

  // Throws IngestError "PATH: WHAT: library message" when status is an error.
  void check(int status, const std::string& what) const;

  std::optional<int> variable(const std::string& name) const;
  std::vector<std::string> variable_names() const;
  // A text attribute (char or string), "" when absent.
  std::string text_attribute(int var, const char* name) const;
  // The values of a numeric attribute, empty when absent.
  std::vector<double> number_attribute(int var, const char* name) const;
  // The coordinate variable of a dimension: a 1-D variable of its name.
  std::optional<int> coordinate(int dim, const std::string& dim_name) const;

 private:
  std::string path_;
  int id_ = -1;
};

}  // namespace kestrel::ingest
