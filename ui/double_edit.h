// Amount editors: a well-formed decimal number with a decimal comma within the digits the field
// allows, edited without thousands separators, stored as a double (one per member when the field
// has two or more occurrences).
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

#include "ui/edit_ex.h"

class QLabel;

class CDoubleEdit : public CEditEx {
  Q_OBJECT
 public:
  explicit CDoubleEdit(CBoxField* box, QWidget* parent = nullptr);
  explicit CDoubleEdit(QWidget* parent = nullptr);
  CDoubleEdit(int integerDigits, int decimals, QWidget* parent = nullptr);
  CDoubleEdit(int integerDigits, int decimals, int shownDecimals, QWidget* parent = nullptr);

  int Bind(const doc::FieldRef& f) override;
  unsigned GetEditStyle() const override { return CEditEx::GetEditStyle() | kStyleRight; }
  int IsNumeric() const override { return 1; }
  int FilterChar(char32_t ch, int repeat, int flags, bool fromKeyboard) override;
  QString WhyRefused(char32_t ch) const override;
  int CheckText(const QString&) override { return kTextValid; }
  int StoreToData() override;
  void LoadFromData(int mode) override;
  QString RefuseCalculatorFigure(const CalculatorFigure& figure) const override;

  // "," becomes "." and "." is dropped; an empty text is 0.
  static double ParseAmountText(const QString& text);
  // An optional sign ("+", or "-" when negatives are allowed), digits, at most one ",".
  bool IsNumericText(const QString& text) const;
  // Characters of the edit: digits + decimals + 2 with decimals, digits + 1 without.
  static int AmountEditWidth(int integerDigits, int decimals);
  // A dialog whose variant chooses a field's format gives its own edit the digits and decimals.
  void SetFormat(int integerDigits, int decimals);

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
  void ComputeEditWidth();
  // The double of the shown member: its index, or -1 when the member lies beyond the occurrences.
  int MemberIndex() const;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  QVariant TypingState() const override { return QStringList{pointText_, groupText_}; }
  void SetTypingState(const QVariant& state) override;

 private:
  void FollowText();
  // The text shown whole in the field's width, in a smaller face than the field's own when needed.
  void FitText();
  int TextRoom() const;
  // The digits typed after a point read as the decimal comma, while the text is still that text
  // followed by digits only, the caret at its end: -1 otherwise.
  qsizetype DigitsAfterPoint() const;
  // The point read as the decimal comma groups thousands after all: its comma goes, the digits
  // stay. False when the integer part would then exceed the field's digits.
  bool PointGroupsThousands(qsizetype comma);
  // The digits typed into the group of thousands a point began, while the text is still that text
  // followed by digits only, the caret at its end: -1 otherwise.
  qsizetype DigitsInGroup() const;
  QFont ownFont_;
  bool fitting_ = false;
  // The text up to and including the comma a typed point became; empty when none is pending.
  QString pointText_;
  // The text before the group of thousands a typed point began; empty when none is being typed.
  QString groupText_;
};

// The editor of currency fields: an amount editor built from an "R" format.
class CMoneda : public CDoubleEdit {
  Q_OBJECT
 public:
  explicit CMoneda(CBoxField* box, QWidget* parent = nullptr);
  CMoneda(int integerDigits, int decimals, QWidget* parent = nullptr);
};

// A small child window with one line of descriptive text beside an editor.
class CDescriptionPopupDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 1826;
  static constexpr int kTextControl = 453;
  explicit CDescriptionPopupDlg(QWidget* parent = nullptr);
  bool Create(QWidget* parent);
  void SetText(const QString& text);
  QString Text() const;

 private:
  QLabel* label_ = nullptr;
};
