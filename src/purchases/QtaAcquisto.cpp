// Whether a marked quote record is bought, and how much: its availability in the quote's
// warehouse and its minimum stock.
#include "purchases/scCreaAcq.h"

#include "company/ContestoAzienda.h"
#include "company/Giacenze.h"
#include "company/Livelli.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/CodiciTipo.h"
#include "suite/values/ErroreCorrente.h"

#include <cmath>

namespace {

// Stock quantities are compared at the company's quantity decimals, never as raw doubles.
double Qta(const ContestoAzienda& az, double pdValore) {
    // Rounding both sides to giNumDecQta keeps tiny residues from subtraction from deciding a < or
    // == test.
    return UtilDbase::Arrotonda(pdValore, u"A", 1, -az.giNumDecQta);
}

// The article tables keep "~ç~" for a level an article does not have.
QString LivelloArticolo(const Variant& pvLivello) {
    QString livello = pvLivello.testo();
    return NormLivello(livello);
}

}  // namespace

// Returns the quantity the current record still needs, in stock units. Manual evasion reads
// QtaDaEva. Otherwise the level row is used when its Qta is positive, else the detail row. For
// example, Qta 10, QtaEvasa 4 and FatCon 6 give 36.
double scCreaAcq::QtaResiduaMag() {
    double residua = 0;
    if (obEvasManule) {
        residua = CampoRiga(u"PreVenEvaDett.QtaDaEva").numero();
    } else if (CampoRiga(u"PreVenLiv.Qta").numero() > 0) {
        residua = CampoRiga(u"PreVenLiv.Qta").numero() - CampoRiga(u"PreVenLiv.QtaEvasa").numero();
    } else {
        residua =
            CampoRiga(u"PreVenDett.Qta").numero() - CampoRiga(u"PreVenDett.QtaEvasa").numero();
    }
    // The quote row's unit may not be the stock unit: its factor gives stock units.
    double fattore = CampoRiga(u"PreVenDett.FatCon").numero();
    // A zero or negative factor is treated as 1, so the residual is neither wiped out nor
    // reversed.
    if (fattore <= 0) {
        fattore = 1;
    }
    return residua * fattore;
}

// Returns availability net of what the quote still needs. obSuDispon selects disponibile or
// giacenza as the base: for example, giacenza 50 with a residual of 36 gives 14. On an exception,
// obEsci is set and pdDisponibile is left unchanged.
void scCreaAcq::CalcDisponibile(double& pdDisponibile) {
    try {
        const QString magazzino = CampoRiga(u"PreVenTest.MagazzProv").testo();
        const int16_t anno =
            UtilDbase::Intero(Azienda().Host().LeggiParametro(QStringLiteral("Mag.AnnoCorr")));
        const bool livelli = Azienda()
                                 .Host()
                                 .LeggiParametro(QStringLiteral("Mag.GesTaglie"))
                                 .testo()
                                 .compare(u"S", Qt::CaseInsensitive) == 0;
        // Without level management, both levels are kLivelloVuoto, so stock is counted for the
        // article without levels.
        const QString livello1 =
            livelli ? LivelloArticolo(CampoRiga(u"PreVenLiv.Livello1")) : kLivelloVuoto;
        const QString livello2 =
            livelli ? LivelloArticolo(CampoRiga(u"PreVenLiv.Livello2")) : kLivelloVuoto;
        double disponibile = 0;
        double giacenza = 0;
        // A quote without a warehouse has no stock to count (an empty warehouse would sum
        // them all).
        if (!magazzino.isEmpty()) {
            CalcGiacenza(Azienda(), CampoRiga(u"Articoli.Articolo").testo(), anno,
                         Variant(magazzino), Variant(livello1), Variant(livello2), &disponibile,
                         &giacenza);
        }
        pdDisponibile = Qta(Azienda(), (obSuDispon ? disponibile : giacenza) - QtaResiduaMag());
    } catch (...) {
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        MsgErrCreaAcq(errore.numero, errore.descrizione);
        obEsci = true;
    }
}

// Only mode 2 needs a minimum stock; every other mode gets 0. A warehouse-and-level row in
// ArtScorte is preferred. When it is missing, or its value rounds to zero, the article's
// ScortaMinima is used.
void scCreaAcq::LeggiScortaMinima(double& pdScortaMinima) {
    try {
        GestRecordset& rs = Rs();
        // The previous record's recordset is closed before the mode check, so it never stays open
        // in modes other than 2.
        rs.ChiudiRs(msKeyRsScorte);
        pdScortaMinima = 0;
        if (oiCreAcq != 2) {
            return;
        }
        msKeyRsScorte = rs.ApriRs(
            Azienda().db, msKeyRsScorte,
            QStringLiteral(" Select * From ArtScorte where Articolo = ") +
                UtilDbase::FormattaSql(CampoRiga(u"Articoli.Articolo").testo(), kTipoTesto) +
                QStringLiteral(" And Magazzino = ") +
                UtilDbase::FormattaSql(CampoRiga(u"PreVenTest.MagazzProv").testo(), kTipoTesto) +
                QStringLiteral(" And Livello1 = ") +
                UtilDbase::FormattaSql(LivelloArticolo(CampoRiga(u"PreVenLiv.Livello1")),
                                       kTipoTesto) +
                QStringLiteral(" And Livello2 = ") +
                UtilDbase::FormattaSql(LivelloArticolo(CampoRiga(u"PreVenLiv.Livello2")),
                                       kTipoTesto),
            false, kRsSoloLettura);
        const double articolo = CampoRiga(u"Articoli.ScortaMinima").numero();
        if (rs.NessunRecord(msKeyRsScorte)) {
            pdScortaMinima = articolo;
        } else {
            pdScortaMinima = rs.LeggiCampo(msKeyRsScorte, u"ScortaMinima").numero();
            if (Qta(Azienda(), pdScortaMinima) == 0) {
                pdScortaMinima = articolo;
            }
        }
    } catch (...) {
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        MsgErrCreaAcq(errore.numero, errore.descrizione);
        obEsci = true;
    }
}

// Mode 1 buys every marked record. Mode 2 buys when availability is below the minimum stock, and
// mode 3 when availability is negative. Any other mode buys nothing.
bool scCreaAcq::DaAcquistare(double pdDisponibile, double pdScortaMinima) const {
    switch (oiCreAcq) {
        case 1:
            return true;
        case 2:
            return Qta(Azienda(), pdDisponibile) < Qta(Azienda(), pdScortaMinima);
        case 3:
            return Qta(Azienda(), pdDisponibile) < 0;
        default:
            return false;
    }
}

// Mode 1 buys the whole residual. Mode 2 buys the gap: a minimum of 20 with 14 available gives 6.
// Mode 3 buys the shortfall: -8 available gives 8.
double scCreaAcq::QtaDaAcquistare(double pdDisponibile, double pdScortaMinima) {
    switch (oiCreAcq) {
        case 1:
            return QtaResiduaMag();
        case 2:
            return Qta(Azienda(), pdScortaMinima - pdDisponibile);
        case 3:
            return std::fabs(Qta(Azienda(), pdDisponibile));
        default:
            return 0;
    }
}
