#pragma once
// Keeps one running copy of the program per data folder: a lock file in that folder, held while
// the program runs. A lock left behind by a copy that crashed is taken over.
#include <QString>
#include <memory>

class QLockFile;

namespace kel {

class SingleInstance {
public:
    explicit SingleInstance(const QString& folder);
    ~SingleInstance();
    // True when this copy holds the lock; false when another running copy does.
    bool acquired() const { return acquired_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

} // namespace kel
