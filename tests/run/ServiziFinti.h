#pragma once
// Stand-ins for the steps of the other subsystems in a run. They write real rows (document
// headers and rows of test tables, the quote's delivered quantities, committed stock, purchase
// orders, lock rows and DocDaElab rows), so that what a quote's transaction keeps or takes
// back can be seen in the database.

#include "common/AltraPostazione.h"
#include "company/BloccoRecord.h"
#include "company/ContestoAzienda.h"
#include "company/Numerazione.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "headers/AggSpeBan.h"
#include "run/ServiziEvasione.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/ui/IndicatoreAvanz.h"
#include "suite/values/Errore.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The tables the stand-ins write: a document header, its rows, purchase orders.
inline const char* const kTabelleFinte = R"(
table DocFinto
    Anno            integer
    NumRif          integer
    DataRif         date
    GruppoCli       text(10)
    MastroCli       text(10)
    ContoCli        text(10)
    TotDocum        double
    primary key Anno, NumRif

table RigaDocFinto
    Anno            integer
    NumRif          integer
    Riga            integer
    PrevAnno        integer
    PrevNumRif      integer
    RigLiv          integer
    Articolo        text(30)
    Qta             double
    primary key Anno, NumRif, Riga

table OrdineFinto
    PrevAnno        integer
    PrevNumRif      integer
    RigLiv          integer
    Articolo        text(30)
    primary key PrevAnno, PrevNumRif, RigLiv
)";

namespace finti {

inline QString L(const Variant& v, int tipo = 0) {
    return UtilDbase::FormattaSql(v, tipo);
}

inline int16_t AnnoPrev(GestRecordset& recs, const PreventivoInCorso& s) {
    return recs.LeggiCampo(s.msKeyPre, u"PreVenTest.Anno").intero16();
}
inline int32_t NumPrev(GestRecordset& recs, const PreventivoInCorso& s) {
    return recs.LeggiCampo(s.msKeyPre, u"PreVenTest.NumRif").intero();
}

// Writes a line on standard output at once (the other process of a test reads it).
inline void Segnala(const char* riga) {
    SegnalaRiga(QString::fromUtf8(riga));
}

}  // namespace finti

// The header phase: a new document per quote (or, with `unisci`, the open one of the same
// customer made earlier), locked under msKeyLockDoc and listed in DocDaElab.
class TestataFinta : public ServizioTestata {
public:
    QString tabella = QStringLiteral("DocFinto");  // header table written (FatTest, DdtTest...)
    std::map<QString, Variant> campi;              // more columns of every header created
    bool unisci = false;
    std::map<int, int> domande;  // quote number -> times "Doc. in uso da luigi" is asked
    QSet<int> guasti;            // quote numbers whose header phase raises after writing
    int fermaAlla = 0;           // the n-th quote: "DENTRO" on standard output, then waits
    QStringList chiamate;        // "NumRif:RagOrd" of each call
    QStringList avanzamento;     // "value/maximum message" of the progress at each call
    int numeroChiamate = 0;

