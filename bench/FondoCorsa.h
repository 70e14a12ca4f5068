#pragma once
// The floor of a whole run: the least work a hand-written program would do on the C API
// (libpq on PostgreSQL) to convert the same quotes into invoices and close them. Per quote,
// one transaction: the header, its rows with articles, VAT codes and levels, the quote's lock
// row inserted and deleted, the target invoice found (the open one of the same customer and
// currency when the quote groups) or created (number reserved, header, lock, DocDaElab row),
// per row one insert and its level rows, one update of the quote row and of its level rows,
// the quote's state. Per invoice, one transaction: its rows read, totals in memory, one
// header update, its lock and DocDaElab row deleted.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// A value bound to a statement.
using ValoreFondo = std::variant<int64_t, double, std::string>;

// The few calls the floor needs of a connection.
class ConnFondo {
public:
    virtual ~ConnFondo() = default;
    virtual void Esegui(const char* sql, const std::vector<ValoreFondo>& valori = {}) = 0;
    // The rows of a select, each column as text ("" for Null).
    virtual std::vector<std::vector<std::string>> Leggi(const char* sql,
                                                        const std::vector<ValoreFondo>& valori) = 0;
};

// A SQLite file with the layer's settings (WAL, synchronous NORMAL, busy timeout 60 s), each
// statement prepared once.
std::unique_ptr<ConnFondo> ApriFondoSqlite(const std::string& file);
// A database of the server that libpq's defaults name (PGHOST, PGPORT, PGUSER, PGPASSWORD),
// each statement prepared once.
std::unique_ptr<ConnFondo> ApriFondoPostgres(const std::string& database);

// Converts the quotes 2026/1 to 2026/`quote` of user `utente` into invoices (type FAT) and
// closes them; the invoices made.
int CorsaFondo(ConnFondo& c, int quote, const std::string& utente);
