// The bound edit: every data-entry field of the program. It is bound to a field of a data block
// through a CBoxField, filters what may be typed, loads the field into its text and stores the text
// back when the user leaves it, refuses typing in member views where the field is not editable, and
// tells its host (dialog, page or page view) of its events with notification codes.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "blocks/field.h"
#include "ui/box_field.h"
#include "ui/edit_host.h"

// Characters passed to FilterChar besides the typed ones.
enum EditChar : char32_t {
  kChBackspace = 0x08,
  kChTab = 0x09,
  kChEnter = 0x0D,
  kChEscape = 0x1B,
  // Alt+Down: a key, not a character, so that no field takes it for a typed "(" (the Down-arrow's
  // key code) and none names it in a reason.
  kChDownArrow = 0x1F,
};

// Answers of the filters.
enum FilterResult : int { kAccept = 0, kRefuse = 1, kHandled = 2 };
// Answers of CheckText.
enum CheckResult : int { kTextValid = 0, kTextInvalid = 1, kTextLeave = 2 };

// Window style bits of GetEditStyle.
enum EditStyle : unsigned {
  kStyleUpperCase = 1u << 0,
  kStyleWantReturn = 1u << 1,
  kStyleMultiLine = 1u << 2,
  kStyleAutoHScroll = 1u << 3,
  kStyleRight = 1u << 4,
};

// The boxes take the plain letters of the forms: an accented letter (Á, È, ï, ü...) becomes its
// plain letter (ui::typed::PlainLetter); Ñ and Ç, which the forms carry, and every other character
// stay as they are.
char32_t FoldAccentedLetter(char32_t ch);
QString FoldAccentedLetters(const QString& text);

class CEditEx : public QLineEdit {
  Q_OBJECT
 public:
  // Over an existing descriptor (not owned).
  explicit CEditEx(CBoxField* box, QWidget* parent = nullptr);
  // Without descriptor.
  explicit CEditEx(QWidget* parent = nullptr);
  // Owns a text descriptor of `width` characters ("S<width>", help context 1).
  explicit CEditEx(int width, QWidget* parent = nullptr);
  ~CEditEx() override;

