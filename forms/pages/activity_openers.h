// Dialogs of the activity pages that live in folders the pages do not link: the program sets them
// when it assembles itself; without them the pages open nothing.
#pragma once

#include <cstdint>
#include <functional>

class QWidget;

namespace forms {

// The information dialog of agricultural activity `record` (0-5) of the form-100 block, opened over
// the page's window `over`: it edits the row and the holder's fractional payments in `block`, a copy
// of the declaration's that the page stores on OK. Answers the dialog's result (1 OK).
using AgrarianInformationOpener = std::function<int(QWidget* over, std::uint8_t* block, int record)>;
void SetAgrarianInformationOpener(AgrarianInformationOpener opener);
const AgrarianInformationOpener& AgrarianInformation();

}  // namespace forms
