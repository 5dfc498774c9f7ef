// The base of the form-100 page views. A page's rules are one class named after its page
// ("ORD009", forms/pages/page_rules.h) shown by a view over this base: the boxes come from the
// page's box definitions, their fields from its binding table (forms/view/page_bindings.cpp) and
// its row areas (RowArea, over the row tables of forms/view/row_table_models.cpp); the list
// follows the shown member.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "blocks/field.h"

#include "forms/pages/page_declaration.h"
#include "forms/view/form_views.h"

namespace forms {

// A record of the declaration's block that a page rule changes. Its writes go through the
// declaration model, which moves the revision and tells the listeners, as an edit's do; reading
// is from the block as it stands.
class StoredRecord {
 public:
  StoredRecord() = default;
  StoredRecord(doc::DeclarationModel* model, std::size_t offset, std::size_t size)
      : model_(model), record_{"", offset, size} {}
  explicit operator bool() const { return model_ && record_.offset + record_.size <= model_->Block().size(); }
  const std::uint8_t* Bytes() const { return blocks::at(model_->Block().data(), record_.offset); }
  std::size_t Offset() const { return record_.offset; }
  // A typed field of the record (offsets from its start).
  template <typename Field, typename Value>
  void Set(const Field& field, const Value& value) const {
    model_->Store(record_, field, value);
  }
  void Write(std::size_t at, std::span<const std::uint8_t> bytes) const { model_->Store(record_.offset + at, bytes); }
  void Clear(std::size_t at, std::size_t size) const { Write(at, std::vector<std::uint8_t>(size)); }

 private:
  doc::DeclarationModel* model_ = nullptr;
  blocks::RecordDef record_{"", 0, 0};
};

class CPage100 : public CRentaVista {
  Q_OBJECT
 public:
  CPage100(IPageHost& host, int pageCode, std::unique_ptr<CBindingTableList> list, QWidget* parent);

  std::string GetPageClassName() const override { return PageClassName(GetPageCode()); }
  // Without rules of its own a page accepts the edit and ends it as every page does.
  int OnBoxEdited(int position) override { return EndEdit(position, 1); }
  // An annex dialog stored a value through a box: the declaration is recalculated.
  int OnBoxSubDialogValue(int position) override;

 protected:
  CBindingTableList* Boxes() const { return static_cast<CBindingTableList*>(BoxList()); }
  // Binds the header boxes (NIF, name) of pages 2 to 16 to the document's header identification.
  void BindHeader(int pageCode);
  // The common end of an edit: the page's boxes repainted, every view told, the box states
  // re-derived from the edited box; `result`.
  int EndEdit(int position, int result);
};

// Adds the page classes of form 100 to the registry the page views are created from.
void RegisterForm100Pages();

}  // namespace forms