  // --- virtual operations, in the order the family overrides them ---
  // Binds the field `f` refers to (the declaration's model or a dialog's working copy); answers
  // the size of one bound element.
  virtual int Bind(const doc::FieldRef& f);
  virtual void ShowInvalidMessage();
  virtual unsigned GetEditStyle() const;
  virtual void SetLookupTable(const std::string& table) {}
  virtual void ApplyTextLimit() {}
  virtual int IsNumeric() const { return 0; }
  // The paste of the menus (the page's, the field's own): the field answers it as it answers
  // Ctrl+V, whatever its kind (no field has a paste of its own).
  void Paste();
  // A paste is typing: each character of `pasted` goes through the field's rules as if typed at the
  // caret (a line break or a tab within it as a blank, ui::typed::OneLine), and the field takes
  // all of it or none of it: once one is refused, the field holds again
  // exactly what it held before the paste (its text, its caret, what it has stored) and says why.
  // Every road of a paste ends here (Ctrl+V, Shift+Insert, the menus, the middle button, a drop).
  // Into a box that opens a dialog on typing, it opens the dialog as typing does, and the dialog's
  // field takes it as a paste.
  virtual void TakePaste(QString pasted);
  // Hands `what` to the dialog the edit opens.
  virtual void HandOver(const ui::Handing& what);
  virtual void OnReservedHook() {}
  virtual int ReservedQuery() const { return 0; }
  virtual int IsReadOnly() const;
  virtual int FilterChar(char32_t ch, int repeat, int flags, bool fromKeyboard);
  // Why FilterChar refuses `ch`, said beside the beep: what the field takes instead. A filter that
  // refuses for a reason of the moment (an amount's decimals full) notes it with RefuseBecause.
  virtual QString WhyRefused(char32_t ch) const;
  virtual int FilterKeyDown(int key, int repeat, int flags);
  virtual int CheckText(const QString& text);
  virtual int StoreToData();
  virtual void LoadFromData(int mode);  // 0 when the edit gets the focus, 1 otherwise
  virtual bool HandleKey(int key, Qt::KeyboardModifiers mods);
  // The one gate of every edit that is not a typed character: a cut, a delete, an undo or a paste,
  // by its keys (Ctrl+X, Shift+Delete, Delete, Ctrl+Z, Ctrl+V, Shift+Insert), by the field's own
  // menu or by its window's. Where typing would be refused (a member's view, a locked field) it
  // is refused the same way and the field is left as it was; otherwise the field's own handling of
  // the key runs. Any other key goes to HandleKey. True when the key was consumed.
  bool EditKey(int key, Qt::KeyboardModifiers mods);
  // A change to the text is refused here now, as typing is: said (with its message in a member's
  // view) and true.
  bool RefusesChange();
  virtual int IsInputAllowed() const;
  // An edit that opens a dialog on a typed character rather than taking it as text.
  virtual bool OpensDialogOnTyping() const { return false; }
  // Reached from the field before or after, what is typed replaces the value (a date is typed from
  // its day instead).
  virtual bool TypingReplacesValue() const { return true; }
  // The calculator's result as the box would get it (two decimals).
  struct CalculatorFigure {
    bool negative = false;
    int integerDigits = 0;  // before the decimal comma, the sign aside
    int decimals = 0;       // after it, its trailing zeros aside (0 to 2)
  };
  // The message code that refuses `figure` for this field, which could not hold it as typed;
  // empty when it takes it.
  virtual QString RefuseCalculatorFigure(const CalculatorFigure& /*figure*/) const { return {}; }
  // Whether something takes the calculator's result from this field: "Copiar resultado" is
  // offered only then.
  virtual bool TakesCalculatorResult() const { return IsNumeric() != 0 && !ControlReadOnly(); }
  // The calculator's result, two decimals after a comma ("-1234,50"), put where a figure typed into
  // this field goes.
  virtual void TakeCalculatorResult(const QString& figure, const CalculatorFigure& parts);

  // Reached from the field before or after (Tab, Enter, the arrows): the value is selected, and
  // stays the value that typing replaces until the user does something in the field, also when
  // the window changes it meanwhile (a share that becomes 100 as its row's holder is left).
  void SelectForReplacing();

  // Creates the edit over its box in the page view, the scroll origin subtracted.
  bool CreateInView(QWidget* view, int originX, int originY, const QFont& font);
  void SetAllowApostrophe(bool allow) { allowApostrophe_ = allow; }
  // A field that takes a place's name also takes the "/" between the two official forms of a
  // bilingual one ("ALICANTE/ALACANT").
  void SetTakesPlaceName(bool takes) { takesPlaceName_ = takes; }
  // A field that takes a postal code takes digits only: any other key, or a paste holding one,
  // is refused aloud.
  void SetTakesPostalCode(bool takes) { takesPostalCode_ = takes; }
  // A field that takes only the characters `takes` accepts (a search by a heading's number): any
  // other key, or a paste holding one, is refused aloud with `why` of the key as the user typed it.
  void SetTakesOnly(std::function<bool(char32_t)> takes, std::function<QString(char32_t)> why) {
    takesOnly_ = std::move(takes);
    whyNotTaken_ = std::move(why);
  }
  void SetEditableInMemberView(bool editable);
  int SetShownDecimals(int count);
  // The declaration the edit works on: its box's, else that of the window it stands in.
  doc::DeclarationRef Declaration() const;
  bool HasOtherMembers() const { return Declaration().HouseholdHasSeveralHolders(); }
  void OpenCalculator();
  // The framework's data exchange of this field: save stores and marks the declaration edited.
  void DataExchange(bool save);
  // What was typed into the field is checked, stored and told to its window as leaving the field
  // does, the focus being elsewhere: a figure put into a field the user is not in passes the rules
  // that run on leaving it (sums, copies, checks). False when its check refuses the text.
  bool CommitAsLeft();
  // Puts back `text`, what the user typed into the field before, as the user's typing: it is not
  // typed again through the key filter (its keys were pressed and answered once), and is checked
  // and stored as the field is left.
  void PutBackTyped(const QString& text);
  // A single member of a household with several is shown and the field is not editable there.
  bool MemberViewRefuses() const;
  // The keyboard is sent to the field while its window waits under another (a finding's message):
  // coming back with the window, it arrives, as by Tab.
  void KeyboardSentHere() {
    if (!hasFocus() || !window()->isActiveWindow()) firstFocusSinceShown_ = true;
    else if (!replacing_) SelectForReplacing();
  }
  // A single member of a household with several is shown: no data can change there, also not
  // through the dialog a box opens.
  bool InMemberView() const;
  // The one answer to a key that would change data in a member's view, every time: the reason on
  // the prompt line and the message that says how to change it.
  void RefuseInMemberView();

