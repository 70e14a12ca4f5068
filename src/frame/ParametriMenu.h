#pragma once

#include "suite/values/Variant.h"

#include <QString>
#include <QStringView>

class MenuClient;

// Host parameters, personal settings and INI keys, read by every subsystem. The host is asked
// through `gMenuClient`; without a host link every read raises 5. Failures reach the caller.

// The host parameter of that name, as the host returns it.
Variant LeggiParametroMenu(const QString& nome);

// The personal setting "Personal." + section + ".§" + key, or `predefinito` when the host
// does not hold it (it answers the marker "§ç~$!^", in any case). An empty value is a value.
Variant LeggiPersonal(const QString& sezione, const QString& chiave, const Variant& predefinito);
// The same, asked of the host link given (a company context's).
Variant LeggiPersonal(MenuClient& host, const QString& sezione, const QString& chiave,
                      const Variant& predefinito);

// The key of the program's INI files (the database INI first, then the main INI) into
// `valore`, the default when absent; the result is the count of characters read as text, "0"
// when nothing was read.
QString LeggiIni(QStringView sezione, QStringView chiave, const QString& predefinito,
                 QString& valore);