    EsitoTestata EvadoPreTest(scEvaPrev& e, bool& pbEsci) override {
        // The header it opens and its lock are kept in its own copy and handed back.
        PreventivoInCorso s = Preventivo(e);
        GestRecordset& recs = Recs(e);
        const int16_t annoPrev = finti::AnnoPrev(recs, s);
        const int32_t numPrev = finti::NumPrev(recs, s);
        chiamate << QStringLiteral("%1:%2").arg(numPrev).arg(s.msRagOrd);
        avanzamento << QStringLiteral("%1/%2 %3")
                           .arg(Avanz(e).ValoreAttuale())
                           .arg(Avanz(e).Massimo())
                           .arg(Avanz(e).TestoMessaggio());
        ++numeroChiamate;
        Passo(e, QStringLiteral("Evasione Preventivi: Evasione di un singolo Preventivo"));
        const QString cliente = QStringLiteral(" GruppoCli = ") +
                                finti::L(recs.LeggiCampo(s.msKeyPre, u"PreVenTest.GruppoCli"), 8) +
                                QStringLiteral(" AND MastroCli = ") +
                                finti::L(recs.LeggiCampo(s.msKeyPre, u"PreVenTest.MastroCli"), 8) +
                                QStringLiteral(" AND ContoCli = ") +
                                finti::L(recs.LeggiCampo(s.msKeyPre, u"PreVenTest.ContoCli"), 8);
        s.msKeyTesDoc = recs.ApriRs(
            Azienda(e).db, s.msKeyTesDoc,
            unisci ? QStringLiteral("select * from ") + tabella +
                         QStringLiteral(" where TotDocum is null and") + cliente
                   : QStringLiteral("select * from ") + tabella + QStringLiteral(" where 1=2"),
            false, kRsModificabile);
        int32_t numero = 0;
        if (recs.NessunRecord(s.msKeyTesDoc)) {
            numero = ProssimoNumero(Azienda(e), e.oiAnno, tabella, QStringLiteral("NumRif"), false);
            recs.Aggiungi(s.msKeyTesDoc);
            recs.ScriviCampo(s.msKeyTesDoc, u"Anno", e.oiAnno);
            recs.ScriviCampo(s.msKeyTesDoc, u"NumRif", numero);
            recs.ScriviCampo(s.msKeyTesDoc, u"DataRif", e.otDataEvasione);
            for (const char* c : {"GruppoCli", "MastroCli", "ContoCli"}) {
                const QString col = QLatin1String(c);
                recs.ScriviCampo(s.msKeyTesDoc, col,
                                 recs.LeggiCampo(s.msKeyPre, QStringLiteral("PreVenTest.") + col));
            }
            for (const auto& [colonna, valore] : campi) {
                recs.ScriviCampo(s.msKeyTesDoc, colonna, valore);
            }
            recs.Aggiorna(s.msKeyTesDoc);
            recs.Riaggiorna(s.msKeyTesDoc);
        } else {
            numero = recs.LeggiCampo(s.msKeyTesDoc, u"NumRif").intero();
        }
        if (fermaAlla == numeroChiamate) {
            finti::Segnala("DENTRO");
            QThread::sleep(120);
        }
        if (guasti.contains(numPrev)) {
            throw Errore(ErrDriver, QStringLiteral("testata guasta"), QStringLiteral("prova"));
        }
        if (auto it = domande.find(numPrev); it != domande.end() && it->second > 0) {
            --it->second;
            RiprovaDopoAnnullo(e, QStringLiteral("Doc. in uso da luigi"));
            pbEsci = true;
            return {s.msKeyTesDoc, s.msKeyLockDoc};
        }
        // A document the run holds already is its own: its lock is reused, not taken again.
        s.msKeyLockDoc = LockDocTenuto(e, s.msTipoLock, e.oiAnno, numero);
        if (s.msKeyLockDoc.isEmpty()) {
            bool nuovo = true;
            QString utente, gestione = QStringLiteral("5"), varie, statoLetto;
            const int16_t esito =
                BloccaRecord(Azienda(e), QStringLiteral("0"), s.msTipoLock, e.oiAnno, numero, nuovo,
                             false, s.msKeyLockDoc, QStringLiteral("La fattura"), utente, gestione,
                             varie, false, QStringLiteral("P"), annoPrev, numPrev, 0, statoLetto);
            if (esito != BloccoPreso) {
                AggiungiErrore(e, 3260, QStringLiteral("documento bloccato"));
                pbEsci = true;
                return {s.msKeyTesDoc, s.msKeyLockDoc};
            }
        }
        if (recs.NessunRecord(s.msKeyDocDaElab) ||
            !recs.CercaPrimo(s.msKeyDocDaElab, QStringLiteral("NumReg = ") + finti::L(numero, 3))) {
            recs.Aggiungi(s.msKeyDocDaElab);
            recs.ScriviCampo(s.msKeyDocDaElab, u"Utente", Azienda(e).Host().Utente());
            recs.ScriviCampo(s.msKeyDocDaElab, u"Programma", gsKeyPrg + gsKeySec);
            recs.ScriviCampo(s.msKeyDocDaElab, u"Anno", e.oiAnno);
            recs.ScriviCampo(s.msKeyDocDaElab, u"NumReg", numero);
            recs.ScriviCampo(s.msKeyDocDaElab, u"DataOraEvas",
                             Data::daQDateTime(QDateTime::currentDateTime()));
            recs.ScriviCampo(s.msKeyDocDaElab, u"Comando", QStringLiteral("C"));
            recs.Aggiorna(s.msKeyDocDaElab);
        }
        return {s.msKeyTesDoc, s.msKeyLockDoc};
    }
};

