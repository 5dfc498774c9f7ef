// One open declaration from its opening to its closing, without its windows: the document of its
// form, opening it, saving it (save, save as, the question before closing) and the member shown.
// The windows around it answer the document's questions through the host the session is given;
// the print and filing commands work on the same document through the session.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/doc/document.h"

namespace doc {

class CRentaDoc;

class DeclarationSession : private DocumentHost {
 public:
  // `kind` store::kKindForm714 for the wealth-tax form, anything else the income-tax form; the
  // calculation drivers report through `messages`.
  DeclarationSession(store::DeclarationStore& store, DocumentHost& windows, int kind, IMessageService* messages,
                     Validator validator);
  ~DeclarationSession() override;
  DeclarationSession(const DeclarationSession&) = delete;
  DeclarationSession& operator=(const DeclarationSession&) = delete;

  CProg32Doc& Document() { return *doc_; }
  const CProg32Doc& Document() const { return *doc_; }
  // The form-100 document; null for form 714.
  CRentaDoc* Renta() const { return renta_; }
  bool IsForm714() const { return renta_ == nullptr; }
  DeclarationModel& Model() { return doc_->Model(); }

  bool Open(std::string_view key, bool isNew);
  bool Save();
  // The question before closing, asked once: false when the declaration stays open. A session
  // closed already (by save as) has nothing left to ask.
  bool Close();
  bool Closed() const { return closed_; }
  // Save as: the key of the copy, which opens in place of this declaration (closed now); nothing
  // when the declaration stays open (cancelled, refused, or saved under its own name).
  std::optional<std::string> SaveAs();
  bool IsModified() const { return doc_->IsModified(); }
  // The key without its padding.
  std::string Key() const;
  int Kind() const { return doc_->Kind(); }

  // The member shown: form 714 shows its declarant only.
  int ShownMember() const;
  std::uint8_t MemberView() const;
  bool CanShowMember(int member) const;
  bool IsMemberShown(int member) const;
  // False (nothing changes) when `member` cannot be shown.
  bool ShowMember(int member);
  // The member shown again from its number (its view 1 for the family unit, else 0).
  void ReshowMember();
  // A member and view remembered before (a place of the declaration); a view the pages do not
  // know or a member that cannot be shown leaves the member as it is.
  void RestoreMember(int member, int view);

 private:
  // doc::DocumentHost: the windows answer, except the copy a save as opens, which the session
  // keeps for its caller.
  int CommitPendingBoxEdit() override { return windows_.CommitPendingBoxEdit(); }
  Answer AskSaveChanges(std::string_view text) override { return windows_.AskSaveChanges(text); }
  std::optional<std::string> AskSaveAsName(std::string_view current) override {
    return windows_.AskSaveAsName(current);
  }
  void OpenDeclaration(std::string_view key) override { reopenKey_ = std::string(key); }
  void HideSectionsBar() override { windows_.HideSectionsBar(); }
  void SetStatusPanes(std::string_view member, std::string_view kind) override {
    windows_.SetStatusPanes(member, kind);
  }
  bool ShowPage(int index, int box) override { return windows_.ShowPage(index, box); }
  int PendingBoxFocus() override { return windows_.PendingBoxFocus(); }
  std::uint8_t AskCaptureType() override { return windows_.AskCaptureType(); }
  bool RunFamilyWizard(CRentaDoc& doc, bool isNew, int startPage) override {
    return windows_.RunFamilyWizard(doc, isNew, startPage);
  }
  int AskTaxAssignmentChoice(int member, int flag, std::string_view who) override {
    return windows_.AskTaxAssignmentChoice(member, flag, who);
  }

  DocumentHost& windows_;
  std::unique_ptr<CProg32Doc> doc_;
  CRentaDoc* renta_ = nullptr;
  std::optional<std::string> reopenKey_;
  bool closed_ = false;
};

}  // namespace doc
