// Which declaration a window works on. The window that shows a declaration (its page view) has it
// attached, an opener attaches it to a window it opens over no page (a wizard run from the menu),
// and every window under them finds it through its parents: no window reaches a declaration it
// was not opened over, and no declaration is reachable from nowhere.
#pragma once

#include "data/doc/declaration_ref.h"

class QObject;

namespace ui {

// Attaches `model` to `window` for the lifetime of both (a model that goes first is forgotten).
// A null model detaches.
void AttachDeclaration(QObject& window, doc::DeclarationModel* model, bool form100);
void AttachDeclaration(QObject& window, const doc::DeclarationRef& declaration);
// The declaration attached to `window` or to its nearest parent that has one; none without.
doc::DeclarationRef DeclarationOf(const QObject* window);

}  // namespace ui
