#include "wizards/obtencion_datos_fiscales_dlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include <unistd.h>

#include "data/doc/field_ref.h"
#include "platform/cp1252.h"
#include "platform/icons.h"
#include "platform/partial_file.h"
#include "platform/strings.h"
#include "ui/controls/file_dialog_ex.h"
#include "ui/controls/profile_store.h"
#include "ui/edit_ex.h"
#include "ui/messages.h"
#include "ui/owner_draw_button.h"
#include "wizards/fiscal_file.h"
#include "wizards/fiscal_helpers.h"

namespace {

using ui::Ctl;

constexpr int kGroupStep1 = 10, kGroupStep2 = 11;
constexpr int kStrContinueStep1 = 71, kStrContinueStep2 = 144, kStrModel = 2255, kStrYear = 2256;
constexpr int kStrDownloadFailed = 98043, kStrFileFilter = 98044;
// A download that is not the member's file, and what came back instead.
constexpr int kStrNotTheFile = 98045, kStrCameEmpty = 98046, kStrCameWebPage = 98047, kStrCameOtherNif = 98048,
              kStrCameOtherYear = 98049, kStrCameOther = 98050;
constexpr int kStrNotSaved = 98051;
constexpr int kStrCameWithoutHeader = 99982, kStrDownloading = 99984, kStrNoAnswer = 99985;
constexpr int kStrAskKeepWithoutEndRecord = 99481, kStrCameWithoutIdentification = 99483, kStrCameTwoFiles = 99485,
              kStrSavedIn = 99486;
constexpr int kHelpTopic = 780;

constexpr ui::ControlDef kControls[] = {
    {.kind = Ctl::Static, .textId = 98031, .row = 0, .col = 0, .colSpan = 3},
    {.kind = Ctl::Static, .textId = 98032, .row = 1, .col = 0},
    {.id = CObtencionDatosFiscalesDlg::kIdMemberLabel, .kind = Ctl::Legend, .row = 1, .col = 1, .colSpan = 2},
    {.id = 24605, .kind = Ctl::Static, .textId = 98033, .row = 2, .col = 0},
    {.id = CObtencionDatosFiscalesDlg::kIdNif, .kind = Ctl::Legend, .row = 2, .col = 1, .colSpan = 2},
    {.kind = Ctl::Static, .textId = 98034, .row = 3, .col = 0},
    {.id = CObtencionDatosFiscalesDlg::kIdSurnameEdit, .kind = Ctl::Alfa, .row = 3, .col = 1, .width = 15},
    {.id = kGroupStep1, .kind = Ctl::GroupBox, .textId = 98035, .row = 4, .col = 0, .colSpan = 3},
    {.id = CObtencionDatosFiscalesDlg::kIdCertificate, .kind = Ctl::Custom, .textId = 98036, .row = 0, .col = 0,
     .colSpan = 2, .group = kGroupStep1},
    {.id = CObtencionDatosFiscalesDlg::kIdReference, .kind = Ctl::Custom, .textId = 98037, .row = 1, .col = 0,
     .colSpan = 2, .group = kGroupStep1},
    {.id = CObtencionDatosFiscalesDlg::kIdReferenceLabel, .kind = Ctl::Static, .textId = 98038, .row = 2, .col = 0,
     .group = kGroupStep1},
    {.id = CObtencionDatosFiscalesDlg::kIdReferenceEdit, .kind = Ctl::Edit, .row = 2, .col = 1, .group = kGroupStep1,
     .width = 19},
    {.id = CObtencionDatosFiscalesDlg::kIdDownloadState, .kind = Ctl::Static, .textId = kStrDownloading, .row = 3,
     .col = 0, .colSpan = 2, .group = kGroupStep1, .hidden = true},
    {.id = kGroupStep2, .kind = Ctl::GroupBox, .textId = 98039, .row = 5, .col = 0, .colSpan = 3},
    {.id = CObtencionDatosFiscalesDlg::kIdFile, .kind = Ctl::Custom, .textId = 98040, .row = 0, .col = 0,
     .group = kGroupStep2},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 98042, .row = 6, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = 65, .row = 6, .col = 1},
    {.id = CObtencionDatosFiscalesDlg::kIdContinue, .kind = Ctl::Button, .textId = 98041, .row = 6, .col = 2},
};
constexpr ui::DialogTemplate kObtencionDatosFiscalesTemplate{.id = CObtencionDatosFiscalesDlg::IDD, .captionId = 98030, .controls = kControls,
                                                                     .helpTopic = kHelpTopic};

