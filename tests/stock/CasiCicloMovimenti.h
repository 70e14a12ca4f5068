// The posting loop after a committed row: a failure to move to the next row is shown and the
// loop goes on with the rows still staged, read again; when even that cannot be done it
// stops. SQLite in CicloMovimenti_test.cpp, PostgreSQL in CicloMovimenti_pg_test.cpp.
#pragma once

#include "AmbienteArticoli.h"
#include "common/PiattaformaFinta.h"
#include "common/ProvaAmbiente.h"
#include "frame/Riquadri.h"
#include "stock/AggiornaMovimento.h"
#include "stock/CicloMovimenti.h"
#include "stock/RigaMov.h"
#include "suite/ui/IndicatoreAvanz.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Headless boxes, each line kept, that first hand every system box's text to `azione`.
class RiquadriConAzione : public RiquadriAutomatici {
public:
    RiquadriConAzione(QStringList& righe, std::function<void(const QString&)> azione)
        : RiquadriAutomatici({}, [&righe](const QString& r) { righe << r; }),
          m_azione(std::move(azione)) {}
    int MsgBox(const QString& testo, PulsantiBox pulsanti, IconaBox icona,
               const QString& titolo) override {
        m_azione(testo);
        return RiquadriAutomatici::MsgBox(testo, pulsanti, icona, titolo);
    }

private:
    std::function<void(const QString&)> m_azione;
};

class CicloMovimenti : public ProvaAmbiente<AmbienteArticoli> {
protected:
    void Prepara() override {
        a->Causale({QStringLiteral("TipoMov=S"), QStringLiteral("Prov=M"), QStringLiteral("Dest=C"),
                    QStringLiteral("CarScar=S"), QStringLiteral("Segno=+"),
                    QStringLiteral("ValorizzScarico=U")});
    }
    void TearDown() override {
        InstallaRigaMov({});
        AvanzMovimenti().Chiudi();
    }
    // Two staged detail rows of ART1, 10 and 5 pieces, and nothing posted.
    void Stadia() {
        a->db.Esegui(QStringLiteral("delete from MovMagDett"));
        a->db.Esegui(QStringLiteral("delete from MovMagDettApp"));
        a->db.Inserisci(QStringLiteral("MovMagDettApp"), QStringLiteral(R"(
            Anno | NumReg | RigLiv | RigReg | Articolo | UM | FatCon | Qta | QtaAggMag | ValUnitario | ValTotale | ValEuro | ValLire | FlagStato
            2026 | 1      | 1      | 1      | ART1     | PZ | 1      | 10  | 10        | 5           | 50        | 50      | 96814   | 0
            2026 | 1      | 2      | 2      | ART1     | PZ | 1      | 5   | 5         | 5           | 25        | 25      | 48407   | 0)"));
    }
    QStringList RigLiv(const QString& tabella) {
        return a->Valori(tabella, {QStringLiteral("RigLiv")});
    }
};

// After the first row has committed, the selection of the rows is lost (closed by what its
// price-list notice sets off), so the move to the next row fails: the error box, then the
// rows still staged are read again and row 2 is posted too; the loop ends with 0. When the
// rows cannot be read again either (their article table is gone), the loop stops there with
// the error's number instead of trying again and again.
TEST_P(CicloMovimenti, DopoUnaRigaConfermataSiRiprende) {
    struct Caso {
        const char* nome;
        bool rileggibile;
        QStringList postate;
        QStringList inAttesa;
        int righeBox;  // the notice and the error box
    };
    const Caso casi[] = {
        {"riprende", true, {QStringLiteral("1"), QStringLiteral("2")}, {}, 2},
        {"si_ferma", false, {QStringLiteral("1")}, {QStringLiteral("2")}, 3},
    };
    const QString avviso = QStringLiteral("Listino non aggiornato");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Stadia();
        GestRecordset recs;
        QString selezione;
        InstallaRigaMov([&](const ContestoAzienda& az, const QString& modo, GestRecordset& r,
                            const QString& tes, const QString& dett, const QString& tipo,
                            double& base, QString& modoRip, QStringList* avvisi) {
            AggiornaRigaMov(az, modo, r, tes, dett, tipo, base, modoRip, avvisi);
            if (r.LeggiCampo(dett, u"MovMagDettApp.RigLiv").testo() == u"1") {
                *avvisi << avviso;
                selezione = dett;
            }
        });
        QStringList righe;
        const bool rileggibile = c.rileggibile;
        Installato<Riquadri, RiquadriConAzione> box(
            ImpostaRiquadri, std::make_unique<RiquadriConAzione>(righe, [&](const QString& t) {
                if (t != avviso) {
                    return;
                }
                recs.ChiudiRs(selezione);
                if (!rileggibile) {
                    a->db.Esegui(QStringLiteral("alter table Articoli rename to ArticoliVia"));
                }
            }));
        QString tes;
        EsitoAggMov esito;
        const int32_t rc =
            AggiornaMovimenti(a->az, 2026, 1, recs, QStringLiteral("D"), false, tes, &esito);
        if (c.rileggibile) {
            EXPECT_EQ(rc, 0);
        } else {
            EXPECT_NE(rc, 0);
        }
        EXPECT_EQ(RigLiv(QStringLiteral("MovMagDett")), c.postate);
        EXPECT_EQ(RigLiv(QStringLiteral("MovMagDettApp")), c.inAttesa);
        EXPECT_EQ(righe.size(), c.righeBox) << righe.join(u'\n').toStdString();
        EXPECT_TRUE(righe.value(1).contains(QStringLiteral("Errore(9)")))
            << righe.join(u'\n').toStdString();
        EXPECT_EQ(esito.righeFallite, 0);
    }
}

}  // namespace
