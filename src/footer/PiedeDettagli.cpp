// The footer's row stage: the valued rows of the document into the VAT summary, by VAT code,
// revenue account and cost centre/competence, with the goods value per discount level.
#include "company/CalcoliIva.h"
#include "company/ContestoAzienda.h"
#include "company/Sconti.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/Dialetto.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"

namespace {

// The revenue account of a row as one text (a Null part taken as ""): in the select and in
// the order, so that the rows of an account come together on every engine.
QString ContoRiga(const Dialetto& dialetto, const QString& d) {
    return dialetto.Concatena({d + QStringLiteral(".gruppoven"), d + QStringLiteral(".MastroVen"),
                               d + QStringLiteral(".contoVen")});
}

// Document-decimal rounding as Arrotondato does, returned as a double: with 0 decimals 2.5 gives 3
// and -2.5 gives -3.
double Arrotonda(double valore, int16_t decimali) {
    return UtilDbase::Arrotonda(valore, u"A", 1, -decimali);
}

}  // namespace

// Levels are joined only with size management and a level table named. Each extra join wraps what
// precedes it in one pair of parentheses, so every LEFT JOIN applies to the result of the one
// before. Without deposit management ArtCauzione is the constant 'N', so LetturaDettagli can read
// it in every case.
QString scCalcPiedeFat::PrepSqlDettagli() const {
    const QString& d = osTabDett;
    const QString& l = osTabLiv;
    const bool livelli = m_lavoro.gesTaglie && !UtilDbase::Vuoto(l);
    const bool cauzioni = m_lavoro.gestCauzioni;
    const QString conto = ContoRiga(Azienda().db.DialettoDb(), d);

    QString sql = QStringLiteral("SELECT ") + d + QStringLiteral(".* ,") + conto +
                  QStringLiteral(" AS Conto");
    if (livelli) {
        sql += u',' + l + QStringLiteral(".* ");
    }
    sql += QStringLiteral(",TabIva.*");
    sql += cauzioni ? QStringLiteral(",Articoli.Cauzione as ArtCauzione")
                    : QStringLiteral(",'N' as ArtCauzione");
    sql += QStringLiteral(" FROM ");
    if (cauzioni) {
        sql += u'(';
    }
    if (livelli) {
        sql += u'(' + d + QStringLiteral(" LEFT JOIN TabIva ON ") + d +
               QStringLiteral(".Iva = TabIva.Iva)");
        sql += QStringLiteral(" LEFT JOIN ") + l + QStringLiteral(" ON ") + d +
               QStringLiteral(".RigLiv = ") + l + QStringLiteral(".RigLiv AND ") + d +
               QStringLiteral(".NumRif = ") + l + QStringLiteral(".NumRif AND ") + d +
               QStringLiteral(".Anno = ") + l + QStringLiteral(".Anno");
    } else {
        sql +=
            d + QStringLiteral(" LEFT JOIN TabIva ON ") + d + QStringLiteral(".Iva = TabIva.Iva");
    }
    if (cauzioni) {
        sql += QStringLiteral(") LEFT JOIN Articoli ON ") + d +
               QStringLiteral(".Articolo = Articoli.Articolo");
    }
    sql += QStringLiteral(" Where ") + d + QStringLiteral(".NumRif = ") +
           UtilDbase::FormattaSql(mlNumRif, kTipoLungo) + QStringLiteral(" And ") + d +
           QStringLiteral(".Anno = ") + UtilDbase::FormattaSql(miAnno, kTipoIntero);
    // With levels, only row types M and A come back; otherwise every row does and LetturaDettagli
    // filters them.
    if (livelli) {
        sql += QStringLiteral(" and (") + d + QStringLiteral(".TipoRiga = ") +
               UtilDbase::FormattaSql(QStringLiteral("M")) + QStringLiteral(" or ") + d +
               QStringLiteral(".TipoRiga = ") + UtilDbase::FormattaSql(QStringLiteral("A")) + u')';
    }
    // By VAT code, then account, then row number, so the rows of one line and account arrive
    // together.
    sql += QStringLiteral(" order by ") + d + QStringLiteral(".Iva,") + conto + u',' + d +
           QStringLiteral(".RigDet");
    if (livelli) {
        // The level rows of a row in a fixed order on every engine.
        sql += u',' + l + QStringLiteral(".Livello1,") + l + QStringLiteral(".Livello2");
    }
    return sql;
}

