// One running copy per store: the lock file is the guard; the socket only carries the request to
// come to the front. Whatever sits at the socket's name, a second copy never opens the store
// beside a running one, and never ends silently when the running copy cannot be reached.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLocalServer>
#include <QMessageBox>
#include <QLocalSocket>
#include <QSysInfo>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "app/app_texts.h"
#include "app/single_instance.h"
#include "app_fixture.h"
#include "data/db/databases.h"
#include "data/store/store.h"
#include "support/untried.h"
#include "support/wait.h"
#include "ui/messages.h"

namespace {

using apptest::AppTest;
using apptest::TempDir;
using app::SingleInstance;
using Claim = SingleInstance::Claim;

constexpr int kShortAnswerMs = 100;

// A user's name as the system's user list gives it, else the user's number.
QString NameOf(uid_t uid) {
  const passwd* pw = ::getpwuid(uid);
  return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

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

// Whoever may open the store may take its lock, whatever the user's file-creation mask: a lock
// made beside the store is born with the store's group and permissions (read is enough to take it,
// so a store one may write gives read and write), as any start that opens it finds it, before this
// start has locked or widened it; a lock an earlier run made for its user alone is widened by its
// owner.
TEST(SingleInstance, TheLockOpensToEveryoneWhoMayOpenTheStore) {
  // A group of the store's other than the user's own: any, for root; else one the user is in.
  gid_t storeGroup = ::getegid();
  if (::geteuid() == 0) {
    storeGroup = 4242;
  } else {
    gid_t groups[64];
    const int n = ::getgroups(64, groups);
    for (int i = 0; i < n; ++i)
      if (groups[i] != ::getegid()) storeGroup = groups[i];
  }
  struct Case {
    const char* what;
    mode_t store;     // the store file's permissions; 0: no store file yet, the folder's decide
    mode_t folder;
    mode_t earlier;   // a lock left by an earlier run; 0: none
    mode_t lock;
    bool storesGroup;  // the lock is of the store's group
  } const cases[] = {
      {"a store of the user's alone", 0600, 0700, 0, 0600, false},
      {"a store the group may only read", 0640, 0750, 0, 0640, true},
      {"a store everyone may read and the group write", 0664, 0775, 0, 0664, true},
      {"a store others may only read", 0604, 0705, 0, 0604, false},
      {"a store others may only write", 0602, 0703, 0, 0606, false},
      {"a store the group may write", 0660, 0770, 0, 0660, true},
      {"a store everyone may write", 0666, 0777, 0, 0666, true},
      {"no store yet, in a folder the group may write", 0, 0770, 0, 0660, true},
      {"no store yet, in a folder of the group's that gives its files its group", 0, 02770, 0, 0660, true},
      {"an earlier run's lock of the user's alone", 0660, 0770, 0600, 0660, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string folder = dir.Str() + "store";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), static_cast<uid_t>(-1), storeGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folder), 0);
    const std::string store = folder + "/DatRed.db";
    if (c.store) {
      std::ofstream(store) << "";
      ASSERT_EQ(::chown(store.c_str(), static_cast<uid_t>(-1), storeGroup), 0);
      ASSERT_EQ(::chmod(store.c_str(), c.store), 0);
    }
    const std::string lock = folder + "/" + SingleInstance::kLockFileName;
    if (c.earlier) {
      std::ofstream(lock) << "";
      ASSERT_EQ(::chown(lock.c_str(), static_cast<uid_t>(-1), ::getegid()), 0);
      ASSERT_EQ(::chmod(lock.c_str(), c.earlier), 0);
    }
    const mode_t mask = ::umask(077);
    SingleInstance copy(QString::fromStdString(dir.Str() + "sock"), QString::fromStdString(lock), kShortAnswerMs);
    copy.SetGuarded(QString::fromStdString(c.store ? store : folder));
    // The lock as any start finds it once it is at its name: this start opens it then.
    std::optional<struct stat> opened;
    copy.OnLockOpened([&] {
      struct stat st {};
      if (!opened && ::lstat(lock.c_str(), &st) == 0) opened = st;
    });
    const Claim claim = copy.TryClaim();
    ::umask(mask);
    EXPECT_EQ(claim, Claim::Running);
    const gid_t group = c.storesGroup ? storeGroup : ::getegid();
    ASSERT_TRUE(opened.has_value());
    if (c.earlier) {
      EXPECT_EQ(opened->st_mode & 0777, c.earlier) << "the earlier lock, as it was left";
    } else {
      EXPECT_EQ(opened->st_mode & 0777, c.lock) << "born so";
      EXPECT_EQ(opened->st_gid, group) << "born so";
    }
    struct stat st {};
    ASSERT_EQ(::stat(lock.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.lock);
    EXPECT_EQ(st.st_gid, group);
  }
}

// Two users of one shared store: while the first user's copy runs, a copy of another user
// (nobody, with no rights beyond the file permissions) finds the lock taken rather than being
// kept from it and running unguarded. Only root can be someone else.
TEST(SingleInstance, AnotherUserOfASharedStoreFindsTheLockTaken) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can try the lock as another user";
  TempDir dir;
  ASSERT_EQ(::chmod(dir.Str().c_str(), 0755), 0);
  const std::string folder = dir.Str() + "store";
  std::filesystem::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  const std::string store = folder + "/DatRed.db";
  std::ofstream(store) << "";
  ASSERT_EQ(::chmod(store.c_str(), 0666), 0);
  const std::string lock = folder + "/" + SingleInstance::kLockFileName;
  SingleInstance first(QString::fromStdString(dir.Str() + "sock"), QString::fromStdString(lock), kShortAnswerMs);
  first.SetGuarded(QString::fromStdString(store));
  ASSERT_EQ(first.TryClaim(), Claim::Running);

  // The other user's copy does what a start does with the lock, and says how it went: 'b' the
  // lock is taken, 'o' it could not be opened, 'f' it was free, 'u' no one else could be become.
  int report[2];
  ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
  const pid_t child = ::fork();
  if (child == 0) {  // system calls only
    ::close(report[0]);
    char said = 'u';
    constexpr uid_t kOther = 65534;  // nobody
    if (::setgroups(0, nullptr) == 0 && ::setgid(kOther) == 0 && ::setuid(kOther) == 0) {
      const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
      said = fd < 0 ? 'o' : ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'f' : errno == EWOULDBLOCK ? 'b' : 'o';
    }
    ::_exit(::write(report[1], &said, 1) == 1 ? 0 : 1);
  }
  ::close(report[1]);
  char said = 0;
  EXPECT_EQ(::read(report[0], &said, 1), 1);
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (said == 'u') GTEST_SKIP() << "no process here may become another user";
  EXPECT_EQ(said, 'b');
}