// Rows, expenses, retail receipts: each open row of the quote becomes a document row; the
// quote row records what it delivered; committed stock (ArticoliProg.QtaImpCli) goes down.
class DettagliFinti : public ServizioDettagli {
public:
    QSet<int> guasti;       // quote numbers whose rows raise after everything is written
    QSet<int> esci;         // quote numbers whose rows log a failure and set pbEsci
    QSet<int> vuoti;        // quote numbers that create no row
    QStringList chiamate;   // "Operazione:NumRif"
    QString erroreCorrisp;  // not empty: the retail set-up check fails with it

    bool LetCtrFatDocOrdErr(scEvaPrev&, QString& psErrore) override {
        chiamate << QStringLiteral("LetCtrFatDocOrdErr");
        psErrore = erroreCorrisp;
        return !erroreCorrisp.isEmpty();
    }

    void EvadoPreDett(scEvaPrev& e, bool& pbEsci, int16_t& piRigheCreate, bool pbRipri) override {
        const PreventivoInCorso& s = Preventivo(e);
        GestRecordset& recs = Recs(e);
        const int32_t numPrev = finti::NumPrev(recs, s);
        chiamate << QStringLiteral("EvadoPreDett:%1").arg(numPrev);
        Passo(e, QStringLiteral("Evasione dettagli"));
        if (vuoti.contains(numPrev)) {
            return;
        }
        const BaseDati& db = Azienda(e).db;
        db.EseguiSql(e.PrepSqlDett(SqlDett::SegnaRighe, pbRipri));
        const int16_t anno = recs.LeggiCampo(s.msKeyTesDoc, u"Anno").intero16();
        const int32_t numero = recs.LeggiCampo(s.msKeyTesDoc, u"NumRif").intero();
        const QString k = recs.ApriRs(db, QString(), e.PrepSqlDett(SqlDett::Righe, pbRipri), false,
                                      kRsSoloLettura);
        int riga = ProssimaRiga(db, anno, numero);
        for (; !recs.Eof(k); recs.MuoviSucc(k)) {
            const Variant rigLiv = recs.LeggiCampo(k, u"PreVenDett.RigLiv");
            const QString articolo = recs.LeggiCampo(k, u"PreVenDett.Articolo").testo();
            const double qta = e.obEvasManule
                                   ? recs.LeggiCampo(k, u"PreVenEvaDett.QtaDaEva").numero()
                                   : recs.LeggiCampo(k, u"PreVenDett.Qta").numero() -
                                         recs.LeggiCampo(k, u"PreVenDett.QtaEvasa").numero();
            const bool saldo =
                e.obEvasManule &&
                recs.LeggiCampo(k, u"PreVenEvaDett.ASaldo").testo() == QStringLiteral("S");
            db.EseguiSql(QStringLiteral("insert into RigaDocFinto (Anno, NumRif, Riga, PrevAnno, "
                                        "PrevNumRif, RigLiv, Articolo, Qta) values (%1, %2, %3, "
                                        "%4, %5, %6, %7, %8)")
                             .arg(anno)
                             .arg(numero)
                             .arg(++riga)
                             .arg(finti::AnnoPrev(recs, s))
                             .arg(numPrev)
                             .arg(finti::L(rigLiv, 3), finti::L(articolo, 8), finti::L(qta, 5)));
            db.EseguiSql(
                QStringLiteral("update PreVenDett set QtaEvasa = QtaEvasa + %1, FlagStato = '0', "
                               "StatoRiga = case when QtaEvasa + %1 >= Qta or %2 then 'E' else "
                               "'P' end where Anno = %3 and NumRif = %4 and RigLiv = %5")
                    .arg(finti::L(qta, 5), saldo ? QStringLiteral("1=1") : QStringLiteral("1=0"))
                    .arg(finti::AnnoPrev(recs, s))
                    .arg(numPrev)
                    .arg(finti::L(rigLiv, 3)));
            db.EseguiSql(QStringLiteral("update ArticoliProg set QtaImpCli = QtaImpCli - %1 "
                                        "where Anno = 2026 and Articolo = %2")
                             .arg(finti::L(qta, 5), finti::L(articolo, 8)));
            ++piRigheCreate;
        }
        recs.ChiudiRs(k);
        if (esci.contains(numPrev)) {
            AggiungiErrore(e, 3146, QStringLiteral("riga non copiata"));
            pbEsci = true;
        }
        if (guasti.contains(numPrev)) {
            throw Errore(ErrDriver, QStringLiteral("righe guaste"), QStringLiteral("prova"));
        }
    }

