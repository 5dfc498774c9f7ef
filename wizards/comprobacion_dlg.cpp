/*
 * Fills the read-only labels of a confirmation dialog from its own copy of the working block.
 * OnInitDialog runs once the labels exist and turns the civil status, the answer on minor
 * children, the non-resident mark and the declarant's death into text, then asks MembersText for
 * the closing paragraph. Labels that don't apply are hidden, and nothing is written back to the
 * block.
 */
#include "wizards/comprobacion_dlg.h"

#include <QLabel>

#include <optional>

#include "data/doc/document.h"
#include "platform/strings.h"

namespace famwiz {
namespace {

using ui::Ctl;
using C = CComprobacionDatosFamiliaresDlg;
constexpr int kCivilStrings[4] = {315, 316, 317, 318};  // SOLTERO, CASADO, VIUDO, SEPARADO/DIVORCIADO
constexpr int kDeathString = 321, kNoChildMembers = 355, kChildMembers = 349, kIndividual = 348;

const ui::ControlDef kControls[] = {
    {.kind = Ctl::Static, .textId = 96110, .row = 0, .col = 0},
    {.id = C::kCivilStatus, .kind = Ctl::Legend, .row = 0, .col = 1},
    {.kind = Ctl::Static, .textId = 96111, .row = 1, .col = 0},
    {.id = C::kMinorChildren, .kind = Ctl::Legend, .row = 1, .col = 1},
    {.id = C::kNonResident, .kind = Ctl::Legend, .textId = 96114, .row = 2, .col = 0, .colSpan = 2},
    {.id = C::kDeath, .kind = Ctl::Legend, .row = 3, .col = 0, .colSpan = 2},
    {.id = C::kText, .kind = Ctl::Legend, .row = 4, .col = 0, .colSpan = 2},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 61, .row = 5, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = 65, .row = 5, .col = 1},
};
const ui::DialogTemplate kComprobacionTemplate{.id = 18, .captionId = 96115, .controls = kControls};

void SetLegend(QWidget* dlg, int id, const QString& text, bool shown = true) {
  // A control that is missing or isn't a label is passed over.
  if (auto* l = qobject_cast<QLabel*>(ui::FindControl(dlg, id))) {
    l->setText(text);
    l->setWordWrap(true);
    l->setVisible(shown);
  }
}

}  // namespace

CComprobacionDatosFamiliaresDlg::CComprobacionDatosFamiliaresDlg(QWidget* parent, const Block& work, bool joint)
    : CTemplateDlg(kComprobacionTemplate, parent), work_(work), joint_(joint) {}

// Any one of three things leads to the individual text: an individual declaration, a declarant who
// has died, or a block that forms no family unit. The children are searched only after that.
QString CComprobacionDatosFamiliaresDlg::MembersText() const {
  const std::uint8_t* p = Personal(work_);
  if (!joint_ || !P::DeclarantDeath.isAbsent(p) || !FormsFamilyUnit(work_)) return platform::LoadString(kIndividual);
  // Child 1 is named first, child 2 after it, wherever each stands among the descendants; an entry
  // names one child at most.
  std::optional<QString> first, second;
  for (int i = 0; i < D::kCount; ++i) {
    const std::uint8_t* e = DescendantAt(work_, i);
    auto name = [e] {
      auto text = [e](blocks::Text t) { return QString::fromStdString(doc::TrimBlanks(t.str(e))); };
      return text(D::Surname1) + u' ' + text(D::Surname2) + QStringLiteral(", ") + text(D::GivenName);
    };
    if (D::H1.get(e) != 0 && !first) first = name();
    else if (D::H2.get(e) != 0 && !second) second = name();
  }
  if (!first && !second) return platform::LoadString(kNoChildMembers);
  const QString gap = QStringLiteral("\n\n");
  // With child 2 alone the first name is empty and both gaps stay, so the second name comes after
  // two blank stretches.
  return platform::LoadString(kChildMembers) + gap + first.value_or(QString()) + gap + second.value_or(QString());
}

void CComprobacionDatosFamiliaresDlg::OnInitDialog() {
  CTemplateDlg::OnInitDialog();
  const std::uint8_t* p = Personal(work_);
  const int status = P::CivilStatus.get(p);
  // A status above 3 would read past the table, so it shows as entry 0.
  SetLegend(this, kCivilStatus, platform::LoadString(kCivilStrings[status < 4 ? status : 0]));
  SetLegend(this, kMinorChildren, platform::LoadString(P::MinorChildren.get(p) == 1 ? 96112 : 96113));
  SetLegend(this, kNonResident, platform::LoadString(96114), work::NonResident.get(work_.data()) != 0);
  const std::string_view death = P::DeclarantDeath.raw(p);
  // The date is stored as eight digits, day first: 05062003 shows as 05/06/2003. The text is built
  // even without a date, and the last argument then hides the label.
  SetLegend(this, kDeath,
            platform::LoadString(kDeathString) + u' ' +
                QString::fromLatin1(death.substr(0, 2)) + u'/' + QString::fromLatin1(death.substr(2, 2)) + u'/' +
                QString::fromLatin1(death.substr(4, 4)),
            !P::DeclarantDeath.isAbsent(p));
  SetLegend(this, kText, MembersText());
}

}  // namespace famwiz
