// The explicit contour level cards asked for by a negative FINC.
#include "driver/cards_levels.h"

#include <string>

#include "contour/arbi.h"
#include "driver/card_layouts.h"
#include "driver/cards_reading.h"
#include "io/free_form.h"
#include "io/layout.h"
#include "io/unit_numbers.h"
#include "io/units.h"
#include "run/run_end.h"

namespace kestrel {
namespace {

const Layout kLevelCard(card_layouts::kLevelCard);

constexpr int kPerCard = 7;
constexpr int kMaxLevels = 28;

}  // namespace

void read_explicit_levels(Arbi& arbi, bool shaded) {
  if (arbi.nreq == 0) return;  // NARB keeps its value
  arbi.narb = arbi.nreq;
  if (arbi.narb > kMaxLevels) {
    write_free(kListingUnit, {"TOO MANY CONTOUR LEVELS, NPATS=", arbi.narb});
    pxit(shaded ? End::TooManyLevelsShaded : End::TooManyLevelsLines);
  }
  // Every card is read whole: the last card's fields past NARB go into the
  // following slots of ARB.
  const int cards = (arbi.narb + kPerCard - 1) / kPerCard;
  for (int card = 1; card <= cards; ++card) {
    Targets t;
    for (int k = 0; k < kPerCard; ++k)
      t.push_back(into(arbi.arb[static_cast<std::size_t>((card - 1) * kPerCard + k)]));
    read_required_card(kLevelCard, t,
                       "explicit level card " + std::to_string(card));
  }
}

}  // namespace kestrel
