// The download dialog: the download options appear with a surname, each choice sets the Continue
// button, a download reaches the server set in the profile (a local server of the test, on
// 127.0.0.1 only) with the address of the choice and leaves the file in the base folder; step 2
// accepts only a file of the member's NIF.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "support/ui_helpers.h"
#include "support/wait.h"
#include "ui/controls/profile_store.h"
#include "ui/edit_ex.h"
#include "ui/owner_draw_button.h"
#include "wizards/fiscal_helpers.h"
#include "wizards/fiscal_layout_tsv.h"
#include "netfetch/netfetch.h"
#include "wizards/obtencion_datos_fiscales_dlg.h"


namespace {

// A one-answer-per-request HTTP server on the loopback address.
class LocalServer : public QObject {
 public:
  LocalServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
          buffer->append(s->readAll());
          if (!buffer->contains("\r\n\r\n")) return;
          const QByteArray line = buffer->left(buffer->indexOf("\r\n"));
          targets.push_back(QString::fromLatin1(line.split(' ').value(1)));
          if (silent) return;
          // An HTTP/1.0 answer without a length ends where the server closes the connection.
          QByteArray answer = unsized ? "HTTP/1.0 " + status + "\r\nContent-Type: application/octet-stream\r\n\r\n" + body
                                      : "HTTP/1.1 " + status + "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                            QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
          s->write(answer);
          s->disconnectFromHost();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
          ++closed;
          s->deleteLater();
        });
      }
    });
  }
  QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
  std::vector<QString> targets;  // decoded request targets
  QByteArray status = "200 OK";
  QByteArray body;
  bool unsized = false;  // HTTP/1.0 without Content-Length
  bool silent = false;   // reads the request and never answers
  int closed = 0;        // connections ended

 private:
  QTcpServer server_;
};

QByteArray Sample(const char* name) {
  QFile f(QStringLiteral(QX_SOURCE_DIR "/resources/examples/") + QLatin1String(name));
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// The layout tables the import reads a file against, from the shipped database's sources.
fiscal::Layout ShippedLayout() {
  const auto slurp = [](const char* name) {
    QFile f(QStringLiteral(QX_SOURCE_DIR "/resources/db/DatLocal/") + QLatin1String(name));
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
  };
  return fiscal::LayoutFromTsv(slurp("DFLISTASE.tsv"), slurp("DFCAMPOSE.tsv"));
}

// The dialog with its file dialog answered by the test.
class ObtencionDlg : public CObtencionDatosFiscalesDlg {
 public:
  QString answer;

 protected:
  QString AskForFile() override { return answer; }
};

class DownloadDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetLanguage('e');
    before_ = &ui::controls::ActiveProfile();
    profile_.SetString(QStringLiteral("DatosFiscales"), QStringLiteral("Servidor"), server_.Address() + "/");
    profile_.SetString(QStringLiteral("Directorios"), QStringLiteral("DirBase"), dir_.path());
    ui::controls::SetActiveProfile(&profile_);
    plainBoxes.observePlain = [this](const PlainMessage& m) {
      stringMessages.push_back(m.stringId);
      messageTexts.push_back(QString::fromStdString(m.text));
    };
    dlg.nif = QStringLiteral("12345678Z");
    dlg.productVersion = QStringLiteral("1.00");
    dlg.layout = ShippedLayout();
    dlg.show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    ui::controls::SetActiveProfile(before_);
  }
  void Click(int id) {
    QTest::mouseClick(dlg.GetDlgItem(id), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  void TypeSurname(const QString& text) {
    dlg.Edit(CObtencionDatosFiscalesDlg::kIdSurnameEdit)->setFocus();
    QTest::keyClicks(dlg.Edit(CObtencionDatosFiscalesDlg::kIdSurnameEdit), text);
  }
  bool WaitForDownload() { return WaitForDownload(dlg); }
  static bool WaitForDownload(CObtencionDatosFiscalesDlg& d) {
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&d, &CObtencionDatosFiscalesDlg::downloadFinished, &loop, [&](bool result) {
      ok = result;
      loop.quit();
    });
    QTimer guard;  // a failing network ends the wait too
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(20000);
    loop.exec();
    return ok;
  }
  QString ContinueText() { return ContinueText(dlg); }
  static QString ContinueText(CObtencionDatosFiscalesDlg& d) {
    return d.GetDlgItem(CObtencionDatosFiscalesDlg::kIdContinue)->property("text").toString();
  }

  LocalServer server_;
  QTemporaryDir dir_;
  ui::controls::MemoryProfileStore profile_;
  ui::controls::ProfileStore* before_ = nullptr;
  std::vector<int> stringMessages;
  std::vector<QString> messageTexts;
  qxtest::ScriptedMessages plainBoxes;
  ObtencionDlg dlg;
};

}  // namespace

