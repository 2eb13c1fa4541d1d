#include <gtest/gtest.h>

#include <QStringList>

#include "platform/browser.h"

namespace kel {
namespace {

TEST(WebUrl, OnlyWebAddressesAreOpened)
{
    const std::pair<const char*, const char*> cases[] = {
        {"www.example.com/downloads.htm#free", "http://www.example.com/downloads.htm#free"},
        {"https://example.com/a?b=1", "https://example.com/a?b=1"},
        {"HTTP://Example.com", "http://example.com"},
        {"  example.com  ", "http://example.com"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.com/x", ""},
        {"mailto:someone@example.com", ""},
        {"", ""},
        {"http://", ""},
    };
    for (const auto& [address, want] : cases) {
        const QUrl url = WebUrl(QString::fromUtf8(address));
        EXPECT_EQ(url.isValid() ? url.toString().toStdString() : std::string(), want) << address;
    }
}

TEST(OpenHelpFile, MissingFileIsNotOpened)
{
    EXPECT_FALSE(OpenHelpFile(QStringLiteral("/nonexistent/kelvane/help/index.html")));
}

// With an opener set, an existing page goes to it (and its answer comes back); a missing one never
// does.
TEST(OpenHelpFile, GoesToTheOpenerSet)
{
    QStringList seen;
    bool answer = true;
    SetHelpOpener([&](const QString& path) {
        seen << path;
        return answer;
    });
    const QString page = QStringLiteral(KELVANE_SOURCE_DIR "/data/shipped/help/index.html");
    EXPECT_TRUE(OpenHelpFile(page));
    answer = false;
    EXPECT_FALSE(OpenHelpFile(page));
    EXPECT_FALSE(OpenHelpFile(QStringLiteral("/nonexistent/kelvane/help/index.html")));
    SetHelpOpener(nullptr);
    EXPECT_EQ(seen, (QStringList{page, page}));
}

} // namespace
} // namespace kel