// The declarant's name of role by interface language.
int MemberLabelId(char language) {
  switch (language) {
    case 'e': return 77;
    case 'c': return 80;
    case 'g': return 83;
    case 'v': return 84;
    default: return 0;
  }
}

// Where the typed texts lie in the dialog's copy.
constexpr blocks::Text kSurname{0, 15};
constexpr blocks::Text kReference{15, 20};

QString FieldText(std::string_view field) {
  std::string s(field);
  if (const auto end = s.find('\0'); end != std::string::npos) s.resize(end);
  return QString::fromStdString(platform::Cp1252ToUtf8(s));
}

}  // namespace

CObtencionDatosFiscalesDlg::CObtencionDatosFiscalesDlg(QWidget* parent)
    : CTemplateDlg(kObtencionDatosFiscalesTemplate, parent), productVersion(QCoreApplication::applicationVersion()) {
  limit_.setSingleShot(true);
  connect(&limit_, &QTimer::timeout, this, [this] { DownloadTimedOut(); });
}

CObtencionDatosFiscalesDlg::~CObtencionDatosFiscalesDlg() {
  // Hidden before its copy goes: the focused edit stores into it as it loses the focus.
  hide();
  delete fetch_;
}

QWidget* CObtencionDatosFiscalesDlg::CreateCustomControl(const ui::ControlDef& def, QWidget* parent) {
  auto* radio = new QRadioButton(ui::ControlCaption(def), parent);
  radio->setAutoExclusive(false);  // the three choices sit in two group boxes
  return radio;
}

void CObtencionDatosFiscalesDlg::OnInitDialog() {
  CTemplateDlg::OnInitDialog();
  Edit(kIdSurnameEdit)->Bind(doc::Bind(typed_, 0, kSurname));
  Edit(kIdReferenceEdit)->Bind(doc::Bind(typed_, 0, kReference));
  if (auto* next = Item<COwnerDrawButton>(kIdContinue)) {
    next->SetIcon(151, 0, 32, 32);
    next->SetFlat(false);
    next->setEnabled(false);
  }
  for (int id : {ui::kHelpButtonId, static_cast<int>(ui::IDCANCEL)})
    if (auto* b = Item<COwnerDrawButton>(id)) b->SetFlat(false);
  // Room for the icon beside the longest caption the Continue button takes.
  for (int id : {ui::kHelpButtonId, static_cast<int>(ui::IDCANCEL), kIdContinue}) {
    auto* b = Item<COwnerDrawButton>(id);
    if (!b) continue;
    int text = b->fontMetrics().horizontalAdvance(b->text());
    if (id == kIdContinue)
      for (int caption : {kStrContinueStep1, kStrContinueStep2})
        text = std::max(text, b->fontMetrics().horizontalAdvance(platform::LoadString(caption)));
    b->setMinimumSize(text + 32 + 28, 40);
  }
  ShowDownloadOptions(false);
  GetDlgItem(kIdFile)->setVisible(true);
  if (nif.isEmpty() && declarantNif) nif = declarantNif();
  if (memberLabel.isEmpty())
    if (const int id = MemberLabelId(platform::Language())) memberLabel = platform::LoadString(id);
  Item<QLabel>(kIdNif)->setText(nif);
  Item<QLabel>(kIdMemberLabel)->setText(memberLabel.toUpper());
  ReloadControls();
}

void CObtencionDatosFiscalesDlg::ReloadControls() { CTemplatePropPg::UpdateChildControls(this, false); }

void CObtencionDatosFiscalesDlg::ShowReference(bool shown) {
  GetDlgItem(kIdReferenceEdit)->setVisible(shown);
  GetDlgItem(kIdReferenceLabel)->setVisible(shown);
}

void CObtencionDatosFiscalesDlg::ShowDownloadOptions(bool shown) {
  GetDlgItem(kIdCertificate)->setVisible(shown);
  GetDlgItem(kIdReference)->setVisible(shown);
  if (!shown) ShowReference(false);
}

