// A remote installation prints on the printers its administrators set up: every print dialog of
// the program leaves the printer's properties, the copies and printing to a file as they are.
#pragma once

class QPrintDialog;

namespace ui {

// Set at start-up from the profile's remote mode.
void SetRemotePrinting(bool on);
bool RemotePrinting();

// What every print dialog of the program does before it is shown: in remote mode its printer
// properties, copies and collation stay locked while it is open, and it offers no file to print
// into. Outside remote mode it changes nothing.
void LockForRemotePrinting(QPrintDialog& dialog);

}  // namespace ui