    // On the retail road `esci` is a row that could not be staged (logged, pbEsci), `guasti`
    // an error the step lets through.
    QString EvadeDettCorrisp(scEvaPrev& e, bool& pbEsci, bool) override {
        const int32_t numPrev = finti::NumPrev(Recs(e), Preventivo(e));
        chiamate << QStringLiteral("EvadeDettCorrisp:%1").arg(numPrev);
        if (esci.contains(numPrev)) {
            AggiungiErrore(e, 3022, QStringLiteral("riga non stadiata"));
            pbEsci = true;
        }
        if (guasti.contains(numPrev)) {
            throw Errore(ErrDriver, QStringLiteral("corrispettivo guasto"),
                         QStringLiteral("prova"));
        }
        return {};
    }

    // Closes the rows the user marked "close" (ASaldo "S").
    void EvadeDettSoloASaldo(scEvaPrev& e, bool&) override {
        const PreventivoInCorso& s = Preventivo(e);
        GestRecordset& recs = Recs(e);
        const int32_t numPrev = finti::NumPrev(recs, s);
        chiamate << QStringLiteral("EvadeDettSoloASaldo:%1").arg(numPrev);
        Azienda(e).db.EseguiSql(
            QStringLiteral("update PreVenDett set StatoRiga = 'E' where Anno = %1 and "
                           "NumRif = %2 and exists (select 1 from PreVenEvaDett d "
                           "where d.Anno = PreVenDett.Anno and d.NumRif = "
                           "PreVenDett.NumRif and d.RigLiv = PreVenDett.RigLiv and "
                           "d.ASaldo = 'S' and d.Utente = %3)")
                .arg(finti::AnnoPrev(recs, s))
                .arg(numPrev)
                .arg(finti::L(Azienda(e).Host().Utente(), 8)));
    }

    void EvadeSpese(scEvaPrev& e, bool&) override {
        chiamate << QStringLiteral("EvadeSpese:%1").arg(finti::NumPrev(Recs(e), Preventivo(e)));
    }

private:
    static int ProssimaRiga(const BaseDati& db, int16_t anno, int32_t numero) {
        GestRecordset rs;
        const QString k = rs.ApriRs(db, QString(),
                                    QStringLiteral("select max(Riga) as Ultima from RigaDocFinto "
                                                   "where Anno = %1 and NumRif = %2")
                                        .arg(anno)
                                        .arg(numero),
                                    false, kRsSoloLettura);
        const int ultima = rs.LeggiCampo(k, u"Ultima").intero();
        rs.ChiudiRs(k);
        return ultima;
    }
};