void CObtencionDatosFiscalesDlg::SetContinueCaption(int stringId) {
  GetDlgItem(kIdContinue)->setProperty("text", platform::LoadString(stringId));
}

bool CObtencionDatosFiscalesDlg::OnButton(int id) {
  switch (id) {
    case kIdCertificate: OnCertificateChosen(); return true;
    case kIdReference: OnReferenceChosen(); return true;
    case kIdFile: OnFileChosen(); return true;
    case kIdContinue: OnContinuar(); return true;
    default: return false;
  }
}

int CObtencionDatosFiscalesDlg::OnEditChange(int id) {
  if (id == kIdSurnameEdit) ShowDownloadOptions(!Edit(kIdSurnameEdit)->text().trimmed().isEmpty());
  return 1;
}

int CObtencionDatosFiscalesDlg::OnEditKillFocus(int) {
  ReloadControls();
  return 1;
}

void CObtencionDatosFiscalesDlg::Choose(int choice, int radio, bool referenceShown, int captionId) {
  SetContinueCaption(captionId);
  for (int id : {kIdCertificate, kIdReference, kIdFile})
    if (auto* b = Item<QRadioButton>(id)) b->setChecked(id == radio);
  ShowReference(referenceShown);
  if (!referenceShown) {
    kReference.clear(typed_.Edit().data(), '\0');
    ReloadControls();
  }
  choice_ = choice;
  GetDlgItem(kIdContinue)->setEnabled(true);
}

void CObtencionDatosFiscalesDlg::OnCertificateChosen() { Choose(kByCertificate, kIdCertificate, false, kStrContinueStep1); }
void CObtencionDatosFiscalesDlg::OnReferenceChosen() { Choose(kByReference, kIdReference, true, kStrContinueStep1); }
void CObtencionDatosFiscalesDlg::OnFileChosen() { Choose(kChooseFile, kIdFile, false, kStrContinueStep2); }

void CObtencionDatosFiscalesDlg::OnContinuar() {
  const auto noReference = [this] {
    const std::string_view r = kReference.raw(typed_.Bytes().data());
    return r[0] == '\0' || r[0] == ' ';
  };
  switch (choice_) {
    case kByCertificate:
    case kByReference:
      if (choice_ == kByReference && noReference()) {
        // Only what the user typed since the edit last stored counts.
        CTemplatePropPg::UpdateChildControls(this, true);
        if (noReference()) break;
      }
      Download(choice_);
      break;
    case kChooseFile:
      ChooseFile();
      if (!isVisible()) return;
      SetContinueCaption(kStrContinueStep2);
      break;
    default: break;
  }
  ReloadControls();
}

QString CObtencionDatosFiscalesDlg::Server() {
  QString server = ui::controls::ActiveProfile().GetString(QLatin1String(kServerSection), QLatin1String(kServerKey),
                                                           QLatin1String(kDefaultServer));
  while (server.endsWith(QLatin1Char('/'))) server.chop(1);
  return server;
}

QString CObtencionDatosFiscalesDlg::DownloadAddress(int choice) const {
  QString address = Server() + QStringLiteral("/vornes/acceso/servurl.htm?PRG=modelo&EJE=ejercicio&VER=version&URL=") +
                    (choice == kByReference ? QStringLiteral("DFR") : QStringLiteral("DFC")) + QStringLiteral("&EXT=NADA");
  address.replace(QStringLiteral("version"), productVersion);
  address.replace(QStringLiteral("modelo"), platform::LoadString(kStrModel));
  address.replace(QStringLiteral("ejercicio"), platform::LoadString(kStrYear));
  const QString surname = FieldText(kSurname.raw(typed_.Bytes().data()));
  QString query = QStringLiteral("?nif=%1&ape=%2").arg(nif, surname);
  if (choice == kByReference) query += QStringLiteral("&ref=") + FieldText(kReference.raw(typed_.Bytes().data()));
  address.replace(QStringLiteral("NADA"), query);
  return address;
}

