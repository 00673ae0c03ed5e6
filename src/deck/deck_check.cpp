// The deck checker's walk through the deck: the cards of each plot in the
// order a run reads them, the checks a run makes on them, and warnings for
// what a run would take silently but is usually a mistake.
#include "deck/deck_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <tuple>
#include <utility>

#include "deck/cards.h"
#include "deck/deck_check_fields.h"
#include "deck/layouts.h"
#include "deck/plot_cards.h"

namespace kestrel {
namespace {

using deck_check::Card;
using deck_check::Field;
using deck_check::Names;

constexpr int kPerCard = card_layouts::kFieldsPerCard;
// The contour level choice: a smaller interval is none, and a longer
// uniform list of levels is clipped to the data.
constexpr float kLeastInterval = 0.000001f;
constexpr float kMostUniformLevels = 256;

// Refusal: the run would end here. Thrown out of the walk.
struct Refusal {};

class Walk {
 public:
  Walk(const std::vector<std::string>& lines, std::string_view name, const DeckData* data)
      : lines_(lines), name_(name), data_(data) {}

  DeckCheck run() {
    try {
      while (plot()) {
      }
    } catch (const Refusal&) {
      check_.refused = true;
    }
    summary();
    return check_;
  }

 private:
  const std::vector<std::string>& lines_;
  std::string name_;
  const DeckData* data_;
  std::size_t next_ = 0;  // the next line, 0-based
  int nplot_ = 0;
  DeckCheck check_;

  void out(const std::string& s) { check_.listing += s + "\n"; }
  void warn(std::size_t line, const std::string& what) {
    ++check_.warnings;
    check_.warned.emplace_back(line, what);
    out("  warning: line " + std::to_string(line + 1) + ": " + what);
  }
  [[noreturn]] void refuse(const std::string& what, End end) {
    out("  refused: " + what);
    check_.end = end;
    check_.refusal = what;
    out("  a run ends here with KESTREL " + std::to_string(end_status(end)) + ": " +
        std::string(end_row(end).condition));
    throw Refusal{};
  }
  [[noreturn]] void read_error(const std::string& what) {
    out("  refused: " + what);
    check_.end = End::CardReadError;
    check_.refusal = what;
    out("  a run stops here with a read error of the card deck (exit status 134)");
    throw Refusal{};
  }

  bool at_end() const { return next_ >= lines_.size(); }

  bool rest_blank() const {
    for (std::size_t i = next_; i < lines_.size(); ++i)
      if (lines_[i].find_first_not_of(' ') != std::string::npos) return false;
    return true;
  }

  // The next line read as a card of `rules` (its name followed by
  // `number`), its numbered fields counted from `first`.
  Card card_of(const card_rules::CardRules& rules, const std::string& number = "", int first = 1) {
    return card(rules, std::string(rules.kind.name) + number, first, rules.kind.at_deck_end);
  }

  // The next line read as a card `what` by its rules; the end of the deck
  // ends the run as `at_deck_end` says (End::CardReadError: a read error).
  Card card(const card_rules::CardRules& rules, const std::string& what, int first, End at_deck_end,
            AxisWords* words = nullptr) {
    if (at_end()) {
      const std::string where = "the deck ends where " + what + " is read";
      if (at_deck_end == End::CardReadError) read_error(where);
      refuse(where, at_deck_end);
    }
    const std::size_t line = next_++;
    check_.plots.back().push_back({line, &rules, first});
    const Names names = card_rules::field_names(rules, first);
    const std::string_view layout = rules.kind.layout;
    std::string text = lines_[line];
    out(" line " + std::to_string(line + 1) + ": " + what);
    for (const std::string& w : deck_check::line_warnings(text)) warn(line, w);
    if (words) {  // card 1: axis words in place of the numbers of no effect
      *words = read_axis_words(text);
      if (words->kind == AxisWords::Kind::Bad)
        read_error("line " + std::to_string(line + 1) + ", columns 62-75: " + words->why);
      if (words->kind == AxisWords::Kind::Words) text = without_axis_words(text);
    }
    Card c = deck_check::read_card_fields(layout, names, text);
    for (const Field& f : c.fields) {
      char cols[16];
      std::snprintf(cols, sizeof cols, "%d-%d", f.first, f.last);
      out("    " + pad(f.name, 10) + pad(cols, 7) + f.value());
    }
    if (c.error) read_error("line " + std::to_string(line + 1) + ", " + *c.error);
    for (const std::string& w : deck_check::boundary_warnings(c, text)) warn(line, w);
    return c;
  }

