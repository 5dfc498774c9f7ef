// A text field of several lines bound to a fixed-width text of a block: upper case, line breaks
// stored as blanks, blank padded, cp1252 inside the block.
#pragma once

#include <QPlainTextEdit>

#include <cstddef>

#include "data/doc/field_ref.h"

class CMultiLineEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  CMultiLineEdit(int width, QWidget* parent = nullptr);
  // The text the edit shows and stores: `field` refers to it (the declaration's model or a
  // dialog's working copy).
  void Bind(const doc::FieldRef& field) { field_ = field; }
  void LoadFromData();
  void StoreToData();
  int Width() const { return width_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  doc::FieldRef field_;
  int width_;
};