QString CObtencionDatosFiscalesDlg::BaseFolder() const {
  const QString base = ui::controls::ActiveProfile().GetString(QStringLiteral("Directorios"), QStringLiteral("DirBase"));
  if (!base.isEmpty() && QFileInfo(base).isDir()) return base;
  // A new profile names no folder, and the system's download folder may not exist yet: the
  // download makes it (KeepDownload).
  const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  return downloads.isEmpty() ? QDir::homePath() : downloads;
}

void CObtencionDatosFiscalesDlg::Download(int choice) {
  CTemplatePropPg::UpdateChildControls(this, true);
  if (fetch_) return;  // one download at a time
  // A year's file of one taxpayer holds a few kilobytes: a larger answer is no such file.
  fetch_ = netfetch::Fetch(this, DownloadAddress(choice), static_cast<qint64>(fiscal::ReadOptions().maxBytes),
                           [this](const netfetch::Reply& reply) { DownloadDone(reply); });
  // Without the fetching library nothing can be downloaded: said as any other failure.
  if (!fetch_) {
    DownloadDone(netfetch::Reply{});
    return;
  }
  ShowDownloading(true);
  limit_.start(downloadLimit);
}

void CObtencionDatosFiscalesDlg::ShowDownloading(bool running) {
  if (running) GetDlgItem(kIdDownloadState)->setProperty("text", platform::LoadString(kStrDownloading));
  GetDlgItem(kIdDownloadState)->setVisible(running);
  for (int id : {kIdSurnameEdit, kIdCertificate, kIdReference, kIdReferenceEdit, kIdFile, kIdContinue})
    GetDlgItem(id)->setEnabled(!running);
  if (running) GetDlgItem(ui::IDCANCEL)->setFocus();
}

void CObtencionDatosFiscalesDlg::DownloadTimedOut() {
  delete fetch_;  // given up: whatever the server sends later is not read
  ShowDownloading(false);
  GetDlgItem(kIdContinue)->setFocus();
  fiscal::ShowStringMessage(kStrNoAnswer, this);
  emit downloadFinished(false);
}

void CObtencionDatosFiscalesDlg::OnCancel() {
  limit_.stop();
  delete fetch_;
  CTemplateDlg::OnCancel();
}

fiscal::FiscalFile CObtencionDatosFiscalesDlg::ReadAsTheMembersFile(std::string_view bytes) const {
  return fiscal::ReadMembersFile(bytes, layout, platform::Utf8ToCp1252(nif.trimmed().toStdString()));
}

QString CObtencionDatosFiscalesDlg::CameBack(const fiscal::FiscalFile& file) {
  switch (file.status) {
    case fiscal::ReadStatus::kEmpty: return platform::LoadString(kStrCameEmpty);
    case fiscal::ReadStatus::kWebPage: return platform::LoadString(kStrCameWebPage);
    case fiscal::ReadStatus::kOtherYear: return platform::LoadString(kStrCameOtherYear);
    case fiscal::ReadStatus::kNoHeader: return platform::LoadString(kStrCameWithoutHeader);
    case fiscal::ReadStatus::kNoIdentification: return platform::LoadString(kStrCameWithoutIdentification);
    case fiscal::ReadStatus::kSecondFile: return platform::LoadString(kStrCameTwoFiles);
    case fiscal::ReadStatus::kOtherNif: {
      // Shown as letters and digits only: the server's bytes write nothing else into the message.
      QString shown;
      for (char c : file.otherNif)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) shown += QLatin1Char(c);
      return platform::LoadString(kStrCameOtherNif).arg(shown);
    }
    default: break;
  }
  QString said = platform::LoadString(kStrCameOther);
  if (file.status == fiscal::ReadStatus::kDamaged && file.faultLine > 0)
    said += QLatin1Char(' ') + platform::LoadString(fiscal::kStrFaultLine).arg(file.faultLine);
  return said;
}