TEST_F(DownloadDialog, OptionsAppearWithASurname) {
  EXPECT_EQ(dlg.GetDlgItem(CObtencionDatosFiscalesDlg::kIdNif)->property("text").toString(), QStringLiteral("12345678Z"));
  EXPECT_EQ(dlg.GetDlgItem(CObtencionDatosFiscalesDlg::kIdMemberLabel)->property("text").toString(), QStringLiteral("DECLARANTE"));
  EXPECT_FALSE(dlg.GetDlgItem(CObtencionDatosFiscalesDlg::kIdContinue)->isEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(CObtencionDatosFiscalesDlg::kIdCertificate)->isVisible());
  EXPECT_TRUE(dlg.GetDlgItem(CObtencionDatosFiscalesDlg::kIdFile)->isVisible());
  TypeSurname(QStringLiteral("   "));
  EXPECT_FALSE(dlg.GetDlgItem(CObtencionDatosFiscalesDlg::kIdCertificate)->isVisible());  // blanks only
  TypeSurname(QStringLiteral("martinez"));
  EXPECT_TRUE(dlg.GetDlgItem(CObtencionDatosFiscalesDlg::kIdCertificate)->isVisible());
  EXPECT_TRUE(dlg.GetDlgItem(CObtencionDatosFiscalesDlg::kIdReference)->isVisible());
  EXPECT_FALSE(dlg.GetDlgItem(CObtencionDatosFiscalesDlg::kIdReferenceEdit)->isVisible());
}

TEST_F(DownloadDialog, CertificateDownloadReachesTheServerAndKeepsTheFile) {
  server_.body = Sample("trabajador.df");
  TypeSurname(QStringLiteral("martinez"));
  Click(CObtencionDatosFiscalesDlg::kIdCertificate);
  EXPECT_TRUE(dlg.GetDlgItem(CObtencionDatosFiscalesDlg::kIdContinue)->isEnabled());
  EXPECT_EQ(ContinueText(), platform::LoadString(71));
  Click(CObtencionDatosFiscalesDlg::kIdContinue);
  ASSERT_TRUE(WaitForDownload());
  ASSERT_EQ(server_.targets.size(), 1u);
  EXPECT_EQ(QUrl::fromPercentEncoding(server_.targets[0].toLatin1()),
            QStringLiteral("/vornes/acceso/servurl.htm?PRG=100&EJE=2003&VER=1.00&URL=DFC&EXT=?nif=12345678Z&ape=MARTINEZ       "));
  EXPECT_EQ(ContinueText(), platform::LoadString(144));
  QFile saved(dir_.filePath(QStringLiteral("12345678Z.df")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), server_.body);
  EXPECT_EQ(dlg.DownloadedPath(), saved.fileName());
  EXPECT_TRUE(stringMessages.empty());
}

