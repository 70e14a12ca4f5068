/*
 * Reads the company's code lists from the host parameters and checks a typed code against them
 * with a case-insensitive text search.
 */
#include "company/ParametriHost.h"

#include "frame/StatoFrame.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/Errore.h"

QString LeggiPrefDdtEle() {
    return LeggiParametroMenu(QStringLiteral("Fat.ElePrefDdt")).testo();
}

QString LeggiRegIvaVenEle() {
    return LeggiParametroMenu(QStringLiteral("Ditta.EleRegIvaVen")).testo();
}

bool InElencoCodici(const QString& elenco, QString& codice, bool vuotoAmmesso) {
    codice = codice.trimmed();
    if (codice.isEmpty() && vuotoAmmesso) {
        return true;
    }
    // The length test keeps longer texts out of the substring search: with the list "ABV", "a"
    // passes, but "AB" and "ABV" fail.
    if (codice.size() != 1) {
        return false;
    }
    return elenco.contains(codice, Qt::CaseInsensitive);
}

bool ControllaRegIvaEle(QString& codice, bool vuotoAmmesso) {
    return InElencoCodici(LeggiRegIvaVenEle(), codice, vuotoAmmesso);
}
