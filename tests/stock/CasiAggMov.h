// The re-post of a staged movement end to end, the posting loops and the row posting's
// routing, worked by hand (quantities 3 decimals, euro 2, lire 0, euro unit costs 4). SQLite in
// AggMov_test.cpp, PostgreSQL in AggMov_pg_test.cpp.
#pragma once

#include "AmbienteArticoli.h"
#include "common/PiattaformaFinta.h"
#include "common/ProvaAmbiente.h"
#include "common/RiquadriFinti.h"
#include "stock/AggiornaMovimento.h"
#include "stock/CicloMovimenti.h"
#include "stock/ErrAggMov.h"
#include "stock/RigaMov.h"
#include "stock/ValoriScarico.h"
#include "suite/ui/IndicatoreAvanz.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The error windows a posting showed.
class FinestraRegistrata : public FinestraErrAggMov {
public:
    explicit FinestraRegistrata(std::vector<ErrAggMov>& mostrate) : m_mostrate(mostrate) {}
    void Mostra(const ErrAggMov& dati) override { m_mostrate.push_back(dati); }

private:
    std::vector<ErrAggMov>& m_mostrate;
};

const QStringList kProgMov{QStringLiteral("Magazzino"),  QStringLiteral("Articolo"),
                           QStringLiteral("Livello1"),   QStringLiteral("QtaCarico"),
                           QStringLiteral("QtaScarico"), QStringLiteral("ValScarico"),
                           QStringLiteral("ValScaUC")};

