// Where a figure typed into a box that opens a dialog lands, or that it is refused before any dialog
// opens: the one answer that the launcher (whether a figure key opens the dialog, the calculator's
// "Copiar resultado"), the typed opening (the field it puts the figure in) and the dialog's first
// focus (the field the box shows) ask. It is read off data: the box's own word (its page's table,
// forms::ShownField), where the box lies in the record it hands, and what the dialog's launch entry
// says its boxes show (ui::BoxesShow). Nothing else decides it, and nothing guesses: a box whose
// word and entry name no field refuses the figure.
#pragma once

#include <cstddef>

#include "ui/handed_ref.h"
#include "ui/launch_table.h"
#include "ui/typed_opening.h"

class CBoxField;

namespace ui {

// For `box` (null: a launcher inside a dialog, for which only the entry speaks) opening the dialog
// of `entry`, whose copy holds `bytes` of `block` (0: the dialog keeps copies of its own, which
// only the box's word places), seen as member `shownMember`: the field of the copy a figure lands
// in (Kind::Field, by its place in the copy; in a dialog of rows, in the first row for a column),
// or Kind::Nowhere: the figure is refused before the dialog opens.
TypedTarget FigurePlace(const CBoxField* box, const LaunchEntry& entry, const HandedRef& block, std::size_t bytes,
                        int shownMember);

}  // namespace ui
