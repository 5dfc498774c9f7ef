// The page view: one form page on screen, its picture with its boxes over it, scrolled, zoomed,
// with tooltips and status-bar prompts, and one in-place editor that moves from box to box
// (click, Tab, Enter, arrows, jumps). The committed value of the box being left goes through the
// page's rules (OnBoxEdited); the form views and page classes override the hooks.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>

#include <memory>
#include <string>

#include "data/doc/document.h"
#include "forms/view/metafile.h"
#include "ui/edit_ex.h"
#include "ui/edit_host.h"

class CBoxField;
class CEditEx;
class IMessageService;

namespace db {
class CAdoConnection;
}

namespace forms {

// Commands of the page view and its context menu.
enum ViewCommand : int {
  kCmdCopy = 57634, kCmdCut = 57635, kCmdPaste = 57637, kCmdUndo = 57643,
  kCmdCalculator = 2020, kCmdZoomIn = 2022, kCmdZoomOut = 2024, kCmdGoToPage = 2026,
  kCmdFirstPage = 2027, kCmdLastPage = 2028, kCmdNextPage = 2029, kCmdPreviousPage = 2030,
  kCmdGoToTypedPage = 2033, kCmdGoToPageMenu = 2044, kCmdSectionsBar = 134, kCmdHelp = 57669,
  kCmdPrint = 57607,
};

// Frame states of a box.
enum FrameState : int { kFrameNormal = 0, kFrameEdited = 1, kFrameHighlighted = 2 };

// What a page view asks of the program around it.
class IPageHost {
 public:
  virtual ~IPageHost() = default;
  virtual doc::CProg32Doc* PageDocument() = 0;
  virtual db::CAdoConnection* LocalDatabase() = 0;
  // The modules database for a lookup database name; the local one by default.
  virtual db::CAdoConnection* ModulesDatabase(const std::string& /*name*/) { return LocalDatabase(); }
  virtual char Language() const { return 'e'; }
  virtual bool Accessible() const { return false; }
  virtual IMessageService* Messages() { return nullptr; }
  // The open box's editor holds a change not stored yet (the save command applies to it).
  virtual void BoxEditorModified() {}
  // The zoom setting text new documents start from ("%1.2f").
  virtual void WriteZoomSetting(const std::string& /*text*/) {}
  // Pane 0 of the main frame's status bar.
  virtual void ShowPrompt(const QString& /*text*/) {}
  // Commands the view does not handle: they go to the document, the frame and the program.
  virtual void RouteCommand(int /*id*/) {}
  virtual bool CommandEnabled(int /*id*/) { return false; }
  // A plain message box with a string of the table (the loader's failures).
  virtual void ShowStringMessage(int /*stringId*/, bool /*stop*/) {}
  // The calculator without an editor; its result is not used.
  virtual void RunCalculator() {}
  // The text of a command in the menus (the context menu shows it); empty leaves the item out.
  virtual QString MenuText(int /*id*/) const { return {}; }
  // The screen's width in pixels (HORZRES).
  virtual int ScreenWidth() const;
  // Numbered field check `number` of the document's check object on `value`: 1 accepted.
  virtual int RunFieldCheck(int /*number*/, void* /*value*/) { return 1; }
  // Form 100: the personal and family data wizard from its page `startPage`; TRUE when accepted.
  // What a box typed into opened it with goes to the NIF of entry `typedEntry` of that page's
  // table where the page takes it typed (-1: to no field).
  virtual bool EditFamilyData(int /*startPage*/, int /*typedEntry*/) { return false; }
  // The help topic a page answered in context-help mode.
  virtual void ShowHelpTopic(int /*topic*/) {}
  // The views of the host follow the declaration's changes (member shown, calculation); a print
  // draws its own views, which do not.
  virtual bool FollowsDeclaration() const { return true; }
};

class CProg32View : public QAbstractScrollArea, public ui::IEditHost, private doc::IDeclarationListener {
  Q_OBJECT
 public:
  CProg32View(IPageHost& host, QWidget* parent = nullptr);
  ~CProg32View() override;

  // Set-up, CanCreatePage, InitPageControls and the frame title; FALSE: the page cannot be shown.
  bool Create();

  IPageHost& Host() const { return host_; }
  doc::CProg32Doc* GetDocument() const { return host_.PageDocument(); }

