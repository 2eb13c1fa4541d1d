#include "platform/keyring/keyring.h"

#include <cstdlib>

#include <libsecret/secret.h>

namespace kel {

namespace {

const SecretSchema* Schema()
{
    static const SecretSchema schema = {"org.kelvane.Credentials",
                                        SECRET_SCHEMA_NONE,
                                        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

class SecretServiceStore final : public CredentialStore {
public:
    bool persistent() const override { return true; }
    std::optional<std::string> Lookup(const std::string& service, const std::string& user) override
    {
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &error, "service", service.c_str(), "user",
                                                    user.c_str(), nullptr);
        if (error)
            g_error_free(error);
        if (!secret)
            return std::nullopt;
        std::string out(secret);
        secret_password_free(secret);
        return out;
    }
    bool Store(const std::string& service, const std::string& user, const std::string& secret) override
    {
        GError* error = nullptr;
        const std::string label = "Kelvane: " + service + " (" + user + ")";
        const gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                       secret.c_str(), nullptr, &error, "service", service.c_str(),
                                                       "user", user.c_str(), nullptr);
        if (error)
            g_error_free(error);
        return ok != FALSE;
    }
    void Clear(const std::string& service, const std::string& user) override
    {
        GError* error = nullptr;
        secret_password_clear_sync(Schema(), nullptr, &error, "service", service.c_str(), "user", user.c_str(),
                                   nullptr);
        if (error)
            g_error_free(error);
    }
};

// A keyring answers only on the session bus; without one nothing is tried.
bool KeyringReachable()
{
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus)
        return false;
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (error)
        g_error_free(error);
    if (!service)
        return false;
    g_object_unref(service);
    return true;
}

} // namespace

CredentialStore& ProgramCredentials()
{
    static std::unique_ptr<CredentialStore> store = [] () -> std::unique_ptr<CredentialStore> {
        if (KeyringReachable())
            return std::make_unique<SecretServiceStore>();
        return std::make_unique<MemoryCredentialStore>();
    }();
    return *store;
}

} // namespace kel
