#include "ui/declaration_of.h"

#include <QObject>


#include <cstring>
#include <functional>
#include <utility>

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

bool InBlock(const doc::DeclarationRef& declaration, const void* at, std::size_t length) {
  if (!declaration || !at) return false;
  const std::span<const std::uint8_t> block = std::as_const(*declaration.Model()).Block();
  const auto* p = static_cast<const std::uint8_t*>(at);
  // Compared as addresses of any object: a pointer outside the block is no error.
  const std::less<const std::uint8_t*> before;
  if (before(p, block.data()) || !before(p, block.data() + block.size())) return false;
  return length <= static_cast<std::size_t>(block.data() + block.size() - p);
}

void StoreBytes(const doc::DeclarationRef& declaration, void* at, std::span<const std::uint8_t> bytes) {
  if (!at || bytes.empty()) return;
  if (InBlock(declaration, at, bytes.size())) {
    doc::DeclarationModel& model = *declaration.Model();
    model.Store(static_cast<std::size_t>(static_cast<const std::uint8_t*>(at) - model.Block().data()), bytes);
    return;
  }
  std::memmove(at, bytes.data(), bytes.size());
}

}  // namespace ui