// Fills the VAT summary from the document's rows and sets totMerceNetta. Returns false when the
// select finds no row; with pbCalcRitAcc only rows with SoggRitAcc "S" are taken. Discount levels
// go through LivelliSconto, refused chains through AvvisoSconto.
bool scCalcPiedeFat::LetturaDettagli(bool pbCalcRitAcc) {
    msFase = QStringLiteral("Lettura Dettagli Normali");
    const LavoroPiede& lav = m_lavoro;
    const QString& d = osTabDett;
    const QString& l = osTabLiv;
    const bool livelliLetti = lav.gesTaglie && !UtilDbase::Vuoto(l);
    const int16_t n = lav.numDec;

    msRsDett = mRs->ApriRs(Azienda().db, QString(), PrepSqlDettagli(), false, kRsSoloLettura);
    GestRecordset& rs = *mRs;
    if (rs.NessunRecord(msRsDett)) {
        // A notice, not a failure: a document of descriptive rows only closes with totals 0.
        if (obErrNoDett) {
            ErrPiede(0,
                     QStringLiteral("Documento senza dettagli: %1 %2").arg(mlNumRif).arg(miAnno));
        }
        return false;
    }

    const auto campo = [&](const QString& nome) { return rs.LeggiCampo(msRsDett, nome); };
    const auto testo = [&](const QString& nome) { return campo(nome).testo(); };
    const QString cD = d + u'.';
    const QString cL = l + u'.';
    oiNumSconti = 0;
    for (; !rs.Eof(msRsDett); rs.MuoviSucc(msRsDett)) {
        const QString tipoRiga = testo(QStringLiteral("TipoRiga"));
        // Rows other than A and M carry no value for the summary.
        if (!(Uguale(tipoRiga, "A") || Uguale(tipoRiga, "M")) ||
            (pbCalcRitAcc && !Uguale(testo(cD + QStringLiteral("SoggRitAcc")), "S"))) {
            continue;
        }
        const QString omaggio = testo(cD + QStringLiteral("Omaggio"));
        // The flags only record that gifts of each kind occur, for the later stages.
        if (Uguale(omaggio, "I")) {
            obOmaSIvaPres = true;
        } else if (Uguale(omaggio, "S")) {
            obOmaTotPres = true;
        }
        QString conto = testo(QStringLiteral("Conto"));
        // A row without an account takes the company's sales account.
        if (conto.isEmpty()) {
            conto = lav.contoVendite;
        }
        const QString cdc = testo(QStringLiteral("CentroDiCosto"));
        QString competenza;
        const Variant giornMens = campo(QStringLiteral("CompGiornMens"));
        const Variant compDa = campo(QStringLiteral("DataCompDa"));
        // Competence counts only when both its kind and start date are set; the key is the three
        // texts run together, so rows with the same period share a sub-line.
        if (!UtilDbase::Vuoto(giornMens) && !UtilDbase::Vuoto(compDa)) {
            competenza =
                giornMens.testo() + compDa.testo() + campo(QStringLiteral("DataCompA")).testo();
        }
        QString chiaveIva = testo(cD + QStringLiteral("Iva"));
        // Under the margin scheme a used-goods row gets a line of its own: code "22" with
        // BeneUsato "X" becomes "22~§X", kept apart from plain "22".
        if (Uguale(lav.regimeMargine, "S")) {
            const QString beneUsato = testo(QStringLiteral("BeneUsato"));
            if (!beneUsato.isEmpty()) {
                chiaveIva += QStringLiteral("~§") + beneUsato;
            }
        }
        const Currency aliquota =
            Currency::daDouble(rs.LeggiCampo(msRsDett, u"TabIva.Aliquota", kTipoDoppio).numero());
        const QString tipoIva = testo(QStringLiteral("TabIva.TipoIva"));
        const bool esente = TipoIvaEsente(tipoIva);

        // A level row is one with Livello1 filled; its value and unit price come from the level
        // table, while the quantity stays the row's.
        const bool livello = livelliLetti && !testo(cL + QStringLiteral("Livello1")).isEmpty();
        const QString origine = livello ? cL : cD;
        // Each row's value is rounded to the document decimals before it is summed.
        const Currency valore = Currency::daDouble(Arrotonda(
            rs.LeggiCampo(msRsDett, origine + QStringLiteral("ValTotale"), kTipoDoppio).numero(),
            n));

        // A new line takes description, rate, type and exemption from the first row of its key;
        // later rows with that key reuse them.
        if (!m_ive.obEsiste(chiaveIva)) {
            scIva& nuova = m_ive.AddIva(chiaveIva);
            nuova.osDescrizione = testo(QStringLiteral("TabIva.DescrizioneBreve"));
            nuova.osDescrLunga = testo(QStringLiteral("TabIva.Descrizione"));
            nuova.osDescrMemo = testo(QStringLiteral("TabIva.DescrMemo"));
            nuova.osTipoIva = tipoIva;
            nuova.odAliquota = aliquota;
            nuova.obIvaEsente = esente;
            nuova.osApplBolloEse = testo(QStringLiteral("TabIva.ApplBolloEse"));
        }
        scIva& iva = m_ive.ogIva(chiaveIva);
        iva.AssicuraCdcComp(conto, cdc, competenza);

        // Value goes to the PerSco members, which CalcScontoPagam discounts, only when a payment
        // discount exists, the row accepts it and it is not already taken on the rows.
        const bool perSconto = odScontoPag != Currency() &&
                               Uguale(testo(cD + QStringLiteral("FlScontoPag")), "S") &&
                               !lav.scoPagSuDett;
        CampoImporto accumulo = perSconto ? &ImportiIva::odSValPerSco : &ImportiIva::odSVal;
        // Gift kinds override: "I" still keeps discountable value apart, "S" goes to
        // odSValOmaggioT either way.
        if (Uguale(omaggio, "I")) {
            accumulo = perSconto ? &ImportiIva::odSValOmaggioPerSco : &ImportiIva::odSValOmaggio;
        } else if (Uguale(omaggio, "S")) {
            accumulo = &ImportiIva::odSValOmaggioT;
        }
        iva.Somma(accumulo, conto, cdc, competenza, valore);

        const bool cauzione = lav.gestCauzioni && Uguale(testo(QStringLiteral("ArtCauzione")), "S");
        // Only rows with Omaggio "N" that are not deposits count as goods and enter the discount
        // levels.
        if (Uguale(omaggio, "N") && !cauzione) {
            iva.Somma(&ImportiIva::odMerce, conto, cdc, competenza, valore);
            const Currency unitario = Currency::daDouble(
                rs.LeggiCampo(msRsDett, origine + QStringLiteral("ValUnitario"), kTipoDoppio)
                    .numero());
            // The quantity is always the row's, also on a level row.
            const double qta =
                rs.LeggiCampo(msRsDett, cD + QStringLiteral("qta"), kTipoDoppio).numero();
            const QString sconti = testo(QStringLiteral("Scontotot"));
            // A refused discount chain is only a notice; the row stays counted.
            if (!LivelliSconto(iva, unitario, qta, sconti)) {
                AvvisoSconto(
                    QStringLiteral("della riga %1").arg(testo(cD + QStringLiteral("RigDet"))),
                    sconti);
            }
        }
    }

    Currency netta;
    const ContestoAzienda& azienda = Azienda();
    // With VAT-inclusive prices each line's goods have VAT taken out at its own rate before
    // summing, so the sum is net of VAT.
    for (const scIva& iva : m_ive.ocCollIva) {
        netta += lav.prezziIvati
                     ? Currency::daDouble(ScorporaIva(azienda, iva.odMerce, iva.odAliquota, n))
                     : iva.odMerce;
    }
    m_lavoro.totMerceNetta = netta;
    return true;
}

