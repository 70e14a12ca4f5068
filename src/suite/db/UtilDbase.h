#pragma once

#include "suite/db/AmbitoTrans.h"
#include "suite/values/CodiciTipo.h"
#include "suite/values/Data.h"
#include "suite/values/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

class GestConnessione;
class QWidget;

// The database library's utility object. This part holds its value operations: rounding,
// numbers from values, empty tests, command-line fields, INI reads and files.
class UtilDbase {
public:
    // Rounds to a multiple of passo * 10^potenza: "A" nearest (ties away from zero), "S" up,
    // "I" down, "T" toward zero; the value is first taken to 15 significant digits. A step of
    // 0 or less means no step rounding. Null and Empty round as 0. Modes ignore case; an
    // unknown mode rounds to the nearest.
    static double Arrotonda(const Variant& valore, QStringView modo, double passo = 1,
                            std::optional<int> potenza = std::nullopt);

    // A number from a value; Null, Empty and texts that are no number give 0.
    static double Valore(const Variant& valore, bool flag = false);
    // A 16-bit whole number (nearest); a non-number gives 0, out of range raises 6.
    static int16_t Intero(const Variant& valore, bool flag1 = false, bool flag2 = false);
    // A 32-bit whole number from a text (nearest); a non-number gives 0, out of range raises 6.
    static int32_t Funzione45(const Variant& testo, bool flag = true);
    // True for Null, Empty or "".
    static bool Vuoto(const Variant& valore, int tipo = 8, int modo = 1, bool flag = false);
    // The smallest element; Null and Empty elements take no part (Null when none is left).
    static Variant MinMax(const Variant::Array& valori);
    // dividendo / divisore; 0 when the divisor is 0 at 8 decimals, so that an empty total
    // never turns into an infinite or undefined share.
    static double Quoziente(double dividendo, double divisore);
    // The parts of the text between separators, empty parts included ("10++5" has three);
    // the whole text when the separator is empty. The suite numbers them from 1: here the
    // first part is element 0.
    static QStringList Dividi(const QString& testo, const QString& separatore);
    // The last day of the date's month.
    static ::Data FineMese(const ::Data& data);
    // The field "/NAME:" of a parameter text, trimmed; "" when absent.
    static QString CampoParametro(QStringView testo, QStringView lettera);
    static bool EsisteFile(const QString& percorso);
    // The user's INI folder: $XDG_CONFIG_HOME/brevix, else ~/.config/brevix.
    static QString CartellaIni();
    // INI reads: the value goes into `valore` (the default when the key is absent); the
    // result is the count of characters read, 0 when nothing was read. LeggiIniFile asks the
    // database INI first, then the main INI.
    static int LeggiIniFile(QStringView sezione, QStringView chiave, const QString& predefinito,
                            QString& valore, const QString& iniPrincipale, const QString& iniDb);
    static int LeggiIniFile2(QStringView sezione, QStringView chiave, const QString& predefinito,
                             QString& valore, const QString& file);
    // The program's error numbers are already the database codes.
    static int CodiceErrore(int numero) { return numero; }

    // ---- Database operations (UtilDbaseSql.cpp) ----

    // The SQL literal of a value, to be put after a comparison operator: texts quoted with
    // quotes doubled (no text can break out), numbers with "." (amounts exact), dates
    // 'YYYY-MM-DD' (with the time when it has one), flags -1/0, Null as NULL. `tipo` first
    // converts to a suite type code: 2 Integer, 3 Long, 5 Double, 6 Currency, 7 Date,
    // 8 String, 11 Boolean (Null and Empty then give 0, '' or 0). A text holding NUL raises
    // 3146; a text that is no number under a numeric code raises 13.
    static QString FormattaSql(const Variant& valore, int tipo = 0);
    // Transactions of a connection: begin returns the caller's scope (see AmbitoTrans);
    // commit and roll back act on that scope only, and do nothing on an ended or empty one.
    // The option and the flag are the suite's and take no effect.
    static AmbitoTrans IniziaTrans(GestConnessione& conn, const Variant& opzione = 0,
                                   bool flag = true, const QString& nomeDb = {});
    static void ConfermaTrans(AmbitoTrans& ambito, const Variant& opzione = 0, bool flag = true);
    static void AnnullaTrans(AmbitoTrans& ambito, const Variant& opzione = 0, bool flag = true);
    // Repairs a damaged database file: 0 when it is sound or was repaired (every readable
    // row copied into a new file that takes its place; the damaged file kept beside it as
    // "<name>.danneggiato"), 3343 "not repaired" when even the copy failed (the file is
    // left as it was). A database server repairs itself: 0.
    static int RiparaDb(const QString& nomeDb);

