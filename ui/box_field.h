// The box and field descriptor: how a value is typed and shown, and which field of a data block
// it shows. Bound edits, page boxes and dialog fields all work through one.
//
// The bound field is a doc::FieldRef: the declaration's model or a named working copy, and where
// the field starts. Values are read through the descriptors of blocks/field.h (memcpy) from its
// const bytes and written through the reference, member slots by the occurrence rules below.
#pragma once

#include <QRect>
#include <QString>

class QPainter;

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "blocks/field.h"
#include "blocks/rounding.h"
#include "data/doc/declaration_ref.h"
#include "data/doc/field_ref.h"
#include "ui/handed_ref.h"

class QObject;

namespace ui {
struct AnnexPointerList;
struct FieldPair;
struct LookupLink;

// The bytes of a record or field that the dialog copies in and back.
struct RecordBytes {
  HandedRef record{};
};
// The declaration whose block the dialog reads and writes through its model.
struct DeclarationStart {
  doc::DeclarationRef declaration;
};
// What a units or product box of an activity row stands for: the record (the module, or the
// product's detail), the activity row's index in its section and the product number (0 for
// modules).
struct ModuleBinding {
  HandedRef record{};
  std::int32_t activity = 0;
  std::int32_t product = 0;
};

// The field of the record a box hands its dialog whose value the box shows, where the box itself
// shows a total the calculation makes of it: its offset in the record (in the first row, for a
// record of rows). A box that shows what is computed from several fields names none.
struct AnnexField {
  // JointAt: the field at `offset` where the family unit is shown; a member's view of it is
  // worked out by the dialog (a joint figure no member types).
  enum class Kind : std::uint8_t { Unsaid, At, Computed, JointAt } kind = Kind::Unsaid;
  std::size_t offset = 0;
};

using Handing = std::variant<std::monostate,
                             RecordBytes,                 // a record or field
                             DeclarationStart,            // the declaration's block
                             FieldPair*,                  // two fields of one record
                             AnnexPointerList*,           // a row's record and the items beside it
                             LookupLink*,                 // a list's target and filter fields
                             ModuleBinding*>;             // a row's activity, value block and product
}  // namespace ui

class CBoxField {
 public:
  CBoxField() = default;

  // Definition (texts are UTF-8 here; the stored field texts are cp1252).
  int pageCode = 0;
  int IndNumero = 0;           // box number: the control id of an in-place editor
  std::string Identifica;      // 10 characters
  std::string StrValidac;      // format spec; first character the type letter
  std::string FicheroTab;      // lookup table name
  std::string NombreVent;      // sub-dialog name
  std::string TituloVent;      // title
  QRect rect;                  // Coor_1..Coor_4 in page pixels at the current zoom
  int SoloLectur = 0;          // read-only
  int errorFlag = 0;           // the last display failed the width or sign check
  std::string prompt;
  int NumeroDeCo = 0;          // help context number
  int PintarEn = 0;
  int AdmitNega = 0;           // negatives allowed
  std::string Base;            // not empty: lookups on the modules database
  QString displayText;
  QString secondText;          // holder boxes: the code in decimal
  int Pintacero = 0;           // show zero
  doc::FieldRef field;         // bound field (see Bind)
  ui::AnnexField shows;        // what the box shows of the record it hands, when not lying in it
  void* option = nullptr;      // option word: sub-dialog or selection data
  int width = 0;               // characters of a text; integer digits of a number
  int occurrences = 0;         // values per member (2 or more: one per member)
  int decimals = 0;            // decimals; for text types 1 = several lines
  int textFieldFlag = 0;       // editable in member views
  int loadedReadOnly = 0;      // the read-only flag as the definition gave it
  std::string fminternet;      // filing format, kept as read
  int Idinternet = 0;          // filing id, kept as read
  int checkKey = 0;            // check marks: the number of the format, once an editor took it
  int shownDecimals = 0;
  int specParsed = 0;
  // The declaration whose shown member the per-member slots follow: a page's box is given its
  // page's; an edit's own box follows the window the edit stands in (`owner`). None: the first slot.
  doc::DeclarationRef declaration;
  const QObject* owner = nullptr;
  doc::DeclarationRef Declaration() const;

  char TypeLetter() const { return StrValidac.empty() ? '\0' : StrValidac[0]; }

