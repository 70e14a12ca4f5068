#pragma once
// The demo company run by the program: the demo database (the schema's demo rows), a fake
// host, the program keys, the boxes recorded and answered by their default button, and the
// stand-ins of run/ServiziFinti.h where a test keeps a step of another subsystem out.

#include "app/ServiziProgramma.h"
#include "common/ContestoProva.h"
#include "common/GlobaleProva.h"
#include "common/ProvaAmbiente.h"
#include "company/AiutoUtilPrg.h"
#include "company/ContestoAzienda.h"
#include "company/MascheraProva.h"
#include "run/AmbienteRun.h"
#include "run/AvvioEvasione.h"
#include "run/frmEvasPre.h"

#include <QString>
#include <memory>

// The stand-ins' services with the program's own header phase, rows and closing (and, with
// `piede`, its footer calculator).
inline ServiziEvasione ServiziDemo(const ServiziFinti& finti, bool piede = false) {
    ServiziEvasione s = finti.Servizi();
    const ServiziEvasione programma = ServiziProgramma();
    s.testata = programma.testata;
    s.dettagli = programma.dettagli;
    s.chiusura = programma.chiusura;
    if (piede) {
        s.calcPiede = programma.calcPiede;
    }
    return s;
}

// The host's parameters of the quotes' run as the demo's host file sets them (quote type PRE,
// the sales VAT registers, sizes managed) and the exercise 2026.
inline void ParametriHostDemo(MenuClientFinto& host) {
    auto& p = host.parametri;
    p.insert("Fat.DocPrev", QStringLiteral("PRE"));
    p.insert("Ditta.EleRegIvaVen", QStringLiteral("AM"));
    p.insert("Ditta.RegIvaVen", QStringLiteral("A"));
    p.insert("Mag.GesTaglie", QStringLiteral("S"));
    EsercizioProva(host);
}

// A run of the engine on the demo company, once per engine: user "mario" of the exercise 2026,
// the engine on the demo's quotes 1-3 into invoices (see PreparaMotore) with the stand-ins; a
// fixture puts in the services and whatever else its runs need.
class ProvaDemo : public ProvaAmbiente<DbProva> {
protected:
    void Crea() override { db.emplace(Opzioni({}, true)); }
    void Prepara() override {
        PreparaHost(host, QStringLiteral("mario"));
        EsercizioProva(host);
        // The demo company manages sizes (its host file, schema/demo/host.ini): the sweaters'
        // level rows go along.
        host.parametri.insert("Mag.GesTaglie", QStringLiteral("S"));
        ctx.emplace();
        ctx->az.db = db->Base();
        ctx->az.host = &host;
        PreparaMotore(e, finti);
    }
    void TearDown() override { frmInElab::Scarica(); }

    MenuClientFinto host;
    // The frame's host link and keys, for the frame services the run reaches.
    GlobaleProva<MenuClient*> menu{gMenuClient, &host};
    GlobaleProva<QString> chiavePrg{gsKeyPrg, QString::fromLatin1(kKeyPrg)};
    GlobaleProva<QString> chiaveSec{gsKeySec, QString::fromLatin1(kKeySec)};
    Installato<Riquadri, BoxRun> box{ImpostaRiquadri, std::make_unique<BoxRun>()};
    ServiziFinti finti;
    std::optional<ContestoProva> ctx;  // the company on db, from Prepara
    scEvaPrev e;
    // The run's lock recordset, closed first (before the database goes).
    GlobaleProva<std::unique_ptr<GestRecordset>> rsLock{gRsLock, nullptr};
};

// The parameter form on the demo company (SQLite, sizes managed), loaded with the program's
// own lookup component, on the working date 30/06/2026; its "&Ok" creates an engine on the
// stand-ins (a fixture changes Avvio().creaMotore for others). The demo company's context
// stands in the program's place: the form framework sets its values too.
class ProvaFormDemo : public ::testing::Test {
protected:
    ProvaFormDemo() {
        ctx.az.db = db.Base();
        ctx.az.host = &maschera.host;
        ctx.az.gtDataLavoro = Data::daGma(2026, 6, 30);
        db.CreaTabelle(QString::fromUtf8(kTabelleFinte));
        ParametriHostDemo(maschera.host);
        QWidget* principale = nullptr;
        OggettoComune* comune = nullptr;
        gAiuto->Inizializza(principale, gMenuClient, comune, &db.Conn(), db.Nome(), glColFinestra,
                            glColErrore, "p", "dd/mm/yyyy");
        f = std::make_unique<frmEvasPre>(ctx.az);
        f->osKeySec = QStringLiteral("EvPr");
        f->Form_Load();
        f->Avvio().creaMotore = [this] {
            auto e = std::make_shared<scEvaPrev>(ctx.az);
            e->ImpostaServizi(finti.Servizi());
            return e;
        };
    }
    ~ProvaFormDemo() override {
        f.reset();
        frmInElab::Scarica();
    }

    ContestoProva ctx;
    MascheraProva maschera;
    DbProva db{QStringList{}, true};
    Installato<Riquadri, BoxRun> box{ImpostaRiquadri, std::make_unique<BoxRun>()};
    ServiziFinti finti;
    GlobaleProva<QString> keyPrg{gsKeyPrg, QString::fromLatin1(kKeyPrg)};
    GlobaleProva<QString> keySec{gsKeySec, QString::fromLatin1(kKeySec)};
    // The program's lookup component, as start-up creates it.
    GlobaleProva<std::unique_ptr<scTeskUtilPrg>> utilPrg{gUtilPrg,
                                                         std::make_unique<scTeskUtilPrg>()};
    GlobaleProva<TeskAiuto*> componente{gAiuto, &gUtilPrg->ogTeskAiuti()};
    // The run's lock recordset, closed before the database goes.
    GlobaleProva<std::unique_ptr<GestRecordset>> rsLock{gRsLock, nullptr};
    std::unique_ptr<frmEvasPre> f;
};
