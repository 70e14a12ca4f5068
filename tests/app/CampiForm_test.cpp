// Bad input in the parameter form's fields, with the program's own run behind "&Ok" on the
// demo company: each text is refused by the form's checks or selects no quote; the run never
// fails, and no row of the company changes.
#include "PostazioneProva.h"
#include "company/ContestoAzienda.h"

#include "common/ContestoProva.h"
#include "common/GlobaleProva.h"
#include "common/RiquadriFinti.h"
#include "common/TeskAiutoFinto.h"
#include "company/MascheraProva.h"
#include "run/AvvioEvasione.h"
#include "run/frmEvasPre.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The form, its "&Ok" running the program's own run.
class FormReale : public frmEvasPre {
public:
    explicit FormReale(const ContestoAzienda& az) : frmEvasPre(az) {
        Avvio().lancia = [](scEvaPrev& e) {
            e.ImpostaServizi(ServiziProgramma());
            e.LanciaEvasionePrev();
        };
        // Quotes 11 on are in Euro: a selection that asks for rates reached the demo's own
        // quotes (a range read wrongly); cancelled rather than left waiting for a user.
        Avvio().chiediCambi = [](const std::shared_ptr<Dravek>&, const QString&) {
            ADD_FAILURE() << "the rates of the demo's foreign quotes were asked";
            return false;
        };
    }
};

enum class Esito { Rifiutato, NessunPreventivo, TestoConNul };

struct CasoCampo {
    const char* nome;
    int campo;
    QString testo;
    Esito esito;
};

void PrintTo(const CasoCampo& c, std::ostream* os) {
    *os << c.nome;
}

class CampiFormTest : public ::testing::TestWithParam<CasoCampo> {
protected:
    MascheraProva maschera;
    AiutoProva aiuto;
    DbProva db{QStringList{}, true};
    RiquadriRegistrati riquadri;
    ContestoProva ctx;
    GlobaleProva<QString> keyPrg{gsKeyPrg, QString::fromLatin1(kKeyPrg)};
    GlobaleProva<QString> keySec{gsKeySec, QString::fromLatin1(kKeySec)};
    // The lock recordset the run opens on the database, closed before the database goes.
    GlobaleProva<std::unique_ptr<GestRecordset>> rsLock{gRsLock, nullptr};

    CampiFormTest() {
        ctx.az.gtDataLavoro = Data::daGma(2026, 6, 30);
        PreparaHost(maschera.host, QStringLiteral("mario"));
        auto& p = maschera.host.parametri;
        p.insert("Fat.DocPrev", QStringLiteral("PRE"));
        p.insert("Ditta.EleRegIvaVen", QStringLiteral("AM"));
        EsercizioProva(maschera.host);
        auto& a = aiuto.finto;
        a.Aggiungi("FattDocumento", "PRE", "Preventivo", {{"FattDocEvasione", "FAT"}});
        a.Aggiungi("FattDocumento", "FAT", "Fattura", {{"Tipo", "F"}, {"Causale", "VEN"}});
        a.Aggiungi("Causale", "VEN", "Vendita");
        a.Aggiungi("Moneta", "Euro", "Euro");
        AggiungiPreventivi(db);
    }
    ~CampiFormTest() override { frmInElab::Scarica(); }

    QStringList Istantanea() {
        return Righe(db, "select * from PreVenTest order by Anno, NumRif", {"NumRif", "Stato"}) +
               Righe(db, "select * from PreVenDett order by Anno, NumRif, RigLiv",
                     {"NumRif", "RigLiv", "QtaEvasa"}) +
               Righe(db, "select * from FatTest", {"NumRif"}) +
               Righe(db, "select * from LockGest", {"Tipo", "NumReg"}) +
               Righe(db, "select * from DocDaElab", {"NumReg"});
    }
};

TEST_P(CampiFormTest, RifiutatoONessunPreventivoSenzaCambiareRighe) {
    const CasoCampo& caso = GetParam();
    const QStringList prima = Istantanea();
    FormReale f(ctx.az);
    f.Form_Load();
    f.OptTipoEva[0]->setChecked(true);  // automatic: the run itself, no manual selection
    // Quotes of 2026 from number 11 on only: the demo's own are left to other tests.
    f.txt(kCampoNumRifDa)->setText(QStringLiteral("11"));
    f.txt_LostFocus(kCampoNumRifDa);
    f.txt(caso.campo)->setText(caso.testo);
    f.txt_LostFocus(caso.campo);
    riquadri.righe.clear();
    f.comOk->click();

    const QStringList box = riquadri.righe.filter(QStringLiteral("MSGBOX|"));
    if (caso.esito == Esito::Rifiutato) {
        EXPECT_EQ(box, QStringList{"MSGBOX|&Ok|Data Errata o Campo Errato"});
    } else if (caso.esito == Esito::TestoConNul) {
        // No database stores it: the run stops before it selects anything, and says why.
        EXPECT_EQ(box, QStringList{"MSGBOX|&Ok|Errore(3146): Errore del driver del database - Un "
                                   "testo contiene il carattere NUL"});
    } else {
        EXPECT_EQ(box, QStringList{"MSGBOX|&Ok|Non ci sono Preventivi vendita nell'intervallo"});
    }
    EXPECT_EQ(Istantanea(), prima);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, CampiFormTest,
    ::testing::Values(
        CasoCampo{"DescrizioneConApiceESql", kCampoInDesc, "Sedie' or '1'='1",
                  Esito::NessunPreventivo},
        CasoCampo{"DescrizioneJollyPercento", kCampoInDesc, "%", Esito::NessunPreventivo},
        CasoCampo{"DescrizioneJollyTrattino", kCampoInDesc, "P_ev", Esito::NessunPreventivo},
        CasoCampo{"DescrizioneConNul", kCampoInDesc, QStringLiteral("Prev") + QChar(0) + "1",
                  Esito::TestoConNul},
        CasoCampo{"DescrizioneLunghissima", kCampoInDesc, QString(100000, u'P'),
                  Esito::NessunPreventivo},
        CasoCampo{"DataRiferimentoInesistente", kCampoDataRifDa, "31/02/2026", Esito::Rifiutato},
        CasoCampo{"DataEvasioneNonBisestile", kCampoDataEva, "29/02/2026", Esito::Rifiutato},
        // Numbers: anything but a whole number the field can hold is refused (it was read as
        // 0: "to" 0 selected every quote from "from" on).
        CasoCampo{"NumeroRifDaInLettere", kCampoNumRifDa, "dodici", Esito::Rifiutato},
        CasoCampo{"NumeroRifAInLettere", kCampoNumRifA, "dodici", Esito::Rifiutato},
        CasoCampo{"NumeroRifAEsponente", kCampoNumRifA, "1e308", Esito::Rifiutato},
        CasoCampo{"NumeroRifAOltreILimiti", kCampoNumRifA, "99999999999", Esito::Rifiutato},
        CasoCampo{"NumeroRifADecimale", kCampoNumRifA, "12,5", Esito::Rifiutato},
        CasoCampo{"NumeroRifDaConMigliaia", kCampoNumRifDa, "1.000.000", Esito::NessunPreventivo},
        CasoCampo{"NumeroDocAInLettere", kCampoNumDocA, "dodici", Esito::Rifiutato},
        CasoCampo{"MeseIvaInLettere", kCampoPerIvaMese, "dodici", Esito::Rifiutato},
        CasoCampo{"AnnoIvaOltreILimiti", kCampoPerIvaAnno, "99999", Esito::Rifiutato}),
    [](const ::testing::TestParamInfo<CasoCampo>& info) { return std::string(info.param.nome); });

}  // namespace
