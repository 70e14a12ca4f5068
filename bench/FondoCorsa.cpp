/*
 * Converts quotes into invoices and then closes those invoices, issuing the statements directly
 * through SQLite or libpq behind the ConnFondo interface, so the same sequence runs on both
 * engines. CorsaFondo drives the run. It calls ConvertiPreventivo once per quote number, each in
 * its own transaction, and ConvertiPreventivo uses TrovaOCreaFattura to find or create the target
 * invoice. CorsaFondo then calls ChiudiFattura once per DocDaElab row of the user and program. The
 * map of open invoices is shared by all conversions of a run, so grouping quotes of one customer
 * and currency land on one invoice. SQLite prepares every statement on first use, and PostgreSQL
 * prepares those with parameters the same way.
 */
#include "FondoCorsa.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace {

// ---- SQLite ----

class FondoSqlite : public ConnFondo {
public:
    explicit FondoSqlite(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            Fallisci("apertura");
        }
        sqlite3_busy_timeout(m_db, 60000);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    // Every cached statement is finalized first, because sqlite3_close refuses to close a
    // connection that still has unfinalized statements.
    ~FondoSqlite() override {
        for (auto& [sql, s] : m_istruzioni) {
            sqlite3_finalize(s);
        }
        sqlite3_close(m_db);
    }

    // Any step result other than SQLITE_DONE throws, a returned row included. The reset keeps the
    // cached statement ready for the next call's bindings.
    void Esegui(const char* sql, const std::vector<ValoreFondo>& valori) override {
        sqlite3_stmt* s = Prepara(sql, valori);
        if (sqlite3_step(s) != SQLITE_DONE) {
            Fallisci(sql);
        }
        sqlite3_reset(s);
    }

    std::vector<std::vector<std::string>> Leggi(const char* sql,
                                                const std::vector<ValoreFondo>& valori) override {
        // Steps until no row is left and copies each column as text of its exact byte length. A
        // NULL column stays an empty string because sqlite3_column_text returns null for it. A
        // step error after some rows throws and discards the rows read so far.
        sqlite3_stmt* s = Prepara(sql, valori);
        std::vector<std::vector<std::string>> righe;
        const int colonne = sqlite3_column_count(s);
        int rc = 0;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            std::vector<std::string>& r = righe.emplace_back(colonne);
            for (int c = 0; c < colonne; ++c) {
                if (const unsigned char* t = sqlite3_column_text(s, c)) {
                    r[c].assign(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, c));
                }
            }
        }
        if (rc != SQLITE_DONE) {
            Fallisci(sql);
        }
        sqlite3_reset(s);
        return righe;
    }

private:
    sqlite3_stmt* Prepara(const char* sql, const std::vector<ValoreFondo>& valori) {
        // The reference into the map creates a null entry the first time an address is seen, so
        // preparation happens once and later calls only rebind.
        sqlite3_stmt*& s = m_istruzioni[sql];
        if (!s && sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK) {
            Fallisci(sql);
        }
        // Values are bound by position, the first to parameter 1; for example, a double as the
        // second value goes to parameter 2 through sqlite3_bind_double.
        for (size_t i = 0; i < valori.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            if (const auto* v = std::get_if<int64_t>(&valori[i])) {
                sqlite3_bind_int64(s, n, *v);
            } else if (const auto* d = std::get_if<double>(&valori[i])) {
                sqlite3_bind_double(s, n, *d);
            } else {
                const std::string& t = std::get<std::string>(valori[i]);
                // SQLITE_STATIC does not copy the text, so the caller's vector must outlive the
                // step. Both Esegui and Leggi step before returning, while valori is still alive.
                sqlite3_bind_text(s, n, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
            }
        }
        return s;
    }
    [[noreturn]] void Fallisci(const char* cosa) {
        throw std::runtime_error(std::string("sqlite: ") + cosa + ": " + sqlite3_errmsg(m_db));
    }

    sqlite3* m_db = nullptr;
    // Keyed by the pointer, not by the text's contents. A string literal keeps its address for the
    // whole program, so each call site reuses its own statement.
    std::unordered_map<const char*, sqlite3_stmt*> m_istruzioni;  // by the text's address
};

