// The rule of every text field for what it cannot hold, for a plain line edit (an editable combo
// box's, a name field), which has no character filter of its own: the edits of the CEditEx family
// apply it key by key (CEditEx::OnChar).
#pragma once

#include <functional>

class QLineEdit;

namespace ui {

// From now on `edit` holds one line (a line break or a tab pasted is a blank, ui::typed::OneLine)
// of only the characters `holds` accepts: an accented letter it cannot hold
// becomes its plain letter when that one is held ("VALÈNCIA" is kept as VALENCIA); any other
// input it cannot hold, typed or pasted, is refused whole with a beep, and the text is as it was
// before it (ui::typed::HeldText, as the edit's validator). Nothing is kept with a letter cut out,
// nor a paste cut to the room the edit's limit leaves: it is refused whole, and said so.
// What the edit's textEdited says is the text held.
void HoldOnly(QLineEdit* edit, std::function<bool(char32_t)> holds);

}  // namespace ui