    // ---- Field checks and code formats of the forms (UtilDbaseCampi.cpp) ----

    // Checks a field's text for a type code: -2 a date or nothing, -4 a date that must be
    // there, 7 a date or nothing, 2 and 3 a whole number of 16 and 32 bits or nothing, 5 and 6
    // a number or nothing; any other code passes. A date that passes is written back as
    // "dd/mm/yyyy". Returns 0 when the text passes, -2 when it does not, with the reason in
    // `messaggio`. A type code that is no 16-bit whole number raises 6.
    static int32_t VerificaCampo(QString& testo, const Variant& tipo, QString* messaggio = nullptr);
    // The date a value stands for: a date as it is; a text "dd/mm/yyyy", "d/m/yy" (two-digit
    // years from 00 to 29 are 20xx, the others 19xx), with "-" or "." in place of "/",
    // "ddmmyyyy", "ddmmyy" or ISO. Null when the value is no date. The flag is the suite's.
    static Variant Funzione55(const Variant& valore, bool flag = true);
    // The library's date conversion: the date a value stands for (as Funzione55 reads it),
    // Null when it is none. Code 7 gives the day alone, without a time of day; the other
    // codes the date as it is.
    static Variant ConvertiData(const Variant& valore, int codice);
    // The reverse search: {start (1-based), text, search text, comparison mode (0 exact,
    // 1 letters without regard to case)} gives the 1-based position of the last occurrence
    // that starts at or before the start, 0 when there is none.
    static int32_t CercaIndietro(const Variant::Array& argomenti);
    // A code in its display form for a picture. "conto": group, ledger and account joined by
    // "-" ("0102000123" gives "01-02-000123"); a text that holds other than digits, "-" and
    // blanks stays as it is. Other pictures leave the text as it is.
    static QString FormattaNumero(const QString& testo, QStringView maschera);
    // A code in its editing form for a picture. "conto": without separators ("01-02-000123"
    // gives "0102000123"). Other pictures leave the text as it is.
    static QString FormattaCodice(const QString& testo, QStringView maschera);
    // A path made of a drive or base folder, a folder and a file name, each optional, joined
    // by single "/".
    static QString ComponiPercorso(const QString& nome, const QString& unita,
                                   const QString& cartella);

    // ---- Windows and lists of the program's frame (UtilDbaseFinestre.cpp) ----

    // Shows a window: piStato -1 leaves its state, 0 normal, 1 minimised, 2 maximised;
    // piModale 1 shows it modally and returns when it hides itself or is destroyed. The window
    // shown stays in pgForm. 0 when shown, else minus (100 + the error number): -191 for no
    // window. The flag is the suite's.
    static int32_t Funzione118(QWidget*& pgForm, int16_t piStato, int16_t piModale, bool pbFlag);
    // True while one of the windows is in use: it says so through its property "obInUso", or
    // the program shows the hourglass (a job is running).
    static bool FormInUso(const QList<QWidget*>& pcForms);
    // Whether an item is in a list separated by psSeparatore (items and item trimmed); option 1
    // compares without regard to case, 0 exactly.
    static bool InElenco(const QString& psVoce, const QString& psElenco,
                         const QString& psSeparatore, int piOpzione);

    // ---- Range check of the forms (UtilDbaseConfronta.cpp) ----

    // The order of the two ends of a range typed in two fields, compared as tipo says (8 text
    // without regard to case, 7 dates, 2, 3, 5 and 6 numbers): 1 when "from" lies after "to",
    // -1 when before, 0 when equal or when either end is empty or no value of that kind (an
    // open end puts the range in no wrong order). The other arguments are the suite's and take
    // no effect.
    static int16_t Confronta(const Variant& da, const Variant& a, int tipo, bool flag1 = false,
                             int opzione = 1, bool flag2 = false, bool flag3 = true);
};