// ---- PostgreSQL ----

class FondoPostgres : public ConnFondo {
public:
    explicit FondoPostgres(const std::string& database) {
        // Connection settings not given here come from libpq's defaults and environment. A failed
        // connection throws with libpq's message.
        const std::string info = "dbname=" + database + " application_name=evaspre_fondo";
        m_conn = PQconnectdb(info.c_str());
        if (PQstatus(m_conn) != CONNECTION_OK) {
            Fallisci("connessione", nullptr);
        }
    }
    ~FondoPostgres() override { PQfinish(m_conn); }

    // The result is checked for PGRES_COMMAND_OK and then freed at once.
    void Esegui(const char* sql, const std::vector<ValoreFondo>& valori) override {
        PQclear(Esegui(sql, valori, PGRES_COMMAND_OK));
    }

    std::vector<std::vector<std::string>> Leggi(const char* sql,
                                                const std::vector<ValoreFondo>& valori) override {
        // Every field of every row is copied as text with its length. libpq returns an empty
        // string for a NULL field, which matches the SQLite side. The result is freed once the
        // rows are copied.
        PGresult* r = Esegui(sql, valori, PGRES_TUPLES_OK);
        std::vector<std::vector<std::string>> righe(PQntuples(r));
        const int colonne = PQnfields(r);
        for (size_t i = 0; i < righe.size(); ++i) {
            righe[i].resize(colonne);
            for (int c = 0; c < colonne; ++c) {
                righe[i][c].assign(PQgetvalue(r, static_cast<int>(i), c),
                                   PQgetlength(r, static_cast<int>(i), c));
            }
        }
        PQclear(r);
        return righe;
    }

private:
    PGresult* Esegui(const char* sql, const std::vector<ValoreFondo>& valori,
                     ExecStatusType atteso) {
        PGresult* r = nullptr;
        // Statements without values, such as BEGIN and COMMIT, go through the simple query
        // protocol and are never prepared.
        if (valori.empty()) {
            r = PQexec(m_conn, sql);
        } else {
            // Names follow the order of first use: the first distinct text becomes f0 and the
            // third becomes f2. try_emplace leaves an existing name untouched.
            auto [it, nuovo] = m_nomi.try_emplace(sql, "f" + std::to_string(m_nomi.size()));
            if (nuovo) {
                PGresult* p = PQprepare(m_conn, it->second.c_str(), sql,
                                        static_cast<int>(valori.size()), nullptr);
                if (PQresultStatus(p) != PGRES_COMMAND_OK) {
                    Fallisci(sql, p);
                }
                PQclear(p);
            }
            // All values are sent as text. testi owns the strings, so the pointers in puntatori
            // stay valid until PQexecPrepared returns.
            std::vector<std::string> testi(valori.size());
            std::vector<const char*> puntatori(valori.size());
            for (size_t i = 0; i < valori.size(); ++i) {
                if (const auto* v = std::get_if<int64_t>(&valori[i])) {
                    testi[i] = std::to_string(*v);
                } else if (const auto* d = std::get_if<double>(&valori[i])) {
                    char b[32];
                    // %.15g keeps up to 15 significant digits; for example, 2.5 is sent as "2.5"
                    // and 1500.0 as "1500".
                    std::snprintf(b, sizeof b, "%.15g", *d);
                    testi[i] = b;
                } else {
                    testi[i] = std::get<std::string>(valori[i]);
                }
                puntatori[i] = testi[i].c_str();
            }
            r = PQexecPrepared(m_conn, it->second.c_str(), static_cast<int>(valori.size()),
                               puntatori.data(), nullptr, nullptr, 0);
        }
        // A result of another kind than expected also throws, for example tuples returned where a
        // command status was expected.
        if (PQresultStatus(r) != atteso) {
            Fallisci(sql, r);
        }
        return r;
    }
    [[noreturn]] void Fallisci(const char* cosa, PGresult* r) {
        // The message is built before PQclear frees the result, and PQclear on a null result does
        // nothing.
        const std::string testo = std::string("libpq: ") + cosa + ": " + PQerrorMessage(m_conn);
        PQclear(r);
        throw std::runtime_error(testo);
    }

