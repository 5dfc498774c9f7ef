// Loads the fetching library (netfetch/) when the program first fetches a file.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include "netfetch/netfetch.h"

namespace netfetch {

QString LibraryPath() {
  // Where the installation puts it beside the program; the build tree is laid out the same way.
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" QX_NETFETCH_FROM_PROGRAM));
}

QObject* Fetch(QObject* owner, const QString& url, qint64 maxBytes, Done done) {
  // Only the program's own copy: a library that does not load is a failed download, never a
  // reason to look for another one elsewhere.
  static const Entry entry = []() -> Entry {
    const QByteArray path = QFile::encodeName(LibraryPath());
    void* library = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    if (void* start = ::dlsym(library, kEntryPoint)) return reinterpret_cast<Entry>(start);
    ::dlclose(library);
    return nullptr;
  }();
  return entry ? entry(owner, url, maxBytes, &done) : nullptr;
}

}  // namespace netfetch