  // --- the view's virtual operations ---
  // The boxes show the block again. Asked for while the view runs one of the page's hooks (an edit
  // committed, a box's notification, a member change), it is made once when the hook is done.
  virtual void RepaintBoxes();
  virtual int GetPendingBoxFocus() { return 0; }
  virtual void RecalculateAndRefresh() {}
  virtual int OnBoxNotify(int id, int code);
  virtual void MoveToAdjacentBox(int forward);
  virtual bool ShowBoxPrompt(bool quiet);
  virtual int GetPageCode() const { return -1; }
  virtual int OnBoxSubDialogValue(int /*id*/) { return 0; }
  virtual int OnBoxValueCleared(int /*id*/) { return 0; }
  virtual int OnBoxValueChanged(int /*id*/) { return 0; }
  virtual int OnBoxSetFocus(int /*id*/) { return 0; }
  virtual CBoxField* GetBox(int /*index*/) const { return nullptr; }
  virtual int GetBoxCount() const { return 0; }
  virtual void ReloadBoxCoordinates(double /*scale*/) {}
  virtual int OnBoxEdited(int /*id*/) { return 1; }
  virtual bool SetUpPage();
  virtual bool CanCreatePage() { return true; }
  virtual bool InitPageControls() { return true; }
  virtual void DrawPageOverlay(QPainter& /*painter*/, int /*x*/, int /*y*/) {}
  virtual void RepositionPageControls() {}
  virtual bool HandleNavigationKey(int key, Qt::KeyboardModifiers mods);
  // The message that says why the locked box numbered `id` takes nothing yet; empty when none does.
  virtual std::string WhyLocked(int /*id*/) const { return {}; }
  // The name a page class is created by ("ORD001" ...); empty for the bases.
  virtual std::string GetPageClassName() const { return {}; }
  // The help context of a point of the page (viewport coordinates) in context-help mode; the
  // program's first topic for pages that answer none of their own.
  virtual int OnHelpHitTest(QPoint /*point*/) { return 1; }

  // Editing services.
  bool EditHotBox();
  void GoToBox(int index);
  // A jump of GoToBox whose editor has not opened yet.
  bool JumpPending() const { return pendingJumps_ > 0; }
  int FindFirstEditableBox() const;
  int FindEditableFrom(int start, int direction) const;
  // Commits the open editor when its text changed: the page's result, 0 when nothing was pending.
  // The one way a box's value reaches the declaration: stored, put through the page's rules, and
  // announced to the model (which moves its revision) when the page accepted it.
  int CommitPendingEdit();
  void DrawBoxState(int state, int index);
  int HitTestBox(QPoint viewportPoint) const;
  int HitTestBoxNumber(QPoint viewportPoint) const;

  // Commands of the view; FALSE when it does not handle `id`.
  // The command `id` of the view; the edit commands act on `box`, or else on the field that has
  // the keyboard.
  bool OnViewCommand(int id, QLineEdit* box = nullptr);
  bool ViewCommandEnabled(int id) const;
  void ZoomIn() { StepZoom(+1); }
  void ZoomOut() { StepZoom(-1); }
  // Keeps the view unless the page wants the focus on one of its boxes (then goes there).
  bool CanDestroy();

  CEditEx* Editor() const { return editor_.data(); }
  int EditedBox() const { return edited_; }
  int HotBox() const { return hot_; }
  void SetHotBox(int index) { hot_ = index; }
  double BoxScale() const { return boxScale_; }
  QSize PageSize() const { return QSize(pageW_, pageH_); }
  QPoint ScrollPosition() const;
  void ScrollTo(QPoint p);
  const doc::PageDefinition& Definition() const { return definition_; }
  bool HasPicture() const { return !picture_.IsEmpty(); }
  const QString& FrameTitle() const { return frameTitle_; }
  // The tooltip text at a point of the viewport (the prompt of the box there).
  QString ToolTipAt(QPoint viewportPoint) const;
  // The view's printer set-up, taken when the page is first shown.

  // Renders the whole page as shown (picture and boxes) onto a painter at the view's size.
  void RenderPage(QPainter& painter, QPoint origin);

  // IEditHost
  bool IsDialogHost() const override { return false; }
  int OnCommand(int id, int code) override { return OnBoxNotify(id, code); }
  void OnHostKeyDown(int key, Qt::KeyboardModifiers mods) override;
  void OnHostChar(int ch, Qt::KeyboardModifiers mods) override;
  void ShowFloatingMenu(const QPoint& globalPos, QWidget* over) override;
  // In the main window's status bar, as the prompt of a box is.
  void ShowPrompt(const QString& text) override { host_.ShowPrompt(text); }

 signals:
  void titleChanged(const QString& title);
  // The boxes were shown again from the block.
  void boxesRepainted();