  static std::string pad(std::string s, std::size_t w) {
    if (s.size() < w) s.resize(w, ' ');
    return s + " ";
  }

  static double value(const Card& c, const std::string& name) {
    for (const Field& f : c.fields)
      if (f.name == name) return f.number;
    return 0;
  }

  bool plot() {
    if (at_end()) {
      if (nplot_ == 0) refuse("the deck holds no card", End::NoPlot);
      return false;
    }
    if (rest_blank())
      warn(next_, "blank lines at the end of the deck: a run reads them as card 1 of "
                  "one more plot");
    out("plot " + std::to_string(++nplot_));
    check_.plots.emplace_back();
    AxisWords words;
    const Card c1 = card(card_rules::kCard1, "card 1", 1, End::CardReadError, &words);
    const std::size_t line1 = next_ - 1;
    if (words.kind == AxisWords::Kind::Words)
      out(std::string("    AXES       62-75   ") +
          (words.log_x && words.log_y ? "LOG XY" : words.log_x ? "LOG X" : "LOG Y"));
    const double finc = value(c1, "FINC"), scale = value(c1, "SCALE");
    if (const auto broken =
            card_rules::levels_request(static_cast<float>(scale), static_cast<float>(finc)))
      refuse("line " + std::to_string(line1 + 1) + ": " + broken->reason, broken->end);
    Card1 asked;  // what KPLOT asks drawn, as the run reads it
    asked.kplot = static_cast<int>(value(c1, "KPLOT"));
    check_switches(line1, asked.kplot, static_cast<int>(value(c1, "IANN")),
                   static_cast<int>(value(c1, "IHL")));
    if (scale == 0 && data_ != nullptr && data_->automatic_scale) automatic_scale(line1);
    if (scale != 0 && finc >= 0 && asked.contoured())
      uniform_levels(line1, static_cast<float>(scale), static_cast<float>(value(c1, "FLO")),
                     static_cast<float>(value(c1, "FHI")), static_cast<float>(finc));
    const Card c2 = card_of(card_rules::kCard2);
    colons(c2, next_ - 1);
    check_axes(next_ - 1, words, c2);
    const Card c3 = card_of(card_rules::kCard3);
    colons(c3, next_ - 1);
    if (asked.shaded()) shading_cards();
    const int nreq = finc < 0 ? card_rules::levels_requested(static_cast<float>(-finc)) : 0;
    if (asked.contoured() && nreq > 0) level_cards(nreq, asked.shaded());
    return true;
  }

  // PLOTCHAR takes a colon as the start of a function code: the text after
  // it is read as codes, and the title is drawn wrong or off the picture.
  void colons(const Card& c, std::size_t line) {
    for (const Field& f : c.fields) {
      const std::size_t at = f.text.find(':');
      if (f.op != Layout::Op::A || at == std::string::npos) continue;
      warn(line, f.name + " holds a colon (column " +
                     std::to_string(f.first + static_cast<int>(at)) +
                     "): PLOTCHAR reads the text after it as function codes and draws "
                     "the title wrong; write it without the colon (\"1200 UTC\")");
    }
  }

  static std::string number(float v) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", static_cast<double>(v));
    return s;
  }

  // What SCALE 0 makes of the data: the factor and the limits a run chooses.
  void automatic_scale(std::size_t line) {
    if (data_->points == 0) {
      warn(line, "SCALE 0, but " + data_->name + " holds no value that is not missing");
      return;
    }
    const float f[2] = {data_->amin, data_->amax};
    float flo = 0, fhi = 0, finc = 0, scale = 0;
    data_->automatic_scale(flo, fhi, finc, scale, f, 2, 10);
    std::string w = "SCALE 0 multiplies the values of " + data_->name + " by " +
                    number(scale) + " (" + number(data_->amin) + " to " +
                    number(data_->amax) + " become " + number(data_->amin * scale) +
                    " to " + number(data_->amax * scale) + "); the levels run from FLOW " +
                    number(flo) + " to FHIGH " + number(fhi) + " every " + number(finc);
    if (!(fhi > flo))
      w += ": no contour line would be drawn; give SCALE " + number(scale) +
           " with FLOW, FHIGH and FINC";
    warn(line, w);
  }

