#include "ui/declaration_of.h"

#include <QObject>

namespace ui {

namespace {

// Kept as a child of the window: it goes with it, and it forgets a model that is destroyed first.
class DeclarationTag : public QObject, public doc::IDeclarationListener {
 public:
  DeclarationTag(QObject& window, doc::DeclarationModel* model, bool form100)
      : QObject(&window), model_(model), form100_(form100) {
    if (model_) model_->Subscribe(this);
  }
  ~DeclarationTag() override {
    if (model_) model_->Unsubscribe(this);
  }
  void OnDeclarationEvent(const doc::DeclarationEvent& event) override {
    if (event.kind == doc::DeclarationChange::Closed && model_) {
      model_->Unsubscribe(this);
      model_ = nullptr;
    }
  }
  doc::DeclarationRef Ref() const { return {model_, form100_}; }

 private:
  doc::DeclarationModel* model_;
  bool form100_;
};

DeclarationTag* TagOf(const QObject& window) {
  for (QObject* child : window.children())
    if (auto* tag = dynamic_cast<DeclarationTag*>(child)) return tag;
  return nullptr;
}

}  // namespace

void AttachDeclaration(QObject& window, doc::DeclarationModel* model, bool form100) {
  delete TagOf(window);
  if (model) new DeclarationTag(window, model, form100);
}

doc::DeclarationRef DeclarationOf(const QObject* window) {
  for (const QObject* w = window; w; w = w->parent())
    if (const DeclarationTag* tag = TagOf(*w)) return tag->Ref();
  return {};
}

}  // namespace ui