  // Binds the box to `f` (an unbound or out-of-range reference: nothing bound).
  void Bind(const doc::FieldRef& f) { field = f; }
  void Unbind() { Bind({}); }
  // Bound to bytes that are there: a reference beyond its target's end binds nothing.
  bool IsBound() const { return Bound() != nullptr; }
  // The bound field's first byte, const; null when nothing is bound.
  const std::uint8_t* Bound() const { return field.Read(); }
  // The binding as it stands, put back after a binding for a while (a printed sheet's label).
  struct Binding {
    doc::FieldRef field;
  };
  Binding CurrentBinding() const { return {field}; }
  void Restore(const Binding& binding) { field = binding.field; }
  // Writes `bytes` at `at` bytes from the field's start: a value the user or a rule gave, through
  // the field's target (the model, or a working copy). False when nothing was written.
  bool Store(std::size_t at, std::span<const std::uint8_t> bytes) const;
  // Writes a value that only showing the box derives from the stored one (a rounding to the shown
  // decimals, blanks for zero bytes): the declaration does not become modified by it.
  bool Derive(std::size_t at, std::span<const std::uint8_t> bytes) const;

  // Hands `what` to the box's dialog; an empty Handing hands nothing.
  void HandOver(const ui::Handing& what);
  // What the box hands as a T (a pointer kind of ui::Handing); null when it hands nothing, hands
  // another kind, or its `option` was changed since.
  template <class T>
  T* Handed() const {
    T* const* p = std::get_if<T*>(&handed_);
    return p && Current() ? *p : nullptr;
  }
  // The record or field handed; unbound likewise.
  ui::HandedRef HandedRecord() const {
    const auto* p = std::get_if<ui::RecordBytes>(&handed_);
    return p && Current() ? p->record : ui::HandedRef{};
  }
  // The declaration handed; none likewise (and none once it closed).
  doc::DeclarationRef HandedDeclaration() const {
    const auto* p = std::get_if<ui::DeclarationStart>(&handed_);
    return p && Current() ? p->declaration : doc::DeclarationRef{};
  }
  // Display text from the bound value by the type letter; empty when nothing is bound.
  void UpdateText();
  // Normalises an amount spec once ("R%d*%d.%d" or "R%d.%d"), shown decimals 2.
  void ParseFormatSpec();
  // Splits the format text into width, occurrences and decimals (amount formats parsed first).
  void ApplyFormatSpec();
  void FormatText();
  void FormatNumber();
  void FormatInteger();  // "%d"
  void FormatLong();     // "%ld"
  bool HasValue() const;

  // Paints the box's background and text with the page scrolled to (x, y) in the painter's
  // current font; mode 0 screen, 1 print. `accessible` keeps the painter's background.
  void Draw(QPainter& painter, int x, int y, int mode, bool accessible = false) const;
  // Frame states: 0 normal (removes a highlight), 1 edited box, 2 highlighted (double frame).
  void DrawFrame(int state, QPainter& painter, int x, int y) const;
  // The pixels the box covers: `rect` holds left, top, right and bottom as the definition gives
  // them (right and bottom are the first pixels outside the box).
  QRect Area() const { return QRect(rect.left(), rect.top(), rect.right() - rect.left(), rect.bottom() - rect.top()); }

  // Member slots. Numbers, integers and marks: slot (h-1) when occurrences > 1 and a member is
  // shown; -1 for a member beyond the occurrences; 0 otherwise.
  int NumberSlot() const;
  // Texts and dates: byte offset of the shown member's run.
  std::size_t TextOffset() const;
  // The double of the shown member (0 beyond the occurrences).
  double MemberDouble() const;
  std::int32_t MemberInt() const;

 private:
  void FormatIntegerWith(const char* fmt);
  // The hand-over stands while `option` still names what was handed.
  bool Current() const { return option && option == handedFor_; }
  ui::Handing handed_;
  void* handedFor_ = nullptr;
};

namespace ui {
// Half away from zero, a fraction within 1e-7 of one half counting as one half.
inline double RoundToDecimals(double value, int decimals) { return blocks::RoundToDecimals(value, decimals); }
// "1234567.50" -> "1.234.567,50": groups of three with ".", decimal comma.
QString GroupThousands(const QString& plainFixed);
}  // namespace ui
