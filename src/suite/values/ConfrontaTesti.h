#pragma once

#include <QLatin1String>
#include <QStringView>

// Codes, flags, user names and currency codes compare without regard to case throughout the
// suite; a matching value is passed on as it was read. The folding is Qt's full one ("È"
// equals "è"), unlike the database's, which folds ASCII letters only.
inline bool Uguale(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
inline bool Uguale(QStringView a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
