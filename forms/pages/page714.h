// The form-714 section pages PAT002 to PAT008: each shows sections of the declaration as lists of
// rows with their totals, bound from generated tables; an amount typed recomputes its section
// through the section's export of the calculation library, then the declaration's liquidation.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "forms/pages/page_declaration.h"
#include "forms/pages/page_rules.h"
#include "forms/view/form_views.h"

namespace forms {

namespace pat {
// The export of a section: the section record, the mode (-1 totals, 0 publishes), Form714Summary.
using SectionExport = void (*)(void*, int, void*);
// The amount at `position` belongs to the section whose record starts at `record`.
struct SectionCalc {
  int position;
  SectionExport calc;
  std::size_t record;
};
// `count` rows of boxes from position `first`, one box a column: row r's box of column k shows the
// field at start + r x size + columns[k]; the last column is the row's amount, which recomputes the
// section. Rows swap[0] and swap[1] show each other's field of column swap[2] (none when equal).
struct SectionRows {
  int first, count;
  std::size_t start, size;
  std::span<const std::size_t> columns;
  SectionExport calc;
  std::size_t record;
  std::array<int, 3> swap{};
};
// A page's boxes outside its rows, the amounts among them, and its rows.
struct SectionPage {
  int code;
  const char* name;
  std::span<const BoxBinding> boxes;
  std::span<const SectionCalc> calcs;
  std::span<const SectionRows> rows;
};
// Every box a section page binds and every amount that recomputes a section, its rows laid out.
struct SectionLayout {
  std::vector<BoxBinding> boxes;
  std::vector<SectionCalc> calcs;
};
SectionLayout LayOut(const SectionPage& page);
}  // namespace pat

// The base of the form-714 page classes: the page's list over the block of the host's document,
// with the boxes of what the document keeps outside the block bound (`kDocumentBoxes`); a change
// of page commits the box being edited and recalculates nothing.
class CPage714 : public CGenericPage714 {
  Q_OBJECT
 public:
  CPage714(IPageHost& host, int pageCode, std::unique_ptr<CBindingTableList> list, QWidget* parent);
  std::string GetPageClassName() const override { return PageClassName(GetPageCode()); }
  void RecalculateAndRefresh() override;
  CBindingTableList& Boxes() const { return static_cast<CBindingTableList&>(*BoxList()); }
};

// The rules of a section page: an amount of a row or of a section's head has its section totalled
// and published, then the liquidation; any other box recalculates nothing.
class CSectionRules714 : public CPageRules {
 public:
  CSectionRules714(int pageCode, std::span<const pat::SectionCalc> calcs) : CPageRules(pageCode), calcs_(calcs) {}
  std::optional<int> OnBoxEdited(int position) override;

 private:
  std::span<const pat::SectionCalc> calcs_;
};

// Registers the classes and binding tables of the form-714 pages.
void RegisterForm714Pages();

}  // namespace forms
