#pragma once

#include "suite/values/Data.h"
#include "suite/values/Variant.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GestConnessione;
class MenuClient;
class OggettoComune;
class QLineEdit;
class QWidget;

// The suite's help/lookup component: search lists over the master tables, the decoding of a
// code to its description, reading fields of a row by its code and the exchange rate of a
// currency at a date. The program reaches it only through this interface; `CreaTeskAiuto`
// gives the desktop implementation, tests use a stand-in.

// One lookup of the component: the name the program calls it by ("Articolo", "Conto", ...),
// the table it reads, the column or columns of the code (an account's code is its group,
// ledger and account), the description and the columns the list shows besides them when the
// user has not chosen any.
struct DefinizioneAiuto {
    QString nome;
    QString titolo;  // the list window's caption
    QString tabella;
    QStringList campiCodice;
    QString campoDescrizione;
    QStringList colonne;
    QString campoTipo;  // the column of the account kind ("1", "2", "3"), if any
};

// Where the exchange rates are: one row per currency and date.
struct OrigineCambi {
    QString tabella;
    QString campoMoneta;
    QString campoData;
    QString campoCambio;
};

// Every lookup the component knows, and its exchange rates.
struct CatalogoAiuti {
    std::vector<DefinizioneAiuto> aiuti;
    OrigineCambi cambi;

    // The lookup of that name (any case), null when there is none.
    const DefinizioneAiuto* Trova(const QString& nome) const;
};

// Named values of the component (names without regard to case); unknown names read Empty.
// The list parameters carry a second set, `ogComlin`; the search parameters the colour a
// field gets when its code is found, `olColBackOk`.
class ParametriAiuto {
public:
    Variant ovLeggiPar(const QString& nome) const;
    void ovLeggiPar(const QString& nome, const Variant& valore);
    ParametriAiuto& ogComlin();

    int32_t olColBackOk = static_cast<int32_t>(0x80000005u);

private:
    QMap<QString, Variant> m_valori;  // by lower-case name
    std::unique_ptr<ParametriAiuto> m_comlin;
};

// The component's lookup window.
class FinestraAiuto {
public:
    virtual ~FinestraAiuto() = default;
    virtual bool Visible() const = 0;
    virtual void SetFocus() = 0;
    // "Aggiorna" reads the open list again; other commands are ignored.
    virtual void ButtonComando(const QString& comando) = 0;
    // Hides the window; an open list ends as if cancelled.
    virtual void HideFrm() = 0;
    // The program window the list was opened for (null when none is open).
    virtual QWidget* ofrmAttiva() const = 0;

    double odRisVid = 1;
    bool obLockSpostaCurs = false;
    int16_t oiSpostaCurs = 0;
};

// The component's events. Each handler may be left unset.
class TeskAiutoEventi {
public:
    // The user asked the list window for the main menu.
    std::function<void()> ClsMainMenuFrm;
    // Before a decode: the lookup's name, the key base, the field, the value, the decode-only
    // flag and the SQL-filter argument (Empty: missing); the answer goes into pvRitorno.
    std::function<void(const QString& psId, const QString& psKeyBase, const QString& psCampo,
                       const Variant& pvValore, const Variant& pvSoloDecod, Variant& pvSqlNoFiltro,
                       Variant& pvRitorno)>
        ClsPrepDecod;
    // A program was launched from the component, with its primary or secondary key.
    std::function<void(const QString&)> LanciaKeyPrim;
    std::function<void(const QString&)> LanciaKeySec;
};

// The text the description control shows, with the answer 1, when a list search found nothing
// and "RetZeroRec" is 1.
inline const QString kDescrizioneInesistente = QStringLiteral("** INESISTENTE **");

class TeskAiuto {
public:
    virtual ~TeskAiuto() = default;

    // Once at start-up. The main window and the shared object may be replaced by the
    // component. The colours are those of a valid field and of a field in error, the mode and
    // the date format the suite's.
    virtual void Inizializza(QWidget*& principale, MenuClient* menu, OggettoComune*& comune,
                             GestConnessione* conn, const QString& nomeDb, int32_t colFinestra,
                             int32_t colErrore, const QString& modo,
                             const QString& formatoData) = 0;
    // Named values the program sets before a list ("RetZeroRec", "MostraImg"; through
    // ogComlin "ForzaPassThrough" and the four margins "MargSopra", ...).
    virtual ParametriAiuto& ParametriElenco() = 0;
    // Search values ("CFHelpRic11", "CFHelpRic12") and olColBackOk.
    virtual ParametriAiuto& ParametriRicerca() = 0;
    // Opens the search list of a lookup for a code field. Key codes: 113 (F2) searches the
    // codes that begin with the field's text, 114 (F3) the descriptions that hold it, 115 (F4)
    // codes and descriptions that hold it, 116 to 123 list everything; a negative code
    // searches like 115. `colonne` names the columns to show besides code and description
    // (", " between them; columns the table lacks are ignored), `filtro` an SQL condition of
    // the program. When the user picks a row, piScelto is -1, the field holds its code and the
    // description control its description; otherwise piScelto is 0 and nothing changes. With
    // "RetZeroRec" 1 a search that finds nothing opens no list: the answer is 1 and the
    // description shows kDescrizioneInesistente. Otherwise the answer is 0.
    virtual Variant MostraAiuto(const QString& tabella, QLineEdit* campo, QWidget* descrizione,
                                int16_t tasto, QWidget* finestraAttiva, const Variant& tipo,
                                int16_t& piScelto, const Variant& flag, const QString& colonne,
                                const QString& filtro) = 0;
    // Decodes the code in the field: true when it exists under the filter; the description
    // control then shows its description and the field gets olColBackOk. An unknown code
    // shows kDescrizioneInesistente and gives the field the error colour; an empty field
    // clears the description. `campi`, a field name or an array of them, comes back holding
    // the value or values of the row found (Empty when none is found or the table lacks the
    // field); Empty or "" asks for nothing.
    virtual Variant Decodifica(const QString& tabella, QLineEdit* campo, QWidget* descrizione,
                               const Variant& tipo, int16_t soloDecod, const QString& testo,
                               const Variant& flag, Variant& campi, const QString& filtro) = 0;
    // Reads fields of the row with the code (mode 8): -1 when the code does not exist, 1 when
    // the row could not be read, 0 when `campi` holds its values (as for Decodifica) and
    // `descrizione` its description.
    virtual Variant ApriElenco(const QString& tabella, Variant& codice, QString& descrizione,
                               const Variant& tipo, int numero, int16_t flag, int16_t modo,
                               const QString& testo, int16_t flag2, Variant& campi,
                               const QString& filtro) = 0;
    // The exchange rate of a currency in force at a date: true with the rate and its date.
    virtual Variant Esegui(const QString& moneta, const Data& data, double& cambio,
                           Data& dataCambio) = 0;
    virtual FinestraAiuto& FormAiuto() = 0;
    virtual TeskAiutoEventi& Eventi() = 0;
    // Named values of the list window ("MostraImg", "DoveMostraImg", "NomeColImg",
    // "DirImgArt", "ImgRapVertOriz", "ImgDimReali"); the number is the suite's.
    virtual void ImpostaValore(const QString& nome, int16_t tipo, const Variant& valore) = 0;
};

// The desktop component over the lookups of the catalogue.
std::unique_ptr<TeskAiuto> CreaTeskAiuto(const CatalogoAiuti& catalogo);
