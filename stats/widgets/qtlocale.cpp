#include "stats/widgets/qtlocale.h"

#include "base/datetext.h"

namespace kel {

namespace {

// The locale's currency text of `amount` with the number itself replaced by "{}".
std::string currencyTemplate(const QLocale& locale, double amount)
{
    QString text = locale.toCurrencyString(amount);
    QString number = locale.toString(std::abs(amount), 'f', 2);
    qsizetype at = text.indexOf(number);
    if (at < 0)
        return amount < 0 ? "-{}" : "{}";
    text.replace(at, number.size(), QStringLiteral("{}"));
    return text.toStdString();
}

} // namespace

FormatLocale FormatLocaleFromQt(const QLocale& locale)
{
    FormatLocale f;
    f.decimalPoint = locale.decimalPoint().toStdString();
    f.groupSeparator = locale.groupSeparator().toStdString();
    // A sample with two decimals finds where the symbol and the sign go.
    f.currencyPositive = currencyTemplate(locale, 1234.5);
    f.currencyNegative = currencyTemplate(locale, -1234.5);
    f.currencyDigits = 2;
    // The general date form: the short date and the long time, whose time zone a date of the
    // catalogue does not have.
    f.shortDate = locale.dateFormat(QLocale::ShortFormat).toStdString();
    f.longTime = WithoutTimeZone(locale.timeFormat(QLocale::LongFormat).toStdString());
    f.amText = locale.amText().toStdString();
    f.pmText = locale.pmText().toStdString();
    for (int m = 1; m <= 12; ++m) {
        f.shortMonths[static_cast<size_t>(m - 1)] = locale.monthName(m, QLocale::ShortFormat).toStdString();
        f.longMonths[static_cast<size_t>(m - 1)] = locale.monthName(m, QLocale::LongFormat).toStdString();
    }
    return f;
}

} // namespace kel