// Level 1 holds the gross quantity x price, unrounded; level i holds the value after the chain's
// first i-1 discounts. Example: "10+5" prepares 3 levels: level 2 applies "10", level 3 "10+5".
// Where the line has more levels than the row, the extra ones get the full chain.
bool scCalcPiedeFat::LivelliSconto(scIva& iva, Currency pdUnitario, double pdQta,
                                   const QString& psSconti) {
    const int16_t n = m_lavoro.numDec;
    const bool arrUnitIntermedio = Azienda().gbArrUnitIntermedio;
    const double lordo = pdQta * pdUnitario.toDouble();
    const QString sconti = psSconti.trimmed();
    if (!sconti.isEmpty() && sconti != u"0") {
        // "10+5-3" has the parts 10 and 5-3: a "-" stays inside its part.
        const QStringList parti = UtilDbase::Dividi(psSconti, QStringLiteral("+"));
        const auto k = static_cast<int16_t>(parti.size());
        iva.PrepMerceSco(static_cast<int16_t>(k + 1));
        bool rifiutata = false;
        for (int16_t i = 2; i <= iva.oiNumSconti(); ++i) {
            // Beyond the row's own levels, its value after all its discounts.
            const QString catena =
                i <= k + 1 ? QStringList(parti.mid(0, i - 1)).join(u'+') : parti.join(u'+');
            bool errore = false;
            // A chain that fails counts as no discount for that level and makes the method return
            // false.
            const double perc = CalcScontoEquivalente(catena, &errore, 0, 6);
            rifiutata = rifiutata || errore;
            double importo =
                CalcImportoRiga(pdUnitario, pdQta, errore ? 0.0 : perc, arrUnitIntermedio, n);
            // With intermediate unit rounding CalcImportoRiga gets the flag; without it the level
            // is rounded here to the document decimals.
            if (!arrUnitIntermedio) {
                importo = Arrotonda(importo, n);
            }
            iva.odMerceSco(i, iva.odMerceSco(i) + importo);
        }
        iva.odMerceSco(1, iva.odMerceSco(1) + lordo);
        return !rifiutata;
    }
    // A row without discounts adds its rounded gross to every level above 1, since no discount
    // lowers it; a line with no levels yet gets just level 1.
    if (iva.oiNumSconti() == 0) {
        iva.PrepMerceSco(1);
    }
    for (int16_t i = 2; i <= iva.oiNumSconti(); ++i) {
        iva.odMerceSco(i, iva.odMerceSco(i) + Arrotonda(lordo, n));
    }
    iva.odMerceSco(1, iva.odMerceSco(1) + lordo);
    return true;
}
