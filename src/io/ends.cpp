#include "io/ends.h"

#include <cstdio>

#include "io/units.h"

namespace kestrel {
namespace {

struct EndName {
  End end;
  std::string_view routine;
  int status;
};

constexpr EndName kEndNames[] = {
    {End::DeckDone, "KESTREL", 0},
    {End::NoPlot, "KESTREL", -1},
    {End::DeckEndsAtCard2, "KESTREL", -2},
    {End::DeckEndsAtCard3, "KESTREL", -3},
    {End::TooManyLevelsShaded, "KESTREL", -4},
    {End::TooManyLevelsLines, "KESTREL", -5},
    {End::BadPatternCard, "KESTREL", -6},
    {End::AutomaticScaleWithExplicitLevels, "KESTREL", -100},
    {End::NoRecord, "KESTREL", -101},
    {End::FirstRecordNotARow, "KESTREL", -102},
    {End::SectionStoreFull, "KESTREL", -103},
    {End::RecordUnlikeFirst, "KESTREL", -104},
    {End::DeckEndsInShadingCards, "KESTREL", -105},
    {End::ExplicitLevelCount, "CONLS", -1},
    {End::TooManyLevels, "CONLS", -3},
    {End::RecordTooLarge, "RECGET", -1},
    {End::PackingDensityAbove32, "LBLCHK", -1},
    {End::BitCountAbove32, "PACCRN", -1},
    {End::BitCountBelow2, "PACCRN", -2},
    {End::TooManyUnits, "JCLPNT", -1},
    {End::MoreArgumentsThanUnits, "JCLPNT", -2},
    {End::CardFeedUnitWithUnit5, "JCLPNT", -3},
    {End::RepeatedArgument, "JCLPNT", -4},
    {End::SecondCardDeck, "JCLPNT", -5},
    {End::UnitZero, "JCLPNT", -6},
    {End::ArgumentTooLong, "JCLPNT", -7},
    {End::FileTheRunWrites, "JCLPNT", -8},
    {End::CardReadError, "", 0},
    {End::UnpackError, "", 0},
};

const EndName& name_of(End end) {
  for (const EndName& n : kEndNames)
    if (n.end == end) return n;
  return kEndNames[0];  // unreachable: every End has its row
}

}  // namespace

std::string_view end_routine(End end) { return name_of(end).routine; }
int end_status(End end) { return name_of(end).status; }

bool end_named(std::string_view routine, int status, End& end) {
  for (const EndName& n : kEndNames) {
    if (!n.routine.empty() && n.routine == routine && n.status == status) {
      end = n.end;
      return true;
    }
  }
  return false;
}

void stop_run(End end, std::string notice) { throw RunStop{end, std::move(notice)}; }

void abort_run(std::string_view text) {
  units::close_all();
  std::fflush(stdout);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
  throw RunEnd{134};
}

}  // namespace kestrel
