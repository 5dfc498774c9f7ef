// What a box that opens a dialog shows of the record it hands the dialog, said once for every page:
// a figure typed into the box goes to that field of the dialog (Place in ui/typed_opening.cpp).
#pragma once

#include <string_view>

#include "ui/box_field.h"

namespace forms {

// What box `identifier` of page `pageCode` shows of the record it hands its dialog, where it does
// not lie in that record: a total of one field (its offset in the record; in a record of rows, in
// the first row), or what the dialog computes from several. Unsaid for every other box: a box lying
// in its record shows its own field, and one that says nothing, its dialog's first amount.
ui::AnnexField ShownField(int pageCode, std::string_view identifier);

}  // namespace forms
