/*
 * Places a print date against the warehouse fiscal year, read from three host parameters at each
 * call. A missing host, a year that is not a number or a date parameter that does not convert all
 * raise. The catch-all turns every failure into code 3 with piAnno 0, so callers only ever see
 * return codes.
 */
#include "company/CaricaMaschera.h"
#include "company/ContestoAzienda.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/Errore.h"
#include "suite/values/Numeri.h"

#include <QDate>

namespace {

Data DataParametro(MenuClient& host, const QString& nome) {
    const Variant v = UtilDbase::Funzione55(host.LeggiParametro(nome), true);
    if (v.isNull()) {
        SollevaErrore(ErrTipo, nome);
    }
    return v.data();
}

}  // namespace

int16_t ControllaDataStampa(const ContestoAzienda& az, const Data& ptData, int16_t& piAnno,
                            QString& psMessaggio) {
    // Cleared first so that the 4 and 5 returns carry 0.
    piAnno = 0;
    try {
        MenuClient& host = az.Host();
        const Variant annoCorr = host.LeggiParametro(QStringLiteral("Mag.AnnoCorr"));
        if (UtilDbase::Vuoto(annoCorr) || !LeggiNumero(annoCorr.testo())) {
            SollevaErrore(ErrTipo, QStringLiteral("Mag.AnnoCorr"));
        }
        const int16_t anno = UtilDbase::Intero(annoCorr);
        const Data inizio = DataParametro(host, QStringLiteral("Mag.DataInizio"));
        const Data fine = DataParametro(host, QStringLiteral("Mag.DataFine"));
        const Data data = ptData.soloData();
        if (inizio <= data && data <= fine) {
            piAnno = anno;
            psMessaggio.clear();
            return 0;
        }
        if (data < inizio) {
            // addYears keeps day and month, so the earliest accepted date is the start day one
            // year earlier; a day before it returns 4.
            if (data < Data::daQDate(inizio.qdate().addYears(-1))) {
                psMessaggio = QStringLiteral("La data di stampa è precedente all' esercizio");
                return 4;
            }
            piAnno = static_cast<int16_t>(anno - 1);
            return 0;
        }
        if (data > Data::daQDate(fine.qdate().addYears(1))) {
            psMessaggio = QStringLiteral("La data di stampa è successiva all' esercizio");
            return 5;
        }
        piAnno = static_cast<int16_t>(anno + 1);
        return 0;
    } catch (...) {
        piAnno = 0;
        return 3;
    }
}
