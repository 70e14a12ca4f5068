/*
 * Forwards parameter, personal-setting and INI reads to the host link or to the database utility.
 * Each host read first goes through Host, which raises ErrHostNonAttivo, carrying the name being
 * asked, when gMenuClient is null.
 */
#include "frame/ParametriMenu.h"

#include "frame/StatoFrame.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/Errore.h"

namespace {

MenuClient& Host(const QString& nome) {
    if (!gMenuClient) {
        SollevaErrore(ErrHostNonAttivo, nome);
    }
    return *gMenuClient;
}

// Builds the host's name for a personal setting: section "Stampa" and key "Font" give
// "Personal.Stampa.§Font".
QString NomePersonal(const QString& sezione, const QString& chiave) {
    return QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave;
}

}  // namespace

Variant LeggiParametroMenu(const QString& nome) {
    return Host(nome).LeggiParametro(nome);
}

Variant LeggiPersonal(const QString& sezione, const QString& chiave, const Variant& predefinito) {
    return LeggiPersonal(Host(NomePersonal(sezione, chiave)), sezione, chiave, predefinito);
}

Variant LeggiPersonal(MenuClient& host, const QString& sezione, const QString& chiave,
                      const Variant& predefinito) {
    Variant v = host.LeggiParametro(NomePersonal(sezione, chiave));
    // Only a text value equal to kMarcaPersonalMancante, ignoring case, counts as missing; values
    // of any other type pass through unchanged.
    if (v.isTesto() && v.testo().compare(kMarcaPersonalMancante, Qt::CaseInsensitive) == 0) {
        return predefinito;
    }
    return v;
}

QString LeggiIni(QStringView sezione, QStringView chiave, const QString& predefinito,
                 QString& valore) {
    return QString::number(
        UtilDbase::LeggiIniFile(sezione, chiave, predefinito, valore, gsFileIni, gsFileIniDb));
}