// A good file of the member lies in the folder; each answer of the server, on either road, either
// is the member's file of the year, read whole as step 2 reads it, and takes its name, or leaves
// the good file byte for byte and says what came back instead.
TEST_F(DownloadDialog, OnlyTheMembersFileReplacesTheOneKept) {
  const QString kept = dir_.filePath(QStringLiteral("12345678Z.df"));
  QByteArray before = Sample("trabajador.df");
  before.replace("MARTINEZ ROJO ANA ", "MARTINEZ ROJO ANE ");  // the member's file, downloaded earlier
  ASSERT_NE(before, Sample("trabajador.df"));
  QByteArray otherYear = Sample("trabajador.df");
  otherYear.replace("0DDFF2003", "0DDFF2002");
  const QByteArray good = Sample("trabajador.df");
  const QString headline = platform::LoadString(98045) + QLatin1Char('\n');
  const auto lines = [&good](int n) {
    qsizetype at = 0;
    for (int i = 0; i < n; ++i) at = good.indexOf("\r\n", at) + 2;
    return good.left(at);
  };
  const QByteArray noTrailer = good.left(good.lastIndexOf("999\r\n"));
  const QString asked = platform::LoadString(99481);
  struct Case {
    const char* what;
    QByteArray body;
    QString said;  // empty: the body is kept, with no message
    bool unsized = false;
    bool asked = false;  // lacks only its end record: kept only when the user chooses so
  } cases[] = {
      {"an access-denied page",
       "<!DOCTYPE html>\r\n<html><head><title>Acceso denegado</title></head><body>Acceso denegado</body></html>\r\n",
       headline + platform::LoadString(98047)},
      {"a page after blank lines", "\r\n\r\n  <HTML><BODY>403</BODY></HTML>", headline + platform::LoadString(98047)},
      {"an empty body", "", headline + platform::LoadString(98046)},
      {"blanks only", " \r\n", headline + platform::LoadString(98046)},
      {"another NIF's file", Sample("matrimonio_hijos.df"), headline + platform::LoadString(98048).arg(QStringLiteral("50000000R"))},
      {"another year's file", otherYear, headline + platform::LoadString(98049)},
      {"a file cut short", good.left(good.indexOf("\r\n2") + 10),
       headline + platform::LoadString(98050) + QLatin1Char(' ') + platform::LoadString(96600).arg(3)},
      // Ended at a line's end: every line that came is whole, and only the end record is missing.
      {"its first two lines", lines(2), QString(), false, true},
      {"three lines of an answer without a length", lines(3), QString(), true, true},
      {"all but its end record", noTrailer, QString(), false, true},
      {"its header alone", lines(1), headline + platform::LoadString(99483)},
      {"all but its header", good.mid(good.indexOf("\r\n") + 2), headline + platform::LoadString(99982)},
      {"the member's file without its end, then another NIF's", noTrailer + Sample("matrimonio_hijos.df"),
       headline + platform::LoadString(99485)},
      {"the member's file without a length", good, QString(), true},
      {"the member's file", good, QString()},
  };
  for (const int road : {CObtencionDatosFiscalesDlg::kIdCertificate, CObtencionDatosFiscalesDlg::kIdReference}) {
    for (const Case& c : cases) for (const int answer : c.asked ? std::vector<int>{kPlainNo, kPlainYes} : std::vector<int>{0}) {
      SCOPED_TRACE(std::string(c.what) + (road == CObtencionDatosFiscalesDlg::kIdReference ? ", by reference" : "") +
                   (answer == kPlainYes ? ", kept" : answer == kPlainNo ? ", left" : ""));
      plainBoxes.plainAnswer = [answer](const PlainMessage&) { return answer == 0 ? kPlainOk : answer; };
      {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(before);
      }
      server_.body = c.body;
      server_.unsized = c.unsized;
      stringMessages.clear();
      messageTexts.clear();
      ObtencionDlg d;
      d.nif = QStringLiteral("12345678Z");
      d.layout = ShippedLayout();
      d.show();
      auto* surname = d.Edit(CObtencionDatosFiscalesDlg::kIdSurnameEdit);
      surname->setFocus();
      QTest::keyClicks(surname, QStringLiteral("martinez"));
      QTest::mouseClick(d.GetDlgItem(road), Qt::LeftButton);
      if (road == CObtencionDatosFiscalesDlg::kIdReference) {
        auto* reference = d.Edit(CObtencionDatosFiscalesDlg::kIdReferenceEdit);
        reference->setFocus();
        QTest::keyClicks(reference, QStringLiteral("a1b2c3"));
      }
      QTest::mouseClick(d.GetDlgItem(CObtencionDatosFiscalesDlg::kIdContinue), Qt::LeftButton);
      const bool taken = c.said.isEmpty() && answer != kPlainNo;
      EXPECT_EQ(WaitForDownload(d), taken);
      QFile f(kept);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), taken ? c.body : before);
      EXPECT_EQ(messageTexts, c.asked                ? std::vector<QString>{asked}
                              : c.said.isEmpty() ? std::vector<QString>{}
                                                 : std::vector<QString>{c.said});
      EXPECT_EQ(ContinueText(d), platform::LoadString(taken ? 144 : 71));
      // The window says where the file went.
      QWidget* state = d.GetDlgItem(CObtencionDatosFiscalesDlg::kIdDownloadState);
      EXPECT_EQ(state->isVisible(), taken);
      if (taken) { EXPECT_EQ(state->property("text").toString(), platform::LoadString(99486).arg(kept)); }
      // Nothing but the member's file is left in the folder.
      EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("12345678Z.df")});
    }
  }
}