 protected:
  // Holds the repaints asked for while it lives and makes one when the last hold goes.
  class RepaintHold {
   public:
    explicit RepaintHold(CProg32View& view);
    ~RepaintHold();
    RepaintHold(const RepaintHold&) = delete;
    RepaintHold& operator=(const RepaintHold&) = delete;

   private:
    QPointer<CProg32View> view_;
  };

  // The declaration's values changed: what the page keeps of them follows, before the repaint.
  virtual void DeclarationValuesChanged() {}
  // The editor a box's type letter calls for.
  virtual CEditEx* NewBoxEditor(CBoxField& box);
  void CreateBoxEditor(int index);
  void EnsureEditorVisible();
  // The edited box scrolled into view when it is out of sight.
  void BringEditorIntoView();
  void RelayoutAfterZoom();
  void RecomputePageGeometry(double zoom);
  double Zoom() const;
  int AvailableWidth() const;
  void CreateBoxFont(double zoom);

  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // A key the edited box takes brings it into view first: typing never acts on a box out of sight.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void StepZoom(int direction);
  void UpdateScrollBars();
  bool LeaveEditedBox();
  // Escape in the box being typed into: the box gets back what it held before the typing, so that
  // a value the page refuses never keeps the keyboard there.
  void GiveBackHeldValue();
  // The editor left on a box that a lock closed since it opened there (a rule, a dialog's values,
  // the rows moved) goes on to the next box that takes input, or closes: a locked box takes no
  // key. From the event queue, once the work that locked the box is done.
  void QueueLeaveLockedBox();
  void LeaveLockedBox();
  // A click on a box that takes no input: the editor leaves its box (committing it as any move
  // does) and the keys come to the view, which types them nowhere; the box clicked shows the
  // focus. Tab, Enter and the arrows go on from it. False when the box edited kept the keyboard
  // (its value refused).
  bool ParkOnLockedBox(int index);
  void Unpark();
  // A change of the block (`now` false) or a calculation (`now` true) heard from the model.
  void RepaintForModel(bool now);
  // doc::IDeclarationListener
  void OnDeclarationEvent(const doc::DeclarationEvent& event) override;

  IPageHost& host_;
  doc::DeclarationModel* followed_ = nullptr;
  // The declaration followed is gone: the view only waits for its deletion and takes no input.
  bool declarationClosed_ = false;
  doc::PageDefinition definition_;
  CMetaFile picture_;
  // The picture played once at the page's size for the screen: replaying its drawing and text
  // on every repaint took most of a repaint's time.
  QImage background_;
  QPainter::RenderHints backgroundHints_;
  QSize extent_{790, 1100};
  int pageW_ = 0, pageH_ = 0;
  double boxScale_ = 0.0;
  QFont boxFont_;
  QPointer<CEditEx> editor_;
  // What the edited box held as its editor's typing began, as the editor shows it.
  QString heldText_;
  // Set once the editor was brought into view of a shown viewport.
  bool editorPlacedInView_ = false;
  // The scroll position is the one the view chose to show the editor (no scroll since, by the user
  // or by a jump); `placingEditor_` while the view scrolls for it.
  bool scrolledForEditor_ = false;
  bool placingEditor_ = false;
  struct ScrollingForEditor {
    explicit ScrollingForEditor(CProg32View& v) : view(v) { view.placingEditor_ = true; }
    ~ScrollingForEditor() { view.placingEditor_ = false; }
    ScrollingForEditor(const ScrollingForEditor&) = delete;
    ScrollingForEditor& operator=(const ScrollingForEditor&) = delete;
    CProg32View& view;
  };
  QSize viewportSize_;
  int edited_ = -1;
  int hot_ = -1;
  // The locked box a click left the keys on; -1 while the editor has them.
  int parked_ = -1;
  // The editor opens on the box before or after the one left: its value is selected.
  bool arrivingFromAdjacent_ = false;
  // The editor opens on the box the user clicked: the keyboard comes by the mouse, and the value
  // is not selected for replacing.
  bool arrivingByClick_ = false;
  // The last press of the right button left the keyboard in the box edited, not where it was
  // pressed (a value refused there): the menu it asks for would act on a box it was not opened over.
  bool rightPressRefused_ = false;
  int pendingJumps_ = 0;
  bool leaveLockedQueued_ = false;
  QString frameTitle_;
  bool tooltipActive_ = true;
  int repaintHolds_ = 0;
  bool repaintDue_ = false;     // asked for while held
  bool repaintQueued_ = false;  // values changed outside a hold, repainted from the queue
  bool repaintingForModel_ = false;
};

}  // namespace forms