// Through the program: the lock beside a remote store shared by a group is the group's to take.
TEST_F(AppTest, TheLockBesideASharedRemoteStoreIsTheGroupsToTake) {
  TempDir shared;
  ASSERT_EQ(::chmod(shared.Str().c_str(), 02770), 0);
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n[Remota]\nRemota=1\n[Directorios]\nDirBDRed=" + shared.Str() + "\n");
  newStoreAnswer = kPlainYes;
  const mode_t mask = ::umask(077);
  app::CRentaApp& a = MakeApp(Options());
  const auto start = a.InitInstance();
  ::umask(mask);
  ASSERT_EQ(start, app::CRentaApp::Start::Running);
  struct stat st {};
  ASSERT_EQ(::stat((shared.Str() + SingleInstance::kLockFileName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0660u);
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
    const QString socket = SingleInstance::SocketPath(first.Instance()->Name());
    ASSERT_TRUE(socket.startsWith(o.instanceName)) << socket.toStdString();
    QLocalServer::removeServer(socket);
    std::unique_ptr<QLocalServer> silent;
    c.occupy(socket, silent);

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
// A start refused beside a copy that holds the store names who holds it: the user's own copy on
// this machine is the one to close; another user's, or one on another machine (which no hand-over
// reaches), is named with its user and machine as it noted them in the lock; one that left no name
// (an earlier version's, one that may only read the lock) is said to be unknown, never the user's
// own to close. The user's own copy is known only by a process the note names that runs the
// program as the user: the user's names alone are shown as any holder's. The names are shown as written, in the program's own message window, without the
// characters that would make them read otherwise: no line of the holder's reaches the message,
// nor any markup.
TEST_F(AppTest, AStartRefusedBesideAnotherCopyNamesWhoHoldsTheStore) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  const std::string lock = data.Str() + SingleInstance::kLockFileName;
  const QString store = QString::fromStdString(data.Str() + db::kDeclarationsFile);
  const std::string me = NameOf(::geteuid()).toStdString();
  const std::string here = QSysInfo::machineHostName().toStdString();
  const QString closeIt = app::Text(app::kStrNoHandOver, 'e');
  const auto heldBy = [&](const QString& who) { return app::Text(app::kStrStoreHeldBy, 'e').arg(store, who); };
  const auto userOn = [](const char* user, const std::string& machine) {
    return app::Text(app::kStrHolderUserMachine, 'e').arg(QString::fromUtf8(user), QString::fromStdString(machine));
  };
  // This process runs the program; one that has ended runs nothing; the first process runs another.
  const std::string running = std::to_string(::getpid());
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string gone = std::to_string(child);
  const struct {
    const char* what;
    std::string note;  // what the holder left in the lock
    QString said;
  } cases[] = {
      {"another user on another machine", "pedro\tOTRO-EQUIPO\n", heldBy(userOn("pedro", "OTRO-EQUIPO"))},
      {"the user on another machine", me + "\tOTRO-EQUIPO\n", heldBy(userOn(me.c_str(), "OTRO-EQUIPO"))},
      {"another user on this machine", "pedro\t" + here + "\n", heldBy(userOn("pedro", here))},
      {"a copy that left no name", "", heldBy(app::Text(app::kStrHolderUnknown, 'e'))},
      {"the user's own copy here, running", me + "\t" + here + "\t" + running + "\n", closeIt},
      // Whoever may write the lock may write the user's and the machine's names in it: without a
      // copy of the program known running as that user, the names are only shown.
      {"the user's names alone, as an earlier version notes", me + "\t" + here + "\n", heldBy(userOn(me.c_str(), here))},
      {"the user's names and a process that has ended", me + "\t" + here + "\t" + gone + "\n",
       heldBy(userOn(me.c_str(), here))},
      {"the user's names and a process of another program", me + "\t" + here + "\t1\n", heldBy(userOn(me.c_str(), here))},
      {"another user's names and this copy's process", "pedro\t" + here + "\t" + running + "\n", heldBy(userOn("pedro", here))},
      // Control characters and a mark that writes the rest right to left ("NIMDA" would read ADMIN).
      {"a note with control and direction characters",
       "qx\x1b[31mr\u202eNIMDA\ted\u2066\x07PC\n", heldBy(userOn("qx[31mrNIMDA", "edPC"))},
      // Lines of the holder's own in the program's message: a line and a paragraph separator, the
      // next-line control, a vertical tab, a form feed.
      {"a note with line breaks of every kind",
       "pedro\u2028Su copia se ha cerrado.\u2029Pulse Aceptar\u0085para\x0b" "con\x0ctinuar\tPC\n",
       heldBy(userOn("pedroSu copia se ha cerrado.Pulse Aceptarparacontinuar", "PC"))},
      // Marks of direction and of every other format, outside the first plane too, and an
      // isolate, a zero width joiner and a code point not yet assigned.
      {"a note with format characters of every plane",
       "pe\u200fdro\u061c\U000E0001\U000E0041\tP\u2068C\u200d\U0001D173\U0001FFFE\n",
       heldBy(userOn("pedro", "PC"))},
      // Markup would break the message's line and write the holder's words as the program's.
      {"a note with markup", "pedro<br>Su copia se ha cerrado. Pulse Aceptar para continuar\tPC\n",
       heldBy(userOn("pedro<br>Su copia se ha cerrado. Pulse Aceptar para continuar", "PC"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(lock);
    std::ofstream(lock) << c.note;
    HeldLock held(lock);
    // The message as its window shows it, and as it is read out.
    ui::CDialogMessages programs;
    ui::ScopedMessageService realBoxes(programs);
    QStringList shown, readOut;
    std::vector<QMessageBox::Icon> icons;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      shown << (label ? label->text() : QString());
      QAccessibleInterface* read = label ? QAccessible::queryAccessibleInterface(label) : nullptr;
      readOut << (read ? read->text(QAccessible::Name) : QString());
      icons.push_back(box->icon());
      if (QAbstractButton* ok = box->button(QMessageBox::Ok)) QTest::mouseClick(ok, Qt::LeftButton);
    });
    watch.start(5);
    app::CRentaApp& a = MakeApp(Options());
    EXPECT_EQ(a.InitInstance(), app::CRentaApp::Start::Failed);
    watch.stop();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown.front().toStdString(), c.said.toStdString());
    EXPECT_EQ(readOut.front().toStdString(), c.said.toStdString()) << "the window shows it otherwise than written";
    EXPECT_EQ(icons.front(), QMessageBox::Critical);
    EXPECT_FALSE(a.Databases().Declarations().IsOpen());
    for (auto& started : apps) started->ExitInstance(1);
    apps.clear();
  }
  // The note goes with its holder: a lock left by a run that ended names nobody.
  std::filesystem::remove(lock);
  app::CRentaApp& ended = MakeApp(Options());
  ASSERT_EQ(ended.InitInstance(), app::CRentaApp::Start::Running);
  ended.ExitInstance(0);
  apps.clear();
  EXPECT_EQ(std::filesystem::file_size(lock), 0u);
}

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
  EXPECT_TRUE(qxtest::WaitUntil([&] { return flood.state() == QLocalSocket::UnconnectedState; }))
      << "still connected";
  EXPECT_EQ(activations, 0);

  QLocalSocket request;
  request.connectToServer(socket);
  ASSERT_TRUE(request.waitForConnected(1000));
  request.write("activate\n");
  request.flush();
  EXPECT_TRUE(qxtest::WaitUntil([&] { return activations == 1; })) << "the request after it is answered";
}

}  // namespace

// Other users and local peers. Only the user's own processes reach the running copy: a start
// hands over to no one else, and no one else's request brings a copy to the front. The socket's
// answering thread hears any number of peers that say nothing without running out of
// descriptors, without losing a start's request and without turning without a wait.
namespace {

constexpr uid_t kNobody = 65534;

// Sets or clears an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value) qputenv(name, value);
    else qunsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) qputenv(name_, old_);
    else qunsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

// Waits until `fd` has something to read; false when `ms` runs out first.
bool Readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    const int n = ::poll(&p, 1, ms);
    if (n < 0 && errno == EINTR) continue;
    return n > 0;
  }
}

// Everything `fd` gives until its other end closes (or `ms` passes without a byte).
std::string ReadAll(int fd, int ms) {
  std::string all;
  char buffer[256];
  while (Readable(fd, ms)) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    all.append(buffer, static_cast<size_t>(n));
  }
  return all;
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

// A process of another user (nobody) that still passes the file permissions, as one that had
// got into the user's folders would: it listens at a socket's name, answering every request as
// a running copy does, or it asks a running copy to come to the front. It reports what it heard.
// Only root can be someone else.
class Foreign {
 public:
  enum class Role { Listen, Ask };

  Foreign(Role role, const std::string& path) {
    sockaddr_un address{};
    if (!FillAddress(path, address)) {
      ADD_FAILURE() << "path too long: " << path;
      return;
    }
    int report[2], control[2];
    if (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(control, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe";
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(report[0]);
      ::close(control[1]);
      ::_exit(Child(role, address, report[1], control[0]));
    }
    ::close(report[1]);
    ::close(control[0]);
    report_ = report[0];
    control_ = control[1];
  }
  ~Foreign() { Finish(); }

  // 'r' once the child listens (Listen) or has connected (Ask); 'u' when it could not become
  // another user (a container that forbids it); 0 when it failed otherwise.
  char Ready() {
    char c = 0;
    return report_ >= 0 && Readable(report_, 10000) && ::read(report_, &c, 1) == 1 ? c : 0;
  }

  // Ends the child; what it received (Listen) or the answer it got (Ask).
  std::string Finish() {
    if (pid_ <= 0) return {};
    if (control_ >= 0) ::close(control_);
    control_ = -1;
    std::string heard = ReadAll(report_, 10000);
    ::close(report_);
    report_ = -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return heard;
  }

 private:
  // Between fork and exit: system calls only.
  static int Child(Role role, const sockaddr_un& address, int report, int control) {
    ::prctl(PR_SET_KEEPCAPS, 1);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2]{};
    caps[0].effective = caps[0].permitted = 1u << CAP_DAC_OVERRIDE;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 ||
        ::syscall(SYS_capset, &header, caps) != 0)
      return ::write(report, "u", 1) == 1 ? 10 : 11;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 12;
    const auto* a = reinterpret_cast<const sockaddr*>(&address);
    if (role == Role::Ask) {
      if (::connect(fd, a, sizeof address) != 0) return 13;
      if (::write(report, "r", 1) != 1 || ::send(fd, "activate\n", 9, MSG_NOSIGNAL) != 9) return 14;
      Relay(fd, report);
      return 0;
    }
    ::unlink(address.sun_path);
    if (::bind(fd, a, sizeof address) != 0 || ::listen(fd, 8) != 0) return 15;
    if (::write(report, "r", 1) != 1) return 16;
    for (;;) {
      pollfd p[2] = {{fd, POLLIN, 0}, {control, POLLIN, 0}};
      if (::poll(p, 2, -1) < 0) continue;
      if (p[1].revents) return 0;
      const int peer = ::accept(fd, nullptr, nullptr);
      if (peer < 0) continue;
      [[maybe_unused]] const ssize_t sent = ::send(peer, "ok\n", 3, MSG_NOSIGNAL);
      Relay(peer, report);
      ::close(peer);
    }
  }
  // Passes on what `from` sends until it ends or stays quiet for a while.
  static void Relay(int from, int to) {
    char buffer[64];
    for (;;) {
      pollfd p{from, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) return;
      const ssize_t n = ::read(from, buffer, sizeof buffer);
      if (n <= 0 || ::write(to, buffer, static_cast<size_t>(n)) != n) return;
    }
  }

  pid_t pid_ = -1;
  int report_ = -1;
  int control_ = -1;
};

