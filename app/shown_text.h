// Text someone else wrote (the names a copy of the program left in the lock, where a link put at
// the store's name leads, a name inside a store) as the program's messages show it.
#pragma once

#include <QString>

namespace app {

// `text` without any character that would make a message read otherwise than written: control
// characters (the next-line one among them), line and paragraph separators, marks of writing
// direction and every other format character, halves of characters, and code points not yet
// assigned (a later Unicode may make them any of those).
QString ShownAsWritten(const QString& text);

}  // namespace app
