// "Obtención del fichero de datos fiscales": one member's way to a "datos fiscales" file. Step 1
// downloads the file from the tax authority's server into the program's base folder: the program
// fetches it itself, asking by NIF and surname (the certificate road, with no certificate of the
// user's presented) or with the reference number; only a body read as the member's file of the
// year (one that lacks only its end record when the user chooses so) replaces what lies there. Step 2 picks a file, checks that it belongs to the member and
// ends the dialog so that the import can start.
#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string_view>

#include "data/doc/byte_target.h"
#include "netfetch/netfetch.h"
#include "ui/template_dlg.h"
#include "wizards/fiscal_file.h"


class CObtencionDatosFiscalesDlg : public CTemplateDlg {
  Q_OBJECT
 public:
  static constexpr int IDD = 146;
  // Control ids.
  static constexpr int kIdCertificate = 765, kIdReference = 770, kIdFile = 24601, kIdContinue = 1701;
  static constexpr int kIdReferenceEdit = 24671, kIdReferenceLabel = 24703, kIdSurnameEdit = 24702;
  static constexpr int kIdMemberLabel = 24604, kIdNif = 346, kIdDownloadState = 24706;
  // Results of the modal run.
  static constexpr int kFileChosen = 1, kCancelled = 2, kOtherNif = 3;
  // Choices.
  static constexpr int kNoChoice = -1, kByCertificate = 1, kByReference = 2, kChooseFile = 3;
  // The profile key of the server (section, key) and its value when the profile has none.
  static constexpr const char* kServerSection = "DatosFiscales";
  static constexpr const char* kServerKey = "Servidor";
  static constexpr const char* kDefaultServer = "https://www.velm-tributos.example.org";
  // How long a download waits for the server's whole answer before it gives up.
  static constexpr std::chrono::milliseconds kDownloadLimit = std::chrono::seconds(60);

  explicit CObtencionDatosFiscalesDlg(QWidget* parent = nullptr);
  ~CObtencionDatosFiscalesDlg() override;

  // Set by the caller before the run; an empty NIF takes the declarant's, an empty label the
  // declarant's name of role in the interface language.
  QString nif;
  QString memberLabel;
  std::function<QString()> declarantNif;  // the declarant's NIF of the open declaration
  QString productVersion;                 // of the running program; put into the address
  std::chrono::milliseconds downloadLimit = kDownloadLimit;  // shortened by tests
  // The layout tables the import reads a file against: a download is read against them too.
  fiscal::Layout layout;

  QString GetFilePath() const { return filePath_; }
  // The chosen file lacks only its end record, and the user chose to take it as it stands.
  bool WithoutEndRecordTaken() const { return withoutEndRecord_; }
  // Whether a download is waiting for its answer within the limit.
  bool DownloadLimitArmed() const { return limit_.isActive(); }
  int Choice() const { return choice_; }
  // Where the last download was saved (empty before one succeeded).
  QString DownloadedPath() const { return downloaded_; }
  // The address of a download (choice 1 or 2) from the fields as the edits stored them.
  QString DownloadAddress(int choice) const;
  static QString Server();

  virtual void OnCertificateChosen();
  virtual void OnReferenceChosen();
  virtual void OnFileChosen();
  void OnContinuar();

  int OnEditChange(int id) override;
  int OnEditKillFocus(int id) override;

 signals:
  void downloadFinished(bool ok);

 protected:
  void OnInitDialog() override;
  QWidget* CreateCustomControl(const ui::ControlDef& def, QWidget* parent) override;
  bool OnButton(int id) override;
  // Closing gives up a download under way: nothing of it is kept or said afterwards.
  void OnCancel() override;
  // The file-open dialog; an empty answer when cancelled.
  virtual QString AskForFile();

 private:
  void Choose(int choice, int radio, bool referenceShown, int captionId);
  void ShowReference(bool shown);
  void ShowDownloadOptions(bool shown);
  void SetContinueCaption(int stringId);
  void ReloadControls();
  void Download(int choice);
  void DownloadDone(const netfetch::Reply& reply);
  void DownloadTimedOut();
  // While a download runs the window says so and offers only Cancel and Help.
  void ShowDownloading(bool running);
  // `bytes` judged as the member's file.
  fiscal::FiscalFile ReadAsTheMembersFile(std::string_view bytes) const;
  // What came back instead of the member's file of the year, said to the user.
  static QString CameBack(const fiscal::FiscalFile& file);
  // `body` written whole beside <base folder>/<NIF>.df and given that name only then.
  bool KeepDownload(const QByteArray& body);
  void ChooseFile();
  QString BaseFolder() const;

  // What the surname and reference edits hold (cp1252, zero padded).
  doc::WorkingCopy typed_{"fiscal data request", 35};
  QString filePath_;
  QString downloaded_;
  int choice_ = kNoChoice;
  bool withoutEndRecord_ = false;
  QPointer<QObject> fetch_;
  QTimer limit_;
};
