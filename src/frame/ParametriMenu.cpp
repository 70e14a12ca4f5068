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
