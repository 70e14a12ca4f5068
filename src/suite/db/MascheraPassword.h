#pragma once

#include <QString>

// The text with every password it carries replaced by "***": the values of "PWD=" and
// "password=" (any case) in ODBC connect texts and libpq connection strings, braced ("{a;b}")
// or quoted ("'a b'") values included, and the password of a "scheme://user:password@host"
// address. Everything the program shows or logs of a connect text or of a driver message goes
// through it.
QString MascheraPassword(const QString& testo);