class AggMov : public ProvaAmbiente<AmbienteArticoli> {
protected:
    void Crea() override {
        a.emplace(
            GetParam(),
            QStringList{QStringLiteral("MovMagMatr"), QStringLiteral("MovMagMatrApp"),
                        QStringLiteral("MovMagRintraccia"), QStringLiteral("MovMagRintracciaApp")});
    }
    void Prepara() override {
        // ART3 has sizes; its costs follow the first level.
        a->db.Inserisci(QStringLiteral("Articoli"), QStringLiteral(R"(
            Articolo | Descrizione | ArtMag | FlagLivLis | LivGruppo1
            ART3     | Giacca      | S      | 1          | TG)"));
        a->db.Inserisci(QStringLiteral("ArticoliCosti"), QStringLiteral(R"(
            Anno | Articolo | Livello1 | Livello2 | CostoUltimo | CostoUltimoLire
            2026 | ART3     | S        | ~ç~      | 10          | 19363
            2026 | ART3     | M        | ~ç~      | 20          | 38725)"));
        // A sale out of warehouse 01, valued at the last cost.
        a->Causale({QStringLiteral("TipoMov=S"), QStringLiteral("Prov=M"), QStringLiteral("Dest=C"),
                    QStringLiteral("CarScar=S"), QStringLiteral("Segno=+"),
                    QStringLiteral("ValorizzScarico=U")});
        bool nuovo = true;
        QString utente, gestione = QStringLiteral("EVAPRE"), varie, letto;
        ASSERT_EQ(BloccaRecord(a->az, QStringLiteral("0"), QStringLiteral("M"), 2026, 1, nuovo,
                               false, lock, QStringLiteral("Il movimento"), utente, gestione, varie,
                               false, QString(), 0, 0, 0, letto),
                  BloccoPreso);
    }
    void TearDown() override {
        InstallaRigaMov({});
        AvanzMovimenti().Chiudi();
    }

    // ART1 (10 pieces for 50 euro, 96814 lire) on row 1, and ART3 on row 2 with its sizes S
    // (2 for 30) and M (3 for 75).
    void Stadia(double qta1 = 10, double val1 = 50, bool livelli = true) {
        a->db.Esegui(QStringLiteral(
                         "insert into MovMagDettApp (Anno, NumReg, RigLiv, RigReg, Articolo, UM, "
                         "FatCon, Qta, QtaAggMag, ValUnitario, ValTotale, ValLire, ValEuro, "
                         "FlagStato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) values (2026, "
                         "1, 1, 1, 'ART1', 'PZ', 1, %1, %1, %2, %3, %4, %3, '0', 'P', 2026, 44, 3)")
                         .arg(UtilDbase::FormattaSql(qta1), UtilDbase::FormattaSql(val1 / qta1),
                              UtilDbase::FormattaSql(val1),
                              UtilDbase::FormattaSql(val1 * 1936.27)));
        if (!livelli) {
            return;
        }
        a->db.Inserisci(QStringLiteral("MovMagDettApp"), QStringLiteral(R"(
            Anno | NumReg | RigLiv | RigReg | Articolo | UM | Qta | QtaAggMag | ValEuro | ValLire | FlagStato
            2026 | 1      | 2      | 2      | ART3     | PZ | 5   | 5         | 105     | 203308  | 0)"));
        a->db.Inserisci(QStringLiteral("MovMagLivApp"), QStringLiteral(R"(
            Anno | NumReg | RigLiv | Livello1 | Livello2 | UM | Qta | QtaAggMag | ValEuro | ValLire | FlagStato
            2026 | 1      | 2      | S        | ~ç~      | PZ | 2   | 2         | 30      | 58088   | 0
            2026 | 1      | 2      | M        | ~ç~      | PZ | 3   | 3         | 75      | 145220  | 0)"));
    }
    EsitoAggMov Aggiorna(bool giaAggiornato = false) {
        return AggiornaMovimento(a->az, 2026, 1, true, giaAggiornato, lock, false);
    }
    QStringList Prog() { return a->Valori(QStringLiteral("ArticoliProg"), kProgMov); }
    int Conta(const QString& tabella) {
        return a
            ->Righe(QStringLiteral("select count(*) as n from ") + tabella,
                    {QStringLiteral("n")})[0]
            .toInt();
    }
    QString StatoBlocco() {
        return a
            ->Righe(QStringLiteral("select Stato from LockGest where Tipo = 'M'"),
                    {QStringLiteral("Stato")})
            .join(u',');
    }

    QString lock;
    std::vector<ErrAggMov> finestre;

private:
    // The error window records what it would show, for the test's duration.
    Installato<FinestraErrAggMov, FinestraRegistrata> m_finestra{
        ImpostaFinestraErrAggMov, std::make_unique<FinestraRegistrata>(finestre)};
};

// Two detail rows and two size rows posted: every field of the staged rows reaches the
// movement tables, staging is empty, the lock stands at "3", warehouse 01 gives 10 of ART1
// and 2 + 3 of ART3, valued at the sizes' last costs (2 x 10 = 20, 3 x 20 = 60), and the
// detail row of ART3 gets (2 x 10 + 3 x 20) / 5 = 16 euro, (2 x 19363 + 3 x 38725) / 5 =
// 30980.2 -> 30980 lire. Serial and traceability rows move over and leave staging.
TEST_P(AggMov, PostaUnMovimentoIntero) {
    Stadia();
    a->db.Inserisci(QStringLiteral("MovMagMatrApp"), QStringLiteral(R"(
        Anno | NumReg | RigLiv | Matricola
        2026 | 1      | 1      | SN-1)"));
    a->db.Inserisci(QStringLiteral("MovMagRintracciaApp"), QStringLiteral(R"(
        Anno | NumReg | RigLiv | Lotto | Qta
        2026 | 1      | 1      | L7    | 10)"));
    RiquadriRegistrati box;
    const EsitoAggMov e = Aggiorna();
    EXPECT_TRUE(e.Completo()) << e.messaggi.join(u'\n').toStdString();
    EXPECT_TRUE(box.righe.isEmpty()) << box.righe.join(u'\n').toStdString();
    EXPECT_TRUE(finestre.empty());
    EXPECT_EQ(StatoBlocco(), QStringLiteral("3"));

    EXPECT_EQ(a->Valori(QStringLiteral("MovMagDett"),
                        {QStringLiteral("RigLiv"), QStringLiteral("RigReg"),
                         QStringLiteral("Articolo"), QStringLiteral("UM"), QStringLiteral("FatCon"),
                         QStringLiteral("Qta"), QStringLiteral("ValUnitario"),
                         QStringLiteral("ValTotale"), QStringLiteral("ValLire"),
                         QStringLiteral("ValEuro"), QStringLiteral("ValScarico"),
                         QStringLiteral("ValScaricoLire"), QStringLiteral("TipoProv"),
                         QStringLiteral("NumRifProv"), QStringLiteral("RigaRifProv")}),
              (QStringList{QStringLiteral("1|1|ART1|PZ|1|10|5|50|96813,5|50|0|0|P|44|3"),
                           QStringLiteral("2|2|ART3|PZ|-|5|-|-|203308|105|16|30980|-|-|-")}));
    EXPECT_EQ(
        a->Valori(QStringLiteral("MovMagLiv"),
                  {QStringLiteral("Livello1"), QStringLiteral("Qta"), QStringLiteral("ValEuro"),
                   QStringLiteral("ValScarico"), QStringLiteral("ValScaricoLire")}),
        (QStringList{QStringLiteral("M|3|75|20|38725"), QStringLiteral("S|2|30|10|19363")}));
    for (const char* t :
         {"MovMagDettApp", "MovMagLivApp", "MovMagMatrApp", "MovMagRintracciaApp"}) {
        EXPECT_EQ(Conta(QString::fromLatin1(t)), 0) << t;
    }
    EXPECT_EQ(a->Valori(QStringLiteral("MovMagMatr"), {QStringLiteral("Matricola")}),
              QStringList{QStringLiteral("SN-1")});
    EXPECT_EQ(a->Valori(QStringLiteral("MovMagRintraccia"),
                        {QStringLiteral("Lotto"), QStringLiteral("Qta")}),
              QStringList{QStringLiteral("L7|10")});
    EXPECT_EQ(Prog(), (QStringList{QStringLiteral("01|ART1|~ç~|0|10|50|0"),
                                   QStringLiteral("01|ART3|M|0|3|75|60"),
                                   QStringLiteral("01|ART3|S|0|2|30|20")}));
}

// A re-post with other quantities takes the old rows back first: the progressives equal one
// posting of the new rows (4 of ART1 for 20; the sizes back at 0).
TEST_P(AggMov, RipostaComeUnaSolaPostatura) {
    Stadia();
    ASSERT_TRUE(Aggiorna().Completo());
    Stadia(4, 20, false);
    const EsitoAggMov e = Aggiorna(true);
    EXPECT_TRUE(e.Completo()) << e.messaggi.join(u'\n').toStdString();
    EXPECT_EQ(Prog(), (QStringList{QStringLiteral("01|ART1|~ç~|0|4|20|0"),
                                   QStringLiteral("01|ART3|M|0|0|0|0"),
                                   QStringLiteral("01|ART3|S|0|0|0|0")}));
    EXPECT_EQ(
        a->Valori(QStringLiteral("MovMagDett"), {QStringLiteral("RigLiv"), QStringLiteral("Qta")}),
        QStringList{QStringLiteral("1|4")});
    EXPECT_EQ(Conta(QStringLiteral("MovMagLiv")), 0);
    EXPECT_EQ(StatoBlocco(), QStringLiteral("3"));
}

// Un-posting the levels, then the details, leaves the progressives at their start and the
// movement without rows.
TEST_P(AggMov, DisaggiornaRiportaIProgressiviAllInizio) {
    Stadia();
    ASSERT_TRUE(Aggiorna().Completo());
    GestRecordset recs;
    QString tes, livelli, dettagli;
    EsitoAggMov e;
    EXPECT_EQ(
        DisaggiornaMovimenti(a->az, 2026, 1, recs, livelli, QStringLiteral("L"), false, tes, &e),
        0);
    EXPECT_EQ(
        DisaggiornaMovimenti(a->az, 2026, 1, recs, dettagli, QStringLiteral("D"), false, tes, &e),
        0);
    EXPECT_TRUE(e.Completo());
    EXPECT_EQ(Prog(), (QStringList{QStringLiteral("01|ART1|~ç~|0|0|0|0"),
                                   QStringLiteral("01|ART3|M|0|0|0|0"),
                                   QStringLiteral("01|ART3|S|0|0|0|0")}));
    EXPECT_EQ(Conta(QStringLiteral("MovMagDett")), 0);
    EXPECT_EQ(Conta(QStringLiteral("MovMagLiv")), 0);
}

// A row that fails is rolled back whole and shown; it stays staged and the others go on.
TEST_P(AggMov, RigaInErroreRestaInAttesa) {
    Stadia();
    InstallaRigaMov([](const ContestoAzienda& az, const QString& modo, GestRecordset& recs,
                       const QString& tes, const QString& dett, const QString& tipo, double& base,
                       QString& modoRip, QStringList* avvisi) {
        // The failure comes after the row's postings, which must be undone too.
        AggiornaRigaMov(az, modo, recs, tes, dett, tipo, base, modoRip, avvisi);
        if (tipo == u"D" && recs.LeggiCampo(dett, u"MovMagDettApp.RigLiv").testo() == u"1") {
            throw Errore(ErrDriver, QStringLiteral("guasto"));
        }
    });
    RiquadriRegistrati box;
    const EsitoAggMov e = Aggiorna();
    EXPECT_FALSE(e.Completo());
    EXPECT_EQ(e.errore, 0);
    EXPECT_EQ(e.righeFallite, 1);
    ASSERT_EQ(finestre.size(), 1U);
    EXPECT_EQ(finestre[0].titolo, QStringLiteral("Errore durante l'Aggiornamento"));
    EXPECT_EQ(finestre[0].messaggio, QStringLiteral("Errore (3146) guasto"));
    EXPECT_EQ(finestre[0].tabRiga, QStringLiteral("MovMagDett"));
    EXPECT_EQ(finestre[0].Lab(10), QStringLiteral("1"));
    EXPECT_EQ(finestre[0].Lab(90), QStringLiteral("ART1"));
    EXPECT_EQ(finestre[0].Lab(100), QStringLiteral("10,000"));
    EXPECT_EQ(a->Valori(QStringLiteral("MovMagDettApp"), {QStringLiteral("RigLiv")}),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(a->Valori(QStringLiteral("MovMagDett"), {QStringLiteral("RigLiv")}),
              QStringList{QStringLiteral("2")});
    EXPECT_EQ(Prog(), (QStringList{QStringLiteral("01|ART3|M|0|3|75|60"),
                                   QStringLiteral("01|ART3|S|0|2|30|20")}));
}

// A posted row that cannot be taken back stays posted, and the re-post posts nothing: the
// staged rows would meet it under the same key.
TEST_P(AggMov, RipostaFermaSeUnaRigaNonSiDisaggiorna) {
    Stadia();
    ASSERT_TRUE(Aggiorna().Completo());
    Stadia(4, 20, false);
    InstallaRigaMov([](const ContestoAzienda& az, const QString& modo, GestRecordset& recs,
                       const QString& tes, const QString& dett, const QString& tipo, double& base,
                       QString& modoRip, QStringList* avvisi) {
        AggiornaRigaMov(az, modo, recs, tes, dett, tipo, base, modoRip, avvisi);
        if (modo == u"D" && tipo == u"L" &&
            recs.LeggiCampo(dett, u"MovMagLiv.Livello1").testo() == u"M") {
            throw Errore(ErrDriver, QStringLiteral("guasto"));
        }
    });
    const EsitoAggMov e = Aggiorna(true);
    EXPECT_NE(e.errore, 0);
    EXPECT_EQ(e.righeFallite, 1);
    ASSERT_EQ(finestre.size(), 1U);
    EXPECT_EQ(finestre[0].titolo, QStringLiteral("Errore durante il Disaggiornamento"));
    EXPECT_EQ(finestre[0].tabRiga, QStringLiteral("MovMagLiv"));
    EXPECT_EQ(finestre[0].Lab(90), QStringLiteral("ART3"));
    EXPECT_EQ(finestre[0].Lab(100), QStringLiteral("3,000"));
    EXPECT_EQ(StatoBlocco(), QStringLiteral("2"));
    // Size M still posted, S taken back, the detail rows left for after their levels;
    // nothing of the new rows posted.
    EXPECT_EQ(a->Valori(QStringLiteral("MovMagLiv"), {QStringLiteral("Livello1")}),
              QStringList{QStringLiteral("M")});
    EXPECT_EQ(a->Valori(QStringLiteral("MovMagDett"), {QStringLiteral("RigLiv")}),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(Prog(), (QStringList{QStringLiteral("01|ART1|~ç~|0|10|50|0"),
                                   QStringLiteral("01|ART3|M|0|3|75|60"),
                                   QStringLiteral("01|ART3|S|0|0|0|0")}));
    EXPECT_EQ(Conta(QStringLiteral("MovMagDettApp")), 1);
}

// Staged rows the posting cannot select (an unknown article, a size row without its detail
// row) stay staged and are counted.
TEST_P(AggMov, RigheSenzaArticoloRestanoInAttesa) {
    Stadia(10, 50, false);
    a->db.Inserisci(QStringLiteral("MovMagDettApp"), QStringLiteral(R"(
        Anno | NumReg | RigLiv | Articolo | Qta | QtaAggMag
        2026 | 1      | 5      | NOART    | 1   | 1)"));
    a->db.Inserisci(QStringLiteral("MovMagLivApp"), QStringLiteral(R"(
        Anno | NumReg | RigLiv | Livello1 | Livello2 | Qta | QtaAggMag
        2026 | 1      | 9      | S        | ~ç~      | 1   | 1)"));
    const EsitoAggMov e = Aggiorna();
    EXPECT_EQ(e.righeInSospeso, 2);
    EXPECT_EQ(e.righeFallite, 0);
    EXPECT_FALSE(e.Completo());
    EXPECT_EQ(a->Valori(QStringLiteral("MovMagDettApp"), {QStringLiteral("RigLiv")}),
              QStringList{QStringLiteral("5")});
    EXPECT_EQ(Conta(QStringLiteral("MovMagLivApp")), 1);
    EXPECT_EQ(a->Valori(QStringLiteral("MovMagDett"), {QStringLiteral("RigLiv")}),
              QStringList{QStringLiteral("1")});
}

// A lock state that cannot be written stops the re-post before anything changes.
TEST_P(AggMov, StatoDelBloccoNonScrittoFermaTutto) {
    Stadia();
    a->db.Inserisci(QStringLiteral("MovMagDett"), QStringLiteral(R"(
        Anno | NumReg | RigLiv | Articolo | Qta
        2026 | 1      | 7      | ART1     | 1)"));
    RiquadriRegistrati box;
    const EsitoAggMov e =
        AggiornaMovimento(a->az, 2026, 1, true, false, QStringLiteral("altra"), false);
    EXPECT_NE(e.errore, 0);
    EXPECT_FALSE(e.Completo());
    EXPECT_EQ(StatoBlocco(), QStringLiteral("0"));
    EXPECT_EQ(Conta(QStringLiteral("MovMagDettApp")), 2);
    EXPECT_EQ(a->Valori(QStringLiteral("MovMagDett"), {QStringLiteral("RigLiv")}),
              QStringList{QStringLiteral("7")});
}

// A movement that cannot be posted at all stops before its first row, with its error: every
// staged row stays staged. A movement with expenses whose basis cannot be computed is not
// posted with a basis of 0.
TEST_P(AggMov, FermoPrimaDelleRighe) {
    struct Caso {
        const char* nome;
        QStringList guasto;
        int errore;
    };
    for (const Caso& c : {Caso{"testata_mancante", {QStringLiteral("delete from MovMagTes")}, 3021},
                          Caso{"base_spese",
                               {QStringLiteral("update MovMagTes set ImportoSpese = 10"),
                                QStringLiteral("update MagCausali set RipartSpese = 'V'"),
                                QStringLiteral("alter table MovMagDettApp drop column ValTotale")},
                               3146}}) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        Stadia();
        for (const QString& sql : c.guasto) {
            a->db.Esegui(sql);
        }
        RiquadriRegistrati box;
        const EsitoAggMov e = Aggiorna();
        EXPECT_EQ(e.errore, c.errore);
        EXPECT_EQ(box.righe.size(), 1);
        EXPECT_EQ(Conta(QStringLiteral("MovMagDettApp")), 2);
        EXPECT_EQ(Conta(QStringLiteral("MovMagLivApp")), 2);
        EXPECT_EQ(Conta(QStringLiteral("MovMagDett")), 0);
        EXPECT_EQ(Conta(QStringLiteral("ArticoliProg")), 0);
    }
}

// A price list the new cost cannot set is undone alone: the row is posted, and the message
// comes once its transaction has committed. Here the fixed list date is that of a later row
// already there (a duplicate key).
TEST_P(AggMov, ListinoNonAggiornatoDopoLaRiga) {
    a->Causale({QStringLiteral("TipoMov=C"), QStringLiteral("Prov=F"), QStringLiteral("Dest=M"),
                QStringLiteral("CarScar=C"), QStringLiteral("AggCostoUlt=S")});
    a->db.Inserisci(QStringLiteral("Monete"),
                    QStringLiteral("Moneta | NumDec | NumDecGest\nEuro | 2 | 2"));
    a->db.Inserisci(QStringLiteral("Listini"),
                    QStringLiteral("Listino | Moneta | Ivato\nEU | Euro | N"));
    a->db.Inserisci(QStringLiteral("ArtListini"), QStringLiteral(R"(
        Articolo | Listino | Livello1 | Livello2 | DataInizio | DataFine   | Prezzo
        ART1     | EU      | ~ç~      | ~ç~      | 2026-05-01 | 9999-12-31 | 7)"));
    a->host.parametri[QStringLiteral("Mag.QualeDataLis")] = QStringLiteral("D");
    a->host.parametri[QStringLiteral("Mag.DataListino")] = QStringLiteral("01/05/2026");
    Stadia(1, 10, false);
    a->db.Esegui(QStringLiteral("update MovMagDettApp set ListDaAgg = 'EU'"));
    RiquadriRegistrati box;
    const EsitoAggMov e = Aggiorna();
    EXPECT_TRUE(e.Completo()) << e.messaggi.join(u'\n').toStdString();
    ASSERT_EQ(box.righe.size(), 1);
    EXPECT_TRUE(box.righe[0].startsWith(QStringLiteral("MSGBOX|OK|Errore(3022)")))
        << box.righe[0].toStdString();
    EXPECT_TRUE(box.righe[0].endsWith(QStringLiteral("\\nListino non aggiornato")))
        << box.righe[0].toStdString();
    EXPECT_EQ(a->Valori(QStringLiteral("MovMagDett"), {QStringLiteral("RigLiv")}),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(a->Valori(QStringLiteral("ArticoliCosti"), {QStringLiteral("CostoUltimo")},
                        QStringLiteral("Articolo = 'ART1'")),
              QStringList{QStringLiteral("10")});
    EXPECT_EQ(a->Valori(QStringLiteral("ArtListini"), {QStringLiteral("Prezzo")}),
              QStringList{QStringLiteral("7")});
}

// A serial-number copy that fails keeps its staged rows; the traceability rows still move.
TEST_P(AggMov, CopiaFallitaTieneLeRigheInAttesa) {
    Stadia(10, 50, false);
    a->db.Inserisci(QStringLiteral("MovMagMatrApp"), QStringLiteral(R"(
        Anno | NumReg | RigLiv | Matricola
        2026 | 1      | 1      | SN-1)"));
    a->db.Inserisci(QStringLiteral("MovMagRintracciaApp"), QStringLiteral(R"(
        Anno | NumReg | RigLiv | Lotto | Qta
        2026 | 1      | 1      | L7    | 10)"));
    a->db.Esegui(QStringLiteral("drop table MovMagMatr"));
    RiquadriRegistrati box;
    const EsitoAggMov e = AggiornaMovimento(a->az, 2026, 1, true, false, lock, true);
    EXPECT_EQ(e.tabelleNonCopiate, 1);
    EXPECT_FALSE(e.Completo());
    EXPECT_EQ(Conta(QStringLiteral("MovMagMatrApp")), 1);
    EXPECT_EQ(Conta(QStringLiteral("MovMagRintracciaApp")), 0);
    EXPECT_EQ(Conta(QStringLiteral("MovMagRintraccia")), 1);
    ASSERT_EQ(box.righe.size(), 1);
    EXPECT_TRUE(box.righe[0].startsWith(QStringLiteral("MSGBOX|OK|Errore(")))
        << box.righe[0].toStdString();
}

// A copy refused after the movement's real serial rows were deleted (a trigger refuses the
// insert): the delete is undone with it, the real rows stand and the staged ones wait.
TEST_P(AggMov, CopiaRifiutataDopoLaCancellazioneLasciaLeRigheVere) {
    a->db.Inserisci(QStringLiteral("MovMagMatr"), QStringLiteral(R"(
        Anno | NumReg | RigLiv | Matricola
        2026 | 1      | 1      | SN-0
        2026 | 2      | 1      | SN-9)"));
    a->db.Inserisci(QStringLiteral("MovMagMatrApp"), QStringLiteral(R"(
        Anno | NumReg | RigLiv | Matricola
        2026 | 1      | 1      | SN-1
        2026 | 1      | 2      | SN-2)"));
    if (SuServer()) {
        a->db.Esegui(QStringLiteral(
            "create function rifiuta() returns trigger as $$ begin raise exception 'rifiutata'; "
            "end $$ language plpgsql"));
        a->db.Esegui(
            QStringLiteral("create trigger rifiuta before insert on MovMagMatr for each "
                           "row execute function rifiuta()"));
    } else {
        a->db.Esegui(
            QStringLiteral("create trigger rifiuta before insert on MovMagMatr begin "
                           "select raise(abort, 'rifiutata'); end"));
    }
    RiquadriRegistrati box;
    EXPECT_EQ(
        CopiaTabApp(a->az, 2026, 1, QStringLiteral("MovMagMatrApp"), QStringLiteral("MovMagMatr")),
        1);
    EXPECT_EQ(a->Valori(QStringLiteral("MovMagMatr"), {QStringLiteral("Matricola")}),
              (QStringList{QStringLiteral("SN-0"), QStringLiteral("SN-9")}));
    EXPECT_EQ(Conta(QStringLiteral("MovMagMatrApp")), 2);
    ASSERT_EQ(box.righe.size(), 1);
    EXPECT_TRUE(box.righe[0].startsWith(QStringLiteral("MSGBOX|OK|Errore(")))
        << box.righe[0].toStdString();
}

// Only staging tables are emptied by name; the check ignores case.
TEST_P(AggMov, CancTabAppSoloTabelleDiAppoggio) {
    a->db.Inserisci(QStringLiteral("MovMagMatr"), QStringLiteral(R"(
        Anno | NumReg | RigLiv | Matricola
        2026 | 1      | 1      | SN-1)"));
    a->db.Inserisci(QStringLiteral("MovMagMatrApp"), QStringLiteral(R"(
        Anno | NumReg | RigLiv | Matricola
        2026 | 1      | 1      | SN-1
        2026 | 2      | 1      | SN-2)"));
    RiquadriRegistrati box;
    CancTabApp(a->az, 2026, 1, {QStringLiteral("MovMagMatr"), QStringLiteral("MOVMAGMATRAPP")});
    EXPECT_EQ(box.righe, QStringList{QStringLiteral("MSGBOX|OK|Nome File non valido")});
    EXPECT_EQ(Conta(QStringLiteral("MovMagMatr")), 1);
    EXPECT_EQ(Conta(QStringLiteral("MovMagMatrApp")), 2);
    CancTabApp(a->az, 2026, 1, {QStringLiteral("MOVMAGMATRAPP")});
    EXPECT_EQ(a->Valori(QStringLiteral("MovMagMatrApp"), {QStringLiteral("Matricola")}),
              QStringList{QStringLiteral("SN-2")});
}

// ---- Retries of a row the database finds locked or changed ----

struct CasoTentativi {
    const char* nome;
    bool posta;
    int codice;
    QStringList copione;
    // The attempt number each try saw in the progress text ("-" for none), and the
    // questions asked.
    QStringList numeri;
    int domande;
};

QStringList Numeri(int da, int a) {
    QStringList n{QStringLiteral("-")};
    for (int i = da; i <= a; ++i) {
        n << QString::number(i);
    }
    return n;
}

class TentativiMov : public AggMov {};

TEST_P(TentativiMov, RiprovaPoiChiede) {
    static const std::vector<CasoTentativi> casi{
        {"posta_bloccati", true, 3260, {QStringLiteral("Dati in uso|2")}, Numeri(2, 10), 1},
        {"posta_modificati", true, 3197, {QStringLiteral("Dati modificati|2")}, Numeri(1, 9), 1},
        {"disaggiorna_bloccati", false, 3260, {QStringLiteral("Dati in uso|2")}, Numeri(1, 10), 1},
        {"disaggiorna_modificati",
         false,
         3197,
         {QStringLiteral("Dati modificati|2")},
         Numeri(1, 10),
         1},
        // Yes starts again at 1: the first try after it shows 1, the next ones 2 to 10.
        {"posta_si_poi_no",
         true,
         3260,
         {QStringLiteral("Dati in uso|1"), QStringLiteral("Dati in uso|2")},
         Numeri(2, 10) + QStringList{QStringLiteral("1")} + Numeri(2, 10).mid(1),
         2},
    };
    for (const CasoTentativi& c : casi) {
        SCOPED_TRACE(c.nome);
        a->db.Esegui(QStringLiteral("delete from MovMagDettApp"));
        a->db.Esegui(QStringLiteral("delete from MovMagDett"));
        Stadia(10, 50, false);
        if (!c.posta) {
            InstallaRigaMov({});
            ASSERT_TRUE(Aggiorna().Completo());
        }
        QStringList visti;
        const int codice = c.codice;
        InstallaRigaMov([&visti, codice](const ContestoAzienda&, const QString&, GestRecordset&,
                                         const QString&, const QString&, const QString&, double&,
                                         QString&, QStringList*) {
            const QString t = AvanzMovimenti().TestoMessaggio();
            const qsizetype n = t.indexOf(QStringLiteral("tentativo n. "));
            visti << (n < 0 ? QStringLiteral("-") : t.mid(n + 13));
            throw Errore(codice, QStringLiteral("conflitto"));
        });
        RiquadriRegistrati box(c.copione);
        GestRecordset recs;
        QString tes, dett;
        EsitoAggMov e;
        const int32_t rc =
            c.posta ? AggiornaMovimenti(a->az, 2026, 1, recs, QStringLiteral("D"), false, tes, &e)
                    : DisaggiornaMovimenti(a->az, 2026, 1, recs, dett, QStringLiteral("D"), false,
                                           tes, &e);
        InstallaRigaMov({});
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(visti, c.numeri);
        EXPECT_EQ(box.righe.size(), c.domande);
        for (const QString& r : box.righe) {
            EXPECT_TRUE(r.endsWith(QStringLiteral(
                ": RIPROVARE\\n(In caso contrario i dati delle sintesi movimenti potrebbero non "
                "essere giusti)")))
                << r.toStdString();
        }
        EXPECT_EQ(e.righeFallite, 1);
        EXPECT_TRUE(finestre.empty());
        // The row given up stays where it was.
        EXPECT_EQ(Conta(c.posta ? QStringLiteral("MovMagDettApp") : QStringLiteral("MovMagDett")),
                  1);
    }
}

// ---- The unload values of a level article's detail row ----

struct CasoScarico {
    const char* nome;
    // Level rows: quantity and unit value (euro; lire the same times 1000).
    std::vector<std::pair<double, double>> livelli;
    QString atteso;  // ValScarico|ValScaricoLire of the detail row
};

class ValoriScaricoMov : public AggMov {};

TEST_P(ValoriScaricoMov, MediaPesataDeiLivelli) {
    const std::vector<CasoScarico> casi{
        {"pesata", {{2, 10}, {3, 20}}, QStringLiteral("16|16000")},
        {"quantita_zero", {{0, 7}}, QStringLiteral("7|7000")},
        {"due_quantita_zero", {{0, 7}, {0, 9}}, QStringLiteral("16|16000")},
        {"quantita_negativa", {{-1, 5}, {3, 10}}, QStringLiteral("17,5|17500")},
        // 1 x 1.001 + 2 x 1.002 = 3.005 over 3: 1.00166 -> 1 euro (2 decimals).
        {"arrotondata", {{1, 1.001}, {2, 1.002}}, QStringLiteral("1|1002")},
    };
    a->db.Inserisci(QStringLiteral("Articoli"), QStringLiteral(R"(
        Articolo | ArtMag
        ART4     | S
        ART5     | S)"));
    // An empty level group is no level group, as for the row posting: ART5's posted unload
    // values are not replaced by the sums of level rows it does not have.
    a->db.Esegui(QStringLiteral("update Articoli set LivGruppo1 = '' where Articolo = 'ART5'"));
    for (const CasoScarico& c : casi) {
        SCOPED_TRACE(c.nome);
        a->db.Esegui(QStringLiteral("delete from MovMagDett"));
        a->db.Esegui(QStringLiteral("delete from MovMagLiv"));
        // ART3 has levels; ART4 has none and keeps its values whatever its level rows say.
        a->db.Inserisci(QStringLiteral("MovMagDett"), QStringLiteral(R"(
            Anno | NumReg | RigLiv | Articolo | ValScarico | ValScaricoLire
            2026 | 1      | 1      | ART3     | 99         | 99
            2026 | 1      | 2      | ART4     | 99         | 99
            2026 | 1      | 3      | ART5     | 12.5       | 24203)"));
        int i = 0;
        for (const auto& [q, v] : c.livelli) {
            for (int riga : {1, 2}) {
                a->db.Esegui(
                    QStringLiteral("insert into MovMagLiv (Anno, NumReg, RigLiv, Livello1, "
                                   "Livello2, QtaAggMag, ValScarico, ValScaricoLire) values (2026, "
                                   "1, %1, %2, '~ç~', %3, %4, %5)")
                        .arg(riga)
                        .arg(UtilDbase::FormattaSql(QStringLiteral("L%1").arg(i)),
                             UtilDbase::FormattaSql(q), UtilDbase::FormattaSql(v),
                             UtilDbase::FormattaSql(v * 1000)));
            }
            ++i;
        }
        IndicatoreAvanz avanz;
        AggValoriScarico(a->az, avanz, 2026, 1);
        EXPECT_EQ(a->Valori(QStringLiteral("MovMagDett"),
                            {QStringLiteral("RigLiv"), QStringLiteral("ValScarico"),
                             QStringLiteral("ValScaricoLire")}),
                  (QStringList{QStringLiteral("1|") + c.atteso, QStringLiteral("2|99|99"),
                               QStringLiteral("3|12,5|24203")}));
        EXPECT_EQ(avanz.Massimo(), 0);  // closed
    }
}

// ---- Where one row goes, by its reason and article ----

struct CasoInstradamento {
    const char* nome;
    QStringList causale;
    QString ritocco;   // a statement that changes the row or its article ("" none)
    QStringList prog;  // Magazzino|QtaCarico|QtaScarico of ART1
    int costi;         // cost rows of ART1
};

class InstradamentoRiga : public AggMov {};

TEST_P(InstradamentoRiga, ProgressiviECostiSecondoLaCausale) {
    const std::vector<CasoInstradamento> casi{
        {"trasferimento",
         {QStringLiteral("TipoMov=T"), QStringLiteral("Prov=M"), QStringLiteral("Dest=M"),
          QStringLiteral("CarScar=S")},
         {},
         {QStringLiteral("01|0|10"), QStringLiteral("02|10|0")},
         1},
        {"carico_da_fornitore",
         {QStringLiteral("TipoMov=C"), QStringLiteral("Prov=F"), QStringLiteral("Dest=M"),
          QStringLiteral("CarScar=C")},
         {},
         {QStringLiteral("02|10|0")},
         1},
        {"senza_magazzini",
         {QStringLiteral("TipoMov=C"), QStringLiteral("Prov=F"), QStringLiteral("Dest=C"),
          QStringLiteral("CarScar=S")},
         {},
         {},
         1},
        {"inventario_senza_costi",
         {QStringLiteral("TipoMov=i"), QStringLiteral("Prov=F"), QStringLiteral("Dest=M"),
          QStringLiteral("CarScar=C")},
         {},
         {QStringLiteral("02|10|0")},
         0},
        {"ordine",
         {QStringLiteral("TipoMov=O"), QStringLiteral("Prov=F"), QStringLiteral("Dest=M"),
          QStringLiteral("CarScar=C")},
         {},
         {},
         0},
        {"impegno",
         {QStringLiteral("TipoMov=d"), QStringLiteral("Prov=M"), QStringLiteral("Dest=C"),
          QStringLiteral("CarScar=S")},
         {},
         {},
         0},
        {"articolo_non_di_magazzino",
         {QStringLiteral("TipoMov=C"), QStringLiteral("Prov=F"), QStringLiteral("Dest=M"),
          QStringLiteral("CarScar=C")},
         QStringLiteral("update Articoli set ArtMag = 'N' where Articolo = 'ART1'"),
         {},
         0},
        {"stock_minuscolo",
         {QStringLiteral("TipoMov=C"), QStringLiteral("Prov=F"), QStringLiteral("Dest=M"),
          QStringLiteral("CarScar=C")},
         QStringLiteral("update Articoli set ArtMag = 's' where Articolo = 'ART1'"),
         {QStringLiteral("02|10|0")},
         1},
        {"dettaglio_di_articolo_a_livelli",
         {QStringLiteral("TipoMov=C"), QStringLiteral("Prov=F"), QStringLiteral("Dest=M"),
          QStringLiteral("CarScar=C")},
         QStringLiteral("update Articoli set LivGruppo1 = 'TG' where Articolo = 'ART1'"),
         {},
         0},
        // An empty movement kind or load code is an ordinary reason that reaches the costs;
        // only a missing one (Null) keeps the row away from them.
        {"tipo_vuoto",
         {QStringLiteral("Prov=F"), QStringLiteral("Dest=M"), QStringLiteral("CarScar=C")},
         QStringLiteral("update MagCausali set TipoMov = ''"),
         {QStringLiteral("02|10|0")},
         1},
        {"tipo_mancante",
         {QStringLiteral("Prov=F"), QStringLiteral("Dest=M"), QStringLiteral("CarScar=C")},
         {},
         {QStringLiteral("02|10|0")},
         0},
        {"carico_scarico_vuoto",
         {QStringLiteral("TipoMov=C"), QStringLiteral("Prov=F"), QStringLiteral("Dest=M")},
         QStringLiteral("update MagCausali set CarScar = ''"),
         {QStringLiteral("02|0|0")},
         1},
        {"carico_scarico_mancante",
         {QStringLiteral("TipoMov=C"), QStringLiteral("Prov=F"), QStringLiteral("Dest=M")},
         {},
         {QStringLiteral("02|0|0")},
         0},
    };
    for (const CasoInstradamento& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"ArticoliProg", "ArticoliCosti", "MovMagDettApp"}) {
            a->db.Esegui(QStringLiteral("delete from %1 where Articolo = 'ART1'").arg(t));
        }
        a->db.Esegui(
            QStringLiteral("update Articoli set ArtMag = 'S', LivGruppo1 = NULL where "
                           "Articolo = 'ART1'"));
        a->Causale(c.causale);
        a->Riga(10, 50, 96814, 5);
        if (!c.ritocco.isEmpty()) {
            a->db.Esegui(c.ritocco);
        }
        a->Apri();
        double base = -1;
        QString modo = QStringLiteral("P");
        AggiornaRigaMov(a->az, QStringLiteral("A"), a->recs, a->tes, a->dett, QStringLiteral("D"),
                        base, modo);
        EXPECT_EQ(a->Valori(QStringLiteral("ArticoliProg"),
                            {QStringLiteral("Magazzino"), QStringLiteral("QtaCarico"),
                             QStringLiteral("QtaScarico")},
                            QStringLiteral("Articolo = 'ART1'")),
                  c.prog);
        EXPECT_EQ(a->Righe(QStringLiteral("select count(*) as n from ArticoliCosti where "
                                          "Articolo = 'ART1'"),
                           {QStringLiteral("n")}),
                  QStringList{QString::number(c.costi)});
        // Only a row that reached the costs turns the "no share" basis into 0.
        EXPECT_EQ(base, c.costi != 0 ? 0 : -1);
    }
}

// Unit values: from the totals when the stock quantity differs from the row's quantity
// (100 euro / 20 = 5, 193627 lire / 20 = 9681.35 -> 9681), else from the unit value through
// the currency (2.5 euro; 2.5 x 1936.27 = 4840.675 -> 4841 lire).
TEST_P(InstradamentoRiga, ValoriUnitariDellaRiga) {
    a->Causale({QStringLiteral("TipoMov=C"), QStringLiteral("Prov=F"), QStringLiteral("Dest=M"),
                QStringLiteral("CarScar=C")});
    struct Caso {
        double qta, qtaAggMag, valEuro, valLire, unitario, unitEuro, unitLire;
    };
    for (const Caso& c :
         {Caso{10, 20, 100, 193627, 99, 5, 9681}, Caso{20, 20, 50, 96814, 2.5, 2.5, 4841}}) {
        a->Riga(c.qta, c.valEuro, c.valLire, c.unitario);
        a->db.Esegui(QStringLiteral("update MovMagDettApp set QtaAggMag = %1")
                         .arg(UtilDbase::FormattaSql(c.qtaAggMag)));
        a->Apri();
        double base = 0;
        QString modo;
        AggiornaRigaMov(a->az, QStringLiteral("A"), a->recs, a->tes, a->dett, QStringLiteral("D"),
                        base, modo);
        EXPECT_DOUBLE_EQ(StatoPosting().mdQtaAggMag, c.qtaAggMag);
        EXPECT_DOUBLE_EQ(StatoPosting().mdValUnitEuro, c.unitEuro);
        EXPECT_DOUBLE_EQ(StatoPosting().mdValUnitLire, c.unitLire);
    }
}

}  // namespace
