// One running copy per store: the lock file is the guard; the socket only carries the request to
// come to the front. Whatever sits at the socket's name, a second copy never opens the store
// beside a running one, and never ends silently when the running copy cannot be reached.
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/app_texts.h"
#include "app/single_instance.h"
#include "app_fixture.h"

namespace {

using apptest::AppTest;
using apptest::TempDir;
using app::SingleInstance;
using Claim = SingleInstance::Claim;

constexpr int kShortAnswerMs = 100;

// The lock as a running copy holds it.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldLock() { ::close(fd_); }

 private:
  int fd_;
};

struct NameCase {
  const char* name;
  std::function<void(const QString& socket, std::unique_ptr<QLocalServer>& silent)> occupy;
};

const NameCase kOccupiedNames[] = {
    {"a directory", [](const QString& socket, auto&) { std::filesystem::create_directory(socket.toStdString()); }},
    {"a listener that never answers",
     [](const QString& socket, auto& silent) {
       silent = std::make_unique<QLocalServer>();
       ASSERT_TRUE(silent->listen(socket));
     }},
    {"a file left behind", [](const QString& socket, auto&) { std::ofstream(socket.toStdString()) << "x"; }},
};

// Whatever holds the name, a copy that finds the lock taken and gets no answer is refused; a copy
// that finds the lock free runs, and takes the name over where it can.
TEST(SingleInstance, TheLockDecidesWhateverHoldsTheSocketsName) {
  for (const NameCase& c : kOccupiedNames) {
    for (bool lockHeld : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (lockHeld ? ", lock held" : ", lock free"));
      TempDir dir;
      const QString socket = QString::fromStdString(dir.Str() + "sock");
      const std::string lock = dir.Str() + SingleInstance::kLockFileName;
      std::unique_ptr<QLocalServer> silent;
      c.occupy(socket, silent);
      std::optional<HeldLock> held;
      if (lockHeld) held.emplace(lock);

      SingleInstance copy(socket, QString::fromStdString(lock), kShortAnswerMs);
      if (lockHeld) {
        EXPECT_EQ(copy.TryClaim(), Claim::Refused);
        EXPECT_FALSE(copy.Listening());
        continue;
      }
      EXPECT_EQ(copy.TryClaim(), Claim::Running);
      // A directory is nothing to remove; anything else at the name is taken over.
      const bool taken = !std::filesystem::is_directory(socket.toStdString());
      EXPECT_EQ(copy.Listening(), taken);
      // The socket is the user's alone, and nothing of its making is left beside it.
      struct stat st {};
      if (taken && ::stat(socket.toLocal8Bit().constData(), &st) == 0) {
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
      } else {
        EXPECT_FALSE(taken) << "no socket at the name";
      }
      for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_TRUE(entry.path().filename() == "sock" || entry.path().filename() == SingleInstance::kLockFileName)
            << entry.path();
      // The lock is held until the copy lets it go.
      SingleInstance later(QString::fromStdString(dir.Str() + "other"), QString::fromStdString(lock), kShortAnswerMs);
      EXPECT_EQ(later.TryClaim(), Claim::Refused);
      copy.Release();
      EXPECT_EQ(std::filesystem::exists(socket.toStdString()), !taken) << "the socket goes with its copy";
      EXPECT_EQ(later.TryClaim(), Claim::Running);
    }
  }
}

// Through the program: beside a running copy that cannot be reached, a second start says so,
// does not open the store, and ends as a failed start (not as a quiet hand-over).
TEST_F(AppTest, ASecondStartThatCannotHandOverSaysSoAndLeavesTheStoreAlone) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  for (const NameCase& c : kOccupiedNames) {
    SCOPED_TRACE(c.name);
    TempDir sockets;
    app::AppOptions o = Options();
    o.instanceName = QString::fromStdString(sockets.Str() + "sock");
    o.handOverMs = kShortAnswerMs;
    app::CRentaApp& first = MakeApp(o);
    ASSERT_EQ(first.InitInstance(), app::CRentaApp::Start::Running);
    // The running copy's name goes to something that does not answer.
    QLocalServer::removeServer(o.instanceName);
    std::unique_ptr<QLocalServer> silent;
    c.occupy(o.instanceName, silent);

    messages.clear();
    app::CRentaApp& second = MakeApp(o);
    EXPECT_EQ(second.InitInstance(), app::CRentaApp::Start::Failed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().text, app::Text(app::kStrNoHandOver, 'e'));
    EXPECT_EQ(messages.front().icon, app::kIconStop);
    EXPECT_FALSE(second.Databases().Declarations().IsOpen());
    EXPECT_EQ(second.MainFrame(), nullptr);
    for (auto& a : apps) a->ExitInstance(0);
    apps.clear();
  }
}

}  // namespace

namespace {

// A peer that never ends its line is dropped; a request made afterwards is still answered.
TEST(SingleInstance, APeerThatNeverEndsItsRequestIsDropped) {
  TempDir dir;
  const QString socket = QString::fromStdString(dir.Str() + "sock");
  SingleInstance copy(socket, QString::fromStdString(dir.Str() + SingleInstance::kLockFileName), kShortAnswerMs);
  ASSERT_EQ(copy.TryClaim(), Claim::Running);
  ASSERT_TRUE(copy.Listening());
  int activations = 0;
  QObject::connect(&copy, &SingleInstance::activationRequested, [&] { ++activations; });

  QLocalSocket flood;
  flood.connectToServer(socket);
  ASSERT_TRUE(flood.waitForConnected(1000));
  flood.write(QByteArray(4096, 'x'));
  flood.flush();
  EXPECT_TRUE(QTest::qWaitFor([&] { return flood.state() == QLocalSocket::UnconnectedState; }, 5000))
      << "still connected";
  EXPECT_EQ(activations, 0);

  QLocalSocket request;
  request.connectToServer(socket);
  ASSERT_TRUE(request.waitForConnected(1000));
  request.write("activate\n");
  request.flush();
  EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 1; }, 5000)) << "the request after it is answered";
}

}  // namespace
