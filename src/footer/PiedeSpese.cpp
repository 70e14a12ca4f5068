// The footer's expense stage: the document's expense rows into the VAT summary, the expense
// total and the collections by print reference; stamp-duty rows give the stamp parameters.
#include "company/ContestoAzienda.h"
#include "company/Sconti.h"
#include "footer/Arrotondamento.h"
#include "footer/scCalcPiedeFat.h"
#include "frame/ConfrontaValori.h"
#include "suite/db/Dialetto.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"

// Selects every expense row of the document (year miAnno, number mlNumRif) together with its VAT
// code's and expense code's columns. The left joins keep a row whose codes match nothing, with
// those columns Null. The rows come grouped by VAT code, then by account, then by row number.
QString scCalcPiedeFat::PrepSqlSpese() const {
    const QString& t = osTabSpese;
    // The account of the expense code as one text (a Null part taken as ""), as in the rows.
    const QString conto = Azienda().db.DialettoDb().Concatena({QStringLiteral("Spese.Gruppo"),
                                                               QStringLiteral("Spese.Mastro"),
                                                               QStringLiteral("Spese.Conto")});
    return QStringLiteral("SELECT ") + t + QStringLiteral(".*,TabIva.*,Spese.* FROM (") + t +
           QStringLiteral(" LEFT JOIN TabIva ON ") + t +
           QStringLiteral(".Iva = TabIva.Iva) LEFT JOIN Spese ON ") + t +
           QStringLiteral(".Spesa = Spese.Spesa Where ") + t + QStringLiteral(".Anno = ") +
           UtilDbase::FormattaSql(miAnno, kTipoIntero) + QStringLiteral(" And ") + t +
           QStringLiteral(".NumRif = ") + UtilDbase::FormattaSql(mlNumRif, kTipoLungo) +
           QStringLiteral(" Order BY ") + t + QStringLiteral(".Iva,") + conto + u',' + t +
           QStringLiteral(".Riga");
}

// An empty msRsSpese means the recordset is not yet open. The first call runs the query and later
// calls only rewind, so LetturaSpese and CassaPrevidenza each walk the same rows from the top.
void scCalcPiedeFat::PrimaSpesa() {
    if (msRsSpese.isEmpty()) {
        msRsSpese = mRs->ApriRs(Azienda().db, QString(), PrepSqlSpese(), false, kRsSoloLettura);
    } else {
        mRs->MuoviPrimo(msRsSpese);
    }
}

