#pragma once
// Runs started the way the user starts them, without widgets: each through the parameter
// form's "&Ok" (AvvioEvasione: checks, copy into the form's engine, start) with the program's
// services, a manual run's groups through the selection's engine (scPreEvaManu) driven by a
// script that ticks, fills and sends each group as the user would on the selection form.

#include "PostazioneProva.h"
#include "manualsel/scPreEvaManu.h"
#include "run/AvvioEvasione.h"
#include "run/SelezioneManuale.h"
#include "run/SqlRun.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// What the user does with a group of the selection form.
enum class AzioneGruppo {
    Tutto,       // ticks each quote with "Tutto" and presses "&Prosegui >>>"
    SoloASaldo,  // ticks each with "Tutto" off, every row "Da Evad." 0 and "A Saldo" "S", sends
    Salta,       // "&Prosegui >>>" with nothing ticked: the next group
    Annulla,     // "&Annulla": the selection form closes
};

// A selection form that does what its script says: the action for each group, given the
// numbers of the group's quotes.
class SelezioneScript : public SelezioneManuale {
public:
    std::function<AzioneGruppo(const QList<int>& preventivi)> scelta;
    // The groups shown, each its quotes' numbers "11,13,15".
    QStringList gruppi;

    void EvasioneManuale() override {
        struct Vista : VistaPreEvaManu {
            bool chiusa = false;
            void RicostruisciGriglie(int) override {}
            void Chiudi() override { chiusa = true; }
        } vista;
        scPreEvaManu sel(ogEvaPre, &vista);
        sel.EvasioneManuale();
        while (!vista.chiusa) {
            const QList<int> preventivi = Teste(sel);
            QStringList numeri;
            for (const int n : preventivi) {
                numeri << QString::number(n);
            }
            gruppi << numeri.join(u',');
            const AzioneGruppo azione = scelta ? scelta(preventivi) : AzioneGruppo::Annulla;
            if (azione == AzioneGruppo::Annulla) {
                break;
            }
            if (azione != AzioneGruppo::Salta) {
                const bool tutto = azione == AzioneGruppo::Tutto;
                for (const int n : preventivi) {
                    Esegui(sel,
                           QStringLiteral("UPDATE PreVenEvaTest SET Selez = 'S', EvadeTutto = ") +
                               Letterale(QString::fromLatin1(tutto ? "S" : "N")) +
                               QStringLiteral(" WHERE Anno = 2026 AND NumRif = ") +
                               QString::number(n) + Utente(sel));
                    sel.TestaAggiornata(2026, n);
                }
                if (!tutto) {
                    Esegui(sel,
                           QStringLiteral("UPDATE PreVenEvaDett SET QtaDaEva = 0, ASaldo = 'S' "
                                          "WHERE 1 = 1") +
                               Utente(sel));
                    for (const RigaCorpo& r : Corpo(sel)) {
                        sel.CorpoAggiornato(r.anno, r.numRif, r.rigLiv, r.livello1, r.livello2);
                    }
                }
            }
            sel.TogliRiepiloghi();
            std::vector<RigaProsegui> righe;
            for (const RigaCorpo& r : Corpo(sel)) {
                righe.push_back(
                    {r.qtaDaEva.isVuotoONull() ? QString() : r.qtaDaEva.testo(), r.aSaldo});
            }
            sel.Prosegui(righe, QString());
        }
        // The form unloads.
        sel.FineSelezione();
    }

private:
    static QString Letterale(const QString& testo) {
        return UtilDbase::FormattaSql(testo, kTipoTesto);
    }
    static QString Utente(const scPreEvaManu& sel) {
        return QStringLiteral(" AND Utente = ") + Letterale(UtenteRun(sel.Azienda()));
    }
    static void Esegui(const scPreEvaManu& sel, const QString& sql) {
        sel.Azienda().db.EseguiSql(sql);
    }
    // The quotes of the group on screen.
    static QList<int> Teste(const scPreEvaManu& sel) {
        QList<int> numeri;
        GestRecordset rs;
        const QString k = rs.ApriRs(sel.Azienda().db, QString(),
                                    QStringLiteral("SELECT NumRif FROM PreVenEvaTest WHERE 1 = 1") +
                                        Utente(sel) + QStringLiteral(" ORDER BY Anno, NumRif"),
                                    false, kRsSoloLettura);
        for (; !rs.Eof(k); rs.MuoviSucc(k)) {
            numeri << rs.LeggiCampo(k, u"NumRif").intero();
        }
        rs.ChiudiRs(k);
        return numeri;
    }
    // The body rows of the group, as the body grid shows them.
    static std::vector<RigaCorpo> Corpo(const scPreEvaManu& sel) {
        std::vector<RigaCorpo> righe;
        GestRecordset rs;
        const QString k =
            rs.ApriRs(sel.Azienda().db, QString(),
                      QStringLiteral("SELECT * FROM PreVenEvaDett WHERE 1 = 1") + Utente(sel) +
                          QStringLiteral(" ORDER BY Anno, NumRif, RigLiv, Livello1, Livello2"),
                      false, kRsSoloLettura);
        for (; !rs.Eof(k); rs.MuoviSucc(k)) {
            RigaCorpo r;
            r.anno = rs.LeggiCampo(k, u"Anno").intero16();
            r.numRif = rs.LeggiCampo(k, u"NumRif").intero();
            r.rigDet = rs.LeggiCampo(k, u"RigDet").intero16();
            r.rigLiv = rs.LeggiCampo(k, u"RigLiv").intero();
            r.livello1 = rs.LeggiCampo(k, u"Livello1").testo();
            r.livello2 = rs.LeggiCampo(k, u"Livello2").testo();
            r.qtaDaEva = rs.ValoreCampo(k, u"QtaDaEva");
            r.aSaldo = rs.LeggiCampo(k, u"ASaldo").testo();
            righe.push_back(r);
        }
        rs.ChiudiRs(k);
        return righe;
    }
};

