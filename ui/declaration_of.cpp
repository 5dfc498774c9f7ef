#include "ui/declaration_of.h"

#include <QObject>

#include <utility>

namespace ui {

namespace {

// Kept as a child of the window: it goes with it; the reference it holds sees the model close.
class DeclarationTag : public QObject {
 public:
  DeclarationTag(QObject& window, doc::DeclarationRef declaration) : QObject(&window), declaration_(std::move(declaration)) {}
  const doc::DeclarationRef& Ref() const { return declaration_; }

 private:
  doc::DeclarationRef declaration_;
};

DeclarationTag* TagOf(const QObject& window) {
  for (QObject* child : window.children())
    if (auto* tag = dynamic_cast<DeclarationTag*>(child)) return tag;
  return nullptr;
}

}  // namespace

void AttachDeclaration(QObject& window, doc::DeclarationModel* model, bool form100) {
  AttachDeclaration(window, doc::DeclarationRef(model, form100));
}

void AttachDeclaration(QObject& window, const doc::DeclarationRef& declaration) {
  delete TagOf(window);
  if (declaration) new DeclarationTag(window, declaration);
}

doc::DeclarationRef DeclarationOf(const QObject* window) {
  for (const QObject* w = window; w; w = w->parent())
    if (const DeclarationTag* tag = TagOf(*w)) return tag->Ref();
  return {};
}

}  // namespace ui