    PGconn* m_conn = nullptr;
    std::unordered_map<const char*, std::string> m_nomi;  // prepared names by the text's address
};

// Amounts in cents: the demo's currencies have two decimals.
int64_t Centesimi(double valore) {
    // For example, 19.99 becomes 1999; rounding to the nearest integer absorbs the binary error of
    // the product.
    return std::llround(valore * 100);
}
double Numero(const std::string& t) {
    // Empty text counts as zero, and that is how both connections return NULL. strtod stops at the
    // first character it cannot read.
    return t.empty() ? 0 : std::strtod(t.c_str(), nullptr);
}

// Every row this run reads or writes belongs to year kAnno, and its DocDaElab rows carry
// kProgramma.
constexpr const char* kProgramma = "EvaPreEvPr";
constexpr int64_t kAnno = 2026;

// The invoice of a quote: the open one of the same customer and currency when the quote
// groups, else a new one.
int64_t TrovaOCreaFattura(ConnFondo& c, const std::vector<std::string>& t,
                          std::map<std::string, int64_t>& aperte, const std::string& utente) {
    // PreVenTest columns of the header select below.
    const std::string& gruppo = t[0];
    const std::string& mastro = t[1];
    const std::string& conto = t[2];
    const std::string& moneta = t[3];
    // RagOrd "S" marks a quote whose rows may join an open invoice of the same customer and
    // currency.
    const bool unisce = t[5] == "S";
    // The three customer columns and the currency are joined with | to give one map entry per
    // customer and currency.
    const std::string chiave = gruppo + '|' + mastro + '|' + conto + '|' + moneta;
    if (unisce) {
        if (const auto it = aperte.find(chiave); it != aperte.end()) {
            // A remembered invoice is reused only while its FatTest row exists with an empty
            // Stato. Otherwise a new invoice is made and replaces the map entry.
            const auto stato = c.Leggi("SELECT Stato FROM FatTest WHERE Anno = $1 AND NumRif = $2",
                                       {kAnno, it->second});
            if (!stato.empty() && stato[0][0].empty()) {
                return it->second;
            }
        }
    }
    const auto ultimo =
        c.Leggi("SELECT NumRif FROM FatTest WHERE Anno = $1 ORDER BY NumRif DESC LIMIT 1", {kAnno});
    const auto riservato = c.Leggi(
        "SELECT Numero FROM NumeriRiservati WHERE Tabella = 'FatTest' AND Campo = 'NumRif' AND "
        "Serie = $1 ORDER BY Numero DESC LIMIT 1",
        {std::string("2026")});
    // The new number is one above both the year's last invoice and the highest reserved number. A
    // last invoice of 41 and a reservation of 43 give 44; no invoice and no reservation give 1.
    int64_t numero = ultimo.empty() ? 1 : std::atoll(ultimo[0][0].c_str()) + 1;
    if (!riservato.empty()) {
        numero = std::max(numero, static_cast<int64_t>(std::atoll(riservato[0][0].c_str())) + 1);
    }
    // The number is reserved, then the header, lock and DocDaElab rows are written, then the
    // reservation is deleted. All of this happens inside the caller's transaction.
    c.Esegui(
        "INSERT INTO NumeriRiservati (Tabella, Campo, Serie, Numero, Processo, Ora) VALUES "
        "('FatTest', 'NumRif', $1, $2, $3, $4)",
        {std::string("2026"), numero, utente, std::string("2026-06-30 10:00:00")});
    // Cambio goes in as a number; the header columns t[5] to t[8] go in as the text they were read
    // as.
    c.Esegui(
        "INSERT INTO FatTest (Anno, NumRif, DataRif, FattDocumento, GruppoCli, MastroCli, "
        "ContoCli, Moneta, Cambio, RagOrd, Pagamento, Iva, MagazzProv) VALUES ($1, $2, $3, "
        "'FAT', $4, $5, $6, $7, $8, $9, $10, $11, $12)",
        {kAnno, numero, std::string("2026-06-30"), gruppo, mastro, conto, moneta, Numero(t[4]),
         t[5], t[6], t[7], t[8]});
    // The invoice keeps this type F lock until ChiudiFattura deletes it.
    c.Esegui(
        "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Ora, Gestione) VALUES ('F', "
        "$1, $2, $3, '5', $4, '5')",
        {kAnno, numero, utente, std::string("2026-06-30 10:00:00")});
    // CorsaFondo later reads this row to find the invoices to close.
    c.Esegui(
        "INSERT INTO DocDaElab (Utente, Programma, Anno, NumReg, DataOraEvas, Comando) VALUES "
        "($1, $2, $3, $4, $5, 'FAT')",
        {utente, std::string(kProgramma), kAnno, numero, std::string("2026-06-30 10:00:00")});
    c.Esegui(
        "DELETE FROM NumeriRiservati WHERE Tabella = 'FatTest' AND Campo = 'NumRif' AND Serie = "
        "$1 AND Numero = $2",
        {std::string("2026"), numero});
    // Only grouping quotes record their invoice, so a non-grouping quote's invoice never receives
    // later rows.
    if (unisce) {
        aperte[chiave] = numero;
    }
    return numero;
}

