/*
 * Holds each card kind's field table and the checks made on card values. A FieldRule gives a
 * field's name, the layout descriptors it covers, its meaning, for cards 1-3 a function appending
 * its read targets, and the integer values an edit may give. A numbered table's last rule repeats
 * to fill the card, so names run on as IPAT(k), CLEV(k) or ARB(k). targets_of calls the place
 * functions in table order, so each table must follow its layout's descriptor order.
 */
#include "deck/card_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kestrel::card_rules {
namespace {

using L = card_layouts::CardKind;

// The text fields keep positions 21-23 and 81-83 as room for a prefix:
// only the first 20 and 80 are read.
std::span<char> first(std::span<char> text, std::size_t n) { return text.first(n); }

// In the order of "(10X,5E10.0,1X,2I2,2I5,I1,2I2)": five reals, four spare integers, KPLOT, IANN
// and IHL.
constexpr FieldRule kCard1Fields[] = {
    {"SCALE", 1, "factor of every value; 0 chooses one",
     [](const Places& p, Targets& t) { t.push_back(into(p.c1->scale)); }},
    {"FLO", 1, "lowest contour level",
     [](const Places& p, Targets& t) { t.push_back(into(p.c1->flo)); }},
    {"FHI", 1, "highest contour level",
     [](const Places& p, Targets& t) { t.push_back(into(p.c1->fhi)); }},
    {"FINC", 1, "contour interval; -N asks for N explicit levels",
     [](const Places& p, Targets& t) { t.push_back(into(p.c1->finc)); }},
    {"ASPECT", 1, "height over width; 0 the default",
     [](const Places& p, Targets& t) { t.push_back(into(p.c1->aspect)); }},
    {"(62-63)", 1, "read, no effect",
     [](const Places& p, Targets& t) { t.push_back(into(p.spare[0])); }},
    {"(64-65)", 1, "read, no effect",
     [](const Places& p, Targets& t) { t.push_back(into(p.spare[1])); }},
    {"(66-70)", 1, "read, no effect",
     [](const Places& p, Targets& t) { t.push_back(into(p.spare[2])); }},
    {"(71-75)", 1, "read, no effect",
     [](const Places& p, Targets& t) { t.push_back(into(p.spare[3])); }},
    {"KPLOT", 1, "plot kind: 0-1 lines, 2-3 shaded, 4-9 axes only",
     [](const Places& p, Targets& t) { t.push_back(into(p.c1->kplot)); }, 0, 9},
    {"IANN", 1, "annotation: 0-5, negative heavy lines",
     [](const Places& p, Targets& t) { t.push_back(into(p.c1->iann)); }, -9, 5},
    {"IHL", 1, "high/low labels: 0 on, -1 off (folded by 5)",
     [](const Places& p, Targets& t) { t.push_back(into(p.c1->ihl)); }},
};

// Each title covers 20 A1 descriptors and appends 20 character targets, the first 20 of its 23
// positions.
constexpr FieldRule kCard2Fields[] = {
    {"XLABEL", 20, "title of the horizontal axis",
     [](const Places& p, Targets& t) { append_char_targets(t, first(p.c2->xlabel, 20)); }},
    {"XMIN", 1, "axis value at the left",
     [](const Places& p, Targets& t) { t.push_back(into(p.c2->xmin)); }},
    {"XMAX", 1, "axis value at the right",
     [](const Places& p, Targets& t) { t.push_back(into(p.c2->xmax)); }},
    {"YLABEL", 20, "title of the vertical axis",
     [](const Places& p, Targets& t) { append_char_targets(t, first(p.c2->ylabel, 20)); }},
    {"YMIN", 1, "axis value at the bottom",
     [](const Places& p, Targets& t) { t.push_back(into(p.c2->ymin)); }},
    {"YMAX", 1, "axis value at the top",
     [](const Places& p, Targets& t) { t.push_back(into(p.c2->ymax)); }},
};

constexpr FieldRule kCard3Fields[] = {
    {"TITLE", 80, "title of the plot",
     [](const Places& p, Targets& t) { append_char_targets(t, first(p.c3->title, 80)); }},
};

// No place functions: these cards are named and ranged here but not read through targets_of. After
// WHITFG and NPATS the IPAT rule repeats for the rest of the card.
constexpr FieldRule kPatternFields[] = {
    {"WHITFG", 1, "flag of the pattern card, echoed only"},
    {"NPATS", 1, "bands of the shading", nullptr, 1, kMaxBands},
    {"IPAT", 1, "fill code of the band", nullptr, kLowestFill, kHighestFill},
};
constexpr FieldRule kIpat[] = {
    {"IPAT", 1, "fill code of the band", nullptr, kLowestFill, kHighestFill}};
constexpr FieldRule kClev[] = {
    {"CLEV", 1, "limit between bands (no point: four implied decimals)"}};
constexpr FieldRule kArb[] = {{"ARB", 1, "explicit contour level"}};

}  // namespace

