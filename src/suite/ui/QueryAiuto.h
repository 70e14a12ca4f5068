#pragma once

#include "suite/ui/TeskAiuto.h"

#include <QString>
#include <QStringList>

class Dialetto;

// The SQL of the lookup component. Nothing a user types or configures becomes SQL text: typed
// search texts and codes go in as literals (UtilDbase::FormattaSql), and column names coming
// from settings or callers are used only when the lookup's table has them. The one SQL text
// taken as it is, `filtro`, is the program's own condition, built with literals.

// How a list searches the text it is opened with.
enum class ModoRicerca {
    Codice,       // the codes that begin with the text
    Descrizione,  // the descriptions that hold it
    Ovunque,      // codes or descriptions that hold it
    Tutto,        // every row
};

// The search of a key code (see TeskAiuto::MostraAiuto).
ModoRicerca ModoDaTasto(int tasto);

// The columns of `campiTabella` that `elenco` names (separated by "," or ";", any case, a
// "Table." prefix of the lookup's own table allowed), in the table's spelling, in the order
// named and without doubles. Names the table lacks are dropped.
QStringList ColonneValide(const QString& elenco, const QStringList& campiTabella,
                          const QString& tabella);

// The account kind a lookup's kind argument asks for: "1", "2" or "3", or "" for none.
// Digits count as they are (a negative number by its size), the letters g, c and f stand for
// "1", "3" and "2"; a leading "x" is skipped.
QString TipoContoDaValore(const Variant& tipo);

// A code as the lookup's code columns hold it: for one column the trimmed text; for an
// account (three columns) group, ledger and account, written with or without "-".
QStringList PartiCodice(const DefinizioneAiuto& def, const QString& codice);
// The code a row shows in the code field: the parts, joined by "-" for an account.
QString CodiceDaParti(const DefinizioneAiuto& def, const QStringList& parti);

// The program's condition made readable by both engines (the suite's "ucase(" and "lcase(").
QString AdattaFiltro(const QString& filtro);

// What a list reads.
struct RicercaAiuto {
    const DefinizioneAiuto* def = nullptr;
    QStringList colonne;  // shown after code and description; already checked
    QString filtro;       // the program's condition
    QString tipoConto;
    ModoRicerca modo = ModoRicerca::Tutto;
    QString testo;
    QString campoRicercaCodice;       // searched in place of the code, when set (checked)
    QString campoRicercaDescrizione;  // searched in place of the description (checked)
};

// The select of a list: the code columns, the description, the other columns.
QString SqlElenco(const RicercaAiuto& ricerca, const Dialetto& dialetto);

// The select of the row with a code: the code columns, the description and `campi` (checked).
QString SqlCodice(const DefinizioneAiuto& def, const QStringList& parti, const QStringList& campi,
                  const QString& filtro, const QString& tipoConto);

// The select of the rate of a currency in force at a date (the latest one on or before it).
QString SqlCambio(const OrigineCambi& origine, const QString& moneta, const Data& data,
                  const Dialetto& dialetto);
