/*
 * Builds the document of one declaration and forwards opening, saving and closing to it, standing
 * as its host between it and the windows. Member calls go through a second, non-owning pointer,
 * null for form 714, where they give fixed answers or do nothing. Once closed, the session stays
 * closed.
 */
#include "data/doc/declaration_session.h"

#include "data/doc/calculators.h"
#include "data/doc/doc714.h"
#include "data/doc/renta_doc.h"

#include <utility>

namespace doc {

DeclarationSession::DeclarationSession(store::DeclarationStore& store, DocumentHost& windows, int kind,
                                       IMessageService* messages, Validator validator)
    : windows_(windows) {
  // The session, not the windows, is the document's host, so the key of a copy opened by save as
  // lands in reopenKey_.
  DocumentHost& host = *this;
  if (kind == store::kKindForm714) {
    doc_ = std::make_unique<C714Doc>(store, host, Form714Driver(messages), std::move(validator));
  } else {
    auto renta = std::make_unique<CRentaDoc>(store, host, Form100Driver(messages), std::move(validator));
    // Taken before the move empties `renta`; doc_ then keeps the object alive.
    renta_ = renta.get();
    doc_ = std::move(renta);
  }
}

DeclarationSession::~DeclarationSession() = default;

bool DeclarationSession::Open(std::string_view key, bool isNew) { return doc_->OpenDeclaration(key, isNew); }

bool DeclarationSession::Save() { return doc_->Save(); }

bool DeclarationSession::Close() {
  if (closed_) return true;
  if (!doc_->OnCloseDocument()) return false;
  closed_ = true;
  return true;
}

std::optional<std::string> DeclarationSession::SaveAs() {
  reopenKey_.reset();
  doc_->SaveAs();
  // The document closed itself when it opened the copy.
  if (reopenKey_) closed_ = true;
  return std::exchange(reopenKey_, std::nullopt);
}

std::string DeclarationSession::Key() const { return store::TrimKey(doc_->Key()); }

int DeclarationSession::ShownMember() const { return renta_ ? renta_->ShownMember() : kDeclarant; }

std::uint8_t DeclarationSession::MemberView() const { return renta_ ? renta_->MemberView() : 0; }

bool DeclarationSession::CanShowMember(int member) const { return renta_ && renta_->CanShowMember(member); }

bool DeclarationSession::IsMemberShown(int member) const { return renta_ && renta_->ShownMember() == member; }

bool DeclarationSession::ShowMember(int member) {
  // Also keeps a null renta_ from being dereferenced below.
  if (!CanShowMember(member)) return false;
  renta_->ShowMember(member);
  return true;
}

void DeclarationSession::ReshowMember() {
  if (!renta_) return;
  const int shown = renta_->ShownMember();
  if (shown >= kFamilyUnit && shown <= kChild2) renta_->ShowMember(shown);
}

void DeclarationSession::RestoreMember(int member, int view) {
  // The view is checked but not passed on: member 3 with view 1 is shown just as with view 0,
  // while view 2 changes nothing.
  if (view == 0 || view == 1) ShowMember(member);
}

}  // namespace doc