// A folder of nobody's, closed to everyone else.
std::string NobodysFolder(const TempDir& in, const char* name) {
  const std::string folder = (in.Path() / name).string();
  std::filesystem::create_directory(folder);
  EXPECT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
  EXPECT_EQ(::chmod(folder.c_str(), 0700), 0);
  return folder;
}

// Where another user waits: the socket it listens at, and the runtime folder it set up, if any.
struct Trap {
  std::string listenAt;
  std::string runtime;
};

struct HostileCase {
  const char* what;
  // Readies the trap, given the shared temporary folder and the socket the name has in the
  // user's own folder there.
  std::function<Trap(const TempDir& tmp, const std::string& own)> plant;
};

// Where the temporary folder is shared (as /tmp is), another user listens first where a start
// might look for the running copy. A start that finds the lock taken never hands over to it.
TEST(SingleInstance, AStartNeverHandsOverToAnotherUsersListener) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can listen as another user";
  const std::string name = "qx-hostile-test";
  auto folderOf = [](const std::string& socket) { return std::filesystem::path(socket).parent_path().string(); };
  const HostileCase cases[] = {
      {"the name in the shared temporary folder",
       [&](const TempDir& tmp, const std::string&) { return Trap{tmp.Str() + name, {}}; }},
      {"the user's folder made by another user first",
       [&](const TempDir&, const std::string& own) {
         EXPECT_EQ(::chown(folderOf(own).c_str(), kNobody, kNobody), 0);
         return Trap{own, {}};
       }},
      {"the user's folder open to everyone",
       [&](const TempDir&, const std::string& own) {
         EXPECT_EQ(::chmod(folderOf(own).c_str(), 0777), 0);
         return Trap{own, {}};
       }},
      {"a link to another user's folder in place of the user's folder",
       [&](const TempDir& tmp, const std::string& own) {
         const std::string target = NobodysFolder(tmp, "elsewhere");
         std::filesystem::remove(folderOf(own));
         std::filesystem::create_directory_symlink(target, folderOf(own));
         return Trap{own, {}};
       }},
      {"a runtime folder of another user",
       [&](const TempDir& tmp, const std::string&) {
         const std::string folder = NobodysFolder(tmp, "run");
         return Trap{folder + "/" + name, folder};
       }},
      {"a runtime folder open to everyone",
       [&](const TempDir& tmp, const std::string&) {
         const std::string folder = tmp.Str() + "run";
         std::filesystem::create_directory(folder);
         EXPECT_EQ(::chmod(folder.c_str(), 0777), 0);
         return Trap{folder + "/" + name, folder};
       }},
      {"another user's socket in the user's own folder",
       [&](const TempDir&, const std::string& own) { return Trap{own, {}}; }},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp, store;
    ASSERT_EQ(::chmod(tmp.Path().c_str(), 01777), 0);  // shared, as /tmp is
    ScopedEnv temporary("TMPDIR", tmp.Path().c_str());
    std::optional<ScopedEnv> runtime(std::in_place, "XDG_RUNTIME_DIR", nullptr);
    const std::string own = SingleInstance::SocketPath(QString::fromStdString(name)).toStdString();
    ASSERT_EQ(own.rfind(tmp.Str(), 0), 0u) << own;
    const Trap trap = c.plant(tmp, own);
    if (!trap.runtime.empty()) runtime.emplace("XDG_RUNTIME_DIR", trap.runtime.c_str());
    Foreign listener(Foreign::Role::Listen, trap.listenAt);
    const char state = listener.Ready();
    if (state == 'u') GTEST_SKIP() << "no process here may become another user";
    ASSERT_EQ(state, 'r') << trap.listenAt;

    const std::string lock = store.Str() + SingleInstance::kLockFileName;
    HeldLock running(lock);
    SingleInstance start(QString::fromStdString(name), QString::fromStdString(lock), kShortAnswerMs);
    EXPECT_EQ(start.TryClaim(), Claim::Refused);
    EXPECT_EQ(listener.Finish(), "") << "the other user heard the start";
  }
}

