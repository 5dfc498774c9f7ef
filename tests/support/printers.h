// How a failure prints the program's values: as what a person reads. Without these GoogleTest
// prints a type it does not know as its bytes ("4-byte object <02-00 00-00>"), and a QString as a
// list of such objects, one for each character. The widget tests include it with their helpers
// (ui_helpers.h), so that one printer serves a type in the whole test program.
#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

#include "app/application.h"

// In the types' own namespace, where GoogleTest looks for a printer of a type.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* os) { *os << '"' << bytes.toStdString() << '"'; }

namespace app {

inline void PrintTo(CRentaApp::Start start, std::ostream* os) {
  switch (start) {
    case CRentaApp::Start::Running: *os << "Running (the program started and runs)"; return;
    case CRentaApp::Start::HandedOver: *os << "HandedOver (the copy already running took the start)"; return;
    case CRentaApp::Start::Failed: *os << "Failed (the program did not start)"; return;
    case CRentaApp::Start::Embedded: *os << "Embedded (started for a client)"; return;
  }
  *os << "Start " << static_cast<int>(start);
}

}  // namespace app
