// prepoutput: where the new PostScript pages go in the accumulated file.
#include "output/prepoutput.h"

#include <sys/types.h>

#include <cstdio>
#include <string_view>

#include "output/dsc_lines.h"
#include "output/line_pieces.h"
#include "output/putmeta.h"

namespace kestrel {

static_assert(sizeof(off_t) >= 8,
              "accumulated output files above 2 GiB need 64-bit offsets");

long long prepoutput(std::FILE* stream) {
  long long count = 0;
  // 64-bit offsets: an accumulated file may grow past 2 GiB.
  off_t resume = 0;
  if (fseeko(stream, 0, SEEK_SET) != 0) return -1;
  LinePieces pieces(stream);
  for (std::string_view line; pieces.next(line);) {
    // Trailer marks and placeholders neither count nor move the resume
    // position, so a trailer before the final lines is overwritten too.
    if (dsc::begins(line, dsc::kTrailer) || dsc::is_placeholder(line))
      continue;
    if (dsc::ends_body(line))
      return fseeko(stream, resume, SEEK_SET) == 0 ? count : -1;
    if (dsc::begins(line, dsc::kPage)) ++count;
    resume = pieces.after();
  }
  return count;
}

}  // namespace kestrel