// Turns one quote into invoice rows in one transaction, under a type P lock that is inserted first
// and deleted just before COMMIT. An exception from any statement propagates before COMMIT is
// issued.
void ConvertiPreventivo(ConnFondo& c, int64_t numRif, std::map<std::string, int64_t>& aperte,
                        const std::string& utente) {
    c.Esegui("BEGIN");
    c.Esegui(
        "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Ora, Gestione) VALUES ('P', "
        "$1, $2, $3, '5', $4, '5')",
        {kAnno, numRif, utente, std::string("2026-06-30 10:00:00")});
    const auto testata = c.Leggi(
        "SELECT GruppoCli, MastroCli, ContoCli, Moneta, Cambio, RagOrd, Pagamento, Iva, "
        "MagazzProv, Stato FROM PreVenTest WHERE Anno = $1 AND NumRif = $2",
        {kAnno, numRif});
    // The left joins give one line per level of each quote row, or a single line with empty level
    // columns when the row has no level. Ordering by RigDet and then the levels keeps each quote
    // row's lines together.
    const auto righe = c.Leggi(
        "SELECT d.RigLiv, d.TipoRiga, d.Articolo, a.Descrizione, d.UM, d.FatCon, d.Qta, "
        "d.QtaEvasa, d.ValUnitario, d.Iva, i.Aliquota, l.Livello1, l.Livello2, l.Qta, "
        "l.QtaEvasa FROM PreVenDett d LEFT JOIN Articoli a ON a.Articolo = d.Articolo LEFT JOIN "
        "TabIva i ON i.Iva = d.Iva LEFT JOIN PreVenLiv l ON l.Anno = d.Anno AND l.NumRif = "
        "d.NumRif AND l.RigLiv = d.RigLiv WHERE d.Anno = $1 AND d.NumRif = $2 ORDER BY d.RigDet, "
        "l.Livello1, l.Livello2",
        {kAnno, numRif});
    // at(0) throws std::out_of_range when the quote has no header row.
    const int64_t fattura = TrovaOCreaFattura(c, testata.at(0), aperte, utente);
    // New rows continue after the invoice's highest RigLiv and RigDet, so a grouped invoice keeps
    // its earlier rows. If it already reaches 3, this quote's first row gets 4.
    const auto ultimaLiv = c.Leggi(
        "SELECT RigLiv FROM FatDett WHERE Anno = $1 AND NumRif = $2 ORDER BY RigLiv DESC LIMIT 1",
        {kAnno, fattura});
    const auto ultimaDet = c.Leggi(
        "SELECT RigDet FROM FatDett WHERE Anno = $1 AND NumRif = $2 ORDER BY RigDet DESC LIMIT 1",
        {kAnno, fattura});
    int64_t rigLiv = ultimaLiv.empty() ? 0 : std::atoll(ultimaLiv[0][0].c_str());
    int64_t rigDet = ultimaDet.empty() ? 0 : std::atoll(ultimaDet[0][0].c_str());
    // i advances only in the inner loop. That loop always consumes at least the current line,
    // because that line's RigLiv equals rigaPrev.
    for (size_t i = 0; i < righe.size();) {
        const std::vector<std::string>& r = righe[i];
        const int64_t rigaPrev = std::atoll(r[0].c_str());
        // Only the quantity still open is invoiced: Qta 10 with 4 already done gives 6. At a price
        // of 2.5 the total is Centesimi(15.0) = 1500 cents, stored as 15.
        const double residuo = Numero(r[6]) - Numero(r[7]);
        const double prezzo = Numero(r[8]);
        ++rigLiv;
        ++rigDet;
        c.Esegui(
            "INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, "
            "UM, FatCon, Qta, ValUnitario, ValTotale, Iva) VALUES ($1, $2, $3, $4, $5, $6, $7, "
            "$8, $9, $10, $11, $12, $13)",
            {kAnno, fattura, rigLiv, rigDet, r[1], r[2], r[3], r[4], Numero(r[5]), residuo, prezzo,
             static_cast<double>(Centesimi(residuo * prezzo)) / 100, r[9]});
        // The level rows of the quote row follow it in the join.
        for (; i < righe.size() && std::atoll(righe[i][0].c_str()) == rigaPrev; ++i) {
            const std::vector<std::string>& l = righe[i];
            // Both level columns empty means the join found no level row, so nothing is written
            // for this line.
            if (l[11].empty() && l[12].empty()) {
                continue;
            }
            const double qta = Numero(l[13]) - Numero(l[14]);
            // $9 fills both Qta and QtaProv with the open quantity. Each level uses the quote
            // row's price and the new invoice row's RigLiv.
            c.Esegui(
                "INSERT INTO FatLiv (Anno, NumRif, RigLiv, Livello1, Livello2, RigLivOrig, UM, "
                "FatCon, Qta, QtaProv, ValUnitario, ValTotale, FlagStato) VALUES ($1, $2, $3, "
                "$4, $5, $6, $7, $8, $9, $9, $10, $11, 0)",
                {kAnno, fattura, rigLiv, l[11], l[12], rigaPrev, l[4], Numero(l[5]), qta, prezzo,
                 static_cast<double>(Centesimi(qta * prezzo)) / 100});
            // Each level is marked fully done (QtaEvasa = Qta) once it is invoiced.
            c.Esegui(
                "UPDATE PreVenLiv SET QtaEvasa = Qta, StatoRiga = 'E', FlagStato = '0' WHERE "
                "Anno = $1 AND NumRif = $2 AND RigLiv = $3 AND Livello1 = $4 AND Livello2 = $5",
                {kAnno, numRif, rigaPrev, l[11], l[12]});
        }
        // The quote row is marked done once, after all its levels.
        c.Esegui(
            "UPDATE PreVenDett SET QtaEvasa = Qta, StatoRiga = 'E', FlagStato = '0' WHERE Anno = "
            "$1 AND NumRif = $2 AND RigLiv = $3",
            {kAnno, numRif, rigaPrev});
    }
    // The header is marked done and its lock removed last, just before COMMIT.
    c.Esegui("UPDATE PreVenTest SET Stato = 'E' WHERE Anno = $1 AND NumRif = $2", {kAnno, numRif});
    c.Esegui("DELETE FROM LockGest WHERE Tipo = 'P' AND Anno = $1 AND NumReg = $2",
             {kAnno, numRif});
    c.Esegui("COMMIT");
}

