#include "app/single_instance.h"

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/shown_text.h"
#include "platform/new_file.h"

namespace app {

namespace {
constexpr char kActivate[] = "activate\n";
constexpr char kAnswer[] = "ok\n";

using Clock = std::chrono::steady_clock;

// A folder for the socket: a real directory (no link) of this user's, closed to everyone else.
bool PrivateToUser(const QByteArray& folder) {
  struct stat st {};
  return ::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 07777) == S_IRWXU;
}

// The folder for sockets with a plain name; empty when there is none to trust.
QByteArray PrivateFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.startsWith('/') && PrivateToUser(runtime)) return runtime;
  const QByteArray folder =
      QFile::encodeName(QDir::cleanPath(QDir::tempPath())) + "/quildexan-" + QByteArray::number(::geteuid());
  // A folder made now is made private whatever the umask; one found there is taken only as it
  // should have been made.
  if (::mkdir(folder.constData(), S_IRWXU) == 0) ::chmod(folder.constData(), S_IRWXU);
  return PrivateToUser(folder) ? folder : QByteArray();
}

// A peer of this same user (as it was when it connected or started listening).
bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == ::geteuid();
}

bool Address(const QByteArray& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  return true;
}

// A listening socket at `path`, readable and writable by the user alone from the start: it is
// bound in a private folder beside the name and moved into place, which also replaces whatever
// file was left at the name. -1 when it cannot be.
int Listen(const QByteArray& path) {
  sockaddr_un final{}, bound{};
  if (!Address(path, final)) return -1;
  QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath()) + "/qx-XXXXXX";
  if (!::mkdtemp(folder.data())) return -1;
  const QByteArray inside = folder + "/s";
  int fd = Address(inside, bound) ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0) : -1;
  const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&bound), sizeof bound) == 0 &&
                  ::chmod(inside.constData(), S_IRWXU) == 0 && ::rename(inside.constData(), path.constData()) == 0 &&
                  ::listen(fd, 50) == 0;
  ::unlink(inside.constData());
  ::rmdir(folder.constData());
  if (!ok && fd >= 0) {
    ::close(fd);
    fd = -1;
  }
  return fd;
}

int Remaining(const QDeadlineTimer& deadline) { return static_cast<int>(deadline.remainingTime()); }

int OpenSpare() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

// The note a holder leaves in the lock: its user's and its machine's names and its process's
// number on one short line, "user<TAB>machine<TAB>process<LF>" (an earlier version's has no
// number). Anything else in the file is no note.
constexpr ssize_t kNoteMax = 256;
QByteArray ReadNote(int fd) {
  char text[kNoteMax + 1];
  const ssize_t n = ::pread(fd, text, sizeof text, 0);
  return n > 0 && n <= kNoteMax ? QByteArray(text, static_cast<qsizetype>(n)) : QByteArray();
}
bool ParseNote(const QByteArray& note, SingleInstance::Holder* holder) {
  const qsizetype tabs = note.count('\t');
  if (!note.endsWith('\n') || (tabs != 1 && tabs != 2) || note.count('\n') != 1) return false;
  const QList<QByteArray> fields = note.left(note.size() - 1).split('\t');
  if (fields[0].isEmpty()) return false;
  if (holder) {
    // Whoever wrote the lock may have put in it what would make the message read otherwise.
    holder->user = ShownAsWritten(QString::fromUtf8(fields[0]));
    holder->machine = ShownAsWritten(QString::fromUtf8(fields[1]));
    bool number = false;
    const qint64 process = tabs == 2 ? fields[2].toLongLong(&number) : 0;
    holder->process = number && process > 0 ? process : 0;
  }
  return true;
}
// A name as a note can carry it: on its line, without the tab that ends it.
QByteArray NoteField(const QString& name) {
  QByteArray field = name.toUtf8();
  for (char& c : field)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return field;
}
}  // namespace