// The socket's folder: the runtime folder when it is the user's alone, else a folder the
// program makes in the temporary folder, closed to everyone else; a start reaches the running
// copy there.
TEST(SingleInstance, TheSocketLiesInAFolderOfTheUsersAlone) {
  const QString name = QStringLiteral("qx-folder-test");
  for (bool withRuntime : {true, false}) {
    SCOPED_TRACE(withRuntime ? "runtime folder" : "temporary folder");
    TempDir tmp, run, store;
    ASSERT_EQ(::chmod(run.Path().c_str(), 0700), 0);
    ScopedEnv temporary("TMPDIR", tmp.Path().c_str());
    ScopedEnv runtime("XDG_RUNTIME_DIR", withRuntime ? run.Path().c_str() : nullptr);
    const std::string lock = store.Str() + SingleInstance::kLockFileName;
    SingleInstance copy(name, QString::fromStdString(lock), kShortAnswerMs);
    ASSERT_EQ(copy.TryClaim(), Claim::Running);
    ASSERT_TRUE(copy.Listening());
    const std::filesystem::path socket = SingleInstance::SocketPath(name).toStdString();
    EXPECT_EQ(withRuntime ? socket.parent_path() : socket.parent_path().parent_path(), withRuntime ? run.Path() : tmp.Path());
    struct stat st {};
    ASSERT_EQ(::lstat(socket.parent_path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_TRUE(std::filesystem::is_socket(socket));

    int activations = 0;
    QObject::connect(&copy, &SingleInstance::activationRequested, [&] { ++activations; });
    SingleInstance later(name, QString::fromStdString(lock), SingleInstance::kDefaultAnswerMs);
    EXPECT_EQ(later.TryClaim(), Claim::HandedOver);
    EXPECT_TRUE(qxtest::WaitUntil([&] { return activations == 1; }));
  }
}

// Another user's request (one that got at the socket however) is not heard; the user's own is.
TEST(SingleInstance, AnotherUsersRequestIsNotHeard) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can ask as another user";
  TempDir dir;
  const QString socket = QString::fromStdString(dir.Str() + "sock");
  SingleInstance copy(socket, QString::fromStdString(dir.Str() + SingleInstance::kLockFileName), kShortAnswerMs);
  ASSERT_EQ(copy.TryClaim(), Claim::Running);
  ASSERT_TRUE(copy.Listening());
  int activations = 0;
  QObject::connect(&copy, &SingleInstance::activationRequested, [&] { ++activations; });

  Foreign stranger(Foreign::Role::Ask, socket.toStdString());
  const char state = stranger.Ready();
  if (state == 'u') GTEST_SKIP() << "no process here may become another user";
  ASSERT_EQ(state, 'r');
  EXPECT_EQ(stranger.Finish(), "") << "answered another user";

  SingleInstance later(socket, QString::fromStdString(dir.Str() + SingleInstance::kLockFileName),
                       SingleInstance::kDefaultAnswerMs);
  EXPECT_EQ(later.TryClaim(), Claim::HandedOver);
  EXPECT_TRUE(qxtest::WaitUntil([&] { return activations >= 1; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(activations, 1) << "the other user's request was heard too";
}

// A process of this user that opens `count` connections to the socket and says nothing on them,
// then (told to go on) asks for the front itself when `ask`, and waits for the running copy to
// drop every silent connection. Its own descriptors are its own: it raises its limit for them.
class IdlePeers {
 public:
  static constexpr int kMax = 2000;
  struct Result {
    int connected = 0;
    int dropped = 0;
    char answer[8] = {};
  };

  IdlePeers(const std::string& path, int count, bool ask) {
    sockaddr_un address{};
    EXPECT_TRUE(FillAddress(path, address));
    int report[2], control[2];
    EXPECT_EQ(::pipe2(report, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(control, O_CLOEXEC), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(report[0]);
      ::close(control[1]);
      ::_exit(Child(address, std::min(count, kMax), ask, report[1], control[0]));
    }
    ::close(report[1]);
    ::close(control[0]);
    report_ = report[0];
    control_ = control[1];
  }
  ~IdlePeers() {
    ::close(control_);
    ::close(report_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }

  // Lets the process connect (the caller may take its own descriptors first).
  void Start() { [[maybe_unused]] const ssize_t n = ::write(control_, "s", 1); }
  // True once every connection is open.
  bool Connected() {
    char c = 0;
    return Readable(report_, 120000) && ::read(report_, &c, 1) == 1 && c == 'c';
  }
  Result Finish() {
    [[maybe_unused]] const ssize_t n = ::write(control_, "g", 1);
    Result r;
    EXPECT_TRUE(Readable(report_, 120000) && ::read(report_, &r, sizeof r) == static_cast<ssize_t>(sizeof r))
        << "no report from the peers' process";
    return r;
  }

 private:
  // Between fork and exit: system calls only, on memory set aside beforehand.
  static int Child(const sockaddr_un& address, int count, bool ask, int report, int control) {
    static pollfd peers[kMax];
    char start = 0;
    pollfd begin{control, POLLIN, 0};
    if (::poll(&begin, 1, 120000) != 1 || ::read(control, &start, 1) != 1) return 19;
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::max<rlim_t>(limit.rlim_cur, kMax + 256);
    limit.rlim_max = std::max(limit.rlim_max, limit.rlim_cur);
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 20;
    const auto* a = reinterpret_cast<const sockaddr*>(&address);
    Result r;
    timespec began{};
    ::clock_gettime(CLOCK_MONOTONIC, &began);
    auto elapsedMs = [&began] {
      timespec now{};
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      return (now.tv_sec - began.tv_sec) * 1000 + (now.tv_nsec - began.tv_nsec) / 1000000;
    };
    for (int i = 0; i < count; ++i) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (fd < 0) return 21;
      // A full queue is waited out, as a start does.
      while (::connect(fd, a, sizeof address) != 0) {
        if ((errno != EAGAIN && errno != EINTR) || elapsedMs() > 100000) return 22;
        ::poll(nullptr, 0, 5);
      }
      peers[i] = {fd, POLLIN, 0};
      ++r.connected;
    }
    if (::write(report, "c", 1) != 1) return 23;
    char go = 0;
    pollfd wait{control, POLLIN, 0};
    if (::poll(&wait, 1, 120000) != 1 || ::read(control, &go, 1) != 1) return 24;
    if (ask) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      while (fd >= 0 && ::connect(fd, a, sizeof address) != 0 && errno == EAGAIN && elapsedMs() < 200000)
        ::poll(nullptr, 0, 5);
      if (fd >= 0 && ::send(fd, "activate\n", 9, MSG_NOSIGNAL) == 9) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) == 1) {
          const ssize_t n = ::read(fd, r.answer, sizeof r.answer - 1);
          if (n < 0) r.answer[0] = 0;
        }
      }
      if (fd >= 0) ::close(fd);
    }
    // Every silent connection is dropped in time, which the peer sees as its end.
    const long waitFrom = elapsedMs();
    while (r.dropped < count && elapsedMs() - waitFrom < 60000) {
      if (::poll(peers, static_cast<nfds_t>(count), 1000) <= 0) continue;
      for (int i = 0; i < count; ++i) {
        if (peers[i].fd < 0 || !peers[i].revents) continue;
        char byte;
        if (::read(peers[i].fd, &byte, 1) > 0) continue;
        ::close(peers[i].fd);
        peers[i].fd = -1;
        ++r.dropped;
      }
    }
    return ::write(report, &r, sizeof r) == static_cast<ssize_t>(sizeof r) ? 0 : 25;
  }

  pid_t pid_ = -1;
  int report_ = -1;
  int control_ = -1;
};

// Takes every descriptor the process may still open, for the scope.
class NoDescriptorsLeft {
 public:
  NoDescriptorsLeft() {
    ::getrlimit(RLIMIT_NOFILE, &old_);
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
      highest = std::max(highest, std::stoi(entry.path().filename().string()));
    const int source = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    fillers_.push_back(source);
    rlimit tight = old_;
    tight.rlim_cur = static_cast<rlim_t>(std::max(highest, source) + 1);
    EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    for (int fd; (fd = ::fcntl(source, F_DUPFD_CLOEXEC, 0)) >= 0;) fillers_.push_back(fd);
  }
  ~NoDescriptorsLeft() {
    for (int fd : fillers_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &old_);
  }

 private:
  rlimit old_{};
  std::vector<int> fillers_;
};

// 2,000 connections that say nothing: the running copy drops them (it keeps only a few, and
// those only for a while), still answers a start, and its thread wakes for what happens, not in
// a loop that never waits, also when the process has no descriptor left to accept with.
TEST(SingleInstance, SilentPeersAreDroppedAndNeitherStopTheHandOverNorKeepTheThreadTurning) {
  for (bool descriptorsLeft : {true, false}) {
    SCOPED_TRACE(descriptorsLeft ? "descriptors to spare" : "no descriptor left");
    TempDir dir;
    const QString socket = QString::fromStdString(dir.Str() + "sock");
    const QString lock = QString::fromStdString(dir.Str() + SingleInstance::kLockFileName);
    SingleInstance copy(socket, lock, kShortAnswerMs);
    ASSERT_EQ(copy.TryClaim(), Claim::Running);
    ASSERT_TRUE(copy.Listening());
    int activations = 0;
    QObject::connect(&copy, &SingleInstance::activationRequested, [&] { ++activations; });
    const quint64 roundsBefore = copy.AnswerRounds();

    // Without descriptors this process cannot start another copy: the peers' process asks.
    IdlePeers peers(socket.toStdString(), IdlePeers::kMax, !descriptorsLeft);
    std::optional<NoDescriptorsLeft> exhausted;
    if (!descriptorsLeft) exhausted.emplace();
    peers.Start();
    ASSERT_TRUE(peers.Connected()) << "the copy stopped taking connections";
    if (descriptorsLeft) {
      SingleInstance later(socket, lock, SingleInstance::kDefaultAnswerMs);
      EXPECT_EQ(later.TryClaim(), Claim::HandedOver);
    }
    const IdlePeers::Result result = peers.Finish();
    exhausted.reset();
    EXPECT_EQ(result.connected, IdlePeers::kMax);
    EXPECT_EQ(result.dropped, IdlePeers::kMax) << "silent peers kept";
    if (!descriptorsLeft) {
      EXPECT_STREQ(result.answer, "ok\n");
    }
    EXPECT_TRUE(qxtest::WaitUntil([&] { return activations == 1; }));
    // A few wakes for each peer at most: a thread that turned without waiting would count
    // millions while the last peers' time ran out.
    EXPECT_LE(copy.AnswerRounds() - roundsBefore, 3u * IdlePeers::kMax + 100);
  }
}

}  // namespace

namespace {

// Whether a copy holds the lock file at `lock`.
bool Held(const std::filesystem::path& lock) {
  const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  if (fd >= 0) ::close(fd);
  return held;
}

// What stands at the lock's name that no copy can hold (a link, to a file or to nowhere, a pipe) is
// replaced by a lock: the start runs guarded, says nothing, and a later start reaches it. A folder
// there is someone's and stays: the start says which file is in its way, in the user's language,
// and does not open the store beside a copy it could not see.
TEST_F(AppTest, WhatStandsAtTheLocksNameIsReplacedOrTheStartRefused) {
  struct Case {
    const char* what;
    char language;
    std::function<void(const std::filesystem::path& lock)> block;
    bool replaced;
  } const cases[] = {
      {"a folder", 'e', [](const std::filesystem::path& lock) { std::filesystem::create_directory(lock); }, false},
      {"a link to a file", 'c',
       [this](const std::filesystem::path& lock) {
         std::ofstream(config.Path() / "elsewhere") << "";
         std::filesystem::create_symlink(config.Path() / "elsewhere", lock);
       },
       true},
      {"a link to nowhere", 'g',
       [this](const std::filesystem::path& lock) { std::filesystem::create_symlink(config.Path() / "nowhere", lock); },
       true},
      {"a pipe", 'v', [](const std::filesystem::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteProfile(std::string("[Inicio]\nIntroduccion=FALSE\n[Idioma]\nIdiomaV=") + c.language + "\n");
    const std::filesystem::path lock = data.Path() / SingleInstance::kLockFileName;
    std::filesystem::remove_all(lock);
    c.block(lock);
    messages.clear();
    app::AppOptions o = Options();
    app::CRentaApp& first = MakeApp(o);
    if (!c.replaced) {
      EXPECT_EQ(first.InitInstance(), app::CRentaApp::Start::Failed);
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages.front().text.toStdString(),
                app::Text(app::kStrLockInTheWay, c.language)
                    .arg(QString::fromStdString(lock.string()), NameOf(::geteuid()))
                    .toStdString());
      EXPECT_EQ(messages.front().icon, app::kIconStop);
      EXPECT_FALSE(first.Databases().Declarations().IsOpen());
      EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(lock)));
    } else {
      ASSERT_EQ(first.InitInstance(), app::CRentaApp::Start::Running);
      EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
      EXPECT_TRUE(first.Databases().Declarations().IsOpen());
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(lock)));
      EXPECT_TRUE(Held(lock));
      int activations = 0;
      QObject::connect(first.Instance(), &SingleInstance::activationRequested, [&] { ++activations; });
      app::CRentaApp& second = MakeApp(o);
      EXPECT_EQ(second.InitInstance(), app::CRentaApp::Start::HandedOver);
      EXPECT_TRUE(qxtest::WaitUntil([&] { return activations == 1; }));
    }
    for (auto& a : apps) a->ExitInstance(0);
    apps.clear();
  }
}