// A run as the user starts it from the parameter form: the kind, the reference numbers and,
// for a manual run, what the user does with Rossi's group (odd quotes) and Bianchi's (even).
struct CorsaForm {
    enum Tipo {
        Fatture,        // automatic, into invoices
        Corrispettivi,  // automatic, retail receipts ("Evasione con corrispettivo")
        Manuale,        // "Tipo evasione:" "Manuale", into invoices
    };
    Tipo tipo = Fatture;
    int da = 11, a = 16;
    AzioneGruppo rossi = AzioneGruppo::Annulla;
    AzioneGruppo bianchi = AzioneGruppo::Annulla;
};

// One workstation of user `utente` on the primary connection, set up as CorsaPostazione's
// (host, company context, boxes, the retail road's lookups), with a parameter form's start
// (`avvio`) whose engines get the program's services and whose manual runs go to a
// SelezioneScript. The connection must outlive it.
class PostazioneAvvio {
public:
    explicit PostazioneAvvio(const QString& utente = QStringLiteral("mario")) {
        PreparaHostPostazione(host, utente);
        // Ready for the retail road too (the parameter form reads its reason with the quote
        // type).
        PreparaCorrispettivi(host, aiuto);
        ctx.az.gtDataLavoro = kDataEvasioneProva;
        NuovaForm();
    }
    ~PostazioneAvvio() {
        avvio.reset();
        frmInElab::Scarica();
    }
    PostazioneAvvio(const PostazioneAvvio&) = delete;
    PostazioneAvvio& operator=(const PostazioneAvvio&) = delete;

    // The parameter form closed and opened again: a new start, whose first "&Ok" makes a new
    // engine.
    void NuovaForm() {
        avvio.reset();
        avvio = std::make_unique<AvvioEvasione>(ctx.az);
        avvio->creaMotore = [this] {
            auto e = std::make_shared<scEvaPrev>(ctx.az);
            e->ImpostaServizi(ServiziProgramma());
            return e;
        };
        avvio->chiediCambi = [](const std::shared_ptr<Dravek>&, const QString&) { return true; };
        avvio->selezione = [this] {
            auto s = std::make_shared<SelezioneScript>();
            s->scelta = [this](const QList<int>& preventivi) {
                return !preventivi.isEmpty() && preventivi.first() % 2 == 1 ? corsa.rossi
                                                                            : corsa.bianchi;
            };
            selezione = s;
            return s;
        };
    }

    // The form's fields for the run, as the user fills them.
    static ValoriAvvio Valori(const CorsaForm& c) {
        ValoriAvvio v;
        const bool corrispettivo = c.tipo == CorsaForm::Corrispettivi;
        v.txt = {{kCampoDataEva, kDataEvasioneProva.testo()},
                 {kCampoTipoDocPrev, QStringLiteral("PRE")},
                 {kCampoDocEva, corrispettivo ? QString() : QStringLiteral("FAT")},
                 {kCampoNumRifDa, QString::number(c.da)},
                 {kCampoNumRifA, QString::number(c.a)},
                 {kCampoPrefDoc, corrispettivo ? QString() : QStringLiteral("A")}};
        v.manuale = c.tipo == CorsaForm::Manuale;
        v.corrispettivo = corrispettivo;
        v.creaAcq = 0;
        v.msMagCausaleRientro = QStringLiteral("VBA");
        v.miSplitPay = corrispettivo ? 0 : 1;
        v.osKeySec = QString::fromLatin1(kKeySec);
        return v;
    }

    // "&Ok" for the run: the texts of the boxes it showed ("&Ok" refused: the first is why).
    QStringList Ok(const CorsaForm& c) {
        corsa = c;
        box->boxes.clear();
        ValoriAvvio v = Valori(c);
        if (avvio->Controlla(v) && avvio->Prepara(v)) {
            avvio->Lancia(v.osKeySec);
        }
        return box->Testi();
    }

    MenuClientFinto host;
    AiutoProva aiuto;

private:
    HostProgramma m_collegamento{&host};
    GlobaleProva<QString> m_keyPrg{gsKeyPrg, QString::fromLatin1(kKeyPrg)};
    GlobaleProva<QString> m_keySec{gsKeySec, QString::fromLatin1(kKeySec)};

public:
    ContestoProva ctx;

private:
    // The lock recordset the runs open, closed before the connection can go.
    GlobaleProva<std::unique_ptr<GestRecordset>> m_rsLock{gRsLock, nullptr};

public:
    Installato<Riquadri, BoxPostazione> box{ImpostaRiquadri, std::make_unique<BoxPostazione>()};
    CorsaForm corsa;                             // the run of the last "&Ok"
    std::shared_ptr<SelezioneScript> selezione;  // the last manual run's selection
    std::unique_ptr<AvvioEvasione> avvio;
};
