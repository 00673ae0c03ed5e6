// Field preparation: the records of unit 11 become the scaled section F.
#include "driver/field.h"

#include "driver/blanck.h"
#include "driver/field_records.h"
#include "driver/field_scale.h"
#include "driver/field_transpose.h"
#include "driver/icom.h"
#include "driver/plot.h"

namespace kestrel {

Section prepare_field(Card1& c1, Blanck& blanck, Icom& icom, LabelWords& last_label) {
  const SectionShape shape = read_records(blanck, icom, last_label);
  transpose_section(blanck.g, blanck.f, shape.nt, shape.lx);
  const Section s{blanck.f, shape.nt, shape.lx};
  if (c1.scale == 0) choose_automatic_scale(c1, s);
  scale_section(s, c1.scale);
  return s;
}

}  // namespace kestrel
