#pragma once
// Secrets the program must remember (the online conditions service's password) are kept in the
// desktop's keyring when one is reachable; otherwise only in memory, for as long as the program
// runs. A secret never goes into a settings file, an export, a log or a message.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kel {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // Whether secrets stored here outlive the program.
    virtual bool persistent() const = 0;
    virtual std::optional<std::string> Lookup(const std::string& service, const std::string& user) = 0;
    virtual bool Store(const std::string& service, const std::string& user, const std::string& secret) = 0;
    virtual void Clear(const std::string& service, const std::string& user) = 0;
};

// Secrets in memory only.
class MemoryCredentialStore final : public CredentialStore {
public:
    bool persistent() const override { return false; }
    std::optional<std::string> Lookup(const std::string& service, const std::string& user) override
    {
        const auto it = secrets_.find({service, user});
        if (it == secrets_.end())
            return std::nullopt;
        return it->second;
    }
    bool Store(const std::string& service, const std::string& user, const std::string& secret) override
    {
        secrets_[{service, user}] = secret;
        return true;
    }
    void Clear(const std::string& service, const std::string& user) override { secrets_.erase({service, user}); }

private:
    std::map<std::pair<std::string, std::string>, std::string> secrets_;
};

// The program's store: the desktop keyring (Secret Service) when a session bus is reachable,
// else one in memory that lives until the program ends.
CredentialStore& ProgramCredentials();

} // namespace kel
