#include "forms/pages/pat012.h"

#include "blocks/field.h"
#include "blocks/form714.h"
#include "forms/pages/derived_writes.h"
#include "ui/box_field.h"

namespace forms {

void PAT012::Bound(int /*rebind*/) {
  // Printed only: the nothing-to-pay mark it shows is the calculation's, as filed.
  for (int i = 0; i < Boxes().GetSize(); ++i) Boxes().GetAt(i)->SoloLectur = 1;
}

}  // namespace forms
