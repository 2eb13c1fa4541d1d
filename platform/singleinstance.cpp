#include "platform/singleinstance.h"

#include <QDir>
#include <QLockFile>

namespace kel {

SingleInstance::SingleInstance(const QString& folder)
    : lock_(std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("kelvane.lock"))))
{
    // A stale lock (its owner no longer runs) is removed by tryLock itself.
    lock_->setStaleLockTime(0);
    acquired_ = lock_->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

} // namespace kel
