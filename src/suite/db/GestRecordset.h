#pragma once

#include "suite/values/CodiciTipo.h"
#include "suite/values/Variant.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class BaseDati;
class GestConnessione;
class Recordset;

// A set of open recordsets of the suite's database library, each addressed by the key that
// opening it returned. Releasing the set closes every recordset still open in it.
//
// The model:
// - `ApriRs` runs the query and holds its whole result in memory, standing on the first
//   row. An empty key asks for a new key; a key given that is open is replaced by the new
//   recordset (a key given that is not open is used as it is). Type 2 (and any type but 4
//   and 8) is changeable, 4 and 8 read-only.
// - `NumRecord` is the row count, `Posizione` the 0-based index of the current row (-1: no
//   current row). `Eof` is true past the last row (an empty recordset included).
// - `Aggiungi` appends a row, which becomes current; `Modifica` edits the current row;
//   `ScriviCampo` changes the row being added or edited; `Aggiorna` stores it, writing only
//   the columns changed. After `Modifica` every read of the row sees the latest committed
//   values: a server reads the row again at once (and locks it); on SQLite the row is read
//   again at its first read (values written since `Modifica` stay), or not at all inside a
//   transaction when nothing else can have changed it. A row another user deleted raises
//   3197. Moving, searching, `Aggiungi`,
//   `Modifica`, `Riaggiorna` or `Elimina` while a row is being added or edited drops the
//   change (an added row that was never stored goes away).
// - A failing `Aggiorna` (3022 for a duplicate key) leaves nothing written: the added row
//   is dropped from memory and no row is current; an edited row gets its old values back.
// - `Elimina` deletes the current row; no row is current until a move, and `MuoviSucc`
//   then reaches the row that followed.
// - `Riaggiorna` keeps the rows held and reads the current row again by its key (a
//   recordset opened on "Where 0=1" to add rows keeps the rows it added); only `ImpostaRs`
//   runs a query again.
// - Changeable recordsets write through primary keys. On a join each table whose whole
//   primary key is in the select list is written, its columns named "Table.Column" or by
//   their own names; writing a column of another table, or a computed one, raises 3146.
//   `Elimina` deletes the row of the driving table: the first table written. A single
//   table without a primary key takes new rows only.
// - Reading (`LeggiCampo`): a column the recordset does not hold, or any read with no
//   current row, gives Empty; a Null reads as "" for texts and dates, 0 for numbers, false
//   for flags (`ValoreCampo` gives the Null itself). A name is looked up whole, then by its
//   part after the last ".". Amounts read as Currency, whole numbers as 32-bit integers,
//   dates as Data, flags as bool.
// - Writing: "" and Empty store NULL, numeric columns included; a value is converted to
//   the column's kind (texts read as numbers or dates by the locale-free rules; what does
//   not fit raises 13); a text holding NUL raises 3146. Writing or editing with no current
//   row raises 3021; writing without `Aggiungi` or `Modifica` too.
// - Every database failure raises `Errore` with the program's number.
// - After a rollback the recordsets that wrote inside it run their query again. A recordset
//   whose query fails, there or in `ImpostaRs` (the connection lost, a failure halfway
//   through the rows), holds no rows, and every use of it but `ImpostaRs` and `ChiudiRs`
//   raises that failure until a new query succeeds: it never passes for an empty or short
//   one.
class GestRecordset {
public:
    GestRecordset();
    ~GestRecordset();
    GestRecordset(const GestRecordset&) = delete;
    GestRecordset& operator=(const GestRecordset&) = delete;

    QString ApriRs(GestConnessione& conn, const QString& nomeDb, const QString& chiave,
                   const QString& sql, bool flag = false, int tipo = kRsModificabile,
                   const Variant& opzione = Variant());
    QString ApriRs(const BaseDati& db, const QString& chiave, const QString& sql, bool flag = false,
                   int tipo = kRsModificabile, const Variant& opzione = Variant());
    // Runs a new query (or the same again) in the recordset kept under the key.
    void ImpostaRs(const QString& chiave, const QString& sql, int tipo = kRsModificabile,
                   const Variant& opzione = Variant());
    // Closes it; nothing happens for an empty key or one that is not open.
    void ChiudiRs(const QString& chiave);
    // Closes every recordset of the set. The keys it hands out afterwards are still new ones:
    // a key given before never names another recordset, so a holder of an old key that opens
    // it again gets a recordset of its own.
    void ChiudiTutti();
    bool Aperto(const QString& chiave) const;

    // Reads; `tipo` asks for one of the suite's type codes (suite/values/CodiciTipo.h).
    Variant LeggiCampo(const QString& chiave, QStringView campo, int tipo = 0);
    Variant ValoreCampo(const QString& chiave, QStringView campo);
    void ScriviCampo(const QString& chiave, QStringView campo, const Variant& valore);

    void Aggiungi(const QString& chiave);
    void Modifica(const QString& chiave);
    void Aggiorna(const QString& chiave);
    void Riaggiorna(const QString& chiave);
    void Elimina(const QString& chiave);

    bool Eof(const QString& chiave);
    bool NessunRecord(const QString& chiave);
    void MuoviPrimo(const QString& chiave);
    void MuoviSucc(const QString& chiave);
    void MuoviPrec(const QString& chiave);
    void MuoviUlt(const QString& chiave);
    // To the row at a 0-based position (past the end: Eof).
    void MuoviA(const QString& chiave, int posizione);
    // The first row that meets the criteria ("Col = 'x' AND Num >= 3": conjunctions of
    // column, comparison and literal as FormattaSql writes it) becomes current; when none
    // does, the current row stays and `NonTrovato` is true. Texts compare without regard to
    // ASCII case; a comparison with Null never holds.
    bool CercaPrimo(const QString& chiave, QStringView criteri);
    bool NonTrovato(const QString& chiave);
    int NumRecord(const QString& chiave);
    int Posizione(const QString& chiave);

    // Copies the current row of one recordset into a new stored row of another: every
    // column the target writes takes the source's column of the same name (columns the
    // source lacks stay Null). 0 when done; a failure raises. The options are the suite's.
    int CopiaRiga(const QString& chiaveDa, const QString& chiaveA, bool opzione1 = true,
                  bool opzione2 = true, bool opzione3 = false);
    // The same for every row of the source, all or none (inside a transaction scope); the
    // source keeps its current row.
    int CopiaTutto(const QString& chiaveDa, const QString& chiaveA, bool opzione1 = true,
                   bool opzione2 = true, bool opzione3 = true);

private:
    // The recordset under the key; Rs also refuses one that could not be read again.
    Recordset& Rs(const QString& chiave);
    Recordset& Trova(const QString& chiave);
    void CopiaCorrente(Recordset& da, Recordset& a, const std::vector<std::pair<int, int>>& mappa);
    static std::vector<std::pair<int, int>> Mappa(const Recordset& da, const Recordset& a);

    // By key: a run holds one recordset per locked quote, thousands at once, and looks keys up
    // all the time.
    std::unordered_map<QString, std::unique_ptr<Recordset>> m_rs;
    // The last two asked, the key as the map holds it (no copy of the key on every change).
    struct Recente {
        const QString* chiave = nullptr;
        Recordset* rs = nullptr;
    };
    Recente m_recenti[2];
    void Dimentica(const Recordset* rs);
    int m_contatore = 0;
};