// A new profile names no folder, and the system's download folder does not exist yet: the download
// makes it, keeps the file there and says where.
TEST_F(DownloadDialog, ANewProfileKeepsTheDownloadInTheFolderItMakes) {
  QTemporaryDir home;
  const QByteArray homeBefore = qgetenv("HOME"), configBefore = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  ui::controls::MemoryProfileStore fresh;
  fresh.SetString(QStringLiteral("DatosFiscales"), QStringLiteral("Servidor"), server_.Address());
  ui::controls::SetActiveProfile(&fresh);
  server_.body = Sample("trabajador.df");
  TypeSurname(QStringLiteral("martinez"));
  Click(CObtencionDatosFiscalesDlg::kIdCertificate);
  Click(CObtencionDatosFiscalesDlg::kIdContinue);
  const bool ok = WaitForDownload();
  const QString saved = QDir(folder).filePath(QStringLiteral("12345678Z.df"));
  QFile f(saved);
  const bool opened = f.open(QIODevice::ReadOnly);
  const QByteArray kept = f.readAll();
  f.close();
  qputenv("HOME", homeBefore);
  qputenv("XDG_CONFIG_HOME", configBefore);
  if (configBefore.isNull()) qunsetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(folder.startsWith(home.path())) << folder.toStdString();
  EXPECT_TRUE(ok);
  EXPECT_TRUE(messageTexts.empty()) << (messageTexts.empty() ? std::string() : messageTexts[0].toStdString());
  ASSERT_TRUE(opened) << saved.toStdString();
  EXPECT_EQ(kept, server_.body);
  EXPECT_EQ(dlg.DownloadedPath(), saved);
  QWidget* state = dlg.GetDlgItem(CObtencionDatosFiscalesDlg::kIdDownloadState);
  EXPECT_TRUE(state->isVisible());
  EXPECT_EQ(state->property("text").toString(), platform::LoadString(99486).arg(QDir::toNativeSeparators(saved)));
  EXPECT_EQ(ContinueText(), platform::LoadString(144));
}

// The member's file that cannot take its name (a folder stands there) says so, naming the folder,
// and leaves nothing of its own behind.
TEST_F(DownloadDialog, AGoodFileThatCannotBeSavedSaysSo) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("12345678Z.df")));
  server_.body = Sample("trabajador.df");
  TypeSurname(QStringLiteral("martinez"));
  Click(CObtencionDatosFiscalesDlg::kIdCertificate);
  Click(CObtencionDatosFiscalesDlg::kIdContinue);
  EXPECT_FALSE(WaitForDownload());
  EXPECT_EQ(messageTexts, std::vector<QString>{platform::LoadString(98051).arg(dir_.path())});
  EXPECT_TRUE(QFileInfo(dir_.filePath(QStringLiteral("12345678Z.df"))).isDir());
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
  EXPECT_EQ(ContinueText(), platform::LoadString(71));
  EXPECT_TRUE(dlg.DownloadedPath().isEmpty());
}

