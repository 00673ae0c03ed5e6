// The PostScript part of the merge.
#include "output/postscript_splice.h"

#include <string_view>

#include "output/dsc_lines.h"
#include "output/line_pieces.h"
#include "output/merge_report.h"
#include "output/prepoutput.h"
#include "output/putmeta.h"
#include "output/splice.h"

namespace kestrel {
namespace {

class PostScriptSplice : public Splice {
 public:
  bool complete(std::FILE* gmeta) override;
  int plan(std::FILE* acc, off_t& resume) override;
  int put(std::FILE* gmeta, std::FILE* out) override;
  bool state(long long& pages, off_t& next) const override {
    if (closing_ < 0) return false;
    pages = count_;
    next = closing_;
    return true;
  }
  bool carry_on(long long pages, off_t next) override {
    count_ = pages;
    closing_ = next;
    return true;
  }

 private:
  long put_piece(std::string_view piece, std::FILE* out);
  long long count_ = 0;
  // Where prepoutput would put the next pages once put() is through: the
  // end of the last line kept that is not a placeholder. Joining file after
  // file to one stream, the next file goes there without the stream being
  // read again.
  off_t closing_ = -1;
};

// A document cut short lacks its final "%%Pages:"/"%%EOF" lines.
bool PostScriptSplice::complete(std::FILE* gmeta) {
  LinePieces pieces(gmeta);
  for (std::string_view piece; pieces.next(piece);)
    if (dsc::ends_body(piece)) return true;
  return false;
}

int PostScriptSplice::plan(std::FILE* acc, off_t& resume) {
  if (closing_ >= 0) {
    resume = closing_;
    return 0;
  }
  count_ = prepoutput(acc);
  if (std::ferror(acc)) return merge_report::cannot_read(acc_name());
  if (count_ < 0 || (resume = ftello(acc)) < 0) return merge_report::cannot_position(acc_name());
  return 0;
}

// One piece of a "gmeta" line, renumbered, dropped or copied: the bytes
// written, or -1.
long PostScriptSplice::put_piece(std::string_view piece, std::FILE* out) {
  if (dsc::begins(piece, dsc::kPage)) {
    ++count_;
    return std::fprintf(out, "%s %lld %lld\n", "%%Page:", count_, count_);
  }
  if (dsc::begins(piece, dsc::kTrailer)) return 0;
  return std::fwrite(piece.data(), 1, piece.size(), out) == piece.size()
             ? static_cast<long>(piece.size())
             : -1;
}

// The new document's body goes in place of the old final lines, its pages
// numbered on from the old count, and one final count closes the chain.
int PostScriptSplice::put(std::FILE* gmeta, std::FILE* out) {
  off_t at = ftello(out);
  if (at < 0) return merge_report::cannot_position(acc_name());
  closing_ = at;
  LinePieces pieces(gmeta);
  for (std::string_view piece; pieces.next(piece);) {
    if (dsc::ends_body(piece)) break;
    const long n = put_piece(piece, out);
    if (n < 0) return merge_report::cannot_write(acc_name());
    at += n;
    if (n > 0 && !dsc::is_placeholder(piece)) closing_ = at;
  }
  if (std::ferror(gmeta)) return merge_report::cannot_read(run_name());
  if (std::fprintf(out, "%s %lld\n", "%%Pages:", count_) < 0 ||
      std::fprintf(out, "%s\n", "%%EOF") < 0)
    return merge_report::cannot_write(acc_name());
  return 0;
}

}  // namespace

std::unique_ptr<Splice> postscript_splice() {
  return std::make_unique<PostScriptSplice>();
}

}  // namespace kestrel