const CardRules kCard1{card_layouts::kCard1Kind, kCard1Fields};
const CardRules kCard2{card_layouts::kCard2, kCard2Fields};
const CardRules kCard3{card_layouts::kCard3, kCard3Fields};
const CardRules kPatternCard{card_layouts::kPatternCard, kPatternFields, true};
const CardRules kMorePatternCard{card_layouts::kMorePatternCard, kIpat, true};
const CardRules kFirstShadingLevelCard{card_layouts::kFirstShadingLevelCard, kClev, true};
const CardRules kShadingLevelCard{card_layouts::kShadingLevelCard, kClev, true};
const CardRules kLevelCard{card_layouts::kLevelCard, kArb, true};

// Each place function appends its own targets, so the list's order is the table's.
Targets targets_of(const CardRules& card, const Places& places) {
  Targets t;
  for (const FieldRule& f : card.fields) f.place(places, t);
  return t;
}

std::string field_name(const CardRules& card, std::size_t index, int first_number) {
  if (!card.numbered) return std::string(card.fields[index].name);
  // The last rule of a numbered card repeats for the rest of its fields.
  const std::size_t plain = card.fields.size() - 1;
  // Example: on the pattern card plain is 2, so with first 1 index 1 is "NPATS" and index 4 is
  // "IPAT(3)"; on a card with the lone IPAT rule, first 8 and index 0 give "IPAT(8)".
  if (index < plain) return std::string(card.fields[index].name);
  return std::string(card.fields[plain].name) + "(" +
         std::to_string(first_number + static_cast<int>(index - plain)) + ")";
}

std::vector<std::pair<std::string, int>> field_names(const CardRules& card, int first) {
  std::vector<std::pair<std::string, int>> n;
  // A numbered card has the fields before its last rule plus kFieldsPerCard repeats; each takes
  // its descriptor count from its rule, repeats from the last.
  const std::size_t count =
      card.numbered ? card.fields.size() - 1 + card_layouts::kFieldsPerCard : card.fields.size();
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t rule = std::min(k, card.fields.size() - 1);
    n.emplace_back(field_name(card, k, first), card.fields[rule].descriptors);
  }
  return n;
}

// ---- The checks -------------------------------------------------------------------------

std::optional<Broken> levels_request(float scale, float finc) {
  // Only an exactly zero SCALE with a negative FINC is refused.
  if (finc < 0 && scale == 0)
    return Broken{End::AutomaticScaleWithExplicitLevels, "SCALE 0 with a negative FINC"};
  return std::nullopt;
}

std::optional<Broken> band_count(int npats) {
  if (npats >= 1 && npats <= kMaxBands) return std::nullopt;
  return Broken{End::BadPatternCard,
                "NPATS " + std::to_string(npats) + " is outside 1 to " + std::to_string(kMaxBands)};
}

std::optional<Broken> fill_code(int code, int band) {
  if (code >= kLowestFill && code <= kHighestFill) return std::nullopt;
  return Broken{End::BadPatternCard, "fill code " + std::to_string(code) + " of band " +
                                         std::to_string(band) + " is outside " +
                                         std::to_string(kLowestFill) + " to " +
                                         std::to_string(kHighestFill)};
}

std::optional<Broken> level_count(int nreq, bool shaded) {
  // No lower bound: zero or a negative count passes.
  if (nreq <= kMaxLevels) return std::nullopt;
  return Broken{shaded ? End::TooManyLevelsShaded : End::TooManyLevelsLines,
                "FINC asks for " + std::to_string(nreq) + " explicit levels, more than " +
                    std::to_string(kMaxLevels)};
}

int levels_requested(float minus_finc) {
  // The negated less-than also sends NaN to INT_MAX. Example: 5.7 gives 5 and 3e9 gives INT_MAX; a
  // nonnegative value below 2^31 truncates into int range.
  if (!(minus_finc < 2147483648.0f)) return INT_MAX;
  return static_cast<int>(std::trunc(minus_finc));
}

}  // namespace kestrel::card_rules
