#pragma once
// The start of a run from "&Ok" in a test: the quotes' company of AmbienteRun with the fiscal
// year 2026 and the working date 30/06/2026, a stand-in lookup component for the rates, and
// an AvvioEvasione whose engine works with the stand-ins of ServiziFinti.h and whose run and
// rate window are recorded (the run really starts only when `eseguiRun` is set).

#include "AmbienteRun.h"
#include "common/TeskAiutoFinto.h"
#include "company/ContestoAzienda.h"
#include "run/AvvioEvasione.h"
#include "run/scEvaPrev.h"
#include "suite/values/Dravek.h"

#include <QStringList>
#include <memory>

class AvvioProva {
public:
    AmbienteRun a;
    AiutoProva aiuto;
    AvvioEvasione avvio{a.ctx.az};

    int avvii = 0;              // runs started
    bool eseguiRun = false;     // the engine's own run, not only its record
    bool confermaCambi = true;  // the answer of the rate window
    QStringList cambiChiesti;   // "code|description|rate|date" of each item shown
    int finestreCambi = 0;

    AvvioProva() {
        a.ctx.az.gtDataLavoro = kDataEvasioneProva;
        EsercizioProva(a.host);
        avvio.creaMotore = [this] {
            auto e = std::make_shared<scEvaPrev>(a.ctx.az);
            e->ImpostaServizi(a.finti.Servizi());
            return e;
        };
        avvio.lancia = [this](scEvaPrev& e) {
            ++avvii;
            if (eseguiRun) {
                e.LanciaEvasionePrev();
            }
        };
        avvio.chiediCambi = [this](const std::shared_ptr<Dravek>& cambi, const QString&) {
            ++finestreCambi;
            for (const VoceDravek& v : cambi->Voci()) {
                cambiChiesti << QStringList{v.Chiave(), v.Testo(), QString::number(v.Numero()),
                                            v.Data().isVuotoONull() ? QStringLiteral("-")
                                                                    : v.Data().testo()}
                                    .join(u'|');
            }
            return confermaCambi;
        };
    }
    AvvioProva(const AvvioProva&) = delete;
    AvvioProva& operator=(const AvvioProva&) = delete;

    // An automatic run of the quotes 2026/1 to 2026/3 into invoices, evaded on 30/06/2026.
    static ValoriAvvio Valori() {
        ValoriAvvio v;
        v.txt = {{10, QStringLiteral("30/06/2026")}, {20, QStringLiteral("PRE")},
                 {30, QStringLiteral("FAT")},        {80, QStringLiteral("1")},
                 {90, QStringLiteral("3")},          {160, QStringLiteral("A")}};
        v.creaAcq = 0;
        v.miSplitPay = 1;
        v.osKeySec = QString::fromLatin1(kKeySec);
        return v;
    }

    // "&Ok" as the form runs it: the checks, the copy into the engine, the start.
    bool Ok(ValoriAvvio& v) {
        return avvio.Controlla(v) && avvio.Prepara(v) && avvio.Lancia(v.osKeySec);
    }

    QStringList Messaggi() const { return a.box->Testi(); }
};