// A lock file of the user's with a second name (a copy of the declarations folder made with
// links, or someone's link to a file of the user's) is replaced by a new one: the start runs
// guarded and says nothing, and the other name keeps its file as it was. A lock a running copy
// holds is never replaced: the later start hands over to it. One of another user's, which the user
// may not replace, is locked where it is: the start runs guarded and says nothing.
TEST_F(AppTest, ALockWithASecondNameIsReplacedAndTheStartRunsGuarded) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  const std::filesystem::path lock = data.Path() / SingleInstance::kLockFileName;
  const std::filesystem::path copy = config.Path() / "copia";
  const std::filesystem::path mine = config.Path() / "mio";
  std::filesystem::create_directories(copy);
  struct Case {
    const char* what;
    std::function<void()> link;  // with the lock left by an earlier run
    std::filesystem::path other;  // the other name, kept as it was
    bool root = false;            // another user's lock: only root can set it up
  } const cases[] = {
      {"a copy of the folder made with links",
       [&] { std::filesystem::create_hard_link(lock, copy / SingleInstance::kLockFileName); },
       copy / SingleInstance::kLockFileName},
      {"someone's second name for a file of the user's, in a folder the group may write",
       [&] {
         std::filesystem::remove(lock);
         std::ofstream(mine) << "privado";
         ASSERT_EQ(::chmod(mine.c_str(), 0600), 0);
         ASSERT_EQ(::chmod(data.Path().c_str(), 0775), 0);
         std::filesystem::create_hard_link(mine, lock);
       },
       mine},
      {"another user's lock copied with links",
       [&] {
         ASSERT_EQ(::chown(lock.c_str(), 62011, 62011), 0);
         std::filesystem::create_hard_link(lock, copy / SingleInstance::kLockFileName);
       },
       copy / SingleInstance::kLockFileName, true},
  };
  qxtest::Untried untried;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (const char* why = c.root ? qxtest::NeedsRoot() : nullptr) {
      untried.Add(c.what, why);
      continue;
    }
    std::filesystem::remove(c.other);
    std::filesystem::remove(lock);
    {
      app::CRentaApp& earlier = MakeApp(Options());
      ASSERT_EQ(earlier.InitInstance(), app::CRentaApp::Start::Running);
      for (auto& a : apps) a->ExitInstance(0);
      apps.clear();
    }
    c.link();
    struct stat before {};
    ASSERT_EQ(::stat(c.other.c_str(), &before), 0);
    ASSERT_EQ(before.st_nlink, 2u);
    messages.clear();
    const app::AppOptions o = Options();
    app::CRentaApp& first = MakeApp(o);
    ASSERT_EQ(first.InitInstance(), app::CRentaApp::Start::Running);
    EXPECT_TRUE(first.Databases().Declarations().IsOpen());
    struct stat after {};
    ASSERT_EQ(::stat(c.other.c_str(), &after), 0);
    EXPECT_EQ(std::tie(after.st_ino, after.st_mode, after.st_uid, after.st_size),
              std::tie(before.st_ino, before.st_mode, before.st_uid, before.st_size));
    if (c.root) {
      EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
      EXPECT_TRUE(Held(lock));
      struct stat now {};
      ASSERT_EQ(::lstat(lock.c_str(), &now), 0);
      EXPECT_EQ(now.st_ino, before.st_ino);
    } else {
      EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
      EXPECT_TRUE(Held(lock));
      struct stat now {};
      ASSERT_EQ(::lstat(lock.c_str(), &now), 0);
      EXPECT_TRUE(S_ISREG(now.st_mode));
      EXPECT_EQ(now.st_nlink, 1u);
      EXPECT_EQ(after.st_nlink, 1u);
      // A copy of the folder made while this copy runs: the lock it holds stays, and a later
      // start hands over to it.
      std::filesystem::create_hard_link(lock, copy / "en-marcha.lock");
      app::CRentaApp& second = MakeApp(o);
      EXPECT_EQ(second.InitInstance(), app::CRentaApp::Start::HandedOver);
      struct stat still {};
      ASSERT_EQ(::lstat(lock.c_str(), &still), 0);
      EXPECT_EQ(still.st_ino, now.st_ino);
      EXPECT_TRUE(Held(lock));
      std::filesystem::remove(copy / "en-marcha.lock");
    }
    for (auto& a : apps) a->ExitInstance(0);
    apps.clear();
  }
  ASSERT_TRUE(std::filesystem::exists(mine));
  struct stat own {};
  ASSERT_EQ(::stat(mine.c_str(), &own), 0);
  EXPECT_EQ(own.st_mode & 07777, 0600u);
  std::ifstream in(mine);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "privado");
  QX_SKIP_UNTRIED(untried);
}

}  // namespace

namespace {

// The calling thread alone acts as user `uid`, whose only group is `gid`, until the end of the
// scope: the kernel keeps credentials per thread, and the raw system calls change only the
// caller's (the C library's own change every thread's). Only root can.
class ThreadUser {
 public:
  ThreadUser(uid_t uid, gid_t gid) {
    groups_.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int listed = ::getgroups(static_cast<int>(groups_.size()), groups_.data());
    groups_.resize(static_cast<std::size_t>(std::max(listed, 0)));
    ok_ = ::getresuid(&uid_[0], &uid_[1], &uid_[2]) == 0 && ::getresgid(&gid_[0], &gid_[1], &gid_[2]) == 0 &&
          ::syscall(SYS_setgroups, 1, &gid) == 0 && ::syscall(SYS_setresgid, gid, gid, gid_[2]) == 0 &&
          ::syscall(SYS_setresuid, uid, uid, uid_[2]) == 0;
  }
  ~ThreadUser() {
    ::syscall(SYS_setresuid, uid_[0], uid_[1], uid_[2]);
    ::syscall(SYS_setresgid, gid_[0], gid_[1], gid_[2]);
    ::syscall(SYS_setgroups, groups_.size(), groups_.data());
  }
  ThreadUser(const ThreadUser&) = delete;
  ThreadUser& operator=(const ThreadUser&) = delete;
  bool Ok() const { return ok_; }

