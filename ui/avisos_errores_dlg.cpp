/*
 * Shows a declaration's findings in a three-column list, with buttons to go to a finding, print or
 * write, and print the list. The model decides the rows, the verdict texts and which buttons work;
 * the dialog only copies those answers into its controls, once, in Initialize. So the setters that
 * feed the model come before Initialize, which exec runs itself when the caller has not. A
 * double-click in the view arrives through onActivate and takes the same path as the review
 * button. A nonzero code from the model ends the dialog with that code, and zero leaves it open.
 */
#include "ui/avisos_errores_dlg.h"

#include "ui/grid/rejilla_ctrl.h"
#include "ui/grid/grid_types.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QEvent>

#include "platform/icons.h"
#include "ui/dialog_template.h"
#include "ui/edit_host.h"
#include "ui/owner_draw_button.h"
#include "ui/session.h"

namespace checks {

namespace {
// The least width of the type column, and also the least the description may shrink to in
// FitDescription.
constexpr int kWidthType = 80;
constexpr int kWidthMember = 110;
constexpr unsigned kFormatDescription = qx::grid::kFmtWordBreak | qx::grid::kFmtNoPrefix;
constexpr unsigned kFormatHeading =
    qx::grid::kFmtCenter | qx::grid::kFmtVCenter | qx::grid::kFmtSingleLine | qx::grid::kFmtNoPrefix;
const QColor kCellBackground(255, 255, 224);

QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
QString T(int id) { return q(avisos_text::Get(id)); }
}  // namespace

// The grid is created under the parent widget and held here by a plain pointer, while the image
// list belongs to this object.
GridAvisosView::GridAvisosView(QWidget* parent)
    : grid_(new CRejillaCtrl(parent, 1, 3, 1, 0)), icons_(std::make_unique<GridImageList>()) {
  grid_->setObjectName(QString::number(CAvisosErroresDlg::kIdGrid));
  // As the list's settings want it: no editing, no row mode (a heading click sorts nothing), no
  // selection; a click gives a row the focus, which "Revisar" reviews.
  grid_->SetEditable(false);
  grid_->SetRowMode(false);
  grid_->SetSelectable(false);
  const int side = 16;
  // The order of these images matters: SetRows picks them by index, 1 for a severity above 0 and 0
  // for the rest.
  for (const QIcon& image : platform::ProgramImages(platform::kBitmapFindings))
    icons_->images.push_back(image.pixmap(side, side));
  grid_->SetImages(icons_.get());
  // The description takes the width the other two columns leave, and its rows grow to their text.
  grid_->viewport()->installEventFilter(this);
  // onActivate is looked up at each double-click, not now, so the dialog can assign it after the
  // view is built; while it is empty a double-click does nothing.
  QObject::connect(grid_, &CRejillaCtrl::cellDoubleClicked, grid_, [this](int r, int c) {
    if (onActivate) onActivate(r, c);
  });
}

GridAvisosView::~GridAvisosView() = default;

QWidget* GridAvisosView::Widget() { return grid_; }

bool GridAvisosView::eventFilter(QObject* watched, QEvent* e) {
  // Returning false lets the viewport go on to handle the resize itself; the filter only adds the
  // new fit.
  if (watched == grid_->viewport() && e->type() == QEvent::Resize) FitDescription();
  return false;
}

void GridAvisosView::FitDescription() {
  // With a viewport 600 wide and a type column of 80, the description gets 600 - 80 - 110 = 410.
  // At 200 only 10 would be left, so the floor of 80 applies and the columns together are wider
  // than the viewport.
  const int width = std::max(kWidthType, grid_->viewport()->width() - grid_->GetColumnWidth(0) - kWidthMember);
  grid_->SetColumnWidth(1, width);
  const int base = grid_->GetDefaultRowHeight();
  const int margin = grid_->GetMargin();
  const QFontMetrics fm(grid_->GetGridFont());
  // Starts at 1 because the heading's height is set in SetRows and must not follow its text.
  for (int r = 1; r < grid_->GetRowCount(); ++r) {
    // The rectangle is made so tall (1 << 20) that only its width limits the text, and the
    // measured height is that of all the wrapped lines. The width is kept at 1 or more even if the
    // margins use up the column.
    const QRect text = fm.boundingRect(QRect(0, 0, std::max(1, width - 4 * margin), 1 << 20),
                                       Qt::TextWordWrap, grid_->GetItemText(r, 1));
    grid_->SetRowHeight(r, std::max(base, text.height() + 2 * margin + 2));
  }
  grid_->viewport()->update();
}

// Replaces the whole list. The grid has one row more than there are findings, so finding i stands
// in row i + 1, and an empty list leaves just the heading.
void GridAvisosView::SetRows(const std::vector<AvisosListRow>& rows) {
  grid_->SetRowCount(static_cast<int>(rows.size()) + 1);
  const int headings[] = {avisos_text::kColumnType, avisos_text::kColumnDescription, avisos_text::kColumnMember};
  for (int c = 0; c < 3; ++c) {
    grid_->SetItemText(0, c, T(headings[c]));
    grid_->SetItemFormat(0, c, kFormatHeading);
    QFont f = grid_->font();
    f.setItalic(true);
    grid_->SetItemFont(0, c, f);
  }
  const int base = grid_->GetDefaultRowHeight();
  // Half as high again as a normal row, in whole pixels: a default of 25 gives 75 / 2 = 37.
  grid_->SetRowHeight(0, base * 3 / 2);
  grid_->SetColumnWidth(2, kWidthMember);
  // Accessible display: the grid keeps the system's colours.
  const bool plain = ui::CurrentSession().plainColours;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    const AvisosListRow& row = rows[i];
    grid_->SetItemText(r, 0, q(row.code));
    grid_->SetItemImage(r, 0, row.severity > 0 ? 1 : 0);
    // The column wraps the text to its width: the breaks made for a fixed width go.
    grid_->SetItemText(r, 1, q(row.description).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    grid_->SetItemText(r, 2, q(row.memberWord));
    grid_->SetItemFormat(r, 1, kFormatDescription);
    if (!plain)
      for (int c = 0; c < 3; ++c) grid_->SetItemBkColour(r, c, kCellBackground);
  }
  // The codes and their heading are never cut.
  int typeWidth = kWidthType;
  for (int r = 0; r < grid_->GetRowCount(); ++r) typeWidth = std::max(typeWidth, grid_->MeasureCell(r, 0).width());
  // Has to be set before FitDescription, which reads this column's width to work out what is left
  // for the description.
  grid_->SetColumnWidth(0, typeWidth);
  FitDescription();
}

// Focus on the heading counts as no focus, so a caller can't take row 0 for a finding.
int GridAvisosView::FocusRow() const {
  const int r = grid_->GetFocusCell().row;
  return r >= 1 ? r : -1;
}

// Reads the texts back from the cells instead of keeping a copy of the rows, so what SetRows puts
// in columns 0 and 2 is also what OnActivate hands to the model to find the finding.
std::optional<IAvisosListView::ShownFinding> GridAvisosView::FindingAt(int row) const {
  if (row < 1 || row >= grid_->GetRowCount()) return std::nullopt;
  return ShownFinding{grid_->GetItemText(row, 0).toStdString(), grid_->GetItemText(row, 2).toStdString()};
}

int GridAvisosView::PrintTo(QPrinter& printer) { return grid_->PrintTo(printer); }

void GridAvisosView::Print() { grid_->Print(); }

// The message service and the host are kept as references and must outlive the dialog. Without a
// view from the caller the dialog builds the grid view itself, before the callback and the layout
// need it.
CAvisosErroresDlg::CAvisosErroresDlg(ICorrectionsStore& store, IMessageTexts& texts, IMessageService& messages,
                                     IAvisosHost& host, std::unique_ptr<IAvisosListView> view)
    : QDialog(nullptr), model_(store, texts, messages), messages_(messages), host_(host), view_(std::move(view)) {
  setWindowTitle(T(avisos_text::kCaption));
  setWindowIcon(platform::ProgramIcon(platform::kIconProgram));
  resize(600, 425);  // 400 x 261 dialog units
  if (!view_) view_ = std::make_unique<GridAvisosView>(this);
  view_->onActivate = [this](int r, int c) { OnActivate(r, c); };

  const bool plain = ui::CurrentSession().plainColours;
  // These helpers give each control its id, and the dialog keeps no pointers to them: Initialize
  // and the handlers find them again through Control.
  auto button = [this, plain](int id, int textId, int iconId) {
    auto* b = new COwnerDrawButton(T(textId), this);
    ui::SetControlId(b, id);
    b->SetIcon(static_cast<unsigned>(iconId), 0, 32, 32);
    b->SetFlat(!plain);
    return b;
  };
  auto label = [this](int id, const QString& text) {
    auto* l = new QLabel(text, this);
    ui::SetControlId(l, id);
    l->setWordWrap(true);
    return l;
  };
  auto icon = [this](int id, int iconId) {
    auto* l = new QLabel(this);
    ui::SetControlId(l, id);
    l->setPixmap(platform::ProgramIcon(iconId).pixmap(16, 16));
    return l;
  };
  auto* grid = new QGridLayout(this);
  grid->addWidget(view_->Widget(), 0, 0, 1, 6);
  grid->setRowStretch(0, 1);
  // A static's "&" marks a mnemonic; a label without a buddy would show it.
  grid->addWidget(label(kIdInstruction, T(avisos_text::kInstruction).remove(QLatin1Char('&'))), 1, 0, 1, 6);
  auto* legends = new QHBoxLayout;
  legends->addWidget(icon(kIdWarningIcon, platform::kIconWarning));
  legends->addWidget(label(kIdWarningLegend, T(avisos_text::kWarnings)));
  legends->addWidget(icon(kIdErrorIcon, platform::kIconError));
  legends->addWidget(label(kIdErrorLegend, T(avisos_text::kErrors)));
  legends->addStretch();
  grid->addLayout(legends, 2, 0, 1, 6);
  grid->addWidget(label(kIdVerdict, T(avisos_text::kCannotPrint)), 3, 0, 1, 6);
  // Created empty; Initialize fills it from the model.
  grid->addWidget(label(kIdSecondVerdict, QString()), 4, 0, 1, 6);
  QPushButton* review = button(kIdReview, avisos_text::kReview, platform::kIconReview);
  QPushButton* print = button(kIdPrint, avisos_text::kPrint, platform::kIconPrint);
  QPushButton* printList = button(kIdPrintList, avisos_text::kPrintList, platform::kIconPrintList);
  QPushButton* detailed = button(kIdDetailed, avisos_text::kDetailed, platform::kIconValidate);
  QPushButton* cancel = button(kIdCancel, ui::kStrCancelButton, platform::kIconCancel);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {review, print, printList, detailed, cancel}) buttons->addWidget(b);
  grid->addLayout(buttons, 5, 0, 1, 6);
  detailed->setEnabled(false);
  connect(review, &QPushButton::clicked, this, &CAvisosErroresDlg::OnReview);
  connect(print, &QPushButton::clicked, this, &CAvisosErroresDlg::OnPrintOrWrite);
  connect(printList, &QPushButton::clicked, this, &CAvisosErroresDlg::OnPrintList);
  connect(cancel, &QPushButton::clicked, this, [this] { done(kAvisosClosed); });
}

