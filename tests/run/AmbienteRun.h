#pragma once
// The setting of a run in a test: the quotes' company with stock and the stand-ins' tables, a
// fake host (user "mario"), a company context of the test's own on them (`ctx`, in the
// program's place while the setting lives: a test sets its company parameters there), the
// program keys, the boxes recorded and answered by the test, and an engine on that context set
// up to convert the quotes 2026/1, 2026/2 and 2026/3 into invoices (type FAT) with the
// stand-ins of ServiziFinti.h.

#include "AziendaPreventivi.h"
#include "ServiziFinti.h"
#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "common/PiattaformaFinta.h"
#include "common/ProvaAmbiente.h"
#include "company/BloccoRecord.h"
#include "frame/Riquadri.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "run/frmInElab.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The boxes of a run: each one recorded; the answer from `risposta`, else the default button.
class BoxRun : public Riquadri {
public:
    struct Box {
        QString testo;
        QStringList pulsanti;
        std::optional<double> font;
        bool suona = false;
    };
    std::vector<Box> boxes;
    std::function<int(const ArgomentiMsgCom&)> risposta;

    int MsgCom(const ArgomentiMsgCom& a) override {
        boxes.push_back({a.psLabel, a.Pulsanti(), a.pvFontSize, a.pbSuona});
        return risposta ? risposta(a) : a.PulsanteIniziale();
    }
    int MsgBox(const QString& testo, PulsantiBox, IconaBox, const QString&) override {
        boxes.push_back({testo, {}, std::nullopt, false});
        return RispOk;
    }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    void FormMostrata(const QString&) override {}

    QStringList Testi() const {
        QStringList t;
        for (const Box& b : boxes) {
            t << b.testo;
        }
        return t;
    }
};

inline constexpr const char* kKeyPrg = "EvaPre";
inline constexpr const char* kKeySec = "EvPr";

// The engine's filters and stand-ins of the tests' runs.
inline void PreparaMotore(scEvaPrev& e, const ServiziFinti& finti) {
    e.oiAnno = 2026;
    e.otDataEvasione = kDataEvasioneProva;
    e.osFattDocPre = QStringLiteral("PRE");
    e.osTipoDocEva = QStringLiteral("FAT");
    e.olNumRifDa = 1;
    e.olNumRifA = 3;
    e.ovDataRifDa = Data::daGma(2026, 1, 1);
    e.ImpostaServizi(finti.Servizi());
}

inline void PreparaHost(MenuClientFinto& host, const QString& utente) {
    host.utente = utente;
    host.parametri[QStringLiteral("Ditta.RegIvaVen")] = QStringLiteral("A");
}

class AmbienteRun {
public:
    explicit AmbienteRun(DbProva::Motore motore = DbProva::Motore::Sqlite)
        : db(Opzioni(motore)),
          m_collegamento(gMenuClient, &host),
          m_keyPrg(gsKeyPrg, QString::fromLatin1(kKeyPrg)),
          m_keySec(gsKeySec, QString::fromLatin1(kKeySec)),
          box(ImpostaRiquadri, std::make_unique<BoxRun>()) {
        ctx.az.db = db.Base();
        ctx.az.host = &host;
        CreaAziendaPreventivi(db);
        CreaGiacenzePreventivi(db);
        db.CreaTabelle(QString::fromUtf8(kTabelleFinte));
        PreparaHost(host, QStringLiteral("mario"));
        PreparaMotore(e, finti);
    }
    ~AmbienteRun() {
        // The progress window is the program's one; the next test gets it fresh.
        frmInElab::Scarica();
    }
    AmbienteRun(const AmbienteRun&) = delete;
    AmbienteRun& operator=(const AmbienteRun&) = delete;