// The closing: the total of the rows into the header, the lock and the DocDaElab row gone.
class ChiusuraFinta : public ServizioChiusura {
public:
    int documenti = 0;
    bool guasto = false;

    void ChiudiDocumenti(scEvaPrev& e, QString& psKeyDocDaElab, bool& pbEsci) override {
        if (guasto) {
            throw Errore(ErrDatiBloccati, QStringLiteral("chiusura guasta"),
                         QStringLiteral("prova"));
        }
        const PreventivoInCorso& s = Preventivo(e);
        GestRecordset& recs = Recs(e);
        recs.MuoviPrimo(psKeyDocDaElab);
        while (!recs.Eof(psKeyDocDaElab) && !pbEsci) {
            const int16_t anno = recs.LeggiCampo(psKeyDocDaElab, u"Anno").intero16();
            const int32_t numero = recs.LeggiCampo(psKeyDocDaElab, u"NumReg").intero();
            Azienda(e).db.EseguiSql(
                QStringLiteral("update DocFinto set TotDocum = (select coalesce(sum("
                               "Qta), 0) from RigaDocFinto r where r.Anno = "
                               "DocFinto.Anno and r.NumRif = DocFinto.NumRif) where "
                               "Anno = %1 and NumRif = %2")
                    .arg(anno)
                    .arg(numero));
            QString chiave = LockDocTenuto(e, s.msTipoLock, anno, numero);
            SbloccaRecord(&chiave, true);
            LasciaLockDoc(e, s.msTipoLock, anno, numero);
            recs.Elimina(psKeyDocDaElab);
            recs.MuoviPrimo(psKeyDocDaElab);
            ++documenti;
        }
    }
};

// The purchase-order creator: one order row per quote row marked "N".
class AcquistiFinti : public CreatoreAcquisti {
public:
    struct Registro {
        QStringList chiamate;  // "NumRif|osLocTesPre not empty|oiCreAcq|obEvasManule|obSuDispon"
        int errori = 0;        // errors each call logs
        bool esci = false;
        QStringList avvisi;  // notices each call leaves, "NumRif: " before each
    };
    explicit AcquistiFinti(std::shared_ptr<Registro> r) : m_r(std::move(r)) {}

    void LanciaCreaz() override {
        m_r->chiamate << QStringLiteral("%1|%2|%3|%4|%5")
                             .arg(olNumRifPrev)
                             .arg(osLocTesPre.isEmpty() ? 0 : 1)
                             .arg(oiCreAcq)
                             .arg(obEvasManule ? 1 : 0)
                             .arg(obSuDispon ? 1 : 0);
        Azienda().db.EseguiSql(
            QStringLiteral("insert into OrdineFinto (PrevAnno, PrevNumRif, RigLiv, "
                           "Articolo) select Anno, NumRif, RigLiv, Articolo from "
                           "PreVenDett where Anno = %1 and NumRif = %2 and FlagStato "
                           "= 'N'")
                .arg(oiAnnoPrev)
                .arg(olNumRifPrev));
        for (int i = 0; i < m_r->errori; ++i) {
            ++oiNumErrori;
            osErrori += QStringLiteral("Errore n°3022 : ordine %1 in Acquisti\r\n").arg(i + 1);
        }
        for (const QString& avviso : m_r->avvisi) {
            osAvvisi << QStringLiteral("%1: %2").arg(olNumRifPrev).arg(avviso);
        }
        obEsci = m_r->esci;
    }

private:
    std::shared_ptr<Registro> m_r;
};

