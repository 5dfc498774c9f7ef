// Loads the fetching library (netfetch/) when the program first fetches a file.
#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

#include "netfetch/netfetch.h"

namespace netfetch {

QObject* Fetch(QObject* owner, const QString& url, qint64 maxBytes, Done done) {
  static const Entry entry = []() -> Entry {
    // Beside the program as installed, else where the build made it.
    const QString installed = QCoreApplication::applicationDirPath() +
                              QStringLiteral("/../" QX_INSTALL_LIBDIR "/" QX_NETFETCH_FILE_NAME);
    for (const QByteArray& path : {QFile::encodeName(installed), QByteArray(QX_NETFETCH_BUILT)})
      if (void* library = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL))
        if (void* start = ::dlsym(library, kEntryPoint)) return reinterpret_cast<Entry>(start);
    return nullptr;
  }();
  return entry ? entry(owner, url, maxBytes, &done) : nullptr;
}

}  // namespace netfetch
