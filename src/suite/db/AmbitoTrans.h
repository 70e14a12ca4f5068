#pragma once

#include <memory>

class DbAperto;
struct StatoAmbito;

// A transaction scope. `GestConnessione::IniziaTrans` (or `UtilDbase::IniziaTrans`) returns
// one: the outermost scope of a connection is a transaction (BEGIN IMMEDIATE on SQLite),
// the ones begun inside it are savepoints.
//
// - `Conferma` and `Annulla` act on this scope only, and do nothing once it has ended (or
//   on an empty scope, which a procedure that began nothing may hold): a procedure that
//   rolls back without having begun leaves its caller's transaction open.
// - Ending a scope ends the scopes begun inside it that are still open: they are rolled
//   back (also when this one is committed).
// - A scope destroyed while still open is rolled back.
// - After a rollback every open recordset that added, changed or deleted rows inside the
//   rolled-back scope runs its query again, so that what it holds matches the database.
// - A failing commit rolls the transaction back before the error reaches the caller.
//
// Move-only; cheap to move.
class AmbitoTrans {
public:
    AmbitoTrans() = default;
    AmbitoTrans(AmbitoTrans&&) noexcept = default;
    AmbitoTrans& operator=(AmbitoTrans&& altro) noexcept;
    AmbitoTrans(const AmbitoTrans&) = delete;
    AmbitoTrans& operator=(const AmbitoTrans&) = delete;
    ~AmbitoTrans();

    void Conferma();
    void Annulla();
    // Annulla for an error handler, which already reports an error of its own: a failure of
    // the rollback itself is dropped (the connection rolls back when the scope goes).
    void AnnullaSilenzioso() noexcept;

    // True until it is committed or rolled back (or its connection closes).
    bool Aperto() const;
    // 1 for the transaction, 2 and more for savepoints; 0 for an ended or empty scope.
    int Livello() const;

private:
    friend class DbAperto;
    explicit AmbitoTrans(std::shared_ptr<StatoAmbito> stato) : m_stato(std::move(stato)) {}
    std::shared_ptr<StatoAmbito> m_stato;
};