void scCalcPiedeFat::LetturaSpese(bool pbCalcRitAcc) {
    msFase = QStringLiteral("Lettura Spese");
    // Cleared before the early return, so the stamp parameters count as coming from an expense
    // only when a stamp-duty row is read in this pass.
    m_lavoro.bolli.daSpesa = false;
    if (UtilDbase::Vuoto(osTabSpese)) {
        return;
    }
    const int16_t n = m_lavoro.numDec;
    const QString riga = osTabSpese + u'.';
    PrimaSpesa();
    GestRecordset& rs = *mRs;
    const auto testo = [&](const QString& campo) {
        return rs.LeggiCampo(msRsSpese, campo).testo();
    };
    // Pension-fund rows are left to CassaPrevidenza. With pbCalcRitAcc set, only rows subject to
    // withholding are read.
    for (; !rs.Eof(msRsSpese); rs.MuoviSucc(msRsSpese)) {
        if (Uguale(testo(riga + QStringLiteral("CassaPrev")), "S") ||
            (pbCalcRitAcc && !Uguale(testo(riga + QStringLiteral("SoggRitAcc")), "S"))) {
            continue;
        }
        // The rows this program writes carry no charge kind of their own: the expense code's
        // tells a stamp-duty row then.
        const QString tipoSpesa = testo(QStringLiteral("Spese.TipoAddebito"));
        QString tipoRiga = testo(riga + QStringLiteral("TipoAddebito"));
        if (tipoRiga.isEmpty()) {
            tipoRiga = tipoSpesa;
        }
        // A stamp-duty row adds no amount. With payment effect type "3" its columns overwrite the
        // stamp parameters; otherwise the row is skipped.
        if (Uguale(tipoRiga, "T")) {
            if (m_lavoro.tipoEffetto == u"3") {
                BolliDaSpesa();
            }
            continue;
        }

        const QString conto = testo(QStringLiteral("Spese.Gruppo")) +
                              testo(QStringLiteral("Spese.Mastro")) +
                              testo(QStringLiteral("Spese.Conto"));
        const QString rifStampa = testo(QStringLiteral("Spese.RifStampa"));
        const bool daRipartire = Uguale(testo(QStringLiteral("Spese.AddebitoIva")), "R");
        // Every row whose expense code apportions VAT goes to the one pseudo line, whatever VAT
        // code the row carries, for RipartizioneSpese to spread.
        const QString codiceIva =
            daRipartire ? QString::fromUtf16(kIvaDaRipartire) : testo(riga + QStringLiteral("Iva"));

        // The charge kind passed is always the expense code's, even when the row has its own.
        const Currency importo = ImportoSpesa(tipoSpesa, testo(riga + QStringLiteral("Riga")));

        scIva& iva = LineaIvaSpesa(codiceIva, daRipartire, conto);

        // With a payment discount and an expense subject to it, a discount on the details reduces
        // the amount here. Otherwise the full amount goes into the PerSco member, apart from the
        // expenses the discount does not touch.
        Currency netto = importo;
        CampoImporto campo = &ImportiIva::odSValSpese;
        if (odScontoPag != Currency() &&
            Uguale(testo(QStringLiteral("Spese.SoggScontoPagam")), "S")) {
            if (m_lavoro.scoPagSuDett) {
                netto = Arrotondato(ApplicaSconto(importo, odScontoPag, n, true), n);
            } else {
                campo = &ImportiIva::odSValSpesePerSco;
            }
        }
        iva.Somma(campo, conto, QString(), QString(), netto);
        Currency perRif;
        m_spese.Funzione23(rifStampa, true, perRif);
        m_spese.Funzione24(rifStampa, true, perRif + netto);
        odTotSpese += netto;
    }
}

Currency scCalcPiedeFat::ImportoSpesa(const QString& psTipo, const QString& psRiga) {
    GestRecordset& rs = *mRs;
    const int16_t n = m_lavoro.numDec;
    const QString riga = osTabSpese + u'.';
    const auto numero = [&](const char* campo) {
        return rs.LeggiCampo(msRsSpese, riga + QLatin1String(campo), kTipoDoppio).numero();
    };
    const Currency massimo = Arrotondato(numero("ImportoMax"), n);
    const Currency minimo = Arrotondato(numero("ImportoMin"), n);
    const Currency merce = m_lavoro.totMerceNetta;
    const bool percentuale = Uguale(psTipo, "P");
    if (percentuale || Uguale(psTipo, "S")) {
        const double base = percentuale ? merce.toDouble() * numero("Percentuale") / 100
                                        : rs.LeggiCampo(msRsTesta, u"Peso", kTipoDoppio).numero() *
                                              numero("Importo");
        const Currency importo = LimitaSpesa(Arrotondato(base, n), minimo, massimo);
        m_spesePerc.Funzione24(psRiga, true, importo);
        return importo;
    }
    return SpesaFissaApplicata(merce, minimo, massimo) ? Arrotondato(numero("Importo"), n)
                                                       : Currency();
}

// A new VAT line is filled from the current row's VAT columns, so this must run while the
// recordset is on that row. Later rows with the same code find the line unchanged. The account
// sub-line is ensured on each call, ready for the Somma that follows.
scIva& scCalcPiedeFat::LineaIvaSpesa(const QString& psCodiceIva, bool pbDaRipartire,
                                     const QString& psConto) {
    GestRecordset& rs = *mRs;
    const auto testo = [&](const char* campo) {
        return rs.LeggiCampo(msRsSpese, QString::fromLatin1(campo)).testo();
    };
    if (!m_ive.obEsiste(psCodiceIva)) {
        scIva& nuova = m_ive.AddIva(psCodiceIva);
        if (pbDaRipartire) {
            nuova.osDescrizione = QStringLiteral("Da ripartire");
            nuova.osDescrLunga = QStringLiteral("Da ripartire");
        } else {
            nuova.osDescrizione = testo("TabIva.DescrizioneBreve");
            nuova.osDescrLunga = testo("TabIva.Descrizione");
            nuova.osDescrMemo = testo("TabIva.DescrMemo");
            nuova.osTipoIva = testo("TabIva.TipoIva");
            nuova.odAliquota = Currency::daDouble(
                rs.LeggiCampo(msRsSpese, u"TabIva.Aliquota", kTipoDoppio).numero());
            nuova.obIvaEsente = TipoIvaEsente(nuova.osTipoIva);
        }
        nuova.osApplBolloEse = testo("TabIva.ApplBolloEse");
    }
    scIva& iva = m_ive.ogIva(psCodiceIva);
    iva.AssicuraCdcComp(psConto, QString(), QString());
    return iva;
}