  CBoxField* Box() const { return box_; }
  // What the field's box shows of its bound value (empty for a field bound to nothing), and what
  // it showed as the keyboard last came to it with nothing typed yet.
  QString ShownValue() const;
  const QString& HeldWhenKeyboardCame() const { return heldWhenCame_; }
  bool OwnsBox() const { return ownsBox_; }
  int GetDlgCtrlID() const { return ui::ControlId(this); }
  void SetDlgCtrlID(int id) { ui::SetControlId(this, id); }
  int EditWidth() const { return editWidth_; }
  bool IsModifiedEx() const { return modified_; }
  void SetModifiedEx(bool m) {
    if (m) MarkModified();
    else modified_ = false;
  }
  // Told when the text becomes modified (typed, pasted, cleared ...), after the change: the
  // window around the edit may offer its commands at once.
  void SetModifiedListener(std::function<void()> listener) { modifiedListener_ = std::move(listener); }
  bool IsValidated() const { return validated_; }
  // The control's own read-only state (the style) or the descriptor's.
  bool ControlReadOnly() const { return isReadOnly() || IsReadOnly(); }
  void MarkModified() {
    const bool was = modified_;
    modified_ = true;
    if (!was && modifiedListener_ && !pasting_) modifiedListener_();
  }

  // The calculator of the program (F5); answers its result text, or nothing when cancelled.
  using CalculatorHook = std::function<std::optional<QString>(QWidget* parent, bool numeric)>;
  static void SetCalculatorHook(CalculatorHook hook);
  // The Insert toggle of the keyboard: typing overwrites while it is on.
  static bool OverwriteMode();
  static void SetOverwriteMode(bool on);

  // While a dialog the edit opened runs, the page may replace the edit (a key handled with the one
  // that opened it moved on): the edit, which the dialog stands on, goes once the dialog is done.
  class DialogRunning {
   public:
    explicit DialogRunning(CEditEx& edit);
    ~DialogRunning();
    DialogRunning(const DialogRunning&) = delete;
    DialogRunning& operator=(const DialogRunning&) = delete;

   private:
    QPointer<CEditEx> edit_;
  };
  // The page replaced the edit while a dialog it opened ran: it goes once the dialog is done.
  bool ReplacedWhileDialogRuns() const { return deleteWhenDone_; }

  // Focus background colours.
  static QColor FocusColour() { return QColor(173, 211, 208); }
  static QColor NormalColour() { return QColor(255, 255, 255); }

  // While its window's menu is up over the field, the field is not left: the keyboard comes back
  // to it as it was, with its selection, its typing and what it may undo, for the item chosen.
  void SetMenuOver(bool on) { menuOver_ = on; }

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void showEvent(QShowEvent* e) override;

  // While a paste is being typed in: what it stores waits for the whole of it to be taken.
  bool Pasting() const { return pasting_; }
  // `text` pasted by another road than the clipboard's (the middle button, a drop).
  void PasteFrom(const QString& text);
  // What a field's typing keeps between keys besides its text (a point typed as the decimal comma,
  // a date's run of digits): taken before a paste, given back when the paste is refused.
  virtual QVariant TypingState() const { return {}; }
  virtual void SetTypingState(const QVariant& /*state*/) {}
  // The paste was taken whole: what the field does once typing has changed it.
  virtual void PasteTaken() {}