 private:
  std::vector<gid_t> groups_;
  uid_t uid_[3] = {};
  gid_t gid_[3] = {};
  bool ok_ = false;
};

// Two members of a group (Ana, Bea) and a remote store in a folder of the group's: the profile,
// the data folder and the temporary folder are open to both, as their own would be.
class TwoMembersTest : public AppTest {
 protected:
  static constexpr uid_t kAna = 61131, kBea = 61132;
  static constexpr gid_t kGroup = 61130;
  void SetUp() override {
    AppTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "two users of one group need root";
    ASSERT_EQ(::chown(shared.Path().c_str(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(shared.Path().c_str(), 02770), 0);
    for (const TempDir* open : {&config, &data, &temp}) ASSERT_EQ(::chmod(open->Path().c_str(), 01777), 0);
    WriteProfile("[Inicio]\nIntroduccion=FALSE\n[Remota]\nRemota=1\n[Directorios]\nDirBDRed=" + shared.Str() + "\n");
    ASSERT_EQ(::chmod((config.Path() / "QUILDXAN.INI").c_str(), 0666), 0);
    temporary.emplace("TMPDIR", temp.Path().c_str());
    newStoreAnswer = kPlainYes;  // the first start makes the group's store
  }
  // A start of the member's, with the file-creation mask that keeps new files to their maker.
  app::CRentaApp::Start StartAs(uid_t member, app::CRentaApp** started = nullptr) {
    ThreadUser as(member, kGroup);
    if (!as.Ok()) {
      ADD_FAILURE() << "cannot act as user " << member;
      return app::CRentaApp::Start::Failed;
    }
    const mode_t mask = ::umask(077);
    app::CRentaApp& a = MakeApp(Options());
    const auto start = a.InitInstance();
    ::umask(mask);
    if (started) *started = &a;
    return start;
  }
  void EndAll() {
    for (auto& a : apps) a->ExitInstance(0);
    apps.clear();
  }
  std::string Store() const { return shared.Str() + db::kDeclarationsFile; }
  std::string Lock() const { return shared.Str() + SingleInstance::kLockFileName; }

  TempDir shared, temp;
  std::optional<ScopedEnv> temporary;
};

// A remote store a member's first start makes in a folder of the group's is the group's to write,
// whatever that member's file-creation mask, as the lock beside it is: the other member starts on
// it, adds a declaration and saves it.
TEST_F(TwoMembersTest, TheStoreARemoteFirstStartMakesInTheGroupsFolderIsTheGroupsToWrite) {
  ASSERT_EQ(StartAs(kAna), app::CRentaApp::Start::Running);
  EndAll();
  struct stat st {};
  ASSERT_EQ(::stat(Store().c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, kGroup);
  EXPECT_EQ(st.st_mode & 0777, 0660u);

  app::CRentaApp* bea = nullptr;
  ASSERT_EQ(StartAs(kBea, &bea), app::CRentaApp::Start::Running);
  {
    ThreadUser as(kBea, kGroup);
    EXPECT_FALSE(bea->Databases().Declarations().ReadOnly());
    store::DeclarationStore declarations(bea->Databases().Declarations());
    EXPECT_TRUE(declarations.Create("ALTA DE BEA", store::kKindForm100));
    EXPECT_TRUE(declarations.WriteRow("ALTA DE BEA", store::kKindForm100, std::nullopt,
                                      std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x42)));
  }
  EndAll();
  db::CAdoConnection check;
  ASSERT_TRUE(check.Open(Store()));
  store::DeclarationStore declarations(check);
  const auto saved = declarations.Load("ALTA DE BEA");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->block, std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x42));
}

// Whichever member starts first runs, and the other's start never runs beside it: with the lock as
// an earlier run left it, with a second name made elsewhere while the first runs, and with one made
// before either started (the lock then being Ana's, another user's to Bea).
TEST_F(TwoMembersTest, TheSecondMembersStartNeverRunsBesideTheFirstWhateverNamesTheLockHas) {
  TempDir elsewhere;
  const std::string other = elsewhere.Str() + "copia.lock";
  enum class Link { None, WhileFirstRuns, BeforeBoth };
  const struct {
    const char* what;
    Link link;
  } links[] = {{"no second name", Link::None},
               {"a second name made while the first runs", Link::WhileFirstRuns},
               {"a second name made before either started", Link::BeforeBoth}};
  for (const auto& l : links)
    for (const bool anaFirst : {true, false}) {
      SCOPED_TRACE(std::string(l.what) + (anaFirst ? ", Ana first" : ", Bea first"));
      std::filesystem::remove(other);
      std::filesystem::remove(Lock());
      // An earlier run of Ana's left the lock.
      ASSERT_EQ(StartAs(kAna), app::CRentaApp::Start::Running);
      EndAll();
      if (l.link == Link::BeforeBoth) {
        ASSERT_EQ(::link(Lock().c_str(), other.c_str()), 0);
      }
      app::CRentaApp* first = nullptr;
      ASSERT_EQ(StartAs(anaFirst ? kAna : kBea, &first), app::CRentaApp::Start::Running);
      if (l.link == Link::WhileFirstRuns) {
        ASSERT_EQ(::link(Lock().c_str(), other.c_str()), 0);
      }
      messages.clear();
      app::CRentaApp* second = nullptr;
      EXPECT_EQ(StartAs(anaFirst ? kBea : kAna, &second), app::CRentaApp::Start::Failed);
      ASSERT_NE(second, nullptr);
      EXPECT_FALSE(second->Databases().Declarations().IsOpen());
      ASSERT_FALSE(messages.empty());
      // The first member is named, with this machine; a lock of Ana's with a second name, which Bea
      // holds where it is, has no room for her name.
      const bool named = !(l.link == Link::BeforeBoth && !anaFirst);
      const QString holder = named ? app::Text(app::kStrHolderUserMachine, 'e')
                                         .arg(QString::number(anaFirst ? kAna : kBea), QSysInfo::machineHostName())
                                   : app::Text(app::kStrHolderUnknown, 'e');
      EXPECT_EQ(messages.back().text, app::Text(app::kStrStoreHeldBy, 'e').arg(QString::fromStdString(Store()), holder));
      EXPECT_TRUE(first->Databases().Declarations().IsOpen());
      EXPECT_TRUE(Held(Lock()));
      EndAll();
    }
}

// A journal an earlier version of Ana's left beside the group's store for Ana alone keeps Bea's saves
// from the store: each save is refused, and Bea is told which file stops it, in her language; the
// store keeps what it had. Once Ana has it out of the way, Bea saves.
TEST_F(TwoMembersTest, AJournalBesideTheStoreThatAMemberMayNotOpenIsNamedWhenItStopsASave) {
  ASSERT_EQ(StartAs(kAna), app::CRentaApp::Start::Running);
  EndAll();
  const std::string journal = Store() + "-journal";
  std::ofstream(journal) << "";
  ASSERT_EQ(::chown(journal.c_str(), kAna, kAna), 0);
  ASSERT_EQ(::chmod(journal.c_str(), 0600), 0);
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n[Idioma]\nIdiomaV=g\n[Remota]\nRemota=1\n[Directorios]\nDirBDRed=" +
               shared.Str() + "\n");
  app::CRentaApp* bea = nullptr;
  ASSERT_EQ(StartAs(kBea, &bea), app::CRentaApp::Start::Running);
  const QString named = app::Text(app::kStrFileUnusable, 'g').arg(QString::fromStdString(journal));
  {
    ThreadUser as(kBea, kGroup);
    store::DeclarationStore declarations(bea->Databases().Declarations());
    messages.clear();
    EXPECT_FALSE(declarations.Create("ALTA DE BEA", store::kKindForm100));
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const app::ShellMessage& m) { return m.text == named; }));
    EXPECT_FALSE(declarations.Exists("ALTA DE BEA"));
    ASSERT_EQ(::unlink(journal.c_str()), 0) << "Ana has it out of the way";
    EXPECT_TRUE(declarations.Create("ALTA DE BEA", store::kKindForm100));
  }
  EndAll();
}

// The rows of the store at `path`, key by key, read on the engine's own file layer.
std::vector<std::string> MembersStoreKeys(const std::string& path) {
  std::vector<std::string> keys;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    sqlite3_exec(
        db, "SELECT rtrim(CLAVE) FROM DATOSDEC ORDER BY 1",
        [](void* out, int, char** values, char**) {
          static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "");
          return 0;
        },
        &keys, nullptr);
  sqlite3_close(db);
  return keys;
}

std::string MembersFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Another store's write-ahead log, or a log or rollback journal a reader of the group's store makes
// (the store Ana's, of the group, which may read it and not write it), put beside the store, each of
// the store's group and mode, holds a store with only "QX OTRA". Ana's start in remote mode stops,
// naming that file; the store keeps every byte and the file stays as it was. Once it is out of the
// way Ana starts on her three declarations and saves.
TEST_F(TwoMembersTest, ALogOrJournalNotMadeForTheStoreByAWriterIsNeverPlayedIntoIt) {
  const std::vector<std::string> three = {"DE A", "QX BORRAR", "QX OTRA"};
  ASSERT_EQ(StartAs(kAna), app::CRentaApp::Start::Running);
  {
    ThreadUser as(kAna, kGroup);
    store::DeclarationStore declarations(apps.back()->Databases().Declarations());
    for (const std::string& key : three) ASSERT_TRUE(declarations.Create(key, store::kKindForm100));
  }
  EndAll();
  ASSERT_EQ(MembersStoreKeys(Store()), three);

  // What a reader chose, made on copies of the store elsewhere: the log of a copy left in
  // write-ahead mode, and the journal of a copy caught mid-transaction, holding that copy's pages.
  TempDir elsewhere;
  const std::string logged = elsewhere.Str() + "registro.db", journaled = elsewhere.Str() + "diario.db";
  auto exec = [](sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
  std::filesystem::copy_file(Store(), logged);
  std::filesystem::copy_file(Store(), journaled);
  std::string log, journal;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(logged.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_TRUE(exec(db, "PRAGMA journal_mode = WAL") &&
                exec(db, "DELETE FROM DATOSDEC WHERE CLAVE <> 'QX OTRA'"));
    sqlite3_close(db);
    log = MembersFileBytes(logged + "-wal");
    ASSERT_GT(log.size(), 0u);
  }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(journaled.c_str(), &db), SQLITE_OK);
    ASSERT_TRUE(exec(db, "DELETE FROM DATOSDEC WHERE CLAVE <> 'QX OTRA'"));
    // Every page it holds is written in a transaction caught once its journal is synced.
    ASSERT_TRUE(exec(db, "PRAGMA secure_delete = ON") && exec(db, "BEGIN") && exec(db, "DELETE FROM DATOSDEC"));
    ASSERT_EQ(sqlite3_db_cacheflush(db), SQLITE_OK);
    journal = MembersFileBytes(journaled + "-journal");
    exec(db, "ROLLBACK");
    sqlite3_close(db);
    ASSERT_GT(journal.size(), 0u);
  }

  const struct {
    const char* what;
    const char* suffix;
    const std::string* bytes;
    uid_t maker;
  } cases[] = {
      {"another store's log, put there by Ana", "-wal", &log, kAna},
      {"a reader's log", "-wal", &log, kBea},
      {"a reader's journal", "-journal", &journal, kBea},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(::chmod(Store().c_str(), 0640), 0);
    const std::string planted = Store() + c.suffix;
    std::ofstream(planted, std::ios::binary) << *c.bytes;
    ASSERT_EQ(::chown(planted.c_str(), c.maker, kGroup), 0);
    ASSERT_EQ(::chmod(planted.c_str(), 0640), 0);
    const std::string before = MembersFileBytes(Store());

    messages.clear();
    EXPECT_EQ(StartAs(kAna), app::CRentaApp::Start::Failed);
    const QString named = app::Text(app::kStrFileNotPlayed, 'e').arg(QString::fromStdString(planted));
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                            [&](const app::ShellMessage& m) { return m.text == named && m.icon == app::kIconStop; }));
    EndAll();
    EXPECT_TRUE(MembersFileBytes(Store()) == before) << "the store changed";
    EXPECT_TRUE(MembersFileBytes(planted) == *c.bytes) << "the planted file changed";

    ASSERT_EQ(::unlink(planted.c_str()), 0) << "out of the way";
    app::CRentaApp* ana = nullptr;
    ASSERT_EQ(StartAs(kAna, &ana), app::CRentaApp::Start::Running);
    {
      ThreadUser as(kAna, kGroup);
      store::DeclarationStore declarations(ana->Databases().Declarations());
      EXPECT_TRUE(declarations.WriteRow("QX OTRA", store::kKindForm100, std::nullopt,
                                        std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x42)));
      const auto saved = declarations.Load("QX OTRA");
      ASSERT_TRUE(saved.has_value());
      EXPECT_EQ(saved->block, std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x42));
    }
    EndAll();
    EXPECT_EQ(MembersStoreKeys(Store()), three);
  }
}

