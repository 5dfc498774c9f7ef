// The findings of one OK of a dialog: every check runs, over every row, before the dialog decides,
// so that one OK tells the user all that stops it. Each finding is told once in the order found (a
// message that names no row says the same of every row it finds); the keyboard then goes to the
// field of the first finding that refused.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace ui {

class OkFindings {
 public:
  explicit OkFindings(QWidget* dialog) : dialog_(dialog) {}

  // A refusal: `code` told with `icon` (once for this OK), `field` the place to correct it.
  void Refuse(const char* code, int icon, QWidget* field = nullptr, const QString& extra = QString());
  // A question whose answer `refusing` (Corregir by default) refuses, `field` the place to correct
  // it; asked once for this OK, its answer kept for every row it finds. Whether it refused.
  bool Ask(const char* code, int icon, QWidget* field = nullptr, int refusing = 8, const QString& extra = QString());
  // Whether OK may close. When not, the keyboard goes to the field of the first refusal.
  bool Accept();
  bool Refused() const { return refused_; }

 private:
  void Note(QWidget* field);

  QWidget* dialog_;
  std::map<std::string, int> told_;  // code -> answer
  bool refused_ = false;
  QPointer<QWidget> first_;
  std::vector<QPointer<QWidget>> corrected_;  // the fields of the questions answered with Corregir
};

}  // namespace ui