// Answers the requests that reach the socket, in a thread of its own, so that a later start has
// its answer even while this copy's window is busy. The thread sleeps in poll() until a peer
// connects or writes, a peer's time runs out, or it is told to end.
class SocketAnswerer {
 public:
  // `fd` listens at `path`; `wake` (an eventfd) ends the thread. Owns all three.
  SocketAnswerer(int fd, int wake, QByteArray path, std::function<void()> activate)
      : listen_(fd), wake_(wake), spare_(OpenSpare()), path_(std::move(path)), activate_(std::move(activate)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~SocketAnswerer() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
    thread_.join();
    for (const Peer& p : peers_) ::close(p.fd);
    ::close(listen_);
    ::close(wake_);
    if (spare_ >= 0) ::close(spare_);
    ::unlink(path_.constData());
  }
  SocketAnswerer(const SocketAnswerer&) = delete;
  SocketAnswerer& operator=(const SocketAnswerer&) = delete;

  quint64 Rounds() const { return rounds_.load(); }

 private:
  struct Peer {
    int fd;
    QByteArray received;
    Clock::time_point deadline;
  };
  static constexpr auto kPause = std::chrono::milliseconds(100);

  void Run() {
    std::vector<pollfd> fds;
    for (;;) {
      ++rounds_;
      if (spare_ < 0) spare_ = OpenSpare();
      const Clock::time_point now = Clock::now();
      for (size_t i = peers_.size(); i-- > 0;)
        if (peers_[i].deadline <= now) Drop(i);
      const bool listening = now >= pausedUntil_;
      fds.assign({{wake_, POLLIN, 0}, {listening ? listen_ : -1, POLLIN, 0}});
      Clock::time_point until = listening ? Clock::time_point::max() : pausedUntil_;
      for (const Peer& p : peers_) {
        fds.push_back({p.fd, POLLIN, 0});
        until = std::min(until, p.deadline);
      }
      // Rounded up, so that a wait never ends just before the moment it waits for.
      const int timeout =
          until == Clock::time_point::max()
              ? -1
              : static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count()) + 1;
      const int n = ::poll(fds.data(), fds.size(), timeout);
      if (n < 0) {
        if (errno != EINTR) Pause();
        continue;
      }
      if (fds[0].revents) return;
      // The peers heard so far first, then the newcomers.
      for (size_t k = 2; k < fds.size(); ++k) {
        if (!fds[k].revents) continue;
        const auto it = std::find_if(peers_.begin(), peers_.end(), [&](const Peer& p) { return p.fd == fds[k].fd; });
        if (it != peers_.end() && Hear(*it)) Drop(static_cast<size_t>(it - peers_.begin()));
      }
      if (fds[1].revents) Accept();
    }
  }

  // Takes the connections waiting, a bounded number per round.
  void Accept() {
    for (int taken = 0; taken < 4 * SingleInstance::kMaxPeers; ++taken) {
      const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd >= 0) {
        Welcome(fd);
        continue;
      }
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Out of descriptors, a connection would stay waiting and the socket ready: room is made
        // so that the queue still drains. The oldest peer makes way, else the descriptor kept in
        // reserve (taken again once one is free). The kernel says so before it looks at the
        // queue: an empty one needs no room.
        pollfd waiting{listen_, POLLIN, 0};
        if (::poll(&waiting, 1, 0) != 1) return;
        if (!peers_.empty()) {
          Drop(0);
          continue;
        }
        if (spare_ >= 0) {
          ::close(spare_);
          spare_ = -1;
          continue;
        }
      }
      // Whatever else went wrong is waited out rather than retried at once.
      Pause();
      return;
    }
  }

  void Welcome(int fd) {
    if (!SameUser(fd)) {
      ::close(fd);
      return;
    }
    if (peers_.size() >= static_cast<size_t>(SingleInstance::kMaxPeers)) Drop(0);
    peers_.push_back({fd, {}, Clock::now() + std::chrono::milliseconds(SingleInstance::kPeerMs)});
    // A start sends its request with the connection: it is usually here already.
    if (Hear(peers_.back())) Drop(peers_.size() - 1);
  }

  // Reads what the peer has sent and answers a whole request; true when done with the peer
  // (answered, gone, or sending what is no request).
  bool Hear(Peer& peer) {
    char buffer[256];
    for (;;) {
      const ssize_t n = ::read(peer.fd, buffer, sizeof buffer);
      if (n > 0) {
        peer.received.append(buffer, n);
        // A request is one short line: a peer that sends more without ending it is dropped.
        if (peer.received.contains('\n')) break;
        if (peer.received.size() > 64) return true;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
      return true;  // ended, or failed
    }
    if (peer.received.startsWith("activate")) {
      [[maybe_unused]] const ssize_t sent = ::send(peer.fd, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
      activate_();
    }
    return true;
  }

  void Drop(size_t i) {
    ::close(peers_[i].fd);
    peers_.erase(peers_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  void Pause() { pausedUntil_ = Clock::now() + kPause; }

  int listen_;
  int wake_;
  int spare_;  // a descriptor kept in reserve for when the process has none left
  QByteArray path_;
  std::function<void()> activate_;
  std::vector<Peer> peers_;  // oldest first
  Clock::time_point pausedUntil_{};
  std::atomic<quint64> rounds_{0};
  std::thread thread_;
};

QString DefaultInstanceName() {
  QByteArray forced = qgetenv("QX_INSTANCE_NAME");
  if (!forced.isEmpty()) return QString::fromLocal8Bit(forced);
  QString user;
  if (const passwd* pw = getpwuid(getuid())) user = QString::fromLocal8Bit(pw->pw_name);
  if (user.isEmpty()) user = QString::number(getuid());
  return QStringLiteral("quildexan-") + user;
}

QString SingleInstance::SocketPath(const QString& name) {
  if (name.startsWith(QLatin1Char('/'))) return QDir::cleanPath(name);
  if (name.isEmpty() || name.contains(QLatin1Char('/'))) return {};
  const QByteArray folder = PrivateFolder();
  return folder.isEmpty() ? QString() : QFile::decodeName(folder) + QLatin1Char('/') + name;
}

SingleInstance::SingleInstance(QString name, QString lockPath, int answerMs, QObject* parent)
    : QObject(parent), name_(std::move(name)), lockPath_(std::move(lockPath)), answerMs_(answerMs) {}

void SingleInstance::SetGuarded(QString path) { guarded_ = std::move(path); }

SingleInstance::~SingleInstance() { Release(); }

quint64 SingleInstance::AnswerRounds() const { return answerer_ ? answerer_->Rounds() : 0; }

QString SingleInstance::UserName(uid_t uid) {
  if (const passwd* pw = ::getpwuid(uid); pw && pw->pw_name && *pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
  return QString::number(uid);
}

QString SingleInstance::MachineName() { return QSysInfo::machineHostName(); }

SingleInstance::Claim SingleInstance::TryClaim() {
  holder_ = {};
  inTheWayOwner_ = static_cast<uid_t>(-1);
  const Lock lock = TakeLock();
  if (lock == Lock::Taken) {
    NoteHolder();
    RemoveLeftovers();
    StartAnswering();
    return Claim::Running;
  }
  if (HandOver()) return Claim::HandedOver;
  if (lock == Lock::Busy) return Claim::Refused;
  if (lock == Lock::InTheWay) {
    struct stat st {};
    if (::lstat(QFile::encodeName(lockPath_).constData(), &st) == 0) inTheWayOwner_ = st.st_uid;
    return Claim::LockInTheWay;
  }
  // A lock that cannot be taken leaves the socket as the only sign of another copy.
  StartAnswering();
  return Claim::Unguarded;
}

namespace {
// Whether the file open as `fd` is still the one at `path`: a lock taken on a file since replaced
// at its name guards nothing.
bool StillAt(int fd, const QByteArray& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}
}  // namespace

void SingleInstance::Widen(int fd, const struct stat& st) const {
  // A lock an earlier run made for its user alone gets the shape a lock is born with (LockShape):
  // otherwise another user's copy would run unguarded beside this one. Only the lock's owner can
  // widen it; bits it has besides stay.
  if (guarded_.isEmpty() || st.st_uid != ::geteuid()) return;
  const auto shape = LockShape();
  if (shape.group != static_cast<gid_t>(-1) && st.st_gid != shape.group &&
      ::fchown(fd, static_cast<uid_t>(-1), shape.group) != 0) {
    // Not one of the store's group: its members who are also in the user's group still can.
  }
  if ((st.st_mode & shape.mode) != shape.mode && ::fchmod(fd, (st.st_mode & 07777) | shape.mode) != 0) {
    // Left as it was: another user's copy may then start unguarded, and says so.
  }
}

platform::NewFileShape SingleInstance::LockShape() const {
  // The one rule of the lock's shape, for a lock made new and for one widened: everyone who may
  // open the store may take its lock (reading it is enough for that), whoever made it. A start
  // that may only read the store, or one killed, then never leaves a lock that shuts out a member
  // who may write it (the store's owner through its group), nor one that shuts out the readers.
  // So the store's group and its bits become the lock's: read where the store may be read or
  // written, write where it may be written. A store of the user's alone gets a lock of the user's
  // alone.
  platform::NewFileShape shape{static_cast<gid_t>(-1), S_IRUSR | S_IWUSR, false};
  struct stat guarded {};
  if (guarded_.isEmpty() || ::stat(QFile::encodeName(guarded_).constData(), &guarded) != 0) return shape;
  const auto bits = [&](mode_t read, mode_t write) -> mode_t {
    return ((guarded.st_mode & (read | write)) != 0 ? read : 0) | (guarded.st_mode & write);
  };
  if (const mode_t group = bits(S_IRGRP, S_IWGRP)) {
    shape.group = guarded.st_gid;
    shape.mode |= group;
  }
  shape.mode |= bits(S_IROTH, S_IWOTH);
  return shape;
}

SingleInstance::Lock SingleInstance::TakeLock() {
  QDir().mkpath(QFileInfo(lockPath_).absolutePath());
  const QByteArray path = QFile::encodeName(lockPath_);
  linked_ = false;
  // Another start may make, replace or take the file between a look at the name and the locking:
  // the name is then looked at again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    struct stat named {};
    if (::lstat(path.constData(), &named) != 0) {
      if (errno != ENOENT) return Lock::Unavailable;
      // Nothing there: the lock is made whole, already of the group and mode it keeps, before it
      // takes its name, so that no start finds it private to its maker, nor a start killed
      // meanwhile leaves it so. Whoever makes it first, every start then locks that one.
      if (platform::PlaceNewFile(path.toStdString(), {}, LockShape()) == platform::Placed::Failed) return Lock::Unavailable;
      continue;
    }
    if (!S_ISREG(named.st_mode)) {
      // A link (to nowhere or elsewhere), a pipe or a socket is no lock a copy holds: it is
      // replaced where the folder allows. A folder is someone's, and stays.
      if (S_ISDIR(named.st_mode)) return Lock::InTheWay;
      const int fresh = ReplaceEntry(path, named);
      if (fresh == kLookAgain) continue;
      if (fresh < 0) return Lock::InTheWay;
      lockFd_ = fresh;
      return Lock::Taken;
    }
    // The lock is a plain file at its name: never opened through a link, nor anything opened that
    // took the name since it was looked at.
    int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
      fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
      if (errno == ENOENT || errno == ELOOP) continue;
      // Someone's file this user may not open (another member's lock of an earlier version made
      // for its owner alone): a copy may hold it, which this start cannot tell, so it does not run
      // beside it.
      return Lock::InTheWay;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != named.st_dev || st.st_ino != named.st_ino) {
      ::close(fd);
      continue;
    }
    if (lockOpened_) lockOpened_();
    // Whatever its names and owner, the file is locked first: a copy that holds it runs, and
    // this one does not run beside it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool busy = errno == EWOULDBLOCK;
      if (busy && !ParseNote(ReadNote(fd), &holder_)) holder_ = {};
      ::close(fd);
      linked_ = !busy && st.st_nlink != 1;
      return busy ? Lock::Busy : Lock::Unavailable;
    }
    // A lock taken on a file since replaced at its name guards nothing.
    if (!StillAt(fd, path)) {
      ::close(fd);
      continue;
    }
    // A file with a second name (a copy of the folder made with links, or a link someone made to
    // a file of the user's) is never widened: the user's own is replaced by a new file, locked
    // before it takes the name; another user's stays, held where it is.
    if (st.st_nlink != 1) {
      lockFd_ = Replace(fd, st, path);
    } else {
      Widen(fd, st);
      lockFd_ = fd;
    }
    if (StillAt(lockFd_, path)) return Lock::Taken;
    ::close(lockFd_);
    lockFd_ = -1;
  }
  return Lock::Unavailable;
}

int SingleInstance::ReplaceEntry(const QByteArray& path, const struct stat& found) {
  // A new lock, locked and shaped under a name of its own, trades places with the entry: an
  // exchange, never a plain rename, so that a lock another start has put at the name meanwhile is
  // never taken away from under it. What came out must be what was looked at; anything else goes
  // back.
  QByteArray made = path + ".XXXXXX";
  const int fresh = ::mkostemp(made.data(), O_CLOEXEC);
  if (fresh < 0) return -1;
  struct stat madeSt {};
  bool ok = ::fstat(fresh, &madeSt) == 0 && ::flock(fresh, LOCK_EX | LOCK_NB) == 0;
  if (ok) Widen(fresh, madeSt);
  ok = ok && ::renameat2(AT_FDCWD, made.constData(), AT_FDCWD, path.constData(), RENAME_EXCHANGE) == 0;
  if (!ok) {
    // The folder keeps the entry for its owner (a sticky bit), or cannot exchange names.
    ::unlink(made.constData());
    ::close(fresh);
    return -1;
  }
  struct stat out {};
  if (::lstat(made.constData(), &out) == 0 && out.st_dev == found.st_dev && out.st_ino == found.st_ino &&
      (out.st_mode & S_IFMT) == (found.st_mode & S_IFMT)) {
    ::unlink(made.constData());
    return fresh;
  }
  const bool back =
      ::renameat2(AT_FDCWD, made.constData(), AT_FDCWD, path.constData(), RENAME_EXCHANGE) == 0;
  if (back) ::unlink(made.constData());
  ::close(fresh);
  return back ? kLookAgain : -1;
}

int SingleInstance::Replace(int fd, const struct stat& st, const QByteArray& path) {
  linked_ = true;
  if (st.st_uid != ::geteuid()) return fd;
  // Made new under a name of its own (never an existing file, never through a link), locked and
  // widened before it takes the lock's name. A start that opened the old file meanwhile finds,
  // once it has it, that the name leads elsewhere, and takes that.
  QByteArray made = path + ".XXXXXX";
  const int fresh = ::mkostemp(made.data(), O_CLOEXEC);
  struct stat madeSt {};
  bool ok = fresh >= 0 && ::fstat(fresh, &madeSt) == 0 && ::flock(fresh, LOCK_EX | LOCK_NB) == 0;
  if (ok) Widen(fresh, madeSt);
  ok = ok && ::rename(made.constData(), path.constData()) == 0;
  if (!ok) {
    // Held where it is, as another user's would be.
    if (fresh >= 0) {
      ::unlink(made.constData());
      ::close(fresh);
    }
    return fd;
  }
  ::close(fd);
  linked_ = false;
  return fresh;
}

void SingleInstance::RemoveLeftovers() const {
  // What starts killed while they replaced the lock left beside it, at the replacement's naming
  // (the lock's name, a dot and six letters or digits): a file made to replace the lock (made by
  // this user's start, which a kill leaves empty: plain, of one name, held by nobody), or what an
  // exchange took away from the lock's name (a link, a pipe, a socket), whoever put it there:
  // that name alone goes, never what a link leads to. A file that holds anything, or is another
  // user's (a member of the store's group may name a file so), is no leftover of ours and stays.
  // A replacement under way holds the lock at the name, which this copy holds now; a folder stays.
  const QFileInfo lock(lockPath_);
  const QByteArray folder = QFile::encodeName(lock.absolutePath());
  const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  const bool holding = lockFd_ >= 0;
  const QByteArray prefix = QFile::encodeName(lock.fileName()) + '.';
  std::vector<QByteArray> names;
  const int listed = holding ? ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (DIR* d = listed >= 0 ? ::fdopendir(listed) : nullptr) {
    while (const dirent* e = ::readdir(d)) {
      const QByteArray name(e->d_name);
      const QByteArray suffix = name.mid(prefix.size());
      if (name.startsWith(prefix) && suffix.size() == 6 &&
          std::all_of(suffix.begin(), suffix.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
          }))
        names.push_back(name);
    }
    ::closedir(d);
  } else if (listed >= 0) {
    ::close(listed);
  }
  for (const QByteArray& file : names) {
    struct stat named {};
    if (::fstatat(dir, file.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(named.st_mode)) continue;
    if (!S_ISREG(named.st_mode)) {
      ::unlinkat(dir, file.constData(), 0);
      continue;
    }
    const int fd = ::openat(dir, file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {}, still {};
    const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_size == 0 &&
                      st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                      ::fstatat(dir, file.constData(), &still, AT_SYMLINK_NOFOLLOW) == 0 &&
                      still.st_dev == st.st_dev && still.st_ino == st.st_ino;
    if (ours) ::unlinkat(dir, file.constData(), 0);
    ::close(fd);
  }
  ::close(dir);
}

// Asks the running copy to come to the front; true once it has answered.
bool SingleInstance::HandOver() {
  const QDeadlineTimer deadline(answerMs_);
  sockaddr_un address{};
  if (!Address(QFile::encodeName(SocketPath(name_)), address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // Waits until the socket is ready for `events`, at most until the deadline.
  auto ready = [fd, &deadline](short events) {
    for (;;) {
      pollfd p{fd, events, 0};
      const int n = ::poll(&p, 1, std::max(Remaining(deadline), 0));
      if (n < 0 && errno == EINTR) continue;
      return n > 0 && (p.revents & events);
    }
  };
  for (;;) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
    // A full queue of connections is waited out; anything else means no one listens there.
    if ((errno != EAGAIN && errno != EINTR) || deadline.hasExpired()) {
      ::close(fd);
      return false;
    }
    ::poll(nullptr, 0, std::min(10, std::max(Remaining(deadline), 0)));
  }
  // The request goes only to a copy of this same user.
  if (!SameUser(fd)) {
    ::close(fd);
    return false;
  }
  QByteArray answer;
  size_t sent = 0;
  while (sent < sizeof kActivate - 1 && ready(POLLOUT)) {
    const ssize_t n = ::send(fd, kActivate + sent, sizeof kActivate - 1 - sent, MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    if (n > 0) sent += static_cast<size_t>(n);
  }
  if (sent == sizeof kActivate - 1)
    while (!answer.contains('\n') && !deadline.hasExpired() && ready(POLLIN)) {
      char buffer[64];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
      if (n > 0) answer.append(buffer, n);
    }
  ::close(fd);
  return answer.startsWith(kAnswer);
}

void SingleInstance::StartAnswering() {
  // This copy holds the lock, so whatever has the name is left over from a copy that ended
  // abruptly (or is no copy at all): the name is taken over.
  const QString name = SocketPath(name_);
  if (name.isEmpty()) return;
  const QByteArray path = QFile::encodeName(name);
  int fd = Listen(path);
  if (fd < 0 && QFile::remove(name)) fd = Listen(path);
  if (fd < 0) return;
  const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    ::close(fd);
    ::unlink(path.constData());
    return;
  }
  listening_ = true;
  answerer_ = std::make_unique<SocketAnswerer>(fd, wake, path, [this] {
    QMetaObject::invokeMethod(this, [this] { emit activationRequested(); }, Qt::QueuedConnection);
  });
}

void SingleInstance::NoteHolder() {
  // Who holds the store, for the starts it refuses (another user's, another machine's, which no
  // hand-over reaches). Written only into a lock of one name this copy may write, empty or holding
  // an earlier note: a file of someone's at the lock's name keeps what it holds.
  noted_ = false;
  struct stat st {};
  if (lockFd_ < 0 || (::fcntl(lockFd_, F_GETFL) & O_ACCMODE) != O_RDWR || ::fstat(lockFd_, &st) != 0 ||
      !S_ISREG(st.st_mode) || st.st_nlink != 1 || (st.st_size > 0 && !ParseNote(ReadNote(lockFd_), nullptr)))
    return;
  const QByteArray note = NoteField(UserName(::geteuid())) + '\t' + NoteField(MachineName()) + '\t' +
                         QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
  if (note.size() > kNoteMax || ::ftruncate(lockFd_, 0) != 0) return;
  noted_ = ::pwrite(lockFd_, note.constData(), static_cast<size_t>(note.size()), 0) == note.size();
}

bool SingleInstance::OwnRunningCopy(const Holder& holder) {
  if (holder.user != UserName(::geteuid()) || holder.machine != MachineName() || holder.process <= 0 ||
      holder.process > std::numeric_limits<pid_t>::max())
    return false;
  // Anyone who may write the lock may write any number in it: the process must be this user's and
  // run this very program.
  const QByteArray proc = "/proc/" + QByteArray::number(holder.process);
  struct stat st {};
  if (::stat(proc.constData(), &st) != 0 || st.st_uid != ::geteuid()) return false;
  char mine[4096], its[4096];
  const ssize_t m = ::readlink("/proc/self/exe", mine, sizeof mine);
  const ssize_t i = ::readlink((proc + "/exe").constData(), its, sizeof its);
  return m > 0 && m < static_cast<ssize_t>(sizeof mine) && m == i && std::memcmp(mine, its, static_cast<std::size_t>(m)) == 0;
}

void SingleInstance::Abandon() {
  // Removed while held, so no start takes it meanwhile; one that opened it before finds, once it
  // has it locked, that it is no longer at the name, and makes its own.
  struct stat held {};
  if (lockFd_ >= 0 && ::fstat(lockFd_, &held) == 0 && held.st_uid == ::geteuid() && held.st_nlink == 1 &&
      StillAt(lockFd_, QFile::encodeName(lockPath_)))
    ::unlink(QFile::encodeName(lockPath_).constData());
  Release();
}

void SingleInstance::Release() {
  answerer_.reset();
  listening_ = false;
  // The note goes with the holder: a lock nobody holds names nobody.
  if (lockFd_ >= 0 && noted_ && ::ftruncate(lockFd_, 0) != 0) {
    // Left: the next holder that may write the lock writes over it.
  }
  noted_ = false;
  if (lockFd_ >= 0) ::close(lockFd_);  // closing lets the lock go
  lockFd_ = -1;
}

void BringToFront(QWidget* mainWindow) {
  QWidget* target = QApplication::activeModalWidget();
  if (!target) target = mainWindow;
  if (!target) return;
  if (target->isMinimized()) target->showNormal();
  if (mainWindow && mainWindow != target && mainWindow->isMinimized()) mainWindow->showNormal();
  target->raise();
  target->activateWindow();
}

}  // namespace app