TEST_F(DownloadDialog, ReferenceDownloadNeedsAReferenceAndCertificateClearsIt) {
  server_.body = Sample("trabajador.df");
  TypeSurname(QStringLiteral("martinez"));
  Click(CObtencionDatosFiscalesDlg::kIdReference);
  EXPECT_TRUE(dlg.GetDlgItem(CObtencionDatosFiscalesDlg::kIdReferenceEdit)->isVisible());
  Click(CObtencionDatosFiscalesDlg::kIdContinue);  // no reference: nothing happens
  QCoreApplication::processEvents();
  EXPECT_TRUE(server_.targets.empty());
  dlg.Edit(CObtencionDatosFiscalesDlg::kIdReferenceEdit)->setFocus();
  QTest::keyClicks(dlg.Edit(CObtencionDatosFiscalesDlg::kIdReferenceEdit), QStringLiteral("a1b2c3"));
  Click(CObtencionDatosFiscalesDlg::kIdContinue);
  ASSERT_TRUE(WaitForDownload());
  ASSERT_EQ(server_.targets.size(), 1u);
  EXPECT_TRUE(QUrl::fromPercentEncoding(server_.targets[0].toLatin1())
                  .endsWith(QStringLiteral("URL=DFR&EXT=?nif=12345678Z&ape=MARTINEZ       &ref=A1B2C3") +
                            QString(13, QLatin1Char(' '))))  // both fields as the edits store them
      << server_.targets[0].toStdString();
  Click(CObtencionDatosFiscalesDlg::kIdCertificate);
  EXPECT_TRUE(dlg.Edit(CObtencionDatosFiscalesDlg::kIdReferenceEdit)->text().trimmed().isEmpty());
  EXPECT_FALSE(dlg.GetDlgItem(CObtencionDatosFiscalesDlg::kIdReferenceEdit)->isVisible());
}

TEST_F(DownloadDialog, AFailedDownloadSaysSoAndKeepsNothing) {
  server_.status = "404 Not Found";
  server_.body = "no";
  TypeSurname(QStringLiteral("martinez"));
  Click(CObtencionDatosFiscalesDlg::kIdCertificate);
  Click(CObtencionDatosFiscalesDlg::kIdContinue);
  EXPECT_FALSE(WaitForDownload());
  EXPECT_EQ(stringMessages, std::vector<int>{98043});
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("12345678Z.df"))));
  EXPECT_TRUE(dlg.isVisible());
}

// A server that takes the request and never answers: while the window waits it says so and offers
// only Cancel; at the limit it says the server did not answer and keeps the file there; Cancel gives
// the download up at once.
TEST_F(DownloadDialog, ASilentServerIsToldAndTheFileKept) {
  const QString kept = dir_.filePath(QStringLiteral("12345678Z.df"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QX_SOURCE_DIR "/resources/examples/trabajador.df"), kept));
  server_.silent = true;
  dlg.downloadLimit = std::chrono::milliseconds(300);
  QWidget* next = dlg.GetDlgItem(CObtencionDatosFiscalesDlg::kIdContinue);
  QWidget* state = dlg.GetDlgItem(CObtencionDatosFiscalesDlg::kIdDownloadState);
  TypeSurname(QStringLiteral("martinez"));
  Click(CObtencionDatosFiscalesDlg::kIdCertificate);
  ASSERT_FALSE(state->isVisible());
  bool finished = false, result = true;
  QObject::connect(&dlg, &CObtencionDatosFiscalesDlg::downloadFinished, &dlg, [&](bool ok) {
    finished = true;
    result = ok;
  });
  Click(CObtencionDatosFiscalesDlg::kIdContinue);
  ASSERT_TRUE(qxtest::WaitUntil([&] { return server_.targets.size() == 1 || finished; }));
  ASSERT_FALSE(finished);
  ASSERT_TRUE(state->isVisible());
  EXPECT_EQ(state->property("text").toString(), platform::LoadString(99984));
  ASSERT_FALSE(next->isEnabled());
  for (int id : {CObtencionDatosFiscalesDlg::kIdCertificate, CObtencionDatosFiscalesDlg::kIdReference,
                 CObtencionDatosFiscalesDlg::kIdFile, CObtencionDatosFiscalesDlg::kIdSurnameEdit})
    EXPECT_FALSE(dlg.GetDlgItem(id)->isEnabled()) << id;
  EXPECT_TRUE(dlg.GetDlgItem(ui::IDCANCEL)->isEnabled());
  Click(CObtencionDatosFiscalesDlg::kIdContinue);  // a second press starts nothing
  // Without a limit running the wait could only end at the tests' bound, and would say nothing.
  ASSERT_TRUE(qxtest::WaitUntil([&] { return finished; }, [&] { return !dlg.DownloadLimitArmed(); },
                                [] { return std::string("the download waits with no limit running"); }));
  EXPECT_FALSE(result);
  EXPECT_EQ(server_.targets.size(), 1u);
  EXPECT_EQ(messageTexts, std::vector<QString>{platform::LoadString(99985)});
  EXPECT_FALSE(state->isVisible());
  EXPECT_TRUE(next->isEnabled());
  EXPECT_EQ(ContinueText(), platform::LoadString(71));
  EXPECT_TRUE(qxtest::WaitUntil([&] { return server_.closed == 1; })) << "the request given up";
  QFile f(kept);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), Sample("trabajador.df"));
  f.close();

  // Again, and Cancel while it waits: the window closes, and the request is given up with it, not
  // at the limit.
  dlg.downloadLimit = std::chrono::seconds(5);
  messageTexts.clear();
  finished = false;
  Click(CObtencionDatosFiscalesDlg::kIdContinue);
  ASSERT_TRUE(qxtest::WaitUntil([&] { return server_.targets.size() == 2; }));
  ASSERT_TRUE(state->isVisible());
  Click(ui::IDCANCEL);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), static_cast<int>(ui::IDCANCEL));
  EXPECT_TRUE(qxtest::WaitUntil([&] { return server_.closed == 2; })) << "the request given up";
  qxtest::DeliverQueued();
  EXPECT_TRUE(messageTexts.empty());
  EXPECT_FALSE(finished);
}