// The footer calculator: the totals the test scripted for each document (by NumRif; 0 for
// the others), a failure with two lines in its own log for the documents in `errori`, one
// notice (the calculation goes on) for those in `avvisi`. It records each call.
class PiedeFinto : public CalcolatorePiede {
public:
    struct Totali {
        Currency merce, spese, iva, fattura, imponibile, impRitAcc, bolli;
    };
    struct Copione {
        std::map<int32_t, Totali> totali;
        QSet<int> errori;
        QSet<int> avvisi;
        // "Anno/NumRif|header,rows,levels,expenses|pbCalcRitAcc|pdPercRitAcc|stamp flag"
        // (the flag "omesso" when left out, "Null" for a Null).
        QStringList chiamate;
    };
    explicit PiedeFinto(std::shared_ptr<Copione> c) : m_c(std::move(c)) {}

    void CalcPiedeFat(int16_t& piAnno, int32_t& plNumRif, bool pbCalcRitAcc, double pdPercRitAcc,
                      const std::optional<Variant>& pvAddBolli) override {
        const QString bolli = !pvAddBolli            ? QStringLiteral("omesso")
                              : pvAddBolli->isNull() ? QStringLiteral("Null")
                                                     : pvAddBolli->testo();
        m_c->chiamate << QStringLiteral("%1/%2|%3|%4|%5|%6")
                             .arg(piAnno)
                             .arg(plNumRif)
                             .arg(QStringList{osTabTesta, osTabDett, osTabLiv, osTabSpese}.join(
                                 u','))
                             .arg(pbCalcRitAcc ? 1 : 0)
                             .arg(pdPercRitAcc)
                             .arg(bolli);
        if (const auto it = m_c->totali.find(plNumRif); it != m_c->totali.end()) {
            const Totali& t = it->second;
            odTotMerce = t.merce;
            odTotSpese = t.spese;
            odTotIva = t.iva;
            odTotFattura = t.fattura;
            odTotImponibile = t.imponibile;
            odTotImpRitAcc = t.impRitAcc;
            odTotBolli = t.bolli;
        }
        if (m_c->avvisi.contains(plNumRif)) {
            oiNumErrori = 1;
            osErrori = QStringLiteral(
                "Errore n°0 : Sconto non valido: 5++2 in  CalcPiedeFat (Lettura testata) \r\n");
        }
        if (m_c->errori.contains(plNumRif)) {
            obFallito = true;
            oiNumErrori = 2;
            osErrori = QStringLiteral(
                "Errore n°11 : Divisione per zero in Calcolo Iva di Calcolo Piede\r\n"
                "Errore n°3021 : Aliquota 99 mancante in Calcolo Iva di Calcolo Piede\r\n");
        }
    }

private:
    std::shared_ptr<Copione> m_c;
};

// A set of stand-ins for an engine.
struct ServiziFinti {
    std::shared_ptr<TestataFinta> testata = std::make_shared<TestataFinta>();
    std::shared_ptr<DettagliFinti> dettagli = std::make_shared<DettagliFinti>();
    std::shared_ptr<ChiusuraFinta> chiusura = std::make_shared<ChiusuraFinta>();
    std::shared_ptr<AcquistiFinti::Registro> acquisti = std::make_shared<AcquistiFinti::Registro>();
    std::shared_ptr<PiedeFinto::Copione> piede = std::make_shared<PiedeFinto::Copione>();

    ServiziEvasione Servizi() const {
        ServiziEvasione s;
        s.testata = testata;
        s.dettagli = dettagli;
        s.chiusura = chiusura;
        auto registro = acquisti;
        s.creaAcq = [registro] { return std::make_unique<AcquistiFinti>(registro); };
        auto copione = piede;
        s.calcPiede = [copione] { return std::make_unique<PiedeFinto>(copione); };
        // The stamp data of the closing are the real ones: they write a row of their own.
        s.bolloFatTestFe = AggBolloFatTestFe;
        return s;
    }
};
