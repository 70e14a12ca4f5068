// The footer's first two stages: the settings and the document header, then the stamp table.
#include "company/ContestoAzienda.h"
#include "company/Sconti.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/Dialetto.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/ConfrontaTesti.h"

namespace {

// Reads a host parameter as text.
QString Parametro(const ContestoAzienda& az, const char* nome) {
    return az.Host().LeggiParametro(QString::fromLatin1(nome)).testo();
}

// True only when the setting, trimmed and upper-cased, reads "S"; a missing setting gives the
// empty default and so false.
bool Personale(const ContestoAzienda& az, const char* sezione, const char* chiave) {
    return az.LeggiPersonal(QString::fromLatin1(sezione), QString::fromLatin1(chiave), QString())
               .testo()
               .trimmed()
               .toUpper() == u"S";
}

// Not rounded: the caller gets the column's value as it is.
Currency Importo(GestRecordset& rs, const QString& chiave, const QString& campo) {
    return Currency::daDouble(rs.LeggiCampo(chiave, campo, kTipoDoppio).numero());
}

}  // namespace

// The column list follows the header table. The column for the payment discount on details is
// added only where the database has it, and Abbuono and Bolli only on FatTest. Peso is added on
// FatTest and DdtTest. The customer's account and withholding percentage go everywhere but
// OrdAcqTes, which gets the supplier's.
QString scCalcPiedeFat::PrepSqlTestata() const {
    const QString& t = osTabTesta;
    const bool fattura = Uguale(t, "FatTest");
    const bool ordAcq = Uguale(t, "OrdAcqTes");
    const auto c = [&t](const char* campo) {
        return QStringLiteral(", ") + t + u'.' + QLatin1String(campo);
    };
    QString sql = QStringLiteral("SELECT ") + t + QStringLiteral(".Acconto");
    if (Azienda().db.EsisteCampo(t, QStringLiteral("ScoPagSuDett"))) {
        sql += c("ScoPagSuDett");
    }
    if (fattura) {
        sql += c("Abbuono") + c("Bolli");
    }
    sql += c("DataRif");
    if (!ordAcq) {
        sql += c("GruppoCli") + c("MastroCli") + c("ContoCli") + c("PercRitAcc");
    } else {
        sql += c("GruppoFor") + c("MastroFor") + c("ContoFor");
    }
    if (fattura || Uguale(t, "DdtTest")) {
        sql += c("Peso");
    }
    sql += c("Moneta") + c("Pagamento") + c("PrezziIvati") + c("ScontoPag");
    sql += QStringLiteral(
        ", FattDocumenti.RegimeMargine, FattDocumenti.Segno, FattDocumenti.FattDocumento"
        ", Monete.NumDec, PagTipi.TipoEffetto, PagTipi.AddBolli, Pagamenti.NumScad"
        ", TabIva.TipoIva, Stati.Cee,Stati.Iso");
    // Six parentheses are opened, and each join but the last closes one.
    sql += QStringLiteral(" FROM ((((((") + t + u' ';
    sql += QStringLiteral(" LEFT JOIN Monete ON ") + t + QStringLiteral(".Moneta = Monete.Moneta)");
    sql += QStringLiteral(" LEFT JOIN FattDocumenti ON ") + t +
           QStringLiteral(".FattDocumento = FattDocumenti.FattDocumento)");
    sql += QStringLiteral(" LEFT JOIN Pagamenti ON ") + t +
           QStringLiteral(".Pagamento = Pagamenti.Pagamento)");
    sql += QStringLiteral(" LEFT JOIN PagTipi ON Pagamenti.PagTipo = PagTipi.PagTipo)");
    sql += QStringLiteral(" LEFT JOIN TabIva ON ") + t + QStringLiteral(".Iva = TabIva.Iva)");
    // A purchase order's account is its supplier's.
    const QString chi = Uguale(osTipoGest, "A") ? QStringLiteral("For") : QStringLiteral("Cli");
    sql += QStringLiteral(" LEFT JOIN PianoConti ON ") + t + QStringLiteral(".Gruppo") + chi +
           QStringLiteral(" = PianoConti.Gruppo AND ") + t + QStringLiteral(".Mastro") + chi +
           QStringLiteral(" = PianoConti.Mastro AND ") + t + QStringLiteral(".Conto") + chi +
           QStringLiteral(" = PianoConti.Conto)");
    // The state is reached through the account, so a header with no matching account gets Null Cee
    // and Iso.
    sql += QStringLiteral(" LEFT JOIN Stati ON PianoConti.Stato = Stati.Stato");
    sql += QStringLiteral(" Where ") + t + QStringLiteral(".NumRif = ") +
           UtilDbase::FormattaSql(mlNumRif, kTipoLungo) + QStringLiteral(" And ") + t +
           QStringLiteral(".Anno = ") + UtilDbase::FormattaSql(miAnno, kTipoIntero);
    return sql;
}