bool CObtencionDatosFiscalesDlg::KeepDownload(const QByteArray& body) {
  const QString name = nif.trimmed() + QStringLiteral(".df");
  const QString folder = BaseFolder();
  if (!QDir().mkpath(folder)) return false;
  const std::string path = QFile::encodeName(QDir(folder).filePath(name)).toStdString();
  // A link of the user's own at the name keeps leading to the file written.
  const std::string target = platform::ReplacedPath(path);
  if (target.empty()) return false;
  platform::PartialFile partial(target, 0644);
  if (!partial.IsOpen()) return false;
  qsizetype done = 0;
  while (done < body.size()) {
    const ssize_t n = ::write(partial.Descriptor(), body.constData() + done, static_cast<std::size_t>(body.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  if (!partial.MoveTo(target)) return false;
  downloaded_ = QFile::decodeName(path.c_str());
  return true;
}

void CObtencionDatosFiscalesDlg::DownloadDone(const netfetch::Reply& reply) {
  limit_.stop();
  fetch_ = nullptr;
  ShowDownloading(false);
  GetDlgItem(kIdContinue)->setFocus();
  const int status = reply.httpStatus;
  const QByteArray& body = reply.body;
  bool ok = false;
  if (body.size() > static_cast<qint64>(fiscal::ReadOptions().maxBytes) || reply.canceled) {
    fiscal::ShowStringMessage(fiscal::kMsgTooLarge, this);
  } else if (!reply.ok || (status != 0 && status != 200)) {
    fiscal::ShowStringMessage(kStrDownloadFailed, this);
  } else if (const fiscal::FiscalFile file =
                 ReadAsTheMembersFile(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
             !file.ok() && !file.WithoutEndRecord()) {
    // Only the member's file of the year, read as step 2 reads it, takes the name: anything else
    // would put itself over a good file downloaded before.
    fiscal::ShowStringMessage(kStrNotTheFile, this, CameBack(file));
  } else if (file.WithoutEndRecord() &&
             ui::ShowPlain(this, platform::LoadString(2090), platform::LoadString(kStrAskKeepWithoutEndRecord), platform::kIconQuestion,
                           PlainButtons::YesNo, kStrAskKeepWithoutEndRecord) != kPlainYes) {
    // Left: the file there stays as it was.
  } else if (!(ok = KeepDownload(body))) {
    ui::ShowPlain(this, platform::LoadString(2090), platform::LoadString(kStrNotSaved).arg(BaseFolder()), 0,
                  PlainButtons::Ok, kStrNotSaved);
  } else {
    QWidget* state = GetDlgItem(kIdDownloadState);
    state->setProperty("text", platform::LoadString(kStrSavedIn).arg(QDir::toNativeSeparators(downloaded_)));
    state->setVisible(true);
    SetContinueCaption(kStrContinueStep2);
    GetDlgItem(kIdFile)->setFocus();
  }
  emit downloadFinished(ok);
}

QString CObtencionDatosFiscalesDlg::AskForFile() {
  CFileDialogEx dlg(true, QStringLiteral("df"), downloaded_.isEmpty() ? QString() : QFileInfo(downloaded_).fileName(),
                    0, platform::LoadString(kStrFileFilter), this);
  dlg.setDirectory(BaseFolder());
  return dlg.DoModal() == CFileDialogEx::kIdOk ? dlg.GetPathName() : QString();
}

void CObtencionDatosFiscalesDlg::ChooseFile() {
  const QString path = AskForFile();
  if (path.isEmpty()) return;
  filePath_ = path;
  withoutEndRecord_ = false;
  if (!path.right(3).toUpper().endsWith(QStringLiteral(".DF")) || !QFileInfo::exists(path)) {
    fiscal::ShowStringMessage(fiscal::kMsgUnreadable, this);
    return;
  }
  // Judged whole, as the import will read it: each file is told what is true of it, and the window
  // stays open for another choice, but for another NIF's file.
  fiscal::FiscalFile file;
  std::string bytes;
  file.status = fiscal::ReadFileBytes(path, fiscal::ReadOptions().maxBytes, bytes);
  if (file.ok()) file = ReadAsTheMembersFile(bytes);
  if (file.status == fiscal::ReadStatus::kOtherNif) {
    ui::ShowMessage(this, QStringLiteral("WIN048"), platform::kIconExclamation);
    done(kOtherNif);
    return;
  }
  if (file.WithoutEndRecord()) {
    if (!fiscal::AskTakeWithoutEndRecord(this)) return;
    withoutEndRecord_ = true;
  } else if (!file.ok()) {
    fiscal::ShowRefusal(file, this);
    return;
  }
  done(kFileChosen);
}