// With minimum 100 and maximum 500, goods of 100, 300 or 500 apply the expense and goods of 50 do
// not. With only a minimum of 100, goods of 80 apply it and goods of 120 do not. With neither
// limit, the expense always applies.
bool scCalcPiedeFat::SpesaFissaApplicata(Currency pdMerce, Currency pdMinimo, Currency pdMassimo) {
    // A lone minimum is an upper limit of the goods, a lone maximum a lower one.
    const bool conMinimo = pdMinimo > Currency();
    const bool conMassimo = pdMassimo > Currency();
    const int16_t sulMinimo = ConfrontaValori(pdMerce, pdMinimo, -8);
    const int16_t sulMassimo = ConfrontaValori(pdMerce, pdMassimo, -8);
    if (conMinimo && conMassimo) {
        return sulMinimo >= 0 && sulMassimo <= 0;
    }
    if (conMinimo) {
        return sulMinimo <= 0;
    }
    if (conMassimo) {
        return sulMassimo >= 0;
    }
    return true;
}

// A zero or negative limit is no limit. For example, 30.00 with a maximum of 25.00 gives 25.00,
// and 15.00 with maximum 10.00 and minimum 20.00 gives 20.00.
Currency scCalcPiedeFat::LimitaSpesa(Currency pdImporto, Currency pdMinimo, Currency pdMassimo) {
    // The minimum is applied last: with a minimum above the maximum it wins.
    if (pdMassimo > Currency() && pdImporto > pdMassimo) {
        pdImporto = pdMassimo;
    }
    if (pdMinimo > Currency() && pdImporto < pdMinimo) {
        pdImporto = pdMinimo;
    }
    return pdImporto;
}

// Sets the stamp parameters from the current expense row and its code. The threshold, exempt
// amount, limits and amounts are not touched and keep what they held.
void scCalcPiedeFat::BolliDaSpesa() {
    GestRecordset& rs = *mRs;
    const auto testo = [&](const QString& campo) {
        return rs.LeggiCampo(msRsSpese, campo).testo();
    };
    ParametriBolli& b = m_lavoro.bolli;
    b.presenti = true;
    b.daSpesa = true;
    b.iva = testo(osTabSpese + QStringLiteral(".Iva"));
    osGruppoBol = testo(QStringLiteral("Spese.Gruppo"));
    osMastroBol = testo(QStringLiteral("Spese.Mastro"));
    osContoBol = testo(QStringLiteral("Spese.Conto"));
    b.conto = osGruppoBol + osMastroBol + osContoBol;
    b.perc = Currency::daDouble(
        rs.LeggiCampo(msRsSpese, osTabSpese + QStringLiteral(".Percentuale"), kTipoDoppio)
            .numero());
    // The rounding step is the lire column, whatever the document's currency.
    b.arrotonda =
        Currency::daDouble(rs.LeggiCampo(msRsSpese, u"Spese.ImportoLire", kTipoDoppio).numero());
    // The expense code's payment-discount column is read here as the rounding mode, with its "N"
    // mapped to "5".
    b.modoArrotonda = testo(QStringLiteral("Spese.SoggScontoPagam"));
    if (Uguale(b.modoArrotonda, "N")) {
        b.modoArrotonda = QStringLiteral("5");
    }
    // Unlike the limits in ImportoSpesa, these are not rounded to the document's decimals.
    b.minimo = rs.LeggiCampo(msRsSpese, u"Spese.ImportoMin", kTipoDoppio).numero();
    b.massimo = rs.LeggiCampo(msRsSpese, u"Spese.ImportoMax", kTipoDoppio).numero();
}