// Settings are read first, then the header. With no header row it logs the error, marks the
// calculation failed and returns false. On success it fills the currency, decimals, price mode,
// effect type and payment discount used by the later stages.
bool scCalcPiedeFat::LetturaTestata() {
    msFase = QStringLiteral("Lettura testata");
    LavoroPiede& l = m_lavoro;
    const ContestoAzienda& az = Azienda();
    l.gesTaglie = Uguale(Parametro(az, "Mag.GesTaglie"), "S");
    l.contoVendite = Parametro(az, "CauCon.GruppoVen") + Parametro(az, "CauCon.MastroVen") +
                     Parametro(az, "CauCon.ContoVen");
    l.gestCauzioni = Personale(az, "Fatture", "GestVuotiCauz");
    obCassaPrevNoImpon = Personale(az, "Tutti", "CassaPrevNoImpon");

    msRsTesta = mRs->ApriRs(az.db, QString(), PrepSqlTestata(), false, kRsSoloLettura);
    if (mRs->NessunRecord(msRsTesta)) {
        // Nothing to compute: a failure, its totals must not be taken for the document's.
        ErrPiede(0, QStringLiteral("Non è stata trovata la testata del doc. %1 %2")
                        .arg(mlNumRif)
                        .arg(miAnno));
        obFallito = true;
        return false;
    }
    GestRecordset& rs = *mRs;
    const QString& t = osTabTesta;
    l.scoPagSuDett =
        Uguale(rs.LeggiCampo(msRsTesta, t + QStringLiteral(".ScoPagSuDett")).testo(), "S");
    l.regimeMargine = rs.LeggiCampo(msRsTesta, u"FattDocumenti.RegimeMargine").testo();
    l.prezziIvati = Uguale(rs.LeggiCampo(msRsTesta, u"PrezziIvati").testo(), "S");
    // The decimals of the document's currency, which the later stages round to.
    l.numDec = rs.LeggiCampo(msRsTesta, u"Monete.NumDec").intero16();
    l.moneta = rs.LeggiCampo(msRsTesta, t + QStringLiteral(".Moneta")).testo();
    l.tipoEffetto = rs.LeggiCampo(msRsTesta, u"PagTipi.TipoEffetto").testo();
    odAbbuono = Importo(rs, msRsTesta, t + QStringLiteral(".Abbuono"));
    odAcconto = Importo(rs, msRsTesta, t + QStringLiteral(".Acconto"));

    // On a purchase order the column holds the supplier's yes/no flag, not a discount.
    if (!Uguale(osTipoGest, "A")) {
        osScontoPag = rs.LeggiCampo(msRsTesta, t + QStringLiteral(".ScontoPag")).testo().trimmed();
        if (!osScontoPag.isEmpty()) {
            bool errore = false;
            // The discount text becomes one equivalent percentage. A text it cannot read only adds
            // a notice, and the header is still returned as read.
            odScontoPag = Currency::daDouble(CalcScontoEquivalente(osScontoPag, &errore, 0, 6));
            if (errore) {
                AvvisoSconto(QStringLiteral("del pagamento"), osScontoPag);
            }
        }
    }
    return true;
}

// psDove completes the sentence, as "del pagamento" does for the payment discount.
void scCalcPiedeFat::AvvisoSconto(const QString& psDove, const QString& psSconti) {
    ErrPiede(0,
             QStringLiteral("Sconto %1 non valido: %2 (calcolato come 0%)").arg(psDove, psSconti));
}

// The parameters are reset first. They stay not present for a currency that is neither lira nor
// euro, and when the stamp table has no row.
void scCalcPiedeFat::LetturaBolli() {
    msFase = QStringLiteral("Lettura bolli");
    ParametriBolli& b = m_lavoro.bolli;
    b = ParametriBolli();
    const QString& moneta = m_lavoro.moneta;
    const ContestoAzienda& azienda = Azienda();
    // In lire the columns with the "Lire" suffix are read; in euro, the plain ones.
    const bool lire = Uguale(moneta, azienda.gsCodLira);
    if (!lire && !Uguale(moneta, azienda.gsCodEuro)) {
        return;
    }
    // The row with the lowest key: "the first row" is the same on every engine.
    msRsBolli = mRs->ApriRs(
        azienda.db, QString(),
        azienda.db.DialettoDb().PrimeRighe(
            QStringLiteral("Select TaBolli.* , TabIva.* FROM TaBolli left join TabIva on "
                           "TaBolli.CodEseBollo = TabIva.Iva order by TaBolli.Progressivo"),
            1),
        false, kRsSoloLettura);
    if (mRs->NessunRecord(msRsBolli)) {
        return;
    }
    GestRecordset& rs = *mRs;
    const auto testo = [&](const char* campo) {
        return rs.LeggiCampo(msRsBolli, QStringLiteral("TaBolli.") + QLatin1String(campo)).testo();
    };
    const auto importo = [&](const QString& campo) {
        return Importo(rs, msRsBolli, QStringLiteral("TaBolli.") + campo);
    };
    const QString lira = lire ? QStringLiteral("Lire") : QString();
    b.presenti = true;
    b.iva = testo("CodEseBollo");
    // The stamp account is kept both in its three parts and as one text in b.conto, as
    // BolliDaSpesa also does.
    osGruppoBol = testo("GruppoBol");
    osMastroBol = testo("MastroBol");
    osContoBol = testo("ContoBol");
    b.conto = osGruppoBol + osMastroBol + osContoBol;
    b.perc = importo(QStringLiteral("PercBolloTratte"));
    b.soglia = importo(QStringLiteral("MaxNoBollo") + lira);
    b.esente = importo(QStringLiteral("BolloEsente") + lira);
    b.arrotonda = importo(QStringLiteral("Arrotond") + lira);
    // Slots 1 to 5 are filled. A limit above 99999999999999 is also cut to that value.
    for (int i = 1; i <= 5; ++i) {
        // An empty limit (Null) takes no part in the minimum: it is no limit.
        const Variant limite =
            rs.ValoreCampo(msRsBolli, QStringLiteral("TaBolli.Sca%1BolRB").arg(i) + lira);
        b.limiti[static_cast<size_t>(i)] = Currency::daDouble(
            UtilDbase::Valore(UtilDbase::MinMax({limite, Variant(99999999999999.0)})));
        b.importi[static_cast<size_t>(i)] = importo(QStringLiteral("Bollo%1RB").arg(i) + lira);
    }
}