// Whether a library of that file name is loaded in this process.
bool FetchingLibraryLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return true;
  return maps.readAll().contains(QFileInfo(netfetch::LibraryPath()).fileName().toUtf8());
}

// A file that is no library where the installation puts the fetching library: the download says
// it failed, nothing reaches the network and no other copy of the library is loaded (the build
// folder's was once tried next). The test runs itself again as a program installed in a scratch
// folder whose library folder holds the junk.
TEST_F(DownloadDialog, AJunkFetchingLibraryFailsTheDownloadAndNoOtherIsLoaded) {
  if (qEnvironmentVariableIsSet("QX_TEST_JUNK_LIBRARY")) {
    ASSERT_TRUE(QFile::exists(netfetch::LibraryPath())) << netfetch::LibraryPath().toStdString();
    TypeSurname(QStringLiteral("martinez"));
    Click(CObtencionDatosFiscalesDlg::kIdCertificate);
    Click(CObtencionDatosFiscalesDlg::kIdContinue);
    QCoreApplication::processEvents();
    EXPECT_EQ(stringMessages, std::vector<int>{98043});
    EXPECT_TRUE(server_.targets.empty());
    EXPECT_FALSE(FetchingLibraryLoaded());
    return;
  }
  namespace fs = std::filesystem;
  const QString program = QCoreApplication::applicationFilePath();
  const QString relative = QDir(QCoreApplication::applicationDirPath()).relativeFilePath(netfetch::LibraryPath());
  // Beside the build's own programs, so that the program can be linked there rather than copied.
  const fs::path scratch = fs::path(program.toStdString()).parent_path() / ("junk-library-" + std::to_string(::getpid()));
  fs::remove_all(scratch);
  const fs::path bin = scratch / "bin";
  fs::create_directories(bin);
  const fs::path installed = bin / fs::path(program.toStdString()).filename();
  std::error_code ec;
  fs::create_hard_link(program.toStdString(), installed, ec);
  if (ec) fs::copy_file(program.toStdString(), installed);
  const fs::path library = fs::weakly_canonical(bin / relative.toStdString());
  fs::create_directories(library.parent_path());
  std::ofstream(library) << "not a library at all\n";

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QX_TEST_JUNK_LIBRARY"), QStringLiteral("1"));
  // The child runs this one test whole, not the share of the tests that this process runs.
  env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
  env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QString::fromStdString(installed.string()),
              {QStringLiteral("--gtest_filter=DownloadDialog.AJunkFetchingLibraryFailsTheDownloadAndNoOtherIsLoaded")});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QByteArray output = child.readAll();
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
  fs::remove_all(scratch);
}