// Computes an invoice's totals from its rows in one transaction, then removes its type F lock and
// its DocDaElab row.
void ChiudiFattura(ConnFondo& c, int64_t numRif, const std::string& utente) {
    c.Esegui("BEGIN");
    const auto righe = c.Leggi(
        "SELECT d.Iva, d.ValTotale, i.Aliquota FROM FatDett d LEFT JOIN TabIva i ON i.Iva = "
        "d.Iva WHERE d.Anno = $1 AND d.NumRif = $2",
        {kAnno, numRif});
    std::map<std::string, std::pair<int64_t, double>> perIva;  // taxable cents and rate
    int64_t merce = 0;
    for (const auto& r : righe) {
        // Rows are grouped by VAT code, with an empty code for a NULL one. Cents add up per code,
        // and the rate kept is the one read with the code's last row.
        auto& [imponibile, aliquota] = perIva[r[0]];
        imponibile += Centesimi(Numero(r[1]));
        aliquota = Numero(r[2]);
        merce += Centesimi(Numero(r[1]));
    }
    int64_t iva = 0;
    for (const auto& [codice, v] : perIva) {
        // VAT is rounded once per code, not per row. For example, 1500 cents at rate 22 gives
        // llround(330.0) = 330, and several codes give the sum of their rounded amounts.
        iva += std::llround(static_cast<double>(v.first) * v.second / 100);
    }
    // Cents go back to units by dividing by 100. $1 fills both the goods and the taxable totals,
    // since expenses are set to zero.
    c.Esegui(
        "UPDATE FatTest SET TotMerce = $1, TotSpese = 0, TotImpon = $1, TotIva = $2, TotDocum = "
        "$3 WHERE Anno = $4 AND NumRif = $5",
        {static_cast<double>(merce) / 100, static_cast<double>(iva) / 100,
         static_cast<double>(merce + iva) / 100, kAnno, numRif});
    c.Esegui("DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = $1 AND NumReg = $2",
             {kAnno, numRif});
    c.Esegui(
        "DELETE FROM DocDaElab WHERE Utente = $1 AND Programma = $2 AND Anno = $3 AND NumReg = $4",
        {utente, std::string(kProgramma), kAnno, numRif});
    c.Esegui("COMMIT");
}

}  // namespace

std::unique_ptr<ConnFondo> ApriFondoSqlite(const std::string& file) {
    return std::make_unique<FondoSqlite>(file);
}

std::unique_ptr<ConnFondo> ApriFondoPostgres(const std::string& database) {
    return std::make_unique<FondoPostgres>(database);
}

// Converts quotes 1 to quote in order, sharing the open-invoice map among them. It then closes
// each invoice listed in DocDaElab for this user, program and year, in ascending order; rows left
// there by earlier runs are closed and counted too. With quote 0 or less, no quote is converted.
int CorsaFondo(ConnFondo& c, int quote, const std::string& utente) {
    std::map<std::string, int64_t> aperte;
    for (int64_t n = 1; n <= quote; ++n) {
        ConvertiPreventivo(c, n, aperte, utente);
    }
    const auto fatture = c.Leggi(
        "SELECT NumReg FROM DocDaElab WHERE Utente = $1 AND Programma = $2 AND Anno = $3 ORDER "
        "BY NumReg",
        {utente, std::string(kProgramma), kAnno});
    for (const auto& f : fatture) {
        ChiudiFattura(c, std::atoll(f[0].c_str()), utente);
    }
    return static_cast<int>(fatture.size());
}
