#include "company/ParametriHost.h"

#include "frame/StatoFrame.h"
#include "suite/Errore.h"
#include "suite/MenuClient.h"
#include "suite/UtilDbase.h"

namespace {

MenuClient& Host(const QString& nome) {
    if (!gMenuClient) {
        SollevaErrore(ErrHostNonAttivo, nome);
    }
    return *gMenuClient;
}

}  // namespace

Variant LeggiParametroMenu(const QString& nome) {
    return Host(nome).LeggiParametro(nome);
}

Variant LeggiPersonal(const QString& sezione, const QString& chiave, const Variant& predefinito) {
    const QString nome = QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave;
    Variant v = Host(nome).LeggiParametro(nome);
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
    if (codice.size() != 1) {
        return false;
    }
    return elenco.contains(codice, Qt::CaseInsensitive);
}

bool ControllaRegIvaEle(QString& codice, bool vuotoAmmesso) {
    return InElencoCodici(LeggiRegIvaVenEle(), codice, vuotoAmmesso);
}
