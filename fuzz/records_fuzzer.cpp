// Fuzz target: every record of an arbitrary byte file read with every key
// open, as the plot driver reads its data file. The reader's fatal paths
// stop the run by throwing RunStop (or RunEnd), the expected end of a bad file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "io/ends.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "records/getfld2.h"
#include "records/host.h"
#include "records/recget.h"

namespace {

constexpr int64_t kMaxpk = 4096;
constexpr int64_t kRoom = 8192;

int32_t IBUF[8 + kMaxpk];
float G[kRoom];

std::string data_path() {
  const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(dir) + "/kestrel_records_fuzz." + std::to_string(getpid());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kestrel::check_host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = data_path();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  using namespace kestrel;
  units::reset_for_tests();
  units::connect(kListingUnit, "/dev/null", units::Form::Formatted);
  if (units::connect_existing(kDataUnit, path, units::Form::Unformatted) != 0) return 0;
  try {
    for (int n = 0; n < 10000; ++n) {
      bool ok = false;
      const Fetch r = getfld2(kDataUnit, G, kRoom, -1, -1, -1, -1, IBUF, kMaxpk, ok);
      if (r == Fetch::NotFound) break;
    }
  } catch (const RunStop&) {
    // A label or value the reader refuses stops the run: the expected end.
  } catch (const RunEnd&) {
    // So does a record that cannot be read at all.
  }
  units::reset_for_tests();
  return 0;
}