CAvisosErroresDlg::~CAvisosErroresDlg() = default;

QWidget* CAvisosErroresDlg::Control(int id) const {
  // The view is asked for its own widget, so a view supplied by the caller needn't carry the
  // grid's id.
  if (id == kIdGrid) return view_->Widget();
  return ui::FindControl(this, id);
}

// Setting the flag first keeps exec from loading the model a second time when the caller has
// already initialised the window. Load comes before every other question to the model, and when it
// fails no control is touched.
bool CAvisosErroresDlg::Initialize() {
  initialized_ = true;
  if (!model_.Load()) return false;
  view_->SetRows(model_.Rows());
  Control(kIdPrint)->setEnabled(model_.WriteEnabled());
  // The cast relies on the constructor having made this id a COwnerDrawButton, just as the verdict
  // casts below rely on labels.
  auto* print = static_cast<COwnerDrawButton*>(Control(kIdPrint));
  print->setText(q(model_.WriteButtonText()));
  if (model_.FilingMode()) print->SetIcon(platform::kIconRename, 0, 32, 32);
  static_cast<QLabel*>(Control(kIdVerdict))->setText(q(model_.Verdict()));
  static_cast<QLabel*>(Control(kIdSecondVerdict))->setText(q(model_.SecondVerdict()));
  // The instruction and the warning legend appear and vanish together; the error legend has a
  // condition of its own.
  for (int id : {kIdInstruction, kIdWarningLegend, kIdWarningIcon}) Control(id)->setVisible(model_.InstructionVisible());
  for (int id : {kIdErrorLegend, kIdErrorIcon}) Control(id)->setVisible(model_.ErrorsLegendVisible());
  Control(kIdReview)->setEnabled(model_.ReviewEnabled());
  Control(kIdPrintList)->setEnabled(model_.PrintListEnabled());
  return true;
}

