#include "ui/ok_findings.h"

#include "ui/messages.h"

namespace ui {

void OkFindings::Note(QWidget* field) {
  if (!refused_) first_ = field;
  refused_ = true;
}

void OkFindings::Refuse(const char* code, int icon, QWidget* field, const QString& extra) {
  if (told_.emplace(code, 0).second) ShowMessage(dialog_, QString::fromLatin1(code), icon, extra);
  Note(field);
}

bool OkFindings::Ask(const char* code, int icon, QWidget* field, int refusing, const QString& extra) {
  auto [at, first] = told_.emplace(code, 0);
  if (first) at->second = ShowMessage(dialog_, QString::fromLatin1(code), icon, extra);
  if (first && at->second == kAnsCorregir) corrected_.emplace_back(field);
  if (at->second != refusing) return false;
  Note(field);
  return true;
}

bool OkFindings::Accept() {
  if (!refused_) return true;
  // The keyboard lands where the first finding is mended, its value selected for the new figure;
  // the other findings answered with Corregir wait in their fields.
  bool placed = false;
  for (const QPointer<QWidget>& field : corrected_) {
    if (field && field == first_ && !placed) placed = true;
    else CorrectionAlsoAt(field);
  }
  if (first_) KeyboardToFinding(first_);
  return false;
}

}  // namespace ui