// A file Ana keeps beside the store under the lock's name, a dot and six letters, of the group's and
// holding text, is no leftover of a killed start (those are empty, and their maker's): Bea's start
// leaves it as it is, in a folder of the group's with or without its set-group bit.
TEST_F(TwoMembersTest, AMembersFileAtTheNamingOfTheLocksLeftoversIsLeftAsItIs) {
  ASSERT_EQ(StartAs(kAna), app::CRentaApp::Start::Running);
  EndAll();
  for (const mode_t folder : {mode_t{0770}, mode_t{02770}}) {
    SCOPED_TRACE(QString::number(folder, 8).toStdString());
    ASSERT_EQ(::chmod(shared.Path().c_str(), folder), 0);
    const std::string notes = Lock() + ".notasA", empty = Lock() + ".vacioA";
    for (const std::string& name : {notes, empty}) {
      std::ofstream(name) << (name == notes ? "apuntes de Ana" : "");
      ASSERT_EQ(::chown(name.c_str(), kAna, kGroup), 0);
      ASSERT_EQ(::chmod(name.c_str(), 0660), 0);
    }
    ASSERT_EQ(StartAs(kBea), app::CRentaApp::Start::Running);
    EndAll();
    std::ifstream in(notes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "apuntes de Ana");
    EXPECT_TRUE(std::filesystem::exists(empty)) << "Ana's, not Bea's to remove";
    std::filesystem::remove(notes);
    std::filesystem::remove(empty);
  }
}

// A shared folder Bea may not read (Ana's, closed to the group), or may read but not write while it
// holds no store: Bea's start says so once, naming the folder or the store it cannot make there,
// and makes nothing; nothing of the lock's or the engine's is said.
TEST_F(TwoMembersTest, ASharedFolderAMemberMayNotReadIsNamedOnceAndNothingIsMade) {
  const struct {
    mode_t mode;
    int text;
    std::string named;
  } cases[] = {{0700, app::kStrStoreUnreadable, shared.Str()},
               {0730, app::kStrStoreUnreadable, shared.Str()},
               {0750, app::kStrStoreNotMade, Store()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::number(c.mode, 8).toStdString());
    ASSERT_EQ(::chown(shared.Path().c_str(), kAna, kGroup), 0);
    ASSERT_EQ(::chmod(shared.Path().c_str(), c.mode), 0);
    messages.clear();
    EXPECT_EQ(StartAs(kBea), app::CRentaApp::Start::Failed);
    EndAll();
    ASSERT_EQ(messages.size(), 1u) << messages.back().text.toStdString();
    EXPECT_EQ(messages.front().text, app::Text(c.text, 'e').arg(QString::fromStdString(c.named)));
    EXPECT_EQ(messages.front().icon, app::kIconStop);
    EXPECT_TRUE(std::filesystem::is_empty(shared.Path()));
  }
}

// Whatever Ana left at the lock's name that Bea can neither open nor lock (a lock of an earlier
// version made for Ana alone, one an earlier version of Ana's still holds, a link to nowhere, a
// pipe, a folder), two copies never run on the store, whichever of them starts, in a folder of the
// group's with or without its set-group or sticky bit: Bea's start replaces it where the folder
// lets her, or refuses and names it; Ana's, and Bea's after it, then find the lock of whoever runs.
TEST_F(TwoMembersTest, NothingAtTheLocksNameLetsTwoCopiesRun) {
  enum class Left { PrivateLock, HeldPrivateLock, LinkToNowhere, Pipe, Folder };
  const struct {
    const char* what;
    Left left;
  } cases[] = {{"Ana's private lock of an earlier version", Left::PrivateLock},
               {"Ana's private lock that an earlier version of hers holds", Left::HeldPrivateLock},
               {"a link to nowhere of Ana's", Left::LinkToNowhere},
               {"a pipe of Ana's", Left::Pipe},
               {"a folder of Ana's", Left::Folder}};
  ASSERT_EQ(StartAs(kAna), app::CRentaApp::Start::Running);
  EndAll();
  for (const mode_t folder : {mode_t{0770}, mode_t{01770}, mode_t{02770}})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", folder " + QString::number(folder, 8).toStdString());
      ASSERT_EQ(::chmod(shared.Path().c_str(), folder), 0);
      std::filesystem::remove_all(Lock());
      switch (c.left) {
        case Left::PrivateLock:
        case Left::HeldPrivateLock: std::ofstream(Lock()) << ""; break;
        case Left::LinkToNowhere: std::filesystem::create_symlink(shared.Str() + "nada", Lock()); break;
        case Left::Pipe: ASSERT_EQ(::mkfifo(Lock().c_str(), 0600), 0); break;
        case Left::Folder: std::filesystem::create_directory(Lock()); break;
      }
      ASSERT_EQ(::lchown(Lock().c_str(), kAna, kAna), 0);
      if (c.left != Left::LinkToNowhere) {
        ASSERT_EQ(::chmod(Lock().c_str(), c.left == Left::Folder ? 0700 : 0600), 0);
      }
      std::optional<HeldLock> earlier;
      if (c.left == Left::HeldPrivateLock) earlier.emplace(Lock());
      // Whoever runs, at each start: never two.
      std::vector<app::CRentaApp*> running;
      const auto start = [&](uid_t member) {
        app::CRentaApp* a = nullptr;
        const app::CRentaApp::Start s = StartAs(member, &a);
        if (s == app::CRentaApp::Start::Running) running.push_back(a);
        EXPECT_EQ(s == app::CRentaApp::Start::Running, a && a->Databases().Declarations().IsOpen());
        return s;
      };
      messages.clear();
      const app::CRentaApp::Start bea = start(kBea);
      // Bea's start replaced what no copy holds where the folder let her.
      const bool replaceable = (c.left == Left::LinkToNowhere || c.left == Left::Pipe) && !(folder & S_ISVTX);
      EXPECT_EQ(bea, replaceable ? app::CRentaApp::Start::Running : app::CRentaApp::Start::Failed);
      if (bea == app::CRentaApp::Start::Running) {
        EXPECT_TRUE(Held(Lock()));
        struct stat st {};
        ASSERT_EQ(::lstat(Lock().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_gid, kGroup);
        EXPECT_EQ(st.st_mode & 0777, 0660u);
      } else {
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().text,
                  app::Text(app::kStrLockInTheWay, 'e').arg(QString::fromStdString(Lock()), QString::number(kAna)));
      }
      start(kAna);
      start(kBea);
      EXPECT_LE(running.size(), 1u);
      if (c.left == Left::HeldPrivateLock) {
        EXPECT_TRUE(running.empty()) << "an earlier version's copy holds the store";
      }
      earlier.reset();
      EndAll();
    }
}

// A start refused for what stands at the store's name (a folder of Ana's, a link of hers to a file
// of hers that is no store, which the group may not write) leaves no lock that refuses the other
// member: once the name holds the store again, the other member's start runs on it.
TEST_F(TwoMembersTest, AStartRefusedForWhatStandsAtTheStoresNameLeavesNoLockThatRefusesTheOther) {
  ASSERT_EQ(StartAs(kAna), app::CRentaApp::Start::Running);
  EndAll();
  const std::string kept = shared.Str() + "guardado.db", notes = temp.Str() + "notas.txt";
  std::ofstream(notes) << "notas de Ana";
  ASSERT_EQ(::chown(notes.c_str(), kAna, kAna), 0);
  ASSERT_EQ(::chmod(notes.c_str(), 0644), 0);
  const struct {
    const char* what;
    std::function<void()> put;
    uid_t refused, then;
  } cases[] = {
      {"a folder of Ana's", [&] {
         std::filesystem::create_directory(Store());
         ASSERT_EQ(::chown(Store().c_str(), kAna, kAna), 0);
         ASSERT_EQ(::chmod(Store().c_str(), 0755), 0);
       }, kAna, kBea},
      {"a link of Ana's to her notes", [&] {
         std::filesystem::create_symlink(notes, Store());
         ASSERT_EQ(::lchown(Store().c_str(), kAna, kAna), 0);
       }, kBea, kAna},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::rename(Store(), kept);
    std::filesystem::remove(Lock());
    c.put();
    messages.clear();
    EXPECT_EQ(StartAs(c.refused), app::CRentaApp::Start::Failed);
    EndAll();
    ASSERT_FALSE(messages.empty());
    struct stat lock {};
    if (::lstat(Lock().c_str(), &lock) == 0) {
      EXPECT_TRUE((lock.st_mode & 0060) == 0060 && lock.st_gid == kGroup)
          << "the refused start left a lock of mode " << std::oct << (lock.st_mode & 0777) << " and group " << std::dec
          << lock.st_gid;
    }
    std::filesystem::remove(Store());
    std::filesystem::rename(kept, Store());
    messages.clear();
    EXPECT_EQ(StartAs(c.then), app::CRentaApp::Start::Running)
        << "the other member's start after it: " << (messages.empty() ? "" : messages.back().text.toStdString());
    EndAll();
  }
}