int CAvisosErroresDlg::exec() {
  // When there is nothing to load, the caller gets the same code as from the cancel button,
  // without the window being shown.
  if (!initialized_ && !Initialize()) return kAvisosClosed;
  return QDialog::exec();
}

void CAvisosErroresDlg::OnReview() {
  int row = view_->FocusRow();
  // FocusRow gives -1 when no finding has the focus; the user is then told to select one and the
  // window stays open.
  if (row < 1) {
    messages_.Notice(avisos_text::Get(avisos_text::kSelectFirst));
    return;
  }
  OnActivate(row, 0);
}

void CAvisosErroresDlg::OnActivate(int row, int) {
  // The finding the row shows, whatever order the list's rows stand in.
  const std::optional<IAvisosListView::ShownFinding> shown = view_->FindingAt(row);
  if (!shown) return;
  // The member's word is turned back into a member here, so the words shown in the list must be
  // ones that MemberFromWord knows.
  int code = model_.GoTo(shown->code, MemberFromWord(shown->memberWord), host_);
  if (code) done(code);
}

void CAvisosErroresDlg::OnPrintOrWrite() {
  // Disabled during the call so that a second click can't start it again. If the window stays
  // open, the button returns to what the model allows at that point, which may differ from before.
  Control(kIdPrint)->setEnabled(false);
  int code = model_.PrintOrWrite(host_);
  if (code) done(code);
  else Control(kIdPrint)->setEnabled(model_.WriteEnabled());
}

void CAvisosErroresDlg::OnPrintList() {
  if (!listPrinter_) {
    view_->Print();
    return;
  }
  // The printer is set up outside and passed back into this callback, which returns the number of
  // pages printed. It captures the dialog, so it may only be called while the dialog exists.
  listPrinter_([this](QPrinter& printer) { return view_->PrintTo(printer); });
}

}  // namespace checks
