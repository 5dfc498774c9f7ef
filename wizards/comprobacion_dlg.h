// "COMPROBACIÓN DATOS FAMILIARES" (IDD 18): what the family wizard is about to accept, shown for
// confirmation before Finish closes it. Nothing in it can be edited.
#pragma once

#include <array>
#include <cstdint>

#include "ui/template_dlg.h"
#include "wizards/family_data.h"

namespace famwiz {

class CComprobacionDatosFamiliaresDlg : public CTemplateDlg {
  Q_OBJECT
 public:
  enum : int { kCivilStatus = 1001, kMinorChildren = 1002, kNonResident = 1003, kDeath = 1004, kText = 1005 };
  // Copies of the wizard's personal record, non-resident mark and descendant table; `joint` for a
  // declaration whose data are captured for the whole family unit.
  CComprobacionDatosFamiliaresDlg(QWidget* parent, const Block& work, bool joint);
  // The text field: that the program will generate the declarant's individual declaration alone,
  // or, where a family unit can file jointly, who of it presents an individual declaration of
  // their own.
  QString MembersText() const;

 protected:
  void OnInitDialog() override;

 private:
  Block work_;
  bool joint_;
};

}  // namespace famwiz