  // The levels a card 1 with a SCALE asks for: FLO to FHI every FINC. FHI
  // below FLO draws none of them; given the data, an interval that puts no
  // level between the values draws no line.
  void uniform_levels(std::size_t line, float scale, float flo, float fhi, float finc) {
    if (fhi < flo) {
      warn(line, "FHI " + number(fhi) + " is below FLO " + number(flo) +
                     ": the levels asked for are not drawn; swap them");
      return;
    }
    if (data_ == nullptr || data_->points == 0 || !(fhi > flo) || !(finc >= kLeastInterval)) return;
    float zmin = data_->amin * scale, zmax = data_->amax * scale;
    if (zmin > zmax) std::swap(zmin, zmax);
    if (!(zmax > zmin)) return;  // a constant field: the run says so
    const float count = (fhi - flo) / finc;
    if (!(count < kMostUniformLevels)) return;  // a run clips such a range to the data
    const long m = static_cast<long>(count) + 1;
    for (long i = 0; i < m; ++i) {
      const float v = static_cast<float>(i) * finc + flo;
      if (v > zmin && v < zmax) return;
    }
    warn(line, "FLO " + number(flo) + " to FHI " + number(fhi) + " every FINC " + number(finc) +
                   " puts no level between the values of " + data_->name + ", from " +
                   number(zmin) + " to " + number(zmax) + " after SCALE " + number(scale) +
                   ": no contour line would be drawn; give FLO, FHI and FINC within that range");
  }

  // A logarithmic axis needs both its ends above 0.
  void check_axes(std::size_t line, const AxisWords& words, const Card& c2) {
    const double xmin = value(c2, "XMIN"), xmax = value(c2, "XMAX");
    const double ymin = value(c2, "YMIN"), ymax = value(c2, "YMAX");
    const bool numbers = xmin != xmax && ymin != ymax;
    for (const auto& [asked, axis, lo, hi] :
         {std::tuple{words.log_x, 'X', xmin, xmax}, std::tuple{words.log_y, 'Y', ymin, ymax}}) {
      if (!asked) continue;
      const std::string a(1, axis);
      // Equal ends (a template whose card 2 a converter fills) say nothing.
      if (numbers && !(lo > 0 && hi > 0))
        warn(line, "LOG " + a + " with " + a + "MIN or " + a + "MAX not above 0: the axis is "
                   "drawn linear");
    }
  }

  void check_switches(std::size_t line, int kplot, int iann, int ihl) {
    if (kplot < 0 || kplot > 9)
      warn(line, "KPLOT " + std::to_string(kplot) + " is outside its table (0 to 9): nothing is drawn");
    if (iann > 5)
      warn(line, "IANN " + std::to_string(iann) + " is outside its table (negative, 0 to 5): it acts as 0");
    const int folded = ihl > 4 ? ihl - 5 : ihl < -4 ? ihl + 5 : ihl;
    if (iann >= 0 && folded != 0 && folded != -1)
      warn(line, "IHL " + std::to_string(ihl) + " is outside its table (0, -1, 5, -6, ...): "
                 "the high/low label text of the previous plot stays");
  }

  // Fields [used_from, used_to] of a card carry values a run uses; blank ones
  // read as 0 and filled ones past them are not used.
  void count_fields(const Card& c, std::size_t line, int first_index, int used_to,
                    const char* what) {
    for (std::size_t k = 0; k < c.fields.size(); ++k) {
      const Field& f = c.fields[k];
      const int index = first_index + static_cast<int>(k);
      if (index <= used_to && f.blank())
        warn(line, f.name + " is blank and reads as 0, but " + what);
      else if (index > used_to && !f.blank())
        warn(line, f.name + " is given, but " + what + ": it is not used");
    }
  }

