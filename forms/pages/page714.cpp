#include "forms/pages/page714.h"

#include <algorithm>

#include "blocks/form714.h"
#include "data/doc/doc714.h"
#include "forms/pages/page100.h"
#include "forms/pages/page_declaration.h"
#include "forms/pages/page714_layout.inc"
#include "forms/pages/pat001.h"
#include "forms/pages/pat009.h"
#include "forms/pages/pat010.h"
#include "forms/pages/pat011.h"
#include "forms/pages/pat012.h"
#include "tallyvex.h"

namespace forms {

namespace {

// The boxes of a form-714 page that show what the document keeps outside the block: the composed
// declarant name of the header, the copy label and the page-foot text of the printed sheet, the
// identification code from the name and the payment barcode text (0: the page has none).
struct DocumentBoxes714 {
  int code, name, copyLabel, foot, identification, barcode;
};
constexpr DocumentBoxes714 kDocumentBoxes[] = {
    {301, 0, 45, 44, 50, 0},  {302, 2, 199, 200, 0, 0}, {303, 2, 186, 187, 0, 0}, {304, 2, 111, 112, 0, 0},
    {305, 2, 94, 95, 0, 0},   {306, 2, 80, 81, 0, 0},   {307, 2, 105, 106, 0, 0}, {308, 2, 79, 80, 0, 0},
    {309, 2, 32, 33, 0, 0},   {310, 2, 29, 28, 0, 0},   {311, 0, 33, 35, 37, 38}, {312, 0, 30, 33, 35, 36},
};

// Binds those boxes of page `pageCode` on `list`, read-only, when `host` holds a form-714 document.
void BindDocumentBoxes714(CBindingTableList& list, IPageHost& host, int pageCode) {
  auto* d = dynamic_cast<doc::C714Doc*>(host.PageDocument());
  const auto* b = std::find_if(std::begin(kDocumentBoxes), std::end(kDocumentBoxes),
                               [pageCode](const DocumentBoxes714& page) { return page.code == pageCode; });
  if (!d || b == std::end(kDocumentBoxes)) return;
  doc::C714Doc::PrintSheet& sheet = d->PrintSheetState();
  // Every box reads its text only: none of them is ever typed.
  if (b->name) list.BindOutside(b->name, d->DeclarantName());
  if (b->copyLabel) list.BindOutside(b->copyLabel, sheet.copyLabel);
  if (b->foot) list.BindOutside(b->foot, sheet.footText);
  if (b->identification) list.BindOutside(b->identification, sheet.identificationCode);
  if (b->barcode) list.BindOutside(b->barcode, d->BarcodeArea());
}

}  // namespace

CPage714::CPage714(IPageHost& host, int pageCode, std::unique_ptr<CBindingTableList> list, QWidget* parent)
    : CGenericPage714(host, pageCode, std::move(list), parent) {
  BindDocumentBoxes714(Boxes(), host, pageCode);
}

void CPage714::RecalculateAndRefresh() {
  if (doc::CProg32Doc* d = GetDocument()) d->CommitPendingBoxEdit();
}

pat::SectionLayout pat::LayOut(const SectionPage& page) {
  SectionLayout layout{{page.boxes.begin(), page.boxes.end()}, {page.calcs.begin(), page.calcs.end()}};
  for (const SectionRows& rows : page.rows) {
    const int columns = static_cast<int>(rows.columns.size());
    for (int r = 0; r < rows.count; ++r)
      for (int k = 0; k < columns; ++k) {
        const int position = rows.first + r * columns + k;
        const bool swapped = k == rows.swap[2] && (r == rows.swap[0] || r == rows.swap[1]);
        const auto row = static_cast<std::size_t>(swapped ? rows.swap[0] + rows.swap[1] - r : r);
        layout.boxes.push_back({position, rows.start + row * rows.size + rows.columns[static_cast<std::size_t>(k)]});
        if (k == columns - 1) layout.calcs.push_back({position, rows.calc, rows.record});
      }
  }
  return layout;
}

std::optional<int> CSectionRules714::OnBoxEdited(int position) {
  doc::DeclarationModel* model = Model();
  if (!model) return 1;
  for (const pat::SectionCalc& c : calcs_) {
    if (c.position != position) continue;
    if (model->Block().size() < f714::kBlockSize) return 1;
    // The section's totals and what it publishes in the summary are the calculation's, part of
    // the rule's run.
    const RuleRun run(model);
    model->Calculate([&c](std::span<std::uint8_t> block) {
      std::uint8_t* summary = f714::record(block.data(), f714::Summary);
      c.calc(blocks::at(block.data(), c.record), -1, summary);
      c.calc(blocks::at(block.data(), c.record), 0, summary);
    });
    Page().Calculate(0);
    return 1;
  }
  return 1;
}

void RegisterForm714Pages() {
  RegisterRulePages<PAT001, PAT009, PAT010, PAT011, PAT012>();
  // Laid out once: the bindings registered and the pages keep pointing into them.
  static const std::vector<pat::SectionLayout> layouts = [] {
    std::vector<pat::SectionLayout> all;
    for (const pat::SectionPage& page : pat::kSectionPages) all.push_back(pat::LayOut(page));
    return all;
  }();
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    const int code = pat::kSectionPages[i].code;
    const pat::SectionLayout& layout = layouts[i];
    RegisterPageBindings(code, layout.boxes);
    RegisterPageClass(pat::kSectionPages[i].name, [code, &layout](IPageHost& host, QWidget* parent) -> CFormView* {
      return NewRulesPage(host, std::make_unique<CSectionRules714>(code, layout.calcs), parent);
    });
  }
}

}  // namespace forms
