// Text editors for names and numeric codes, and the yes/no editor of the dialogs.
#pragma once

#include "ui/edit_ex.h"

// Names: letters, blank, "'", ",", "-", ".", Ç, Ñ, ç, ñ (no digits).
class CAlfaEdit : public CEditEx {
  Q_OBJECT
 public:
  explicit CAlfaEdit(CBoxField* box, QWidget* parent = nullptr) : CEditEx(box, parent) {}
  explicit CAlfaEdit(int width, QWidget* parent = nullptr) : CEditEx(width, parent) {}
  int FilterChar(char32_t ch, int repeat, int flags, bool fromKeyboard) override;
  QString WhyRefused(char32_t ch) const override;
  static bool NameChar(char32_t ch);

 protected:
  virtual bool OwnFilter(char32_t ch) const { return NameChar(ch); }
};

// Numeric codes: "0"-"9", ":" and ";".
class CANumEdit : public CAlfaEdit {
  Q_OBJECT
 public:
  explicit CANumEdit(CBoxField* box, QWidget* parent = nullptr) : CAlfaEdit(box, parent) {}
  explicit CANumEdit(int width, QWidget* parent = nullptr) : CAlfaEdit(width, parent) {}
  static bool NumericChar(char32_t ch);
  QString WhyRefused(char32_t ch) const override;

 protected:
  bool OwnFilter(char32_t ch) const override { return NumericChar(ch); }
};

// One byte: 1 yes, 0 no, 255 not answered (blank), whatever the language; the box shows the
// answer in the user's words ("SÍ"/"NO", Gallego's "SI"/"NON"). Typing an answer's first letter or
// a blank stores at once and tells the host with 0x403; the keys that go on spelling the answer
// shown ("NON" typed whole) change nothing.
class CYesNoEdit : public CEditEx {
  Q_OBJECT
 public:
  static constexpr unsigned char kYes = 1, kNo = 0, kUnanswered = 255;
  // The word the box shows for `value` (kYes or kNo) in the interface language.
  static QString AnswerWord(unsigned char value);
  explicit CYesNoEdit(QWidget* parent = nullptr);
  int Bind(const doc::FieldRef& f) override;
  int FilterChar(char32_t ch, int repeat, int flags, bool fromKeyboard) override;
  int FilterKeyDown(int key, int repeat, int flags) override;
  QString WhyRefused(char32_t ch) const override;
  int CheckText(const QString&) override { return kTextValid; }
  int StoreToData() override;
  void LoadFromData(int mode) override;

 protected:
  QVariant TypingState() const override;
  void SetTypingState(const QVariant& state) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  void Set(const QString& shown, unsigned char value);
  void Show(const QString& shown);
  // How many letters of the answer shown the keys typed since it was given have spelled.
  qsizetype spelled_ = 0;
};