  void shading_cards() {
    const Card p = card_of(card_rules::kPatternCard);
    const std::size_t line = next_ - 1;
    const int npats = static_cast<int>(value(p, "NPATS"));
    if (const auto broken = card_rules::band_count(npats))
      refuse("line " + std::to_string(line + 1) + ": " + broken->reason, broken->end);
    const std::string bands = "NPATS is " + std::to_string(npats);
    check_codes(Card{{p.fields.begin() + 2, p.fields.end()}, {}}, line, 1, npats, bands);
    for (int first = kPerCard + 1; first <= npats; first += kPerCard) {
      const Card more =
          card_of(card_rules::kMorePatternCard, " " + std::to_string(first / kPerCard + 1), first);
      check_codes(more, next_ - 1, first, npats, bands);
    }
    const int cards = (npats + kPerCard - 1) / kPerCard;
    for (int k = 1; k <= cards; ++k) {
      const int first = (k - 1) * kPerCard + 1;
      const Card s = k == 1
                         ? card_of(card_rules::kFirstShadingLevelCard, "", first)
                         : card_of(card_rules::kShadingLevelCard, " " + std::to_string(k), first);
      const std::size_t sline = next_ - 1;
      count_fields(s, sline, first, npats - 1,
                   ("NPATS " + std::to_string(npats) + " bands take " +
                    std::to_string(npats - 1) + " limits").c_str());
      implied_decimals(s, sline, first, npats - 1);
    }
  }

  void check_codes(const Card& c, std::size_t line, int first, int npats,
                   const std::string& bands) {
    count_fields(c, line, first, npats, bands.c_str());
    for (std::size_t k = 0; k < c.fields.size(); ++k) {
      const int band = first + static_cast<int>(k);
      if (band > npats) continue;
      if (const auto broken = card_rules::fill_code(static_cast<int>(c.fields[k].number), band))
        refuse("line " + std::to_string(line + 1) + ": " + broken->reason, broken->end);
    }
  }

  void implied_decimals(const Card& c, std::size_t line, int first, int used_to) {
    for (std::size_t k = 0; k < c.fields.size(); ++k) {
      const Field& f = c.fields[k];
      if (first + static_cast<int>(k) > used_to || f.blank()) continue;
      if (f.raw.find('.') != std::string::npos) continue;
      std::string written;  // blanks inside a numeric field are ignored
      for (char ch : f.raw)
        if (ch != ' ') written += ch;
      // A whole number that reads as itself (0) is what was meant.
      if (static_cast<float>(std::strtod(written.c_str(), nullptr)) == static_cast<float>(f.number))
        continue;
      char v[40];
      std::snprintf(v, sizeof v, "%.7g", f.number);
      warn(line, f.name + " '" + f.raw + "' has no decimal point: G10.4 reads it as " + v +
                     " (four implied decimals); write the point for a whole number");
    }
  }

  void level_cards(int nreq, bool shaded) {
    if (const auto broken = card_rules::level_count(nreq, shaded))
      refuse(broken->reason, broken->end);
    const int narb = nreq;
    const int cards = (narb + kPerCard - 1) / kPerCard;
    for (int k = 1; k <= cards; ++k) {
      const int first = (k - 1) * kPerCard + 1;
      const Card c = card_of(card_rules::kLevelCard, " " + std::to_string(k), first);
      count_fields(c, next_ - 1, first, narb,
                   ("FINC asks for " + std::to_string(narb) + " levels").c_str());
    }
  }

  static std::string count(int n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  }

  void summary() {
    if (check_.refused)
      out(name_ + ": a run would end on this deck");
    else if (check_.warnings > 0)
      out(name_ + ": " + count(nplot_, "plot") + ", " + count(check_.warnings, "warning"));
    else
      out(name_ + ": " + count(nplot_, "plot") + ", no warning");
  }
};

}  // namespace

DeckCheck check_deck(const std::vector<std::string>& lines, std::string_view name,
                     const DeckData* data) {
  return Walk(lines, name, data).run();
}

int check_deck_file(const std::string& path, const DeckData* data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open the card deck\n", path.c_str());
    return 2;
  }
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const DeckCheck c = check_deck(lines, path, data);
  std::fputs(c.listing.c_str(), stdout);
  return c.exit_status();
}

}  // namespace kestrel