    DbProva db;
    MenuClientFinto host;

private:
    // What the engine does not take from its context yet reads the frame's host link and keys.
    GlobaleProva<MenuClient*> m_collegamento;
    GlobaleProva<QString> m_keyPrg, m_keySec;
    // The run's locks go with the environment, before its database.
    GlobaleProva<std::unique_ptr<GestRecordset>> m_rsLock{gRsLock, nullptr};

public:
    ContestoProva ctx;
    Installato<Riquadri, BoxRun> box;
    ServiziFinti finti;
    scEvaPrev e{ctx.az};

    // Rows of a query, each "a|b|c" of the columns named (as texts, "-" for Null).
    QStringList Righe(const QString& sql, const QStringList& colonne) {
        return db.Righe(sql, colonne);
    }
    // The state of a quote of 2026 ("-" for none).
    QString Stato(int numRif) {
        const QStringList r =
            Righe(QStringLiteral("select Stato from PreVenTest where Anno = 2026 and NumRif = %1")
                      .arg(numRif),
                  {QStringLiteral("Stato")});
        return r.value(0);
    }
    // Everything the run may change of a quote: header state, row quantities, states and
    // markers, level rows.
    QStringList Preventivo(int numRif) {
        QStringList r = {Stato(numRif)};
        r << Righe(QStringLiteral("select * from PreVenDett where Anno = 2026 and NumRif = %1 "
                                  "order by RigLiv")
                       .arg(numRif),
                   {QStringLiteral("RigLiv"), QStringLiteral("QtaEvasa"),
                    QStringLiteral("StatoRiga"), QStringLiteral("FlagStato")});
        r << Righe(QStringLiteral("select * from PreVenLiv where Anno = 2026 and NumRif = %1 "
                                  "order by RigLiv, Livello1")
                       .arg(numRif),
                   {QStringLiteral("Livello1"), QStringLiteral("QtaEvasa"),
                    QStringLiteral("StatoRiga"), QStringLiteral("FlagStato")});
        return r;
    }
    // Committed stock of an article.
    double Impegnato(const char* articolo) {
        return db
            .Valore(QStringLiteral("select QtaImpCli from ArticoliProg where Articolo = '%1'")
                        .arg(QLatin1String(articolo)))
            .numero();
    }
    // Lock rows "Tipo|Anno|NumReg|Utente|Stato", in key order.
    QStringList Lock() {
        return Righe(QStringLiteral("select * from LockGest order by Tipo, Anno, NumReg"),
                     {QStringLiteral("Tipo"), QStringLiteral("Anno"), QStringLiteral("NumReg"),
                      QStringLiteral("Utente"), QStringLiteral("Stato")});
    }
    // The quote numbers whose rows a document holds.
    QStringList PreventiviNeiDocumenti() {
        return Righe(QStringLiteral("select distinct PrevNumRif from RigaDocFinto order by "
                                    "PrevNumRif"),
                     {QStringLiteral("PrevNumRif")});
    }
    int Selezione(const QString& utente = QStringLiteral("mario")) {
        return db.Conta(QStringLiteral("AppoggioTemp"),
                        QStringLiteral("Utente = '%1' and IdProgramma = 'scEvaPrev'").arg(utente));
    }
    // A lock row of another user, as another workstation leaves it.
    void LockDi(const QString& utente, int numRif, const QString& tipo = QStringLiteral("P")) {
        db.Esegui(QStringLiteral("insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, "
                                 "Gestione) values ('%1', 2026, %2, '%3', '5', '5')")
                      .arg(tipo)
                      .arg(numRif)
                      .arg(utente));
    }

private:
    static DbProva::Opzioni Opzioni(DbProva::Motore motore) {
        DbProva::Opzioni o;
        o.motore = motore;
        return o;
    }
};

// A test in the setting of a run, once per engine (see ProvaMotore in common/DbProva.h): the
// setting `a` is ready when the test body starts. A derived SetUp calls this one first and
// stops when the test is already over (Finita()).
class ProvaRun : public ProvaAmbiente<AmbienteRun> {};