  // Whether the keyboard that `e` brings arrives from elsewhere, so that the value the field holds
  // is what typing replaces: from another field (Tab, Shift+Tab, a shortcut), from a window's rules
  // or opening, or as the first focus of a window just shown (a dialog opened or reopened on its
  // data). Not when it comes back to the field (its window active again after a message, its own
  // list closed) nor by a click, which puts the caret where the user clicked.
  bool KeyboardArrives(const QFocusEvent* e) const;
  // The field has not had the keyboard since its window was shown.
  bool FirstFocusSinceShown() const { return firstFocusSinceShown_; }

  // The handling of one character (WM_CHAR).
  virtual void OnChar(char32_t ch, Qt::KeyboardModifiers mods);
  // Types one accepted character at the caret (overwrite mode, upper case).
  void TypeChar(char32_t ch);
  // Sets the text without touching the modified flag.
  void SetTextKeep(const QString& text);
  void Notify(int code);
  void ShowMessage(const QString& code, int icon, const QString& extra = QString());
  // The filter shared by the text editors, and the signs it takes besides letters, digits and the
  // blank.
  bool BaseCharAccepted(char32_t ch) const;
  QString BaseSigns() const;
  // The reason the filter refuses the key it is filtering now, said instead of WhyRefused's.
  void RefuseBecause(const QString& why) { refusal_ = why; }
  // The beep and the reason on the window's prompt line, for a key the field does not take.
  void SayRefused(const QString& why) const;
  bool IsDialogChild() const;
  void SendKeyDownToHost(int key, Qt::KeyboardModifiers mods);
  void ApplyColours(bool focused);
  // Stores a typed value into the bound field, `at` bytes from its start: `write` sets it into a
  // copy of the `length` bytes there, which the box stores through its field (the model moves
  // its revision only when they changed).
  void WriteField(std::size_t at, std::size_t length, const std::function<void(std::uint8_t*)>& write);

  CBoxField* box_ = nullptr;
  bool ownsBox_ = false;
  int editWidth_ = 0;
  bool validated_ = true;
  bool modified_ = false;
  bool allowApostrophe_ = true;
  bool takesPlaceName_ = false;
  bool takesPostalCode_ = false;
  std::function<bool(char32_t)> takesOnly_;
  std::function<QString(char32_t)> whyNotTaken_;
  std::function<void()> modifiedListener_;
  // While nonzero, the window hears nothing of the field (a value only shown, not yet chosen).
  int noticesWithheld_ = 0;

 private:
  void Init();
  void OnKeyDown(int key, Qt::KeyboardModifiers mods);
  // The first key or click of the user in the field, while the value is still to be replaced.
  void UserActs(bool edits);
  // Whether the text has room for `ch` typed at the caret (a selection or overwrite replaces).
  bool RoomFor(char32_t ch) const;
  // A paste into a box that opens a dialog on typing: typed as its characters, which open the
  // dialog or are refused as typed; the field they open takes it whole as a paste, or refuses it.
  void PasteIntoOpener(const QString& pasted);
  // The refusal of a paste under way: its reason, or the message that would have said it.
  struct PasteRefusal {
    bool refused = false;
    QString reason;
    QString message;
    int icon = 0;
    QString extra;
  };
  std::optional<QString> pasteSource_;
  bool pasting_ = false;
  char32_t pastedChar_ = 0;
  mutable PasteRefusal pasteRefusal_;
  // What the field stored and told its window while a paste was typed in, in order.
  std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> pastedWrites_;
  std::vector<int> pastedNotices_;
  QString refusal_;
  QString heldWhenCame_;
  bool styled_ = false;
  bool replacing_ = false;
  bool firstFocusSinceShown_ = false;
  bool menuOver_ = false;
  bool lentToMenu_ = false;  // the keyboard went to a menu over the field and is not back yet
  int dialogsRunning_ = 0;
  bool deleteWhenDone_ = false;
};

// Key codes of the navigation keys, as FilterKeyDown receives them (Qt key codes).
bool IsNavigationKey(int key, Qt::KeyboardModifiers mods);
