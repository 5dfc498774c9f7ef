#include "ui/declaration_of.h"

#include <QObject>


#include <cstring>
#include <functional>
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
