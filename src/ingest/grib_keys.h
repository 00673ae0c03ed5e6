// The values one ecCodes key takes across the messages of a GRIB file that
// match a selection: what an atlas of GRIB sections (--each KEY) runs over.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kestrel::ingest {

// The distinct values of `key` (as ecCodes writes them) among the messages
// whose keys match every pair of `where`: in numeric order when every
// value is a number, in order of appearance otherwise. A message without
// the key is refused, naming it.
std::vector<std::string> grib_key_values(
    const std::string& file, const std::vector<std::pair<std::string, std::string>>& where,
    const std::string& key);

// The array key `key` (distinctLongitudes, distinctLatitudes) of the first
// message matching `where`; empty when that message has none.
std::vector<double> grib_first_array(const std::string& file,
                                     const std::vector<std::pair<std::string, std::string>>& where,
                                     const std::string& key);

// The value as a number, when the whole of it is one.
bool grib_number(const std::string& text, double& value);

}  // namespace kestrel::ingest