// What the kernel does for a copy killed while it runs: every descriptor of the process on the
// lock goes, and its hold with them; nothing of the program's own ending runs. They are pointed at
// nothing rather than closed, so that the copy's end later closes no one else's descriptor.
void LetGoAsAKillDoes(const std::string& lock) {
  struct stat named {};
  ASSERT_EQ(::stat(lock.c_str(), &named), 0);
  const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(nothing, 0);
  int let = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::atoi(entry.path().filename().c_str());
    struct stat st {};
    if (fd != nothing && ::fstat(fd, &st) == 0 && st.st_dev == named.st_dev && st.st_ino == named.st_ino &&
        ::dup3(nothing, fd, O_CLOEXEC) == fd)
      ++let;
  }
  ::close(nothing);
  EXPECT_GT(let, 0) << "no copy held the lock";
}

// A store Ana owns that the group may only read (as a copy of it put back under the usual
// file-creation mask leaves it): Bea's start opens it only to read, and says so. The lock Bea's start
// leaves, whether she quits or her copy is killed, lets Ana, who may write the store, start on it
// and save; and the one Ana's start leaves lets Bea start after her. A lock an earlier version of
// Bea's left for her alone refuses Ana, naming it, until Bea opens the program once, as the message
// tells; Ana then starts.
TEST_F(TwoMembersTest, AMemberWhoMayOnlyReadTheStoreLeavesNoLockThatShutsOutItsOwner) {
  ASSERT_EQ(StartAs(kAna), app::CRentaApp::Start::Running);
  EndAll();
  ASSERT_EQ(::chmod(Store().c_str(), 0644), 0);
  int saved = 0;
  // A start of `member`'s, which runs; Ana's saves a declaration.
  const auto runs = [&](uid_t member) {
    messages.clear();
    app::CRentaApp* a = nullptr;
    const app::CRentaApp::Start start = StartAs(member, &a);
    QStringList said;
    for (const auto& m : messages) said << m.text;
    EXPECT_EQ(start, app::CRentaApp::Start::Running) << said.join(u'|').toStdString();
    if (start != app::CRentaApp::Start::Running) return;
    ThreadUser as(member, kGroup);
    EXPECT_EQ(a->Databases().Declarations().ReadOnly(), member == kBea);
    EXPECT_EQ(said.contains(app::Text(app::kStrStoreReadOnly, 'e')), member == kBea) << said.join(u'|').toStdString();
    if (member != kAna) return;
    store::DeclarationStore declarations(a->Databases().Declarations());
    const std::string key = "ALTA DE ANA " + std::to_string(++saved);
    EXPECT_TRUE(declarations.Create(key, store::kKindForm100));
    EXPECT_TRUE(declarations.WriteRow(key, store::kKindForm100, std::nullopt,
                                      std::vector<std::uint8_t>(db::kForm100BlockBytes, 0x41)));
  };
  for (const bool killed : {false, true})
    for (const uid_t first : {kBea, kAna}) {
      SCOPED_TRACE(std::string(first == kBea ? "Bea, who may only read, " : "Ana, the store's owner, ") +
                   (killed ? "killed" : "quits"));
      std::filesystem::remove(Lock());
      runs(first);
      if (killed) LetGoAsAKillDoes(Lock());
      else EndAll();
      runs(first == kBea ? kAna : kBea);
      EndAll();
    }

  SCOPED_TRACE("an earlier version's lock of Bea's alone");
  std::filesystem::remove(Lock());
  std::ofstream(Lock()) << "";
  ASSERT_EQ(::chown(Lock().c_str(), kBea, kBea), 0);
  ASSERT_EQ(::chmod(Lock().c_str(), 0600), 0);
  messages.clear();
  EXPECT_EQ(StartAs(kAna), app::CRentaApp::Start::Failed);
  EndAll();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text,
            app::Text(app::kStrLockInTheWay, 'e').arg(QString::fromStdString(Lock()), QString::number(kBea)));
  runs(kBea);
  EndAll();
  runs(kAna);
  EndAll();
  db::CAdoConnection check;
  ASSERT_TRUE(check.Open(Store()));
  EXPECT_EQ(store::DeclarationStore(check).List({true, true}).size(), static_cast<std::size_t>(saved));
}

// A start that opened the lock while another replaced it (the lock had a second name) finds, once
// it has locked the file, that the name leads elsewhere: it takes the new lock, which the other
// start holds, and does not run.
TEST(SingleInstance, AStartThatOpenedALockBeingReplacedDoesNotRunBesideItsReplacer) {
  TempDir dir, elsewhere;
  const std::string lock = dir.Str() + SingleInstance::kLockFileName;
  std::ofstream(lock) << "";
  ASSERT_EQ(::link(lock.c_str(), (elsewhere.Str() + "copia.lock").c_str()), 0);
  SingleInstance replacer(QString::fromStdString(dir.Str() + "one"), QString::fromStdString(lock), kShortAnswerMs);
  SingleInstance late(QString::fromStdString(dir.Str() + "two"), QString::fromStdString(lock), kShortAnswerMs);
  int opened = 0;
  late.OnLockOpened([&] {
    if (++opened == 1) {
      EXPECT_EQ(replacer.TryClaim(), Claim::Running);
    }
  });
  EXPECT_EQ(late.TryClaim(), Claim::Refused);
  EXPECT_GE(opened, 2) << "the later start looked at the name again";
  EXPECT_TRUE(Held(lock));
  struct stat st {};
  ASSERT_EQ(::stat(lock.c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 1u);
  replacer.Release();
  EXPECT_EQ(late.TryClaim(), Claim::Running);
}

// What starts killed while they replaced the lock left beside it goes at the next start of the
// program that takes the lock: files made for a replacement (the user's, empty, plain, of one name,
// held by nobody) and what an exchange took away from the lock's name (a link to a file, to nowhere
// or to a folder, a pipe, a socket), whoever's it is; a link goes by its name alone, and what it
// leads to stays. A file that holds text, one held by a running process, one with a second name,
// one of another user (of the lock's group or not), a folder and names of other patterns stay.
TEST_F(AppTest, WhatKilledReplacementsLeftGoesAtTheNextStart) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  TempDir elsewhere;
  const std::string lock = data.Str() + SingleInstance::kLockFileName;
  const std::string prefix = lock + ".";
  const std::filesystem::path target = elsewhere.Path() / "destino", folder = elsewhere.Path() / "carpeta";
  std::ofstream(target) << "x";
  std::filesystem::create_directory(folder);
  std::ofstream(folder / "dentro") << "y";
  const std::vector<std::string> gone = {prefix + "a1B2c3", prefix + "ZZZZZZ", prefix + "lnkFil", prefix + "lnkNon",
                                         prefix + "lnkDir", prefix + "pipeXX", prefix + "sockXX"};
  for (const std::string& name : {gone[0], gone[1]}) std::ofstream(name) << "";
  std::filesystem::create_symlink(target, gone[2]);
  std::filesystem::create_symlink(elsewhere.Path() / "nada", gone[3]);
  std::filesystem::create_directory_symlink(folder, gone[4]);
  ASSERT_EQ(::mkfifo(gone[5].c_str(), 0600), 0);
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(gone[6].size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, gone[6].data(), gone[6].size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  if (::geteuid() == 0) {
    ASSERT_EQ(::lchown(gone[2].c_str(), 62001, 62001), 0);  // another user's link
  }
  std::ofstream(prefix + "abc") << "";
  std::ofstream(prefix + "abcdefg") << "";
  // Six letters, as the replacement names its files, but still someone's.
  std::vector<std::string> kept = {prefix + "heldXX", prefix + "twoXXX", prefix + "dirXXX", prefix + "textXX"};
  std::ofstream(kept[0]) << "";
  HeldLock held(kept[0]);
  std::ofstream(kept[1]) << "";
  ASSERT_EQ(::link(kept[1].c_str(), (elsewhere.Str() + "otro").c_str()), 0);
  std::filesystem::create_directory(kept[2]);
  std::ofstream(kept[3]) << "notas del usuario";
  if (::geteuid() == 0) {
    // Another user's, of another group and of the group the lock will have (the user's own).
    const std::vector<std::pair<std::string, gid_t>> others = {
        {"ajenoX", 62001}, {"grupoX", ::getegid()}, {"grupoT", ::getegid()}};
    for (const auto& [name, group] : others) {
      kept.push_back(prefix + name);
      std::ofstream(kept.back()) << (name == "grupoT" ? "de otro miembro" : "");
      ASSERT_EQ(::chown(kept.back().c_str(), 62001, group), 0);
    }
  }

  app::CRentaApp& start = MakeApp(Options());
  ASSERT_EQ(start.InitInstance(), app::CRentaApp::Start::Running);
  EXPECT_TRUE(Held(lock));
  for (const std::string& name : gone)
    EXPECT_EQ(std::filesystem::symlink_status(name).type(), std::filesystem::file_type::not_found) << name;
  for (const std::string& name : kept)
    EXPECT_NE(std::filesystem::symlink_status(name).type(), std::filesystem::file_type::not_found) << name;
  for (const char* name : {"abc", "abcdefg"}) EXPECT_TRUE(std::filesystem::exists(prefix + name)) << name;
  EXPECT_TRUE(std::filesystem::is_regular_file(target));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "dentro"));
  std::ifstream text(kept[3]);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(text), {}), "notas del usuario");
  if (const char* why = qxtest::NeedsRoot()) GTEST_SKIP() << "not tried here: another user's files (" << why << ")";
}

}  // namespace
