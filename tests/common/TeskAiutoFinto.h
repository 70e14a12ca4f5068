#pragma once
// A help component for unit tests: rows by lookup and code, scripted answers of the lists, and
// a record of every call. AiutoProva makes one the frame's component (gAiuto) for its scope and
// puts the previous one back.

#include "common/GlobaleProva.h"
#include "company/AiutoUtilPrg.h"
#include "company/ContestoAzienda.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/ProprietaControlli.h"
#include "suite/ui/TeskAiuto.h"

#include <QLineEdit>
#include <QMap>
#include <QStringList>
#include <deque>

// A help window that shows nothing: `visibile` and `attiva` are set by the test and returned as
// they are, and each command it receives becomes a line of `comandi` (a button as "Button|" plus
// its command).
class FinestraAiutoFinta : public FinestraAiuto {
public:
    bool visibile = false;
    QWidget* attiva = nullptr;
    QStringList comandi;

    bool Visible() const override { return visibile; }
    void SetFocus() override { comandi << QStringLiteral("SetFocus"); }
    void ButtonComando(const QString& c) override { comandi << QStringLiteral("Button|") + c; }
    // Clearing `visibile` here makes a later Visible() report the window as closed.
    void HideFrm() override {
        visibile = false;
        comandi << QStringLiteral("HideFrm");
    }
    QWidget* ofrmAttiva() const override { return attiva; }
};

class TeskAiutoFinto : public TeskAiuto {
public:
    // What a list does: with `nulla` it finds nothing (answer 1, "** INESISTENTE **");
    // otherwise, when `codice` is set, the user picks that row.
    struct Elenco {
        bool nulla = false;
        QString codice;
        QString descrizione;
    };

    // Rows by "lookup|code" (lookup name in lower case): field -> value ("Descrizione" is the
    // description).
    QMap<QString, QMap<QString, Variant>> righe;
    // Rows by "lookup|code" that cannot be read: the lookup answers 1.
    QStringList illeggibili;
    // The answers of the next lists, in order; when none is left the user closes the list.
    std::deque<Elenco> elenchi;
    // Every call: "MostraAiuto|table|key|kind|columns|filter|field's text",
    // "Decodifica|table|code|filter",
    // "ApriElenco|table|code|filter", "Esegui|currency|date".
    QStringList chiamate;
    // At each list: the search colour, "ForzaPassThrough", "MostraImg", the four margins and
    // "RetZeroRec" and giStatoAiuto.
    QStringList statoElenchi;
    QMap<QString, Variant> valori;  // ImpostaValore
    QMap<QString, double> cambi;    // by currency
    // The parameter sets handed out by ParametriElenco and ParametriRicerca; tests set and read
    // them directly, just as the code under test does.
    ParametriAiuto elenco;
    ParametriAiuto ricerca;
    FinestraAiutoFinta finestra;
    TeskAiutoEventi eventi;

    void Aggiungi(const QString& tabella, const QString& codice, const QString& descrizione,
                  const QMap<QString, Variant>& campi = {}) {
        auto riga = campi;
        riga.insert(QStringLiteral("Descrizione"), descrizione);
        // The lookup is lower-cased and the code upper-cased, so ("FattDocumento", "fat") lands on
        // "fattdocumento|FAT"; adding the same key again replaces the row.
        righe.insert(tabella.toLower() + u'|' + codice.toUpper(), riga);
    }