// Step 2 over a table of files chosen from disk: each is judged whole, as the import reads it, and
// told what is true of it; only another NIF's file ends the window (result 3), a refused one leaves
// it open for another choice, and one without its end record is the user's to take.
TEST_F(DownloadDialog, StepTwoJudgesTheChosenFileAndTellsWhatIsTrueOfIt) {
  const QByteArray good = Sample("trabajador.df");
  const QByteArray other = Sample("matrimonio_hijos.df");
  const QByteArray noEnd = good.left(good.lastIndexOf("999\r\n"));
  const auto write = [this](const char* name, const QByteArray& bytes) {
    QFile f(dir_.filePath(QLatin1String(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return f.fileName();
  };
  const QString line = QLatin1Char('\n') + platform::LoadString(96600);
  const QString file91 = platform::LoadString(91);
  struct Case {
    const char* what;
    QString file;
    int answer;       // to a question, when one is asked
    QString said;     // the plain message shown, empty for none
    bool wrongNif;    // WIN048, result 3
    int result;       // 0: still open
    bool withoutEnd;  // taken without its end record
  } cases[] = {
      {"another extension", write("mio.txt", good), 0, file91, false, 0, false},
      {"a file that does not exist", dir_.filePath(QStringLiteral("no_existe.df")), 0, file91, false, 0, false},
      {"empty", write("vacio.df", ""), 0, platform::LoadString(98021), false, 0, false},
      {"a web page", write("pagina.df", "<!DOCTYPE html>\r\n<html><body>Acceso denegado</body></html>\r\n"), 0,
       platform::LoadString(98021), false, 0, false},
      {"its header alone", write("cabecera.df", "0DDFF2003\r\n"), 0, platform::LoadString(99482), false, 0, false},
      {"without its header", write("sin_cabecera.df", good.mid(good.indexOf("\r\n") + 2)), 0,
       platform::LoadString(99980), false, 0, false},
      {"cut inside a line", write("roto.df", good.left(good.indexOf("\r\n2") + 10)), 0,
       platform::LoadString(324) + line.arg(3), false, 0, false},
      {"the member's file without its end, then another NIF's", write("dos.df", noEnd + other), 0,
       platform::LoadString(99484) + line.arg(good.count("\r\n")), false, 0, false},
      {"another NIF's", QStringLiteral(QX_SOURCE_DIR "/resources/examples/matrimonio_hijos.df"), 0, QString(), true,
       CObtencionDatosFiscalesDlg::kOtherNif, false},
      {"another NIF's without its end", write("otro.df", other.left(other.lastIndexOf("999\r\n"))), 0, QString(), true,
       CObtencionDatosFiscalesDlg::kOtherNif, false},
      {"without its end record, left", write("sin_final.df", noEnd), kPlainNo, platform::LoadString(99480), false, 0,
       false},
      {"without its end record, taken", dir_.filePath(QStringLiteral("sin_final.df")), kPlainYes,
       platform::LoadString(99480), false, CObtencionDatosFiscalesDlg::kFileChosen, true},
      {"whole, the extension in capitals", write("MIO.DF", good), 0, QString(), false,
       CObtencionDatosFiscalesDlg::kFileChosen, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qxtest::ScriptedMessages coded;
    plainBoxes.plainAnswer = [&c](const PlainMessage&) { return c.answer == 0 ? kPlainOk : c.answer; };
    messageTexts.clear();
    ObtencionDlg d;
    d.nif = QStringLiteral("12345678Z");
    d.layout = ShippedLayout();
    d.show();
    d.answer = c.file;
    QTest::mouseClick(d.GetDlgItem(CObtencionDatosFiscalesDlg::kIdFile), Qt::LeftButton);
    EXPECT_EQ(ContinueText(d), platform::LoadString(144));
    QTest::mouseClick(d.GetDlgItem(CObtencionDatosFiscalesDlg::kIdContinue), Qt::LeftButton);
    EXPECT_EQ(messageTexts, c.said.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.said});
    EXPECT_EQ(coded.Codes(), c.wrongNif ? std::vector<QString>{QStringLiteral("WIN048")} : std::vector<QString>{});
    EXPECT_EQ(d.isVisible(), c.result == 0);
    if (c.result != 0) { EXPECT_EQ(d.result(), c.result); }
    EXPECT_EQ(d.WithoutEndRecordTaken(), c.withoutEnd);
    if (c.result == CObtencionDatosFiscalesDlg::kFileChosen) { EXPECT_EQ(d.GetFilePath(), c.file); }
  }
}
