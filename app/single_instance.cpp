#include "app/single_instance.h"

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace app {

namespace {
constexpr char kActivate[] = "activate\n";
constexpr char kAnswer[] = "ok\n";

// The socket's file: a name that is no path lies in the temporary folder (where Qt's local
// sockets put theirs, so that either can reach the other).
QByteArray SocketPath(const QString& name) {
  const QString path =
      name.startsWith(QLatin1Char('/')) ? name : QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + name;
  return QFile::encodeName(path);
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

// Answers the requests that reach the socket, in the thread it was made in.
class Answerer : public QObject {
 public:
  Answerer(int fd, QByteArray path, std::function<void()> activate, QObject* parent)
      : QObject(parent), fd_(fd), path_(std::move(path)), activate_(std::move(activate)),
        notifier_(fd, QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { Accept(); });
  }
  ~Answerer() override {
    for (const auto& [client, c] : clients_) {
      c.notifier->setEnabled(false);
      ::close(client);
    }
    notifier_.setEnabled(false);
    ::close(fd_);
    ::unlink(path_.constData());
  }

 private:
  struct Client {
    QSocketNotifier* notifier;
    QByteArray received;
  };

  void Accept() {
    for (int client; (client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
      auto* n = new QSocketNotifier(client, QSocketNotifier::Read, this);
      clients_[client] = {n, {}};
      connect(n, &QSocketNotifier::activated, this, [this, client] { Read(client); });
    }
  }

  void Read(int client) {
    auto it = clients_.find(client);
    if (it == clients_.end()) return;
    char buffer[256];
    bool ended = false;
    for (;;) {
      const ssize_t n = ::read(client, buffer, sizeof buffer);
      if (n > 0) {
        it->second.received.append(buffer, n);
        continue;
      }
      ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    const QByteArray& received = it->second.received;
    // A request is one short line: a peer that sends more without ending it is dropped.
    if (!received.contains('\n') && received.size() > 64) ended = true;
    if (received.contains('\n')) {
      if (received.startsWith("activate")) {
        [[maybe_unused]] const ssize_t sent = ::send(client, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
        activate_();
      }
      ended = true;
    }
    if (ended) {
      it->second.notifier->setEnabled(false);
      it->second.notifier->deleteLater();
      ::close(client);
      clients_.erase(it);
    }
  }

  int fd_;
  QByteArray path_;
  std::function<void()> activate_;
  QSocketNotifier notifier_;
  std::map<int, Client> clients_;
};
}  // namespace

QString DefaultInstanceName() {
  QByteArray forced = qgetenv("QX_INSTANCE_NAME");
  if (!forced.isEmpty()) return QString::fromLocal8Bit(forced);
  QString user;
  if (const passwd* pw = getpwuid(getuid())) user = QString::fromLocal8Bit(pw->pw_name);
  if (user.isEmpty()) user = QString::number(getuid());
  return QStringLiteral("quildexan-") + user;
}

SingleInstance::SingleInstance(QString name, QString lockPath, int answerMs, QObject* parent)
    : QObject(parent), name_(std::move(name)), lockPath_(std::move(lockPath)), answerMs_(answerMs) {}

SingleInstance::~SingleInstance() { Release(); }

SingleInstance::Claim SingleInstance::TryClaim() {
  const Lock lock = TakeLock();
  if (lock == Lock::Taken) {
    StartAnswering();
    return Claim::Running;
  }
  if (HandOver()) return Claim::HandedOver;
  if (lock == Lock::Busy) return Claim::Refused;
  // A folder that cannot hold a lock file leaves the socket as the only sign of another copy.
  StartAnswering();
  return Claim::Running;
}

SingleInstance::Lock SingleInstance::TakeLock() {
  QDir().mkpath(QFileInfo(lockPath_).absolutePath());
  const QByteArray path = QFile::encodeName(lockPath_);
  int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Lock::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    return Lock::Taken;
  }
  const bool busy = errno == EWOULDBLOCK;
  ::close(fd);
  return busy ? Lock::Busy : Lock::Unavailable;
}

// Asks the running copy to come to the front; true once it has answered.
bool SingleInstance::HandOver() {
  const QDeadlineTimer deadline(answerMs_);
  sockaddr_un address{};
  if (!Address(SocketPath(name_), address)) return false;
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
  bool answered = false;
  for (;;) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
    // A full queue of connections is waited out; anything else means no one listens there.
    if ((errno != EAGAIN && errno != EINTR) || deadline.hasExpired()) {
      ::close(fd);
      return false;
    }
    ::poll(nullptr, 0, std::min(10, std::max(Remaining(deadline), 0)));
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
  answered = answer.startsWith(kAnswer);
  ::close(fd);
  return answered;
}

// The socket is served from a thread of its own, so that a later start has its answer even
// while this copy's window is busy.
void SingleInstance::StartAnswering() {
  thread_ = new QThread;
  answerer_ = new QObject;
  answerer_->moveToThread(thread_);
  connect(thread_, &QThread::finished, answerer_, &QObject::deleteLater);
  thread_->start();
  QMetaObject::invokeMethod(
      answerer_,
      [this, answerer = answerer_] {
        // This copy holds the lock, so whatever has the name is left over from a copy that
        // ended abruptly (or is no copy at all): the name is taken over.
        const QByteArray path = SocketPath(name_);
        int fd = Listen(path);
        if (fd < 0 && QFile::remove(QFile::decodeName(path))) fd = Listen(path);
        listening_ = fd >= 0;
        if (listening_)
          new Answerer(
              fd, path,
              [this] { QMetaObject::invokeMethod(this, [this] { emit activationRequested(); }, Qt::QueuedConnection); },
              answerer);
      },
      Qt::BlockingQueuedConnection);
}

void SingleInstance::Release() {
  if (thread_) {
    thread_->quit();
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    answerer_ = nullptr;
    listening_ = false;
  }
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