    void Inizializza(QWidget*&, MenuClient*, OggettoComune*&, GestConnessione*, const QString&,
                     int32_t colFinestra, int32_t, const QString&, const QString&) override {
        // The window colour given at start-up becomes the search's back colour, which is the first
        // column of each `statoElenchi` line.
        ricerca.olColBackOk = colFinestra;
        chiamate << QStringLiteral("Inizializza");
    }
    ParametriAiuto& ParametriElenco() override { return elenco; }
    ParametriAiuto& ParametriRicerca() override { return ricerca; }
    Variant MostraAiuto(const QString& tabella, QLineEdit* campo, QWidget* descrizione,
                        int16_t tasto, QWidget*, const Variant& tipo, int16_t& piScelto,
                        const Variant&, const QString& colonne, const QString& filtro) override {
        chiamate << QStringList{QStringLiteral("MostraAiuto"),
                                tabella,
                                QString::number(tasto),
                                tipo.isEmpty() ? QStringLiteral("-") : tipo.testo(),
                                colonne,
                                filtro,
                                campo ? campo->text() : QString()}
                        .join(u'|');
        // Pass-through and the margins are read from the sub-set returned by ogComlin, while
        // MostraImg and RetZeroRec are read from `elenco` itself.
        ParametriAiuto& m = elenco.ogComlin();
        statoElenchi << QStringList{QString::number(ricerca.olColBackOk),
                                    m.ovLeggiPar(QStringLiteral("ForzaPassThrough")).testo(),
                                    elenco.ovLeggiPar(QStringLiteral("MostraImg")).testo(),
                                    m.ovLeggiPar(QStringLiteral("MargSopra")).testo(),
                                    m.ovLeggiPar(QStringLiteral("MargSotto")).testo(),
                                    m.ovLeggiPar(QStringLiteral("MargSin")).testo(),
                                    m.ovLeggiPar(QStringLiteral("MargDestra")).testo(),
                                    elenco.ovLeggiPar(QStringLiteral("RetZeroRec")).testo(),
                                    QString::number(AziendaPrg().giStatoAiuto)}
                            .join(u'|');
        // `piScelto` is reset on every call and only a picked code sets it to -1; with the queue
        // empty the list counts as closed by the user: answer 0, field and description untouched.
        piScelto = 0;
        if (elenchi.empty()) {
            return int16_t{0};
        }
        const Elenco e = elenchi.front();
        elenchi.pop_front();
        // The answer depends on RetZeroRec as it stands at the moment of the call: at 1 the
        // description shows kDescrizioneInesistente and the answer is 1; otherwise the answer is 0
        // and the description is left alone.
        if (e.nulla) {
            if (UtilDbase::Intero(elenco.ovLeggiPar(QStringLiteral("RetZeroRec"))) == 1) {
                ImpostaTestoControllo(descrizione, kDescrizioneInesistente);
                return int16_t{1};
            }
            return int16_t{0};
        }
        // An entry with neither `nulla` nor a code acts like a closed list. A picked code is
        // written into the field, so the field must exist here.
        if (!e.codice.isEmpty()) {
            campo->setText(e.codice);
            ImpostaTestoControllo(descrizione, e.descrizione);
            piScelto = -1;
        }
        return int16_t{0};
    }
    Variant Decodifica(const QString& tabella, QLineEdit* campo, QWidget* descrizione,
                       const Variant&, int16_t, const QString&, const Variant&, Variant& campi,
                       const QString& filtro) override {
        // The typed code is trimmed before lookup. An empty code clears the description, and an
        // unknown one shows kDescrizioneInesistente. In both cases the requested fields come from
        // an empty row, so they are default Variants, and the answer is false.
        const QString codice = campo->text().trimmed();
        chiamate << QStringList{QStringLiteral("Decodifica"), tabella, codice, filtro}.join(u'|');
        const auto it = righe.constFind(tabella.toLower() + u'|' + codice.toUpper());
        if (codice.isEmpty() || it == righe.cend()) {
            ImpostaTestoControllo(descrizione,
                                  codice.isEmpty() ? QString() : kDescrizioneInesistente);
            campi = Riempi(campi, {});
            return false;
        }
        ImpostaTestoControllo(descrizione, it->value(QStringLiteral("Descrizione")).testo());
        campi = Riempi(campi, *it);
        return true;
    }
    Variant ApriElenco(const QString& tabella, Variant& codice, QString& descrizione,
                       const Variant&, int, int16_t, int16_t, const QString&, int16_t,
                       Variant& campi, const QString& filtro) override {
        chiamate << QStringList{QStringLiteral("ApriElenco"), tabella, codice.testo(), filtro}.join(
            u'|');
        // The unreadable list is checked first, so a code that is both added and unreadable
        // answers 1. An unknown code answers -1 and a found one answers 0, and only a found one
        // sets the description.
        if (illeggibili.contains(tabella.toLower() + u'|' + codice.testo().toUpper())) {
            campi = Riempi(campi, {});
            return int16_t{1};
        }
        const auto it = righe.constFind(tabella.toLower() + u'|' + codice.testo().toUpper());
        if (it == righe.cend()) {
            campi = Riempi(campi, {});
            return int16_t{-1};
        }
        descrizione = it->value(QStringLiteral("Descrizione")).testo();
        campi = Riempi(campi, *it);
        return int16_t{0};
    }
    Variant Esegui(const QString& moneta, const Data& data, double& cambio,
                   Data& dataCambio) override {
        chiamate << QStringLiteral("Esegui|") + moneta + u'|' + data.testo();
        // For an unknown currency the rate and its date are left as the caller had them; a known
        // one gives the stored rate, dated on the date asked.
        if (!cambi.contains(moneta)) {
            return false;
        }
        cambio = cambi.value(moneta);
        dataCambio = data;
        return true;
    }
    FinestraAiuto& FormAiuto() override { return finestra; }
    TeskAiutoEventi& Eventi() override { return eventi; }
    // Only the last value per name is kept; the middle argument is ignored.
    void ImpostaValore(const QString& nome, int16_t, const Variant& valore) override {
        valori.insert(nome, valore);
    }

private:
    // The answer keeps the shape of the request. An array of names gives an array of values in the
    // same order, with absent fields as default Variants. A single non-empty name gives that one
    // value, and an empty or null request comes back unchanged. For example, {"Tipo","Segno"}
    // against the row FAT added with Tipo F and Segno + gives {"F","+"}.
    static Variant Riempi(const Variant& campi, const QMap<QString, Variant>& riga) {
        if (campi.isArray()) {
            Variant::Array r;
            for (const Variant& nome : campi.array()) {
                r.push_back(riga.value(nome.testo()));
            }
            return r;
        }
        if (campi.isVuotoONull() || campi.testo().isEmpty()) {
            return campi;
        }
        return riga.value(campi.testo());
    }
};

// Installs a stand-in component as gAiuto for the scope.
class AiutoProva {
public:
    TeskAiutoFinto finto;
    AiutoProva() = default;
    // Not copyable: the installed pointer is the address of this object's own `finto`.
    AiutoProva(const AiutoProva&) = delete;
    AiutoProva& operator=(const AiutoProva&) = delete;

private:
    GlobaleProva<TeskAiuto*> m_componente{gAiuto, &finto};
};
